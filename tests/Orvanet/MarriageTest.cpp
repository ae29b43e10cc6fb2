/*
 * Tests of the marriage member's core flows: script registration, record replies and the love
 * attribute, registration, divorce, blessings, the ceremony, NPC options, the item command and the
 * token exchange in container 33. Requests leave through message 31 (as MarryRequest builds), 124
 * or 160 and are read back as hex lines; replies arrive as message-124 types through Reply. Some
 * tests send a long blessing first to check that the send buffer is cleared before the next
 * request. MarriageExchangeTest creates container 33 before the core starts, so the exchange finds
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>
#include "GameLogic/Orvanet/Orvanet.h"
#include "MarriageFixture.h"
#include "Orvanet/LuaResults.h"

namespace {

// Lowercase two-digit hex per byte, single spaces between, matching the sent-line format; "ab"
// gives "61 62".
std::string HexOf(const std::string& strText)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string strHex;
    for (unsigned char c : strText) {
        strHex += strHex.empty() ? "" : " ";
        strHex += kDigits[c >> 4];
        strHex += kDigits[c & 15];
    }
    return strHex;
}

TEST_F(MarriageTest, RegistersItsScriptFunctionsInInitOrderUnderTheCoreId)
{
    const std::vector<std::string> names = host.gameUI.LuaNamesOf(COrvanet::GetSingletonPtr()->GetId());
    const std::vector<std::string> kMarriage = {
        "lua_GetEngageData", "lua_GetDate", "lua_EngageBid", "lua_GetOpenMarryPlaceInfo", "lua_OpenMarryPlace",
        "lua_GetMarriagePlaceInfo", "lua_EnterPlace", "lua_CheckCanBid", "lua_MarriageInfo",
        "lua_Marriage_SendBlessTicket", "lua_Marriage_SendRegister", "lua_Marriage_Divorce", "lua_Wedding_Parade",
        "lua_Marriage_PromiseOK", "lua_Marriage_SetExchangingState", "lua_Marriage_ClearPack", "lua_Marriage_Exchange",
        "lua_Marriage_SendDelay", "lua_Marriage_GetCurGold", "lua_Marriage_ChangeGender", "lua_Marriage_ChangeHead",
        "lua_GetSpecialHeadNum",
    };
    // The marriage names sit as one run in init order among the core's names, so the test finds
    // the first and compares the next 22.
    auto it = std::find(names.begin(), names.end(), kMarriage.front());
    ASSERT_NE(it, names.end());
    EXPECT_EQ(std::vector<std::string>(it, it + static_cast<long>(kMarriage.size())), kMarriage);
    // Callback 16 of id 0 is the drop handler the exchange tests invoke.
    EXPECT_TRUE(host.gameUI.HasCallback(15, 0));
    EXPECT_TRUE(host.gameUI.HasCallback(16, 0));
}

TEST_F(MarriageTest, DivorceCarriesThePartnerGidAfterTheHelperValue)
{
    MarriageRecord record;
    record.uPartnerGid = kPartnerGid;
    ReceiveRecord(record);
    // A 100-character blessing fills the buffer first.
    host.CallLua("lua_Marriage_SendBlessTicket", {std::string(100, 'a')});  // leaves the buffer full
    host.recorder.Clear();
    host.CallLua("lua_Marriage_Divorce");
    ASSERT_EQ(host.recorder.sent.size(), 1u);
    const std::vector<uint8_t>& body = host.recorder.sent[0].body;
    // Channel 0x64, helper value 7, message 0x7c, type 3, then the partner GID 0x0000000100000002
    // little-endian.
    const std::vector<uint8_t> kHead = {0x64, 0x07, 0, 0, 0, 0x7c, 0x03, 0x02, 0, 0, 0, 0x01, 0, 0, 0};
    ASSERT_GE(body.size(), kHead.size());
    EXPECT_EQ(std::vector<uint8_t>(body.begin(), body.begin() + 15), kHead);
    // Every byte after the head is zero, so no blessing bytes reach the divorce request.
    EXPECT_EQ(std::count(body.begin() + 15, body.end(), 0), static_cast<long>(body.size() - 15));
    EXPECT_EQ(host.recorder.sent[0].nMsgId, 31);
}

TEST_F(MarriageTest, RegistrationAfterAPartnerProposedCarriesBothGids)
{
    // Before any proposal the request carries only the player's GID 0x0000000500000001 (01 00 00
    // 00 05).
    host.CallLua("lua_Marriage_SendRegister");
    MarriageRecord record;
    record.nMarried = 0;
    record.uPartnerGid = kPartnerGid;
    // A stage-3 reply naming the partner; the next request carries the partner's GID, then the
    // player's.
    Reply(6, BodyBytes().U8(3).Append(record.Bytes()).bytes);
    host.CallLua("lua_Marriage_SendRegister");
    EXPECT_EQ(SentLines(), (std::vector<std::string>{
                               MarryRequest("06 03 01 00 00 00 05"),
                               MarryRequest("06 03 02 00 00 00 01 00 00 00 01 00 00 00 05"),
                           }));
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"300 1, 1"});
}

TEST_F(MarriageTest, ARecordReplySetsTheLoveAttributeAndADivorceClearsEverything)
{
    MarriageRecord record;
    record.uPartnerGid = kPartnerGid;
    // Love value 520 becomes actor attribute 138.
    record.nLoveValue = 520;
    ReceiveRecord(record);
    IOrvanet* pCore = COrvanet::GetSingletonPtr();
    EXPECT_TRUE(pCore->IsMarried());
    EXPECT_EQ(host.actorMgr.mainActor.GetAttr(138, 0), 520);

    // Type 3 with result 0 is a divorce: married flag and attribute cleared, tip 55127; a later
    // divorce request is only its type byte.
    Reply(3, {});
    EXPECT_FALSE(pCore->IsMarried());
    EXPECT_EQ(host.actorMgr.mainActor.GetAttr(138, 0), 0);
    EXPECT_EQ(TipIds(), std::vector<int>{55127});
    host.recorder.Clear();
    host.CallLua("lua_Marriage_Divorce");
    EXPECT_EQ(SentLines(), std::vector<std::string>{MarryRequest("03")});
}

TEST_F(MarriageTest, AFailedReplyShowsOneTipAndChangesNothing)
{
    MarriageRecord record;
    record.uPartnerGid = kPartnerGid;
    ReceiveRecord(record);
    // Type 7 with 0 makes the player an observer, as in the exchange tests.
    Reply(7, {0});  // observer
    host.recorder.Clear();

    // A nonzero result is shown as the tip id and the reply takes no effect: the player stays
    // married.
    Reply(3, {}, 20001);
    Reply(8, {1}, 20002);
    EXPECT_EQ(TipIds(), (std::vector<int>{20001, 20002}));
    EXPECT_TRUE(COrvanet::GetSingletonPtr()->IsMarried());
    Reply(12, {1});
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"300 13, 1"});  // still the observer
}

TEST_F(MarriageTest, MarriageInfoGivesTheRecordAndTheCouplesNames)
{
    MarriageRecord record;
    record.uPartnerGid = kPartnerGid;
    record.strPartner = "Bob";
    record.nWeddingTime = 1342665015;
    record.nLoveValue = 10;
    record.strLoveMsg = "forever";
    record.nMarryMap = 4007;
    record.nDivorceTime = 5;
    record.nMarryFashion = 3;
    ReceiveRecord(record);
    host.actorMgr.mainActor.attrs[138] = 99;  // the actor's value wins when above 0

    EXPECT_EQ(LuaTableFields(host, "lua_MarriageInfo()",
                             {"year", "month", "day", "iMarried", "LoveValue", "LoveMsg", "MarryMap", "DivorceTime",
                              "MarryFashion", "husbandname", "wifename"}),
              "2012,7,19,1,99,forever,4007,5,3,Alice,Bob");
    host.actorMgr.mainActor.nGender = 2;
    // As gender 2 the player becomes the wife and the partner the husband.
    EXPECT_EQ(LuaTableFields(host, "lua_MarriageInfo()", {"husbandname", "wifename"}), "Bob,Alice (11 keys)");
}

TEST_F(MarriageTest, AWeddingTimeLocalTimeCannotHoldGivesNoResultAtAll)
{
    MarriageRecord record;
    // With wedding time -1 the call returns no values, not even nil.
    record.nWeddingTime = -1;
    ReceiveRecord(record);
    EXPECT_EQ(host.EvalLua("select('#', lua_MarriageInfo())").dNumber, 0);
}

TEST_F(MarriageTest, TheCeremonyNamesThePartnerOrBothAndRaisesThePlaceEvent)
{
    // When the player is one of the names, only the partner is named with 1; otherwise both, the
    // second name first with 3, its quote escaped for the script.
    const struct
    {
        const char* szFirst;
        const char* szSecond;
        const char* szFired;
    } kCases[] = {
        {"Alice", "Bob", "300 9, 1, 'Bob', 1, ''"},
        {"Bob", "Alice", "300 9, 1, 'Bob', 1, ''"},
        {"Carol", "Dan's", "300 9, 1, 'Dan\\'s', 3, 'Carol'"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szFired);
        host.recorder.Clear();
        Reply(11, BodyBytes().U8(1).Text(c.szFirst, 32).Text(c.szSecond, 32).bytes);
        EXPECT_EQ(FiredLines(), std::vector<std::string>{c.szFired});
        // Off the place map no game event is raised.
        EXPECT_TRUE(host.recorder.raised.empty());
    }

    // On map 40070001 the same reply raises event 25 of category 4200 with parameter 2489325671.
    host.EnterMap(40070001);
    host.recorder.Clear();
    Reply(11, BodyBytes().U8(1).Text("Alice", 32).Text("Bob", 32).bytes);
    ASSERT_EQ(host.recorder.raised.size(), 1u);
    const RaisedEvent& event = host.recorder.raised[0];
    EXPECT_EQ(event.nCategory, 4200);
    EXPECT_EQ(event.nEventId, 25);
    EXPECT_EQ(event.nParam[0], intptr_t{2489325671});
    // Type 11 with 0 fires 9 with 0.
    Reply(11, {0});
    EXPECT_EQ(FiredLines().back(), "300 9, 0");
}

TEST_F(MarriageTest, EngagementStagesOpenTheWidgetAndTheFourthLoadsTheCeremonyEffect)
{
    // Stage 2 fires 1 and stage 4 fires 2 and creates the ceremony effect TX62_31108.
    Reply(6, BodyBytes().U8(2).Append(MarriageRecord().Bytes()).bytes);
    Reply(6, BodyBytes().U8(4).Append(MarriageRecord().Bytes()).bytes);
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"300 1, 1", "300 2, 1"}));
    // after the recharge draw's two wheel effects, made at the core's init
    EXPECT_EQ(host.effectMgr.created, (std::deque<std::string>{"TX60_31140.eff", "TX60_31141.eff", "TX62_31108.eff"}));

    // At client size 800 by 601, drawing 1657 and 1656 plays the ceremony effect and moves it to
    // (393, 417).
    host.kept.gameLogic.nClientWidth = 800;
    host.kept.gameLogic.nClientHeight = 601;
    EXPECT_EQ(host.Draw(1657, 0), 1);
    EXPECT_EQ(host.Draw(1656, 0), 1);
    ASSERT_EQ(host.effectMgr.shown.size(), 3u);  // played once, then moved
    EXPECT_EQ(host.effectMgr.shown[2].nX, 393);
    EXPECT_EQ(host.effectMgr.shown[2].nY, 417);
}

// A ceremony effect that does not load, or that the host does not play, is
// never moved; the ceremony widgets draw on.
TEST_F(MarriageTest, ACeremonyEffectThatDoesNotPlayIsNeverMoved)
{
    host.kept.gameLogic.nClientWidth = 800;
    host.kept.gameLogic.nClientHeight = 601;
    // One pass with the file missing, one with it unplayable; each pass puts the set back.
    for (std::set<std::string>* pFiles : {&host.effectMgr.missing, &host.effectMgr.unplayable}) {
        SCOPED_TRACE(pFiles == &host.effectMgr.missing ? "missing" : "unplayable");
        pFiles->insert("TX62_31108.eff");
        Reply(6, BodyBytes().U8(4).Append(MarriageRecord().Bytes()).bytes);
        EXPECT_EQ(host.Draw(1657, 0), 1);
        EXPECT_EQ(host.Draw(1656, 0), 1);
        // No play or move goes to an effect that is not there.
        EXPECT_EQ(host.effectMgr.nPlaysOfNothing, 0);
        EXPECT_TRUE(host.effectMgr.movesOfNothing.empty());
        EXPECT_EQ(host.effectMgr.shown.size(), 2u);  // the recharge draw's two wheel effects
        pFiles->erase("TX62_31108.eff");
    }
}

TEST_F(MarriageTest, BlessingsAreSentWholeUpToOneHundredCharacters)
{
    host.itemLogic.nBlessTicketKind = 1;
    host.itemLogic.nBlessTicketSlot = 0x105;  // only the low byte goes
    const std::string strHundred(100, 'a');
    host.CallLua("lua_Marriage_SendBlessTicket", {strHundred});
    // Message 160: type 3, kind 1, the slot's low byte 05, then the text.
    EXPECT_EQ(SentLines(), std::vector<std::string>{"160 03 01 00 05 01 " + HexOf(strHundred)});

    host.recorder.Clear();
    // 101 characters give 55130, an empty text 55129, and two arguments nothing at all.
    host.CallLua("lua_Marriage_SendBlessTicket", {std::string(101, 'a')});
    host.CallLua("lua_Marriage_SendBlessTicket", {""});
    host.CallLua("lua_Marriage_SendBlessTicket", {"a", "b"});
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_EQ(TipIds(), (std::vector<int>{55130, 55129}));
}

TEST_F(MarriageTest, MessageOneSixtyRepliesOutsideTheCoresOwnGoToTheMarriage)
{
    // Type 4 with result 0 fires the blessing with its text; type 3 with a result shows that
    // result as a tip; type 2 shows 54143.
    host.Message(160, BodyBytes().U16(0).U8(4).Text("best wishes", 12).bytes);
    host.Message(160, BodyBytes().U16(3001).U8(3).bytes);
    host.Message(160, BodyBytes().U16(3002).U8(5).bytes);  // not a blessing reply
    host.Message(160, BodyBytes().U16(0).U8(2).Text("hello", 6).bytes);
    host.Message(160, BodyBytes().U16(0).U8(1).bytes);  // the core's own
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"300 3, 1, 'best wishes'"});
    EXPECT_EQ(TipIds(), (std::vector<int>{3001, 54143}));
}

TEST_F(MarriageTest, ShortRequestsClearTheBuffer)
{
    // A 50-character blessing leaves data behind; PromiseOK and SendDelay still go out as
    // single-byte 124 requests, 0b and 0a.
    host.CallLua("lua_Marriage_SendBlessTicket", {std::string(50, 'x')});
    host.recorder.Clear();
    host.CallLua("lua_Marriage_PromiseOK");
    host.CallLua("lua_Marriage_SendDelay");
    EXPECT_EQ(SentLines(), (std::vector<std::string>{"124 0b", "124 0a"}));
}

// Function 9 options 94 and function 31 do nothing; function 30 passes its option 7 into the fired
// line.
TEST_F(MarriageTest, NpcOptionsOpenTheirWidgetsAndAskTheServer)
{
    const struct
    {
        int nFunction;
        int nOption;
        std::vector<std::string> fired;
        std::vector<std::string> sent;
    } kCases[] = {
        {9, 95, {"300 4,1"}, {MarryRequest("01")}},
        {9, 96, {"300 8,1"}, {}},
        {9, 97, {}, {MarryRequest("01")}},
        {9, 99, {"300 11, 1"}, {}},
        {9, 100, {}, {MarryRequest("09")}},
        {9, 94, {}, {}},
        {30, 7, {"300 12, 7"}, {}},
        {31, 95, {}, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nFunction << "/" << c.nOption);
        host.recorder.Clear();
        // Event returns 0 for every option, even those it acts on.
        EXPECT_EQ(host.Event(5900, 2, c.nFunction, c.nOption), 0);
        EXPECT_EQ(FiredLines(), c.fired);
        EXPECT_EQ(SentLines(), c.sent);
    }
}

TEST_F(MarriageTest, TheMarriageItemCommandUsesTheItemAndEndsTheEvent)
{
    int values[2] = {11, 22};
    // Event 17 of 3300 with a pointer to two values, 58 and 199 uses item (11, 22) and returns 1;
    // 198 or a null pointer returns 0.
    EXPECT_EQ(host.Event(3300, 17, 0, reinterpret_cast<intptr_t>(values), 58, 199), 1);
    EXPECT_EQ(host.itemLogic.marriageItems, (std::vector<std::pair<int, int>>{{11, 22}}));
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"300 3, 1, ''"});
    EXPECT_EQ(host.Event(3300, 17, 0, reinterpret_cast<intptr_t>(values), 58, 198), 0);
    EXPECT_EQ(host.Event(3300, 17, 0, 0, 58, 199), 0);
}

// The exchange's container 33 with the couple's two slots.
class MarriageExchangeTest : public MarriageTest
{
protected:
    void PrepareHost() override { host.kept.itemSystem.containers[33]; }
    SimItemContainer& Exchange() { return host.kept.itemSystem.containers[33]; }
    std::vector<int> PutSlots()
    {
        std::vector<int> slots;
        for (const auto& put : Exchange().puts)
            slots.push_back(put.nSlot);
        return slots;
    }
};

TEST_F(MarriageExchangeTest, APlacedTokenGoesToTheCouplesSlotOnly)
{
    // A token goes to slot token gender - 1; a couple member ignores its own gender's token, an
    // observer places genders 1 and 2, and other genders go nowhere.
    const struct
    {
        bool bObserver;
        int nOwnGender;
        int nTokenGender;
        int nSlot;  // -1: nothing placed
    } kCases[] = {
        {false, 1, 2, 1},  {false, 2, 1, 0},  {false, 1, 1, -1},  // own placement ignored
        {true, 1, 1, 0},   {true, 1, 2, 1},   {true, 1, 3, -1},   {true, 1, 0, -1},
        {false, 3, 1, -1},  // a gender outside the couple's
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.bObserver << c.nOwnGender << c.nTokenGender);
        // The type-7 byte is 0 for an observer, 1 otherwise.
        Reply(7, {static_cast<uint8_t>(c.bObserver ? 0 : 1)});
        host.actorMgr.mainActor.nGender = c.nOwnGender;
        Exchange().puts.clear();
        // Kind 2 carries the token's gender and the value 4711.
        Reply(12, BodyBytes().U8(2).U8(c.nTokenGender).I32(4711).bytes);
        EXPECT_EQ(PutSlots(), c.nSlot < 0 ? std::vector<int>{} : std::vector<int>{c.nSlot});
    }
}

TEST_F(MarriageExchangeTest, ADroppedTokenTakesTheOwnSlotAndTheExchangeSendsItsBagSlot)
{
    host.itemLogic.SetTemplate(5001, 0);
    // Template 5001 gets byte 37 set to 96, and one is held in bag 1, slot 6.
    host.itemLogic.templates[5001][37] = 96;
    host.itemLogic.Hold(1, 6, 5001, 1);
    host.CallLua("lua_Marriage_Exchange");
    // Drop record: source bag 1, slot 6, target container 33 in the last field.
    int drop[5] = {1, 6, 0, 0, 33};
    EXPECT_EQ(host.gameUI.InvokeCallback(16, 0, drop, nullptr), 0);  // not exchanging yet
    host.CallLua("lua_Marriage_SetExchangingState", {true});
    int otherTarget[5] = {1, 6, 0, 0, 2};
    EXPECT_EQ(host.gameUI.InvokeCallback(16, 0, otherTarget, nullptr), 0);
    // Only while exchanging and only onto container 33 is the drop taken: the token goes to own
    // slot 0 (gender 1), bound to bag 1, slot 6.
    EXPECT_EQ(host.gameUI.InvokeCallback(16, 0, drop, nullptr), 1);
    ASSERT_EQ(PutSlots(), std::vector<int>{0});
    auto* pToken = static_cast<SimItemObject*>(Exchange().puts[0].pItem);
    EXPECT_EQ(pToken->nItemId, 5001);
    EXPECT_EQ(pToken->binds, (std::vector<std::pair<int, int>>{{1, 6}}));
    host.CallLua("lua_Marriage_Exchange");
    // The earlier Exchange call sent nothing with no token placed; now it sends 0c with bag 1,
    // slot 6.
    EXPECT_EQ(SentLines(), std::vector<std::string>{"124 0c 01 00 06 01"});
}

TEST_F(MarriageExchangeTest, ClearingThePackTakesOnlyTheOwnSlotOrAll)
{
    // As gender 2 the own slot is 1: clearing 0 does nothing, 1 clears that slot, -1 clears the
    // whole container once.
    host.actorMgr.mainActor.nGender = 2;
    SimItemObject token(1);
    Exchange().SetItem(0, &token, 1);
    Exchange().SetItem(1, &token, 1);
    host.CallLua("lua_Marriage_ClearPack", {0});
    EXPECT_TRUE(Exchange().cleared.empty());
    host.CallLua("lua_Marriage_ClearPack", {1});
    EXPECT_EQ(Exchange().cleared, std::vector<int>{1});
    host.CallLua("lua_Marriage_ClearPack", {-1});
    EXPECT_EQ(Exchange().nClears, 1);
}

TEST_F(MarriageExchangeTest, TheVowsEndWithTheirEffectAndNames)
{
    Reply(12, BodyBytes().U8(0).bytes);
    Reply(7, {0});
    // The two vow replies fire 6 and 13 with both names and make TX61_31102 then TX63_31108, the
    // first released when the second replaces it.
    Reply(12, BodyBytes().U8(0).Zeros(5).Text("Bob", 32).Text("Eve", 32).bytes);
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"300 6, 0", "300 13, 0, 'Bob', 'Eve'"}));
    // after the recharge draw's two wheel effects, made at the core's init
    EXPECT_EQ(host.effectMgr.created,
              (std::deque<std::string>{"TX60_31140.eff", "TX60_31141.eff", "TX61_31102.eff", "TX63_31108.eff"}));
    EXPECT_TRUE(host.effectMgr.effects[2].bReleased);  // replaced, not leaked
    EXPECT_FALSE(host.effectMgr.effects[3].bReleased);
    host.ReleaseAll();
    EXPECT_TRUE(host.effectMgr.effects[3].bReleased);
}

}  // namespace
