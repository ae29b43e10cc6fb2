// Every host table the library's modules read, each cut to the bytes of a
// record that its reader needs and to one byte less: the first keeps the
// feature the player or the script sees, the second counts as no table (or,
// for a reader that takes records of any size, reads no further).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "GameLogic/Orvanet/ActivityPreview.h"
#include "GameLogic/Orvanet/Carnival.h"
#include "GameLogic/Orvanet/Estimation.h"
#include "GameLogic/Orvanet/GrowthHelper.h"
#include "GameLogic/Orvanet/Mon4Act.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Orvanet/PBufActivities.h"
#include "GameLogic/Orvanet/PWorldActivity.h"
#include "GameLogic/Orvanet/Survivor.h"
#include "GameLogic/Orvanet/TianYuan.h"
#include "GameLogic/Orvanet/ZK7VIP.h"
#include "GameLogic/Shared/UIContexts.h"
#include "BodyBytes.h"
#include "HostTest.h"
#include "Velmark/BodyBuilder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A numbered table, or a record file (nTableId 0) by path.
struct stTableRef
{
    // Zero selects the record file named by szPath; ShowsWithRecordsOf then shortens through
    // recordLoader instead of resourceMgr.
    int nTableId;
    // Read only when nTableId is 0, and null in every numbered row.
    const char* szPath;
};

// One row of the test: a feature, the one table that gets cut, how far it may be cut, how to fill
// the host and how to see the feature.
struct stLookUp
{
    // Used only as the label in the SCOPED_TRACE message.
    const char* szReader;
    // Only this table is shortened. Other tables that pfnGive fills keep the full record size
    // their builder wrote.
    stTableRef table;
    // The test also runs with nMinimum - 1, so every row must give at least 1.
    size_t nMinimum;                 // the bytes of a record the reader needs
    // Runs on a fresh host before the cut and before any module loads, so the modules read these
    // records at InitAll.
    void (*pfnGive)(SimHost& host);  // the table as a data file holds it, records as long as the minimum or longer
    // Runs after InitAll and after the recorder is cleared, so the only tips, events and sends it
    // checks are the ones its own messages and calls cause.
    bool (*pfnShows)(SimHost& host); // drives the feature: whether it shows
};

// Each caller passes the full size its builder writes, for example 172 for table 1 and 42 for
// table 92.
SimDataTable& Table(SimHost& host, int nTableId, size_t nRecordSize)
{
    return host.resourceMgr.Table(nTableId, nRecordSize);
}

// Probes often compare against a single character. With the cut at the minimum, only the first
// byte of the last text survives, so "End" at byte 51 of a 52-byte record reads as "E".
std::string LuaText(SimHost& host, const std::string& strExpression)
{
    return host.EvalLua(strExpression).strText;
}

// The numeric side of the same Lua evaluation, for probes that count or compute.
double LuaNumber(SimHost& host, const std::string& strExpression)
{
    return host.EvalLua(strExpression).dNumber;
}

// A linear scan of every created item object; true as soon as one has the template id.
bool HasItem(const SimHost& host, int nItemId)
{
    for (const SimItemObject& item : host.itemLogic.objects)
        if (item.nItemId == nItemId)
            return true;
    return false;
}

// True for the first recorded UI event with this id whose text contains strPart anywhere, so
// probes can match a fragment of an argument list.
bool FiredWith(const SimHost& host, int nEventId, const std::string& strPart)
{
    for (const FiredUIEvent& event : host.recorder.ui)
        if (event.nId == nEventId && event.strText.find(strPart) != std::string::npos)
            return true;
    return false;
}

// A record of five text pointers from byte 16, as the host keeps questions.
Bytes Question(SimDataTable& table, int nId, const std::vector<const char*>& texts)
{
    // The id sits at byte 0 and the text pointers at 16, 24, 32, 40 and 48. The quiz reads texts
    // up to the fourth, ending at byte 48, and the exam reads the fifth, ending at 56; those are
    // their two minimums.
    BodyBuilder record(56);
    record.I32(0, nId);
    for (size_t i = 0; i < texts.size(); ++i)
        record.I64(16 + 8 * i, static_cast<int64_t>(reinterpret_cast<intptr_t>(table.KeepText(texts[i]))));
    return record.Bytes();
}

// A table-92 record: a 16-bit key and ten ints.
Bytes TenInts(int nKey, const std::vector<int>& values)
{
    // The 2-byte key plus ten 4-byte ints gives 42 bytes. The tenth int occupies bytes 38 to 41,
    // so a reader of the last value needs all 42.
    BodyBuilder record(42);
    record.U16(0, static_cast<uint16_t>(nKey));
    for (size_t i = 0; i < values.size(); ++i)
        record.I32(2 + 4 * i, values[i]);
    return record.Bytes();
}

// Table 1 NPCs 1001 to 1020, "npc1" ..., and period 3 of table 97 that votes
// from 2013-09-01 10:00 to 2013-09-05 10:00 for them.
void GiveVotePeriod(SimHost& host)
{
    // Each NPC record holds its id at 0, k at 8, a description at 66 and the name at 140. The name
    // reader's minimum of 141 keeps only the "n" of each name.
    for (int k = 1; k <= 20; ++k)
        Table(host, 1, 172).AddRecord(BodyBuilder(172).I32(0, 1000 + k).I32(8, k)
                                          .Text(66, "about npc" + std::to_string(k)).Text(140, "npc" + std::to_string(k))
                                          .Bytes());
    // The period record holds id 3 at byte 0, six time ints at bytes 4 to 27 and twenty NPC ids at
    // bytes 28 to 107, 108 bytes in all.
    BodyBuilder period(108);
    period.I32(0, 3);
    const int kTimes[] = {1309011000, 1309051000, 1309061000, 1309071000, 1309081000, 1309101000};
    for (size_t i = 0; i < 6; ++i)
        period.I32(4 + 4 * i, kTimes[i]);
    // NPC 1020 comes last, at bytes 104 to 107. That is why the periods row needs the whole 108
    // bytes to show szNpcName_20.
    for (size_t k = 0; k < 20; ++k)
        period.I32(28 + 4 * k, 1001 + static_cast<int>(k));
    Table(host, 97, 108).AddRecord(period.Bytes());
}

