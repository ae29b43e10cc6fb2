/*
 * Tests how the growth guide loads four record files and the script functions built on them. Init
 * loads the fight-enhancement, item gain-way, activity-list and system-brief files, keeps copies
 * of the fight records and unloads that file; Release unloads all four. Each test adds raw records
 * to the host's record loader, starts the module and reads results back through Lua. The fight
 * list is sorted by a per-column state that steps ascending, descending, then default.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include "GameLogic/Orvanet/GrowthHelper.h"
#include "HostTest.h"
#include "RecordBytes.h"

namespace {

const char* const kBpGrowPath = "resbin\\pxm\\zk7_bp_grow_desc.bin";
const char* const kGainWayPath = "resbin\\pxm\\zk7_item_gain_way_desc.bin";
const char* const kActListPath = "resbin\\pxm\\zk7_act_list_desc.bin";
const char* const kBriefPath = "resbin\\pxm\\zk7_sys_brief_desc.bin";
// A gain-way record: item id (2) at 0, name (32) at 2, up to four activity names of 32 bytes from
// 34, and their ids (2 each) from 162, so 162 + 4 * 2 = 170.
constexpr size_t kGainWaySize = 170;

struct FightRow
{
    int nOrder;
    std::string strName;
    std::string strType;
    int nGrowIndex;
    std::string strNeed;
};

// Writes order (1) at 0, name (32) at 1, type (32) at 33, growth index (1) at 65 and requirement
// at 66; every other byte stays zero.
RecordBytes FightRecord(const FightRow& row)
{
    RecordBytes record(kBpGrowDescSize);
    record.Int(0, row.nOrder, 1).Text(1, row.strName).Text(33, row.strType).Int(65, row.nGrowIndex, 1).Text(66, row.strNeed);
    return record;
}

class GrowthHelperTest : public HostTest
{
protected:
    void AddFight(const FightRow& row) { host.recordLoader.AddRecord(kBpGrowPath, kBpGrowDescSize, FightRecord(row).Bytes()); }
    void AddRecord(const char* szPath, size_t nSize, const RecordBytes& record) { host.recordLoader.AddRecord(szPath, nSize, record.Bytes()); }
    // Activity ids are 11, 12 and so on by position, so a test can tell which entry it reads. At
    // most four names fit.
    RecordBytes GainWay(int nItemId, const std::string& strName, std::vector<std::string> actNames)
    {
        RecordBytes record(kGainWaySize);
        record.Int(0, nItemId, 2).Text(2, strName);
        for (size_t n = 0; n < actNames.size(); ++n)
            record.Text(34 + 32 * n, actNames[n]).Int(162 + 2 * n, 11 + static_cast<int>(n), 2);
        return record;
    }

    IModule* Start()
    {
        IModule* pModule = LoadAndInit(&CreateGrowthHelper, "GrowthHelper");
        // keycount counts every key of a table, including the string keys of the desc tables,
        // which # would not count.
        EXPECT_TRUE(host.RunLua("function keycount(t) local n = 0 for _ in pairs(t) do n = n + 1 end return n end"));
        return pModule;
    }
    CGrowthHelper& Helper() { return *CGrowthHelper::GetSingletonPtr(); }

    // Returns the column's new sort direction.
    int SortBy(int nColumn) { return static_cast<int>(host.CallLua("lua_SortFightEnhance", {nColumn}).dNumber); }
    // The names of the fight-enhancement list in its current order.
    std::string FightNames()
    {
        std::string strNames;
        // Each name is followed by one space, so an empty list gives an empty string.
        const int nCount = static_cast<int>(host.CallLua("lua_GetFightRecordCount").dNumber);
        for (int i = 0; i < nCount; ++i)
            strNames += host.EvalLua("lua_GetFightEnhanceDesc(" + std::to_string(i) + ").name").strText + " ";
        return strNames;
    }
    double Number(const std::string& strExpr) { return host.EvalLua(strExpr).dNumber; }
    std::string Text(const std::string& strExpr) { return host.EvalLua(strExpr).strText; }
};

TEST_F(GrowthHelperTest, InitRegistersTheListFunctionsAndKeepsNoHandleToTheUnloadedFightTable)
{
    AddFight({1, "A", "t", 0, "n"});
    AddRecord(kGainWayPath, kGainWaySize, GainWay(7, "x", {"a"}));
    AddRecord(kActListPath, kActListDescSize, RecordBytes(kActListDescSize));
    AddRecord(kBriefPath, kSysBriefDescSize, RecordBytes(kSysBriefDescSize));
    IModule* pModule = Start();
    ASSERT_NE(pModule, nullptr);

    // The names must come in this registration order.
    EXPECT_EQ(host.gameUI.LuaNamesOf(pModule->GetId()),
              (std::vector<std::string>{"lua_HelperCommAction", "lua_GetFightRecordCount", "lua_GetFightEnhanceDesc",
                                        "lua_GetObtainMethodDesc", "lua_GetObtainMethodCount", "lua_GetActivityCount",
                                        "lua_GetActivityDesc", "lua_OnShowActivityDesc", "lua_GetActivityPos",
                                        "lua_GetAssistCount", "lua_GetAssistDesc", "lua_SortActivityTab",
                                        "lua_SortFightEnhance"}));
    // The module looks up these host modules in this order during init.
    EXPECT_EQ(host.manager.LookUps(),
              (std::vector<std::string>{"GameUI", "Display", "LoginMgr", "Script", "ItemLogic", "Velmark",
                                        "ActorSystem.ActorMgr", "RecordLoader"}));
    ASSERT_EQ(host.images.Images().size(), 1u);
    EXPECT_EQ(host.images.Images()[0]->strPath, "res\\uires\\sketchmap\\objectyellow_s.gsa");
    EXPECT_EQ(host.images.Images()[0]->pDisplay, &host.display);
    const auto& subs = host.manager.Subscriptions();
    // Two lifecycle events, then message 112 of category 2700.
    ASSERT_EQ(subs.size(), 3u);
    EXPECT_EQ(subs[0].nEventId, kEvtLifeRelease);
    EXPECT_EQ(subs[1].nEventId, kEvtLifeInit);
    EXPECT_EQ(subs[2].nCategory, 2700);
    EXPECT_EQ(subs[2].nEventId, 112);

    // All four files load in this order, and then only the fight file is unloaded.
    EXPECT_EQ(host.recordLoader.calls,
              (std::vector<std::string>{std::string("load ") + kBpGrowPath, std::string("load ") + kGainWayPath,
                                        std::string("load ") + kActListPath, std::string("load ") + kBriefPath,
                                        std::string("unload ") + kBpGrowPath}));
    EXPECT_EQ(Helper().GetDataTable(kFileBpGrowDesc), nullptr);  // its table is gone
    // Every file from the gain-way one up keeps its table.
    for (int nRow = kFileItemGainWayDesc; nRow < kGrowthDataFileCount; ++nRow)
        EXPECT_NE(Helper().GetDataTable(nRow), nullptr) << nRow;
    EXPECT_EQ(Number("lua_GetFightRecordCount()"), 1);  // the copies outlive the table
    EXPECT_EQ(Text("lua_GetFightEnhanceDesc(0).name"), "A");
}

TEST_F(GrowthHelperTest, ReleaseDropsTheFunctionsAndUnloadsEveryFileEvenTheOneUnloadedAtInit)
{
    AddFight({1, "A", "t", 0, "n"});
    AddRecord(kBriefPath, kSysBriefDescSize, RecordBytes(kSysBriefDescSize));
    IModule* pModule = Start();
    const int nId = pModule->GetId();
    host.recordLoader.calls.clear();
    host.manager.ClearLookUps();

    // The release event unloads the four files and releases the marker image, looking up
    // RecordLoader again and nothing else.
    host.Event(kEvtCatLifeCycle, kEvtLifeRelease);
    EXPECT_EQ(host.manager.LookUps(), std::vector<std::string>{"RecordLoader"});  // found again
    ASSERT_EQ(host.images.Images().size(), 1u);
    EXPECT_TRUE(host.images.Images()[0]->bReleased);
    for (int nRow = 0; nRow < kGrowthDataFileCount; ++nRow)
        EXPECT_EQ(Helper().GetDataTable(nRow), nullptr) << nRow;
    // Releasing the module afterwards drops its Lua functions and unloads all four files a second
    // time.
    host.Release(pModule);

    EXPECT_TRUE(host.gameUI.LuaNamesOf(nId).empty());
    EXPECT_EQ(host.EvalLua("lua_GetAssistCount").eType, LuaValue::kNil);
    const std::vector<std::string> kOneRelease = {
        std::string("unload ") + kBpGrowPath, std::string("unload ") + kGainWayPath,
        std::string("unload ") + kActListPath, std::string("unload ") + kBriefPath};
    // So the expected calls are the round of four unloads, twice.
    std::vector<std::string> twice = kOneRelease;
    twice.insert(twice.end(), kOneRelease.begin(), kOneRelease.end());
    EXPECT_EQ(host.recordLoader.calls, twice);
    EXPECT_FALSE(host.recordLoader.IsLoaded(kBriefPath));
}

TEST_F(GrowthHelperTest, SortingOneColumnCyclesAscendingDescendingAndDefaultThenAnotherColumnStartsAscending)
{
    // Rows: A has order 1, type b and requirement z; B has 3, c and x; C has 2, a and y.
    AddFight({1, "A", "b", 0, "z"});
    AddFight({3, "B", "c", 0, "x"});
    AddFight({2, "C", "a", 0, "y"});
    Start();
    ASSERT_EQ(FightNames(), "A B C ");  // file order until sorted

    // Each call on the same column steps 1, 2, 0. Direction 0 is the default order, by order value
    // descending (3, 2, 1 gives B C A). Moving to column 3 starts again at ascending.
    const struct { int nColumn; int nDirection; const char* szOrder; } kSteps[] = {
        {1, 1, "C A B "},  // type ascending
        {1, 2, "B A C "},  // type descending
        {1, 0, "B C A "},  // higher order value first
        {3, 1, "B C A "},  // another column: requirement ascending
        {3, 2, "A C B "},
    };
    for (const auto& step : kSteps) {
        SCOPED_TRACE(testing::Message() << step.nColumn << " -> " << step.nDirection);
        EXPECT_EQ(SortBy(step.nColumn), step.nDirection);
        EXPECT_EQ(FightNames(), step.szOrder);
    }
}

TEST_F(GrowthHelperTest, TextsSortAsUnsignedBytesAndTheGrowthIndexAsAnUnsignedByte)
{
    // The first name's leading byte is above 0x7f and the growth index 200 is above 127, so
    // ascending puts both last only when they are read as unsigned.
    AddFight({0, "\xb0\xa1", "t", 200, "n"});
    AddFight({0, "z", "t", 5, "n"});
    AddFight({0, "a", "t", 100, "n"});
    Start();

    EXPECT_EQ(SortBy(0), 1);
    EXPECT_EQ(FightNames(), "a z \xb0\xa1 ");
    // By growth index: 5, 100, 200.
    EXPECT_EQ(SortBy(2), 1);
    EXPECT_EQ(FightNames(), "z a \xb0\xa1 ");
    EXPECT_EQ(SortBy(2), 2);
    EXPECT_EQ(FightNames(), "\xb0\xa1 a z ");
    EXPECT_EQ(SortBy(7), 1);  // no order of its own, but the state still steps
    EXPECT_EQ(Number("lua_GetFightRecordCount()"), 3);
}

TEST_F(GrowthHelperTest, FightEnhanceDescGivesTheThirteenFieldsOfTheRecord)
{
    // Offsets: order (1) at 0, name at 1, type at 33, growth index (1) at 65, need at 66, button
    // at 98, npc (4) at 130, desc (512) at 134, uipath at 646, howto at 774, howid (1) at 806, and
    // items (2 each) at 807, 809 and 811.
    RecordBytes record(kBpGrowDescSize);
    record.Int(0, 9, 1).Text(1, "name").Text(33, "type").Int(65, 250, 1).Text(66, "need").Text(98, "button");
    record.Int(130, 70001, 4).Text(134, "desc").Text(646, "ui\\path").Text(774, "howto").Int(806, 201, 1);
    record.Int(807, 1201, 2).Int(809, -2, 2).Int(811, 32767, 2);
    AddRecord(kBpGrowPath, kBpGrowDescSize, record);
    Start();

    // Thirteen keys: every field except the order byte.
    EXPECT_EQ(Number("keycount(lua_GetFightEnhanceDesc(0))"), 13);
    // 250 comes back as 250 and -2 as -2, so the growth index is read unsigned and the items as
    // signed 16-bit values.
    const struct { const char* szKey; const char* szText; double dNumber; } kFields[] = {
        {"name", "name", 0},     {"type", "type", 0},     {"growindex", nullptr, 250}, {"need", "need", 0},
        {"button", "button", 0}, {"npc", nullptr, 70001}, {"desc", "desc", 0},         {"howto", "howto", 0},
        {"howid", nullptr, 201}, {"uipath", "ui\\path", 0}, {"item1", nullptr, 1201},  {"item2", nullptr, -2},
        {"item3", nullptr, 32767},
    };
    for (const auto& field : kFields) {
        SCOPED_TRACE(field.szKey);
        const LuaValue value = host.EvalLua(std::string("lua_GetFightEnhanceDesc(0).") + field.szKey);
        if (field.szText != nullptr) {
            EXPECT_EQ(value.eType, LuaValue::kText);
            EXPECT_EQ(value.strText, field.szText);
        } else {
            EXPECT_EQ(value.eType, LuaValue::kNumber);
            EXPECT_EQ(value.dNumber, field.dNumber);
        }
    }
    // An index below zero or past the single record gives an empty table.
    EXPECT_EQ(Number("keycount(lua_GetFightEnhanceDesc(-1))"), 0);
    EXPECT_EQ(Number("keycount(lua_GetFightEnhanceDesc(1))"), 0);
}

TEST_F(GrowthHelperTest, WithoutTheScriptModuleTheDescTablesStayEmpty)
{
    AddFight({1, "A", "t", 0, "n"});
    AddRecord(kGainWayPath, kGainWaySize, GainWay(7, "x", {"a"}));
    // With Script hidden before Start, the records still load and count, but the desc calls return
    // empty tables.
    host.manager.HideHostModule("Script");
    Start();
    EXPECT_EQ(Number("lua_GetFightRecordCount()"), 1);
    EXPECT_EQ(Number("keycount(lua_GetFightEnhanceDesc(0))"), 0);
    EXPECT_EQ(Number("keycount(lua_GetObtainMethodDesc(7, 0))"), 0);
}

TEST_F(GrowthHelperTest, TextsThatFillTheirWholeFieldEndAtTheFieldsEdge)
{
    // Each text fills its whole field: name 32, desc 512 (134 to 646) and howto 32 (774 to 806).
    // Reading must stop at the field's end, without running into the next field.
    const std::string strName(32, 'N'), strDesc(512, 'D'), strHowTo(32, 'H');
    RecordBytes full(kBpGrowDescSize);
    full.Text(1, strName).Text(33, "b").Text(134, strDesc).Text(646, "U").Text(774, strHowTo).Int(806, 7, 1);
    RecordBytes other(kBpGrowDescSize);
    other.Text(1, strName).Text(33, "a");
    AddRecord(kBpGrowPath, kBpGrowDescSize, full);
    AddRecord(kBpGrowPath, kBpGrowDescSize, other);
    Start();

    EXPECT_EQ(Text("lua_GetFightEnhanceDesc(0).name"), strName);
    EXPECT_EQ(Text("lua_GetFightEnhanceDesc(0).desc"), strDesc);
    EXPECT_EQ(Text("lua_GetFightEnhanceDesc(0).howto"), strHowTo);

    // Equal names: the type field behind them must not decide the order.
    const stBpGrowDesc a(full.Bytes().data()), b(other.Bytes().data());
    // Neither direction may rank either record first, or equal names would not compare as
    // equivalent.
    for (int nDirection : {1, 2}) {
        SCOPED_TRACE(nDirection);
        const stSortState byName{0, nDirection};
        EXPECT_FALSE(CompareFightEnhance(a, b, byName));
        EXPECT_FALSE(CompareFightEnhance(b, a, byName));
    }
}

TEST_F(GrowthHelperTest, AnObtainRecordEndsAtItsFirstEmptyActivityName)
{
    // The empty second name ends the list, so C after it is never read.
    AddRecord(kGainWayPath, kGainWaySize, GainWay(501, "Shop", {"A", "", "C"}));
    Start();

    EXPECT_EQ(Number("lua_GetObtainMethodCount(501)"), 1);
    EXPECT_EQ(Text("lua_GetObtainMethodDesc(501, 0).name"), "Shop");
    EXPECT_EQ(Number("lua_GetObtainMethodDesc(501, 0).act_id"), 11);
    EXPECT_EQ(Text("lua_GetObtainMethodDesc(501, 0).act_name"), "A");
    // An index past the one entry, a negative index, and an unknown item all give empty tables.
    for (const char* szCall : {"lua_GetObtainMethodDesc(501, 1)", "lua_GetObtainMethodDesc(501, -1)",
                               "lua_GetObtainMethodDesc(999, 0)"}) {
        SCOPED_TRACE(szCall);
        EXPECT_EQ(Number(std::string("keycount(") + szCall + ")"), 0);
    }
    EXPECT_EQ(Number("lua_GetObtainMethodCount(999)"), 0);
}

TEST_F(GrowthHelperTest, TheFirstRecordOfAnItemKeepsItsEntriesAndFullTextsStayInTheirFields)
{
    const std::string strName(32, 'M'), strAct(32, 'Z');
    // Item -5 uses all four entries, with a 32-byte name and a 32-byte last activity name.
    AddRecord(kGainWayPath, kGainWaySize, GainWay(-5, strName, {"A", "B", "C", strAct}));
    // A later record with the same item id is ignored.
    AddRecord(kGainWayPath, kGainWaySize, GainWay(-5, "later", {"X"}));
    AddRecord(kGainWayPath, kGainWaySize, GainWay(6, "", {}));  // no entries: not listed
    Start();

    EXPECT_EQ(Number("lua_GetObtainMethodCount(-5)"), 4);
    EXPECT_EQ(Text("lua_GetObtainMethodDesc(-5, 0).name"), strName);
    EXPECT_EQ(Text("lua_GetObtainMethodDesc(-5, 1).name"), "");  // only the first entry is named
    EXPECT_EQ(Text("lua_GetObtainMethodDesc(-5, 1).act_name"), "B");
    EXPECT_EQ(Text("lua_GetObtainMethodDesc(-5, 3).act_name"), strAct);
    // The fourth entry's id is 11 + 3 = 14.
    EXPECT_EQ(Number("lua_GetObtainMethodDesc(-5, 3).act_id"), 14);
    EXPECT_EQ(Number("lua_GetObtainMethodCount(6)"), 0);
}

// Files of records shorter than the guide reads count as missing, each on its own.
TEST_F(GrowthHelperTest, FilesOfShorterRecordsAreTakenAsMissing)
{
    // The record is one byte shorter than kBpGrowDescSize, so the fight file counts as missing
    // even though it holds a record.
    AddRecord(kBpGrowPath, kBpGrowDescSize - 1, RecordBytes(kBpGrowDescSize - 1).Int(0, 1, 1).Text(1, "A"));
    AddRecord(kGainWayPath, kGainWaySize, GainWay(7, "x", {"a"}));
    // The brief file is also one byte short, so its table is never kept, while the gain-way file
    // loads as usual.
    RecordBytes brief(kSysBriefDescSize - 1);
    brief.Text(33 + 1024 * 13, std::string(1023, 'L'));
    AddRecord(kBriefPath, kSysBriefDescSize - 1, brief);
    Start();

    EXPECT_EQ(Number("lua_GetFightRecordCount()"), 0);
    EXPECT_EQ(Helper().GetDataTable(kFileSysBriefDesc), nullptr);
    EXPECT_NE(Helper().GetDataTable(kFileItemGainWayDesc), nullptr);
    EXPECT_EQ(Number("lua_GetAssistCount(0)"), 0);
    EXPECT_EQ(Text("lua_GetAssistDesc(0, 13)"), "");
}

TEST_F(GrowthHelperTest, AssistCountCountsTheNonEmptyTextsOfABriefRecord)
{
    // Brief texts sit 1024 bytes apart from offset 33; indices 0 to 13 are read.
    RecordBytes five(kSysBriefDescSize);
    for (size_t n = 0; n < 5; ++n)
        five.Text(33 + 1024 * n, "text" + std::to_string(n));
    RecordBytes last(kSysBriefDescSize);
    const std::string strFull(1024, 'L');
    last.Text(33 + 1024 * 13, strFull);  // ends at the record's last byte
    AddRecord(kBriefPath, kSysBriefDescSize, five);
    AddRecord(kBriefPath, kSysBriefDescSize, last);
    Start();

    EXPECT_EQ(Number("lua_GetAssistCount(0)"), 5);
    // Record 1 has only text 13 set, yet its count is 1: non-empty texts are counted wherever they
    // sit.
    EXPECT_EQ(Number("lua_GetAssistCount(1)"), 1);
    EXPECT_EQ(Text("lua_GetAssistDesc(0, 4)"), "text4");
    EXPECT_EQ(Text("lua_GetAssistDesc(1, 13)"), strFull);
    // Each of these gives an empty text, not nil: a text index outside 0..13, a text with nothing
    // in it, or a record index outside the two.
    const struct { int nRecord, nText; } kEmpty[] = {{0, 9}, {0, 14}, {0, -1}, {2, 0}, {-1, 0}};
    for (const auto& c : kEmpty) {
        SCOPED_TRACE(testing::Message() << c.nRecord << "," << c.nText);
        const LuaValue value = host.CallLua("lua_GetAssistDesc", {c.nRecord, c.nText});
        EXPECT_EQ(value.eType, LuaValue::kText);
        EXPECT_EQ(value.strText, "");
    }
    EXPECT_EQ(Number("lua_GetAssistCount(2)"), 0);
    EXPECT_EQ(Number("lua_GetAssistCount(-1)"), 0);
}

TEST_F(GrowthHelperTest, WithoutTheRecordLoaderEveryListIsEmpty)
{
    AddFight({1, "A", "t", 0, "n"});
    AddRecord(kBriefPath, kSysBriefDescSize, RecordBytes(kSysBriefDescSize).Text(33, "x"));
    // With RecordLoader hidden before Start, every file stays unloaded.
    host.manager.HideHostModule("RecordLoader");
    IModule* pModule = Start();

    EXPECT_EQ(Number("lua_GetFightRecordCount()"), 0);
    EXPECT_EQ(Number("lua_GetAssistCount(0)"), 0);
    EXPECT_EQ(Text("lua_GetAssistDesc(0, 0)"), "");
    // Sorting still steps its state on an empty list.
    EXPECT_EQ(SortBy(1), 1);
    host.Release(pModule);
    // Release makes no loader calls either.
    EXPECT_TRUE(host.recordLoader.calls.empty());
}

}  // namespace