// The vote page of period 3 on 2013-09-02 12:00 local time; its table.
void OpenVotePage(SimHost& host)
{
    // The clock is set before the page message so the page falls inside the span that period 3's
    // times give.
    host.SetServerTime(1378094400);
    // Byte 5 carries 3, the id of the period record in table 97.
    host.Message(112, BodyBuilder(15).U8(0, 14).U8(3, 1).U8(5, 3).I32(6, 77).U8(10, 1).I32(11, 0x6).Bytes());
    // The fallback to {} keeps vote a table when the getter returns nil, so the probes index it
    // without a Lua error and simply compare unequal.
    host.RunLua("vote = lua_Mon4Act_GetVoteTable() or {}");
}

// Row 21 of table 92: materials 5001 to 5005, prize lists 801 and 802.
void GiveFairyConfig(SimHost& host)
{
    // Seven ints fill bytes 2 to 29. Prize list 802, the last one, ends at byte 29, so the
    // settings reader's minimum is 30.
    Table(host, 92, 42).AddRecord(BodyBuilder(42).U16(0, 21).I32(2, 5004).I32(6, 5002).I32(10, 5005).I32(14, 5003)
                                      .I32(18, 5001).I32(22, 801).I32(26, 802).Bytes());
}

// A prize list of table 78 with entries {id, count}.
Bytes PrizeList(int nKey, const std::vector<std::pair<int, int>>& entries)
{
    // The key is at 0, then 5-byte entries from byte 5: the id int at 5 + 5k and the count byte at
    // 9 + 5k. Entry 31 ends at byte 164, filling all 165 bytes.
    BodyBuilder record(165);
    record.I32(0, nKey);
    for (size_t k = 0; k < entries.size(); ++k)
        record.I32(5 + 5 * k, entries[k].first).U8(9 + 5 * k, static_cast<uint8_t>(entries[k].second));
    return record.Bytes();
}

// Tasks 5 and 7 of the mutual-help board, 5 named in table 21, and the
// experience factors of table 73 record 3242 (100 + index from index 2).
void GiveMutualHelp(SimHost& host)
{
    // Rows 30 to 33 each hold a value for task 5 and a value for task 7, in that order. Row 31's
    // first value, 100, is what the gold probe reads for row 0.
    SimDataTable& tasks = Table(host, 92, 42);
    tasks.AddRecord(TenInts(30, {5, 7}));
    tasks.AddRecord(TenInts(31, {100, 300}));
    tasks.AddRecord(TenInts(32, {10, 30}));
    tasks.AddRecord(TenInts(33, {7005, 7007}));
    // The name text starts at byte 356, so the minimum of 357 leaves the probe "S" of "Sender".
    Table(host, 21, 400).AddRecord(BodyBuilder(400).I32(0, 5).Text(356, "Sender").Bytes());
    // 608 bytes hold 152 ints. The key is index 0, index 1 stays unwritten, and indices 2 to 151
    // hold 100 + index, so index 5 is 105 at bytes 20 to 23.
    BodyBuilder factors(608);
    factors.I32(0, 3242);
    for (size_t i = 2; i < 152; ++i)
        factors.I32(4 * i, 100 + static_cast<int>(i));
    Table(host, 73, 608).AddRecord(factors.Bytes());
    host.actorMgr.mainActor.attrs[103] = 4;  // the factor at index 5
}

// The task info is refreshed before each read so row 0 is rebuilt from the tables. tostring turns
// a missing field into "nil", which never equals the expected text.
std::string MutualHelpRow(SimHost& host, const char* szField)
{
    host.CallLua("lua_RefreshTaskInfo");
    return LuaText(host, std::string("tostring((lua_GetMutualHelpItemInfo(0) or {}).") + szField + ")");
}

// The report of a harvest: item 501 three times, worth 10 each.
void SendHarvestReport(SimHost& host)
{
    // Item 501 is at 4, count 3 at 8 and worth 10 at 9. With table 2 cut to 10 bytes, its name
    // "Apple" at byte 9 becomes "A", hence the probe's "A x3".
    BodyBuilder body(3 + 119);
    body.U8(2, 22).U8(3, 1).I32(4, 501).U8(8, 3).I32(9, 10);
    host.Message(43, body.Bytes());
}

// Record 3 of the preview file: daily at 20:30, its closing text "End".
void GivePreview(SimHost& host)
{
    // The closing text starts at byte 51, so the board's minimum of 52 keeps its first letter.
    host.recordLoader.AddRecord("ResBin\\Pxm\\zk7_preffle_desc.bin", 307,
                                BodyBuilder(307).U8(0, 3).U8(1, 1).U8(2, 1).Text(3, "#20:30").Text(51, "End").Bytes());
}

// The pulse training's tables: pulses 1 to 8 (attribute kind pulse % 3 + 1,
// values 10 x pulse + grade), pages 1 to 3, gem 9001, the undo costs and
// the step costs of rows 40 and 39.
void GivePulseTables(SimHost& host)
{
    // Each pulse row holds the id at 0, a name at 1, the attribute kind at 33 and three grade
    // values at bytes 35, 39 and 43. Pulse 1 has kind 2 and grade-2 value 12.
    for (int nPulse = 1; nPulse <= 8; ++nPulse) {
        BodyBuilder row(47);
        row.U8(0, static_cast<uint8_t>(nPulse)).Text(1, "pulse").U8(33, static_cast<uint8_t>(nPulse % 3 + 1));
        for (size_t g = 0; g < 3; ++g)
            row.I32(35 + 4 * g, 10 * nPulse + static_cast<int>(g));
        Table(host, 121, 47).AddRecord(row.Bytes());
    }
    for (uint8_t nPage = 1; nPage <= 3; ++nPage)
        Table(host, 122, 8).AddRecord({nPage, 2, 0, 0x2c, 0x01, 12, 0, 50});
    Table(host, 123, 7).AddRecord({0x29, 0x23, 0, 0, 4, 5, 0});
    // Undo rows are keyed by star count 0 to 7: that count as an int at 1, 100 at 5 and stars + 1
    // at 13. Row 1 gives the "1,100,2" the undo probe expects.
    for (uint8_t nStars = 0; nStars <= 7; ++nStars)
        Table(host, 124, 15).AddRecord(BodyBuilder(15).U8(0, nStars).I32(1, nStars).I32(5, 100).U16(13, nStars + 1).Bytes());
    std::vector<int> steps;
    for (int i = 0; i < 10; ++i)
        steps.push_back(i);
    std::vector<int> costs;
    for (int i = 0; i < 10; ++i)
        costs.push_back(100 + i);
    // Row 40 holds costs 100 to 109 and row 39 holds steps 0 to 9. Their tenth ints, 109 and 9,
    // sit at bytes 38 to 41 of each row.
    Table(host, 92, 42).AddRecord(TenInts(40, costs));
    Table(host, 92, 42).AddRecord(TenInts(39, steps));
    // Names go in at keys 1 to 3 to match the kinds that pulse % 3 + 1 yields. Pulse 1's kind 2
    // selects the second name.
    const char* const kAttrNames[] = {"力量", "敏捷", "体质"};
    for (int i = 0; i < 3; ++i)
        host.itemLogic.attrNames[i + 1] = kAttrNames[i];
}

// The server's pulse query: page 1 with that many points left and one pulse entry.
void StorePulsePage(SimHost& host, int nLeft, const std::vector<uint8_t>& pulse)
{
    // Byte 4 holds the points left and byte 5 the number of pulse entries, which is 1 only when
    // bytes were given. The entry bytes then follow from byte 6.
    BodyBuilder reply(3 + 38);
    reply.U8(0, 58).U8(1, 1).U8(2, 1).U8(3, 1).U8(4, static_cast<uint8_t>(nLeft)).U8(5, pulse.empty() ? 0 : 1);
    for (size_t i = 0; i < pulse.size(); ++i)
        reply.U8(6 + i, pulse[i]);
    host.Message(15, WithMiscResult(reply.Bytes()));
}

// Whether a request with exactly these bytes went out ("<id> <hex>").
bool Sent(const SimHost& host, const std::string& strLine)
{
    // Each recorded send is rebuilt as its id, a space and its hex body, and must equal the whole
    // line. A longer or shorter body does not match.
    for (const SentMessage& msg : host.recorder.sent)
        if (std::to_string(msg.nMsgId) + " " + msg.Hex() == strLine)
            return true;
    return false;
}

// The results of a Lua call joined by commas.
std::string LuaResults(SimHost& host, const std::string& strCall)
{
    // select('#') counts trailing nils too, so every result, nil included, is turned to text and
    // joined. Two results 109 and 9 become "109,9".
    return LuaText(host, "(function(...) local t = {...} for i = 1, select('#', ...) do t[i] = tostring(t[i]) end"
                         " return table.concat(t, ',') end)(" + strCall + ")");
}

// The instance-settings row gives this sheet 15 frames, one for each character of the glyph string
// that SheetTimeLine maps frames to.
const char* const kSheetDigits = "res/uires/PWorld/Estimation/Digits12.gsa";

// The evaluation sheet of a 60-second run of level 1, anchored at (10, 20)
// and painted at frame 80: the digits of its time line.
std::string SheetTimeLine(SimHost& host)
{
    host.RunLua("lua_Estimation_SetAnchorA(10, 20)");
    // Only bytes 2, 3, 8 and 12 of the 367 zero bytes are set.
    std::vector<uint8_t> evaluation(3 + 364, 0);
    evaluation[2] = 1;
    evaluation[3] = 1;
    evaluation[8] = 60;  // seconds
    evaluation[12] = 1;  // level
    host.Message(43, evaluation);
    // The first advance lets the evaluation take effect. The second, of 80 × 40, reaches the
    // painting frame named above.
    host.Frames(1, 5000);  // applied
    host.Frames(1, 80 * 40);
    // Draws are cleared so only what the callback below paints is read.
    host.images.draws.clear();
    stCustomBufferItem item{36};
    host.gameUI.InvokeCallback(22, 36, &item, &host.WidgetWindow(36));
    std::string strDrawn;
    // Only draws of the digit sheet on the time line's row count: y = 20 + 224 + 21 / 2, which is
    // 254 with integer division. Frames 0 to 14 index the glyph string, so frame 12 adds "-".
    for (const ImageDraw& draw : host.images.draws)
        if (draw.strPath == kSheetDigits && draw.nY == 20 + 224 + 21 / 2 && draw.nFrame >= 0 && draw.nFrame < 15)
            strDrawn += "0123456789*=-:c"[draw.nFrame];
    return strDrawn;
}

// Each minimum is one past the last byte the probe depends on. Cutting one byte more drops the
// field the probe checks, or the record as a whole.
const stLookUp kLookUps[] = {
    {"activity preview board", {0, "ResBin\\Pxm\\zk7_preffle_desc.bin"}, 52, GivePreview,
     [](SimHost& host) { return LuaText(host, "(lua_GetSpecificPreffleData(3) or {}).szEnd") == "E"; }},
    {"New-Year climb landing tip", {1, nullptr}, 67,
     [](SimHost& host) {
         // NPC 31415 carries link id 7788 at 8 and its name at 66. The minimum of 67 keeps the "O"
         // the tip probe expects.
         Table(host, 1, 172).AddRecord(BodyBuilder(172).I32(0, 31415).I32(8, 7788).Text(66, "Old Tan").Bytes());
     },
     [](SimHost& host) {
         // The message names NPC 31415 at byte 4. The frames that follow let the landing tip be
         // shown before the tips are scanned.
         host.Message(117, BodyBuilder(9).U8(2, 6).U8(3, 4).I32(4, 31415).U8(8, 3).Bytes());
         host.Frames(100, 100);
         // Only tip 55209 with a link is judged, and on the first such tip; without one the probe
         // fails.
         for (const ShownTip& tip : host.recorder.tips)
             if (tip.nStringId == 55209 && tip.bLink)
                 return tip.nLinkId == 7788 && tip.strLinkName == "O";
         return false;
     }},
    {"New-Year quiz", {72, nullptr}, 48,
     [](SimHost& host) {
         SimDataTable& table = Table(host, 72, 56);
         table.AddRecord(Question(table, 77, {"Which?", "A", "B", "C", "unused"}));
     },
     [](SimHost& host) {
         // Bytes 5 to 8 carry 77, the id of the question record stored above.
         host.Message(52, BodyBuilder(11).U8(0, 5).I32(5, 77).I16(9, 52).Bytes());
         return LuaText(host, "(lua_GetNewYearQuizForMeInfo() or {}).szOption3") == "C";
     }},
    {"activity panel exam question", {72, nullptr}, 56,
     [](SimHost& host) {
         SimDataTable& table = Table(host, 72, 56);
         table.AddRecord(Question(table, 1632, {"Which?", "A", "B", "C", "D"}));
     },
     [](SimHost& host) { return LuaText(host, "(lua_Mon4Act_GetExamQuestion() or {}).szAnswer4") == "D"; }},
    {"activity panel vote NPC names", {1, nullptr}, 141, GiveVotePeriod,
     [](SimHost& host) {
         OpenVotePage(host);
         return LuaText(host, "vote.szNpcName_1") == "n" && LuaText(host, "vote.szNpcText_1") == "about npc1";
     }},
    {"activity panel vote periods", {97, nullptr}, 108, GiveVotePeriod,
     [](SimHost& host) {
         OpenVotePage(host);
         return LuaText(host, "vote.szNpcName_20") == "npc20";
     }},
    {"activity alarm schedules", {104, nullptr}, 98,
     [](SimHost& host) {
         BodyBuilder schedule(161);
         // The schedule's last text, "Second", begins at byte 97, so the minimum of 98 keeps its
         // "S".
         schedule.I32(0, 5).Text(4, "early").Text(68, "3").Text(84, "08:30").U8(92, 1).U8(93, 3).U8(94, 5).I16(95, 1);
         Table(host, 104, 161).AddRecord(schedule.Text(97, "Second").Bytes());
     },
     [](SimHost& host) {
         host.SetServerTime(1715731200);  // Wednesday 2024-05-15 08:00
         host.Message(3, {});
         host.Frames(2, 2000);  // the first update starts the gate, the second sees the reminder pending
         host.SetServerTime(1715731200 + 30 * 60);  // its time
         host.Frames(1, 2000);
         // The event text must carry both the schedule name and the one letter left of its cut
         // text.
         return FiredWith(host, 584, ",'early','S'");
     }},
    {"fairy call settings", {92, nullptr}, 30,
     [](SimHost& host) {
         GiveFairyConfig(host);
         // List 802 gets a single entry, so nCount2 is 1 only while the settings row still reaches
         // the 802 at bytes 26 to 29.
         Table(host, 78, 165).AddRecord(PrizeList(802, {{7003, 2}}));
     },
     [](SimHost& host) { return LuaNumber(host, "(lua_GetFairyInfo() or {}).nCount2") == 1; }},
    {"fairy call prize lists", {78, nullptr}, 165,
     [](SimHost& host) {
         GiveFairyConfig(host);
         std::vector<std::pair<int, int>> entries;
         // Thirty-two entries fill the list through byte 164, so the count of 32 needs all 165
         // bytes.
         for (int k = 0; k < 32; ++k)
             entries.push_back({7001 + k, 1});
         Table(host, 78, 165).AddRecord(PrizeList(801, entries));
     },
     [](SimHost& host) { return LuaNumber(host, "(lua_GetFairyInfo() or {}).nCount1") == 32; }},
    {"fairy prize broadcasts", {89, nullptr}, 35,
     [](SimHost& host) {
         GiveFairyConfig(host);
         // Byte 0 and byte 1 hold keys, the first text is at 2 and the second at 34. The minimum
         // of 35 keeps only the second text's first letter, as in "【E】".
         Table(host, 89, 66).AddRecord(BodyBuilder(66).U8(0, 1).U8(1, 2).Text(2, "Jade").Text(34, "East").Bytes());
         host.itemLogic.itemNames[20747625] = "Sword";
     },
     [](SimHost& host) {
         const std::string strTip = "12 Bob 20747625 x2";
         // The tip text is followed by a zero byte that ends it.
         host.Message(32, BodyBuilder(54).U16(0, 27).I32(47, 31633).Text(53, strTip).U8(53 + strTip.size(), 0).Bytes());
         return FiredWith(host, 611, "【Jade】【E】");
     }},
    {"brick dig server ranking", {89, nullptr}, 35,
     [](SimHost& host) {
         Table(host, 89, 66).AddRecord(BodyBuilder(66).U8(0, 3).U8(1, 7).Text(2, "Zone").Text(34, "Server").Bytes());
         // Widget 1945 is given a rectangle before host.Draw paints it in the probe.
         host.WidgetWindow(1945).rect = {10, 20, 170, 20};
     },
     [](SimHost& host) {
         host.CallLua("lua_SetDigRankType", {2});
         BodyBuilder list(113);
         list.U8(0, 4).U16(3, 136).U8(5, 5).U8(6, 2).U8(7, 1).I32(8, 500).I32(32, 3).I32(36, 7).Text(49, "Alice");
         host.Message(112, list.Bytes());
         host.Draw(1945, 0);
         // Var 406 holds the first text joined by "-" to the first letter of the cut second text.
         return host.WidgetWindow(1945).vars[406].strValue == "Zone-S";
     }},
    {"mutual-help tasks", {92, nullptr}, 42, GiveMutualHelp,
     [](SimHost& host) { return MutualHelpRow(host, "gold") == "100"; }},
    {"mutual-help task names", {21, nullptr}, 357, GiveMutualHelp,
     [](SimHost& host) { return MutualHelpRow(host, "actname") == "S"; }},
    // The multiplier is read as far as the record goes: a level of 4 needs
    // the int at index 5.
    {"mutual-help experience multiplier", {73, nullptr}, 24, GiveMutualHelp,
     [](SimHost& host) { return MutualHelpRow(host, "xp") == "1050"; }},
    {"marriage heads", {5, nullptr}, 48,
     [](SimHost& host) {
         // The fields at 33, 34 and 38 lead to the text at 47. The reader needs one byte of that
         // text, so the minimum is 48.
         Table(host, 5, 79).AddRecord(BodyBuilder(79).U8(33, 2).I32(34, 211).U8(38, 1).Text(47, "fs1").Bytes());
     },
     [](SimHost& host) { return LuaNumber(host, "lua_GetSpecialHeadNum()") == 1; }},
    {"harvest report", {2, nullptr}, 10,
     [](SimHost& host) { Table(host, 2, 41).AddRecord(BodyBuilder(41).I32(0, 501).Text(9, "Apple").Bytes()); },
     [](SimHost& host) {
         SendHarvestReport(host);
         return LuaText(host, "(lua_HaverstGetReport() or {}).szItem0") == "A x3";
     }},
    {"world-cup team description", {58, nullptr}, 34,
     [](SimHost& host) { Table(host, 58, 289).AddRecord(BodyBuilder(289).U8(0, 2).Text(33, "desc").Bytes()); },
     [](SimHost& host) {
         // The expected text is a fixed team name, then the "d" left of "desc" from byte 33.
         return LuaText(host, "(lua_GetWorldCupData(6, 2) or {}).strCheckTeamDesc") == "墨西哥：d";
     }},
    {"first-day lucky draw prizes", {78, nullptr}, 164,
     [](SimHost& host) {
         // Item 532 is the id of entry 31, at bytes 160 to 163, so this reader needs 164 bytes and
         // not that entry's count byte.
         Table(host, 78, 165).AddRecord(BodyBuilder(165).I32(0, 700607).I32(5 + 5 * 31, 532).Bytes());
         host.WidgetWindow(1671).rect = {100, 10, 34, 34};
     },
     [](SimHost& host) {
         host.Draw(1671, 0);
         return HasItem(host, 532);
     }},
    {"New-Year prayer candidates", {78, nullptr}, 164,
     [](SimHost& host) {
         BodyBuilder record(165);
         record.I32(0, 705004);
         // Entries 16 to 31 are filled. The last id again ends at byte 163, the minimum of 164.
         for (size_t k = 16; k < 32; ++k)
             record.I32(5 + 5 * k, 100 + static_cast<int>(k)).U8(9 + 5 * k, 1);
         Table(host, 78, 165).AddRecord(record.Bytes());
     },
     [](SimHost& host) {
         host.Message(15, WithMiscResult(BodyBuilder(8).U8(0, 48).U8(3, 3).I32(4, 9000).Bytes()));
         return FiredWith(host, 540, "1");
     }},
    {"VIP privilege shop rare items", {78, nullptr}, 54,
     [](SimHost& host) { Table(host, 78, 55).AddRecord(BodyBuilder(55).I32(0, 701246).I32(50, 610).Bytes()); },
     [](SimHost& host) {
         host.CallLua("lua_CreateRareItem");
         return HasItem(host, 610);
     }},
    {"instance setting tip", {17, nullptr}, 3,
     [](SimHost& host) {
         // The name text starts at byte 2, so the minimum of 3 keeps the "C" that appears in the
         // expected tip. Map 40050001 is set with key 4005, as in the other instance rows.
         Table(host, 17, 40).AddRecord(BodyBuilder(40).U16(0, 4005).Text(2, "Cave").Bytes());
         host.actorMgr.nCurMapId = 40050001;
         host.actorMgr.mainActor.strName = "Me";
         // The tip is checked with the player marked as in a team.
         host.kept.teamLogic.bInTeam = true;
     },
     [](SimHost& host) {
         host.Message(43, {0, 0, 5, 0, 0, 0, 0, 3, 0x09});  // the hard setting chosen
         for (const ShownTip& tip : host.recorder.tips)
             if (tip.nStringId == 21367)
                 return tip.strText == "Me为副本C选择了困难难度";
         return false;
     }},
    {"rose message texts", {41, nullptr}, 3,
     [](SimHost& host) { Table(host, 41, 64).AddRecord(BodyBuilder(64).U16(0, 1).Text(2, "roses").Bytes()); },
     [](SimHost& host) {
         // Byte 2 carries 2, and the sender text "B" is at 11.
         host.Message(160, BodyBuilder(53).U8(2, 2).Text(11, "B").I32(49, 20747045).Bytes());
         return FiredWith(host, 268, "'B', '");  // without the text the message is dropped
     }},
    {"survival map stages", {36, nullptr}, 28,
     [](SimHost& host) {
         BodyBuilder stage(59);
         // Only the first 15 bytes are written; the rest of the 28 the reader needs stay as the
         // builder starts them.
         stage.U8(0, 1).I16(1, 10).I16(3, 201).I16(5, 500).I16(7, 1).I32(9, 111).I16(13, 100);  // an empty name
         Table(host, 36, 59).AddRecord(stage.Bytes());
         // The status values 500 and 10 are the same numbers the stage stores at bytes 5 and 1.
         host.actorMgr.mainActor.SetStatus(500, 10);
     },
     [](SimHost& host) {
         const char* szName = CSurvivor::GetSingletonPtr()->GetActorStageName(host.actorMgr.GetMainActor());
         // Both parts must hold: shortcut 201 from bytes 3 and 4 was the one created, and the
         // stage name is a non-null pointer to a zero-length text.
         return host.shortcutMgr.created == std::vector<int>{201} && szName != nullptr && *szName == '\0';
     }},
    {"partner quiz questions", {0, "ResBin\\Pxm\\zk7_mizong_questiondesc.bin"}, 4560,
     [](SimHost& host) {
         // This quiz reader needs the whole 4560-byte record, with the answer text at 1068 far
         // from the question at 4.
         host.recordLoader.AddRecord("ResBin\\Pxm\\zk7_mizong_questiondesc.bin", 4560,
                                     BodyBuilder(4560).I32(0, 1).Text(4, "ask").Text(1068, "yes").Bytes());
     },
     [](SimHost& host) {
         host.Message(112, BodyBuilder(22).U8(0, 4).U16(3, 30).U8(5, 1).I32(14, 1).Bytes());  // question 1 for the player
         // The leading "and" returns false when the function is not defined, which never equals
         // "ask".
         return LuaText(host, "lua_TianYuan_GetCurMiZongQuizForMeInfo and"
                              " (lua_TianYuan_GetCurMiZongQuizForMeInfo() or {}).szAsk") == "ask";
     }},
    {"growth guide fight enhancement", {0, "resbin\\pxm\\zk7_bp_grow_desc.bin"}, 813,
     [](SimHost& host) {
         // The 7 read as item3 is the 16-bit value at bytes 811 to 812, the last two bytes of the
         // record.
         host.recordLoader.AddRecord("resbin\\pxm\\zk7_bp_grow_desc.bin", 813,
                                     BodyBuilder(813).U8(0, 1).Text(1, "Gems").I16(811, 7).Bytes());
     },
     [](SimHost& host) { return LuaNumber(host, "(lua_GetFightEnhanceDesc(0) or {}).item3") == 7; }},
    {"growth guide obtain methods", {0, "resbin\\pxm\\zk7_item_gain_way_desc.bin"}, 170,
     [](SimHost& host) {
         BodyBuilder way(170);
         way.I16(0, 501).Text(2, "Shop");
         // The four methods hold texts at 34 + 32n and ids 11 to 14 at 162 + 2n. Method 3's id 14
         // ends the record at byte 169.
         for (size_t n = 0; n < 4; ++n)
             way.Text(34 + 32 * n, "act").I16(162 + 2 * n, static_cast<int16_t>(11 + n));
         host.recordLoader.AddRecord("resbin\\pxm\\zk7_item_gain_way_desc.bin", 170, way.Bytes());
     },
     [](SimHost& host) { return LuaNumber(host, "(lua_GetObtainMethodDesc(501, 3) or {}).act_id") == 14; }},
    {"growth guide activity list", {0, "resbin\\pxm\\zk7_act_list_desc.bin"}, 906,
     [](SimHost& host) {
         BodyBuilder row(906);
         // Only the 16-bit value at 904 forces the full 906 bytes; the name the probe reads starts
         // at 356.
         row.I16(0, 7).I16(148, 2400).I16(152, 200).Text(356, "act7").I16(904, 3);
         host.recordLoader.AddRecord("resbin\\pxm\\zk7_act_list_desc.bin", 906, row.Bytes());
     },
     [](SimHost& host) {
         // The helper action runs first so the activity list is built before the name is read.
         host.CallLua("lua_HelperCommAction", {1});
         return LuaText(host, "(lua_GetActivityDesc(0, 0, 0) or {}).name") == "act7";
     }},
    {"growth guide system briefs", {0, "resbin\\pxm\\zk7_sys_brief_desc.bin"}, 33 + 14 * 1024,
     [](SimHost& host) {
         // The fourteenth 1024-byte text starts at 33 + 13 × 1024 and ends the record, so the
         // whole text "last" survives only at full size.
         host.recordLoader.AddRecord("resbin\\pxm\\zk7_sys_brief_desc.bin", 33 + 14 * 1024,
                                     BodyBuilder(33 + 14 * 1024).Text(33 + 13 * 1024, "last").Bytes());
     },
     [](SimHost& host) { return LuaText(host, "lua_GetAssistDesc(0, 13)") == "last"; }},
    {"VIP view texts", {100, nullptr}, 1 + 6 * 1024,
     [](SimHost& host) { Table(host, 100, 1 + 6 * 1024).AddRecord(BodyBuilder(1 + 6 * 1024).Text(1 + 5 * 1024, "sixth").Bytes()); },
     [](SimHost& host) { return LuaText(host, "(lua_GetVipViewData(5) or {}).szView") == "sixth"; }},
    {"VIP levels", {73, nullptr}, 608,
     // thresholds of 0 up to level 149's, 1149
     [](SimHost& host) { Table(host, 73, 608).AddRecord(BodyBuilder(608).I32(0, 3128).I32(604, 1149).Bytes()); },
     [](SimHost& host) {
         host.Event(2600, 1160, 149);  // the player's vitality
         return LuaNumber(host, "lua_GetVipLevelData().nVipVitalityLevel") == 149 &&
                LuaNumber(host, "lua_GetVipLevelData().szPayDay") == 100;  // (1149 - 149) / 10
     }},
    {"VIP welfares", {99, nullptr}, 96,
     [](SimHost& host) {
         // The last field, the int 4100 at bytes 92 to 95, sets the minimum of 96.
         Table(host, 99, 96).AddRecord(BodyBuilder(96).U8(0, 1).Text(1, "daily").I32(37, 10).I16(57, 24).U8(91, 1)
                                           .I32(92, 4100).Bytes());
     },
     [](SimHost& host) { return LuaNumber(host, "(lua_GetVipFreeData() or {}).nWel") == 1; }},
    {"pulse training costs", {92, nullptr}, 42, GivePulseTables,
     [](SimHost& host) {
         StorePulsePage(host, 1, {});
         return LuaResults(host, "lua_GetPulseTrainCost(1)") == "109,9";  // the tenth step of rows 40 and 39
     }},
    {"pulse training pulses", {121, nullptr}, 47, GivePulseTables,
     [](SimHost& host) {
         StorePulsePage(host, 3, {1, 0, 0, 1});  // pulse 1 with one star of grade 2
         return LuaResults(host, "lua_GetAccAttr(1)") == "敏捷,12";
     }},
    {"pulse training pages", {122, nullptr}, 8, GivePulseTables,
     [](SimHost& host) {
         // The limit tip must contain the 12 stored at byte 5 of each page row.
         StorePulsePage(host, 3, {});
         return LuaResults(host, "lua_GetPulseTrainLimitTips(1)").find("12颗") != std::string::npos;
     }},
    {"pulse training gems", {123, nullptr}, 7, GivePulseTables,
     [](SimHost& host) {
         StorePulsePage(host, 3, {});
         // The gem's template carries its id 9001 in its first two bytes, low byte first.
         std::vector<uint8_t>& gem = host.itemLogic.templates[9001];
         gem.assign(SimItemLogic::kTemplateSize, 0);
         gem[0] = 9001 & 0xff;
         gem[1] = 9001 >> 8;
         host.itemLogic.Hold(1, 4, 9001, 3);
         host.itemLogic.containers[36].nCount = 40;
         host.gameUI.Window("UI.gameui.PulseTrain").uFlags = 0x80;
         host.gameUI.Window("UI.gameui.PulseTrain.tabSubmit").uFlags = 0x10;
         // The click names container 1, slot 4, where three gems are held above.
         stItemClickCtx click{1, 4};
         host.gameUI.InvokeCallback(15, 1, &click, nullptr);
         return FiredWith(host, 335, "2,15");  // three pieces of 5 points
     }},
    {"pulse training undo costs", {124, nullptr}, 15, GivePulseTables,
     [](SimHost& host) {
         StorePulsePage(host, 0, {1, 3, 3, 3});
         // One star is selected on the pulse whose entry the reply stored.
         host.CallLua("lua_SetPulseTrainUnActItem", {0, 0, 1});
         return FiredWith(host, 335, "1,100,2,1");  // the row of one selected star
     }},
    {"world-cup match dates", {57, nullptr}, 4,
     [](SimHost& host) { Table(host, 57, 4).AddRecord(BodyBuilder(4).U8(0, 1).U8(1, 1).I16(2, 611).Bytes()); },
     [](SimHost& host) {
         // match 1: teams 1 and 2 drew 1:1
         host.Message(112, BodyBuilder(12).U8(0, 4).U16(3, 23).U8(5, 5).U8(6, 1).U8(7, 1).U8(8, 1).U8(9, 2).U8(10, 1)
                               .U8(11, 1).Bytes());
         return LuaText(host, "(lua_GetWorldCupData(6, 1) or {}).strResult").find("06月11日") != std::string::npos;
     }},
    {"sofa ranking rewards", {92, nullptr}, 42,
     [](SimHost& host) { Table(host, 92, 42).AddRecord(TenInts(38, {501, 0, 0, 0, 0, 0, 0, 0, 0, 509})); },
     [](SimHost& host) {
         // Byte 0 is 25 and byte 3 is 1 in an otherwise zero body of 2614 bytes.
         host.Message(112, BodyBuilder(4 + 2610).U8(0, 25).U8(3, 1).Bytes());
         // 509 is the tenth value of row 38 and 9 its index, so both depend on bytes 38 to 41.
         return FiredWith(host, 554, " 509, 9");
     }},
    {"VIP activity proxy", {98, nullptr}, 38,
     [](SimHost& host) {
         // The text "Alpha" starts at 2; the 16-bit value at 35 and the byte at 37 push the
         // minimum to 38.
         Table(host, 98, 38).AddRecord(BodyBuilder(38).I16(0, 101).Text(2, "Alpha").I16(35, 10).U8(37, 1).Bytes());
         host.actorMgr.mainActor.attrs[103] = 30;
     },
     [](SimHost& host) { return LuaText(host, "((lua_GetActStuntData() or {}).Act or {})[0]") == "Alpha"; }},
    {"personal-world keys", {30, nullptr}, 38,
     [](SimHost& host) { Table(host, 30, 38).AddRecord(BodyBuilder(38).U16(0, 0x0304).I32(34, 78).Bytes()); },
     [](SimHost& host) {
         host.Event(4300, 5, 78, 0x11223344);
         // The sent body shows key 0x0304 low byte first, as 04 03, then 0x11223344 as 44 33 22
         // 11.
         return Sent(host, "43 09 04 03 44 33 22 11");
     }},
    {"spring activity values", {73, nullptr}, 608,
     [](SimHost& host) {
         // Record 3248 holds 50 at byte 16, index 2 of the ints from byte 8. Record 3242 holds 2
         // at byte 44, index 9 from byte 8.
         Table(host, 73, 608).AddRecord(BodyBuilder(608).I32(0, 3248).I32(8 + 4 * 2, 50).Bytes());
         Table(host, 73, 608).AddRecord(BodyBuilder(608).I32(0, 3242).I32(8 + 4 * 9, 2).Bytes());
         host.actorMgr.mainActor.attrs[103] = 10;
     },
     [](SimHost& host) {
         host.Message(3, std::vector<uint8_t>{0});
         // The map is entered between the two messages, and the state message that follows carries
         // 3 at byte 5.
         host.EnterMap(40130001);
         host.Message(112, BodyBuilder(6).U8(0, 4).U16(3, 117).U8(5, 3).Bytes());
         return FiredWith(host, 612, "1,3,100,0");  // base 50 of state 3 (index 2), twice for level 10
     }},
    {"brick dig awards", {92, nullptr}, 42,
     [](SimHost& host) {
         // Row 41 holds counts 1 to 10 and row 42 ids 5001 to 5010. Award 9's count of 10 is the
         // last int of row 41.
         Table(host, 92, 42).AddRecord(TenInts(41, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
         Table(host, 92, 42).AddRecord(TenInts(42, {5001, 5002, 5003, 5004, 5005, 5006, 5007, 5008, 5009, 5010}));
     },
     [](SimHost& host) { return LuaNumber(host, "lua_GetAwardCount(9)") == 10; }},
    {"anniversary rewards", {73, nullptr}, 608,
     [](SimHost& host) { Table(host, 73, 608).AddRecord(BodyBuilder(608).I32(0, 3249).I32(4 * 151, 1149).Bytes()); },
     [](SimHost& host) {
         // a round of 149 targets: flag 1, count 149, values 0
         host.Message(112, BodyBuilder(24).U8(0, 24).U8(3, 1).I32(4, 1).I32(8, 149).Bytes());
         return FiredWith(host, 617, "4,0,0,0,1149,1,149");
     }},
    {"carnival shop", {92, nullptr}, 18,
     [](SimHost& host) {
         // Only two pairs are written: 502 with 40, then 501 with 3. The second pair ends at byte
         // 17, so this reader's minimum is 18.
         Table(host, 92, 42).AddRecord(BodyBuilder(42).U16(0, 34).I32(2, 502).I32(6, 40).I32(10, 501).I32(14, 3).Bytes());
         host.itemLogic.templateNames[501] = "Scroll";
         host.itemLogic.templateNames[502] = "Horse";
     },
     [](SimHost& host) {
         host.Draw(CCarnival::kWidgetShop, 0);
         return FiredWith(host, 152, "0, 'Scroll', 3");
     }},
    {"personal-world evaluation", {16, nullptr}, 68,
     [](SimHost& host) {
         // 44 and 77 come from the table, at 44 and 52; the other numbers in the expected list
         // come from the message. The int 100 at bytes 64 to 67 is why the reader needs 68.
         Table(host, 16, 76).AddRecord(BodyBuilder(76).U16(0, 4005).U16(2, 3).I32(44, 44).I32(52, 77).I32(64, 100).Bytes());
         host.actorMgr.nCurMapId = 40050001;
     },
     [](SimHost& host) {
         BodyBuilder evaluation(36);
         evaluation.U8(2, 1).I32(8, 11).U8(12, 3).I32(14, 88).I16(18, 30).I16(20, 4).I16(22, 22).I16(24, 33).I32(26, 55);
         host.Message(43, evaluation.I16(30, 66).I32(32, 99).Bytes());
         return FiredWith(host, 240, "11,22,33,44,55,66,77,88,99");
     }},
    {"instance settings", {16, nullptr}, 76,
     [](SimHost& host) {
         // The 7 at bytes 72 to 75 is the penalty that shows as "-7" on the time line.
         Table(host, 16, 76).AddRecord(BodyBuilder(76).U16(0, 4005).U16(2, 1).I32(4, 100).I32(72, 7).Bytes());
         host.actorMgr.nCurMapId = 40050001;
         host.images.frameCounts[kSheetDigits] = 15;
     },
     // a time limit of 0 is missed: the time line shows the penalty
     [](SimHost& host) { return SheetTimeLine(host) == "-7"; }},
    {"instance entries", {15, nullptr}, 170,
     [](SimHost& host) {
         // The key 4005 at bytes 132 and 133 ties entry 31 to the current map's record; the reader
         // takes all 170 bytes.
         Table(host, 15, 170).AddRecord(BodyBuilder(170).I32(0, 31).Text(4, "Gate").U16(132, 4005).Bytes());
         host.actorMgr.nCurMapId = 40050001;
     },
     [](SimHost& host) {
         host.Message(43, {0, 0, 6, 0, 0, 31, 0, 0, 0});  // entry 31 reached
         // The printed list must hold exactly this one line.
         return host.infoSystem.printedF == std::vector<std::string>{"达成副本成就：Gate"};
     }},
    {"instance clearance chest", {73, nullptr}, 604,
     [](SimHost& host) {
         // Star count 83 indexes two int arrays, at 128 and at 268. The second yields item 9083 at
         // bytes 600 to 603, so this 604-byte record is needed whole.
         Table(host, 73, 604).AddRecord(BodyBuilder(604).I32(0, 3122).I32(128 + 4 * 83, 460).I32(268 + 4 * 83, 9083).Bytes());
         host.actorMgr.nCurMapId = 40050001;
         host.actorMgr.mainActor.strName = "Me";
     },
     [](SimHost& host) {
         std::vector<uint8_t> evaluation(3 + 364, 0);
         evaluation[2] = 1;
         evaluation[3] = 1;
         evaluation[12] = 83;  // stars
         host.Message(43, evaluation);
         host.Frames(1, 5000);
         host.CallLua("lua_Estimation_ShowChestWinner");
         return HasItem(host, 9083) && FiredWith(host, 401, "83★");
     }},
    {"items locked against a gender change", {9, nullptr}, 41,
     [](SimHost& host) {
         // The worn item 3001 is the key, and the byte at 40 is its flag; the minimum of 41 ends
         // there.
         Table(host, 9, 44).AddRecord(BodyBuilder(44).I32(0, 3001).U8(40, 1).Bytes());
         host.itemLogic.SetTemplate(901, 201);  // the gender-change item in the bag
         host.kept.itemSystem.containers[1].Hold(2, 901, &host.itemLogic.templates[901]);
         host.actorMgr.mainActor.nGender = 1;
         host.actorMgr.mainActor.wornItemIds = {3001};
         // Gender, worn items and a status list are all set before the change is attempted.
         host.actorMgr.mainActor.statusList.states = {10};
     },
     [](SimHost& host) {
         host.CallLua("lua_Marriage_ChangeGender", {1});
         for (const ShownTip& tip : host.recorder.tips)
             if (tip.nStringId == 55140)
                 return true;
         return false;
     }},
    {"VIP experience-fish values", {101, nullptr}, 42,
     [](SimHost& host) {
         // Column 8 of the ints from byte 6 is bytes 38 to 41, the end of the 42 bytes.
         Table(host, 101, 42).AddRecord(BodyBuilder(42).I16(0, 30).I32(6 + 4 * 8, 10).Bytes());
         host.itemLogic.SetTemplate(9108, 256, 8);  // an experience fish of value column 8
         host.itemLogic.Hold(1, 7, 9108, 3);
         host.actorMgr.mainActor.attrs[103] = 30;
     },
     [](SimHost& host) {
         host.Event(3100, 9, 0, 123);         // the hand-in window opens
         // Three fish are dragged from container 1, slot 7, where they are held.
         host.Event(3300, 20, 1, 7, 1703, 0);  // three fish dragged into its first cell
         return FiredWith(host, 480, "0, 30");
     }},
    {"anniversary button items", {92, nullptr}, 42,
     [](SimHost& host) {
         Table(host, 92, 42).AddRecord(TenInts(35, {501, 502, 503, 504, 505, 506, 507, 508, 509, 510}));
         // Item 510 is the tenth value of row 35, so button 9 reads bytes 38 to 41.
         host.itemLogic.heldTypes[510] = 3;  // the item of button 9 in the bag
     },
     [](SimHost& host) {
         host.Message(112, {4, 0, 0, 124, 0, 2, 0, 0, 0, 0});  // nothing claimed yet
         return LuaNumber(host, "lua_GetButtonStat(9)") == 1;
     }},
    {"family battle dates", {69, nullptr}, 6,
     [](SimHost& host) { Table(host, 69, 6).AddRecord(BodyBuilder(6).I16(0, 3).I16(2, 4).U8(4, 11).U8(5, 12).Bytes()); },
     [](SimHost& host) {
         BodyBuilder history(4 + 4652);
         // The battle entry's keys 3 and 4 are at body bytes 18 and 20, matching the keys of the
         // table record.
         history.U8(2, 28).U8(3, 12).U8(4, 1).U8(5, 1).I16(4 + 2 + 12, 3).I16(4 + 2 + 14, 4);  // one battle of keys 3 and 4
         host.Message(50, history.Bytes());
         return FiredWith(host, 281, "'11', '12'");
     }},
};

// The library's modules as the host makes them, with the table's records
// cut to nRecordSize bytes; whether the feature shows.
bool ShowsWithRecordsOf(const stLookUp& lookUp, size_t nRecordSize)
{
    // Each run gets its own work directory and a new heap-held host, so neither run of a row sees
    // the other's files or state.
    ScopedWorkDir dir;
    auto pHost = std::make_unique<SimHost>();
    SimHost& host = *pHost;
    // The module state is reset before any module loads, so the two runs of a row start alike.
    COrvanet::ResetFileState();
    CPWorldActivity::ResetFileState();
    CActivityPreview::ResetFileState();
    CEstimation::ResetFileState();
    CCarnival::ResetLoadState();
    CMon4Act::ResetLoadState();
    // Records are added at full size first and then cut, so the reader sees every record of the
    // table at nRecordSize bytes.
    lookUp.pfnGive(host);
    if (lookUp.table.nTableId != 0)
        host.resourceMgr.Shorten(lookUp.table.nTableId, nRecordSize);
    else
        host.recordLoader.Shorten(lookUp.table.szPath, nRecordSize);
    // All seven modules load on every run, whichever one the row exercises, so a feature can rely
    // on another module's setup.
    host.Load(&CreateOrvanet, "Orvanet");
    host.Load(&CreateMon4Act, "Mon4Act");
    host.Load(&CreateZK7VIP, "ZK7VIP");
    host.Load(&CreatePBufActivities, "PBufActivities");
    host.Load(&CreateGrowthHelper, "GrowthHelper");
    host.Load(&CreateTianYuan, "TianYuan");
    host.Load(&CreateSurvivor, "Survivor");
    host.InitAll();
    // Whatever InitAll recorded is dropped so the probe judges only its own effects.
    host.recorder.Clear();
    const bool bShows = lookUp.pfnShows(host);
    // Released after the probe and before the host is freed.
    host.ReleaseAll();
    return bShows;
}

TEST(HostTableSizesTest, EveryTableWithTheRecordsItsReaderNeedsKeepsItsFeatureAndOneByteLessHasNone)
{
    // EXPECT rather than ASSERT lets every row run and report, with the trace naming the reader
    // and its minimum.
    for (const stLookUp& lookUp : kLookUps) {
        SCOPED_TRACE(testing::Message() << lookUp.szReader << ", " << lookUp.nMinimum << " bytes");
        EXPECT_TRUE(ShowsWithRecordsOf(lookUp, lookUp.nMinimum));
        // The same setup, one byte shorter, must make the probe fail, proving the minimum is
        // tight.
        EXPECT_FALSE(ShowsWithRecordsOf(lookUp, lookUp.nMinimum - 1));
    }
}

}  // namespace
