/*
 * Tests the PVP match part of the Orvanet core through a simulated host. Lua calls and NPC
 * commands (event 3100,9) make it send message-49 requests. Message-49 replies, built as result,
 * subtype and data behind WithHead, make it fire UI events, show tips, play effects and keep rank
 * data that later Lua calls read. CoreTest supplies a loaded core; the helpers add an NPC with a
 * camp to talk to, little-endian byte builders and a rank block laid out at fixed offsets. One
 * test builds its own SimHost because it needs the core initialised with a module hidden.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "BodyBytes.h"
#include "CoreTest.h"
#include "RecordBytes.h"
#include "WideText.h"

namespace {
// These two camps pick rank brackets 01 and 02; any other camp gets bracket 02 for the rank
// request but is refused for matching.
constexpr int kJuniorCamp = 49400161;
constexpr int kSeniorCamp = 49400162;
constexpr int kNpcId = 501;
// A 19-byte head plus 200 entries of 51 bytes: 19 + 51 × 200 = 10219, so index 200 is the first
// one outside the block.
constexpr size_t kRankBlockSize = 10219;

// A message-49 reply: the result, the subtype and the data.
std::vector<uint8_t> Reply(int nSubtype, int nResult, std::vector<uint8_t> data = {})
{
    // The result goes low byte first, so -1 becomes ff ff.
    return WithHead({static_cast<uint8_t>(nResult), static_cast<uint8_t>(nResult >> 8), static_cast<uint8_t>(nSubtype)}, data);
}

// Returns the low nBytes of nValue, little-endian; the unsigned cast gives negatives their
// two's-complement bytes, so Le(-2, 8) is fe followed by seven ff.
std::vector<uint8_t> Le(int64_t nValue, int nBytes)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < nBytes; ++i)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(nValue) >> (8 * i)));
    return bytes;
}

// The hex of a 9-byte score entry: the value, then the GID.
std::string EntryHex(int nValue, uint64_t uGid)
{
    // Only the low byte of the value is kept, so a score of 258 is written as 02, matching what
    // the module sends.
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(nValue)};
    for (uint8_t b : Le(static_cast<int64_t>(uGid), 8))
        bytes.push_back(b);
    return HexBytes(bytes.data(), bytes.size());
}

class PVPMatchTest : public CoreTest
{
protected:
    // The player talks to an NPC of that camp.
    void TalkTo(int nCamp)
    {
        // Adds actor kNpcId with that camp and makes it the current NPC, so the commands read the
        // bracket from it.
        host.actorMgr.AddActor(kNpcId).nCamp = nCamp;
        host.kept.npcSystem.nCurNpcId = kNpcId;
    }
    // Raises event 3100,9 with the command number as fourth parameter; these tests use 119 to
    // match and 120 to ask for ranks.
    void Command(int nCommand) { host.Event(3100, 9, 0, nCommand); }
    void Reply49(const std::vector<uint8_t>& body) { host.Message(49, body); }
    // Each tip becomes "stringId text"; a tip shown by id with empty text ends in a space, as in
    // "55277 ".
    std::vector<std::string> TipLines() const
    {
        std::vector<std::string> lines;
        for (const ShownTip& tip : host.recorder.tips)
            lines.push_back(std::to_string(tip.nStringId) + " " + tip.strText);
        return lines;
    }
    // A rank list reply: count byte, own standing, and named entries.
    std::vector<uint8_t> RankReply(int nCount, const std::vector<std::string>& names)
    {
        RecordBytes block(kRankBlockSize);
        // Head: byte 0 is -3, byte 1 is rank 7, byte 2 is the entry count, 3-4 hold wins 12, 5-6
        // losses 4, 7-10 morale 88, 11-14 points 1500 and 15-18 score -20; these are the values
        // lua_PVPAskForSelfInfo reads back.
        block.Int(0, -3, 1).Int(1, 7, 1).Int(2, nCount, 1).Int(3, 12, 2).Int(5, 4, 2);
        block.Int(7, 88, 4).Int(11, 1500, 4).Int(15, -20, 4);
        for (size_t i = 0; i < names.size(); ++i) {
            // Entry i starts at 19 + 51·i. The name sits 8 bytes in, 32 wide up to the score at
            // 40, and byte 44 is zone 3, looked up in zoneNames.
            const size_t nEntry = 19 + 51 * i;
            block.Text(nEntry + 8, names[i]).Int(nEntry + 40, 900 + static_cast<int>(i), 4).Int(nEntry + 44, 3, 1);
        }
        return Reply(13, 0, block.Bytes());
    }
};

TEST_F(PVPMatchTest, ItsSevenFunctionsLiveUnderModuleZeroAndDoNothingOnceTheCoreIsGone)
{
    // All seven functions are registered under module id 0 instead of an id of their own.
    EXPECT_EQ(host.gameUI.LuaNamesOf(0), (std::vector<std::string>{
        "lua_PVPEnterMap", "lua_PVPTeamSetScore", "lua_PVPCancelMatch", "lua_PVPAskForSelfInfo",
        "lua_PVPAskForRankInfo", "lua_PVPUseSpecailItem", "lua_PVPLeavePWorld"}));
    LuaValue sent = host.CallLua("lua_PVPCancelMatch");
    EXPECT_TRUE(sent.bValue);
    EXPECT_EQ(SentLines(), std::vector<std::string>{"49 07"});

    // After the core is released, Current() is null and every function still answers without a Lua
    // error, giving false or nil and sending nothing.
    host.Release(Core());
    host.recorder.Clear();
    ASSERT_EQ(CPVPMatch::Current(), nullptr);
    sent = host.CallLua("lua_PVPCancelMatch");
    EXPECT_EQ(sent.eType, LuaValue::kBool);
    EXPECT_FALSE(sent.bValue);
    EXPECT_EQ(host.CallLua("lua_PVPEnterMap", {"4294967297"}).bValue, false);
    EXPECT_EQ(host.CallLua("lua_PVPAskForSelfInfo").eType, LuaValue::kNil);
    host.CallLua("lua_PVPLeavePWorld");
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_EQ(host.gameUI.LuaErrors(), 0);
}

// The functions of an earlier core would outlive it, so this test makes its own host.
TEST(PVPMatchInitTest, InitStopsAtTheFirstMissingModuleAndRegistersNothing)
{
    SimHost host;
    // Hiding NPCSystem makes the PVP part's initialisation stop at its fifth look-up.
    host.manager.HideHostModule("NPCSystem");
    IModule* pCore = host.Load(&CreateOrvanet, "Orvanet");
    host.Init(pCore);
    std::vector<std::string> lookUps = host.manager.LookUps();
    ASSERT_GE(lookUps.size(), 39u);
    // The first 33 look-ups belong to the core itself; the next five are the PVP part's, ending at
    // the hidden NPCSystem.
    lookUps.erase(lookUps.begin(), lookUps.begin() + 33);  // the core's own
    EXPECT_EQ(std::vector<std::string>(lookUps.begin(), lookUps.begin() + 6),
              (std::vector<std::string>{"GameUI", "LoginMgr", "TeamSystem.TeamLogic", "RemindSystem", "NPCSystem",
                                        "GameUI"}));  // the last is the preview board's first
    // Stopping there leaves no functions under id 0 and never loads the countdown image.
    EXPECT_TRUE(host.gameUI.LuaNamesOf(0).empty());
    for (const auto& pImage : host.images.Images())
        EXPECT_NE(pImage->strPath, "Res\\UIRes\\PVP\\Countdown.gsa");
    host.Release(pCore);
}

TEST_F(PVPMatchTest, EnterMapSendsOnlyANonZeroGidGivenAsTheOneArgument)
{
    // Zero, non-number text, no argument and two arguments are refused; '-1' is accepted and goes
    // out as eight ff bytes.
    const struct { const char* szCall; bool bSent; const char* szSent; } kCases[] = {
        {"lua_PVPEnterMap('0')", false, nullptr},
        {"lua_PVPEnterMap('abc')", false, nullptr},
        {"lua_PVPEnterMap()", false, nullptr},
        {"lua_PVPEnterMap('4294967297', '1')", false, nullptr},
        {"lua_PVPEnterMap('4294967297')", true, "49 09 01 00 00 00 01"},  // 09 01 00 00 00 01 00 00 00
        {"lua_PVPEnterMap('-1')", true, "49 09 ff ff ff ff ff ff ff ff"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szCall);
        host.recorder.Clear();
        // Every case returns a bool that is true only when a request was sent.
        const LuaValue sent = host.EvalLua(c.szCall);
        EXPECT_EQ(sent.eType, LuaValue::kBool);
        EXPECT_EQ(sent.bValue, c.bSent);
        EXPECT_EQ(SentLines(), c.szSent ? std::vector<std::string>{c.szSent} : std::vector<std::string>{});
    }
}

TEST_F(PVPMatchTest, TeamScoresSendAllFiveEntriesWithTheTeamSizeHeldToFive)
{
    // Each entry is its value byte followed by an 8-byte GID; the GID 'x' goes out as eight zero
    // bytes.
    const std::string kEntries = EntryHex(1, 11) + " " + EntryHex(2, 12) + " " + EntryHex(2, 4294967297ull) + " " +
                                 EntryHex(4, 0) + " " + EntryHex(5, 72057594037927936ull);
    // A team of 7 is sent as 05, while 3 and 4 go unchanged.
    const struct { int nTeam; const char* szCount; } kCases[] = {{3, "03"}, {4, "04"}, {7, "05"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nTeam);
        host.recorder.Clear();
        host.kept.teamLogic.nTeamSize = c.nTeam;
        // a value keeps its low byte; a GID that is no number is 0
        const LuaValue sent =
            host.EvalLua("lua_PVPTeamSetScore('11', 1, '12', 2, '4294967297', 258, 'x', 4, '72057594037927936', 5)");
        EXPECT_TRUE(sent.bValue);
        ASSERT_EQ(host.recorder.sent.size(), 1u);
        // 0a, the count byte and 5 × 9 entry bytes make 47 bytes.
        EXPECT_EQ(host.recorder.sent[0].Hex(), std::string("0a ") + c.szCount + " " + kEntries);
        EXPECT_EQ(host.recorder.sent[0].Hex().size(), 47u * 3 - 1);  // 47 bytes
    }
}

TEST_F(PVPMatchTest, TeamScoresNeedTenArgumentsAndATeam)
{
    host.kept.teamLogic.nTeamSize = 3;
    // Nine or eleven arguments are refused, and so are ten with a team size of 0; none of these
    // sends anything.
    EXPECT_FALSE(host.CallLua("lua_PVPTeamSetScore", {"1", 1, "2", 2, "3", 3, "4", 4, "5"}).bValue);
    EXPECT_FALSE(host.CallLua("lua_PVPTeamSetScore", {"1", 1, "2", 2, "3", 3, "4", 4, "5", 5, 6}).bValue);
    host.kept.teamLogic.nTeamSize = 0;
    EXPECT_FALSE(host.CallLua("lua_PVPTeamSetScore", {"1", 1, "2", 2, "3", 3, "4", 4, "5", 5}).bValue);
    EXPECT_TRUE(host.recorder.sent.empty());
}

TEST_F(PVPMatchTest, TheRankRequestNamesTheBracketOfTheTalkingNpc)
{
    const struct { int nCamp; const char* szSent; } kCases[] = {
        {kJuniorCamp, "49 0d 01"}, {kSeniorCamp, "49 0d 02"}, {12345, "49 0d 02"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nCamp);
        host.recorder.Clear();
        TalkTo(c.nCamp);
        Command(120);
        EXPECT_EQ(SentLines(), std::vector<std::string>{c.szSent});
    }
    host.recorder.Clear();
    // A current NPC id with no matching actor sends no rank request.
    host.kept.npcSystem.nCurNpcId = kNpcId + 1;  // no such actor
    Command(120);
    EXPECT_TRUE(host.recorder.sent.empty());
}

TEST_F(PVPMatchTest, MatchingStartsOnlyWhenTheWholeTeamFitsTheNpcsBracket)
{
    // Level 74 fails the junior bracket and 94 the senior one, and an empty member list passes; a
    // failure shows the bracket's own tip (55277 or 55278) and then 53000, while an unknown camp
    // shows only 53000.
    const struct { int nCamp; std::initializer_list<int> levels; std::vector<std::string> tips; bool bSent; } kCases[] = {
        {kJuniorCamp, {75, 94}, {}, true},
        {kJuniorCamp, {80, 74}, {"55277 ", "53000 不满足匹配条件"}, false},
        {kJuniorCamp, {}, {}, true},
        {kSeniorCamp, {95, 160}, {}, true},
        {kSeniorCamp, {95, 94}, {"55278 ", "53000 不满足匹配条件"}, false},
        {12345, {80}, {"53000 不满足匹配条件"}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nCamp);
        host.recorder.Clear();
        TalkTo(c.nCamp);
        host.kept.teamLogic.bInTeam = true;
        host.kept.teamLogic.team.SetMemberLevels(c.levels);
        Command(119);
        EXPECT_EQ(TipLines(), c.tips);
        EXPECT_EQ(SentLines(), c.bSent ? std::vector<std::string>{"49 06"} : std::vector<std::string>{});
    }
}

TEST_F(PVPMatchTest, WithoutATeamObjectOrAMemberMatchingDoesNotStart)
{
    TalkTo(kJuniorCamp);
    host.kept.teamLogic.bInTeam = true;
    host.kept.teamLogic.team.SetMemberLevels({80, 80});
    // A member with no object refuses matching in the same way as a level failure, and so does
    // being out of a team.
    host.kept.teamLogic.team.missingMembers.insert(1);
    Command(119);
    host.kept.teamLogic.bInTeam = false;
    Command(119);
    EXPECT_EQ(TipLines(), (std::vector<std::string>{"55277 ", "53000 不满足匹配条件", "55277 ", "53000 不满足匹配条件"}));
    EXPECT_TRUE(host.recorder.sent.empty());
}

TEST_F(PVPMatchTest, TheEnterCountdownIsHeldTo30To340SecondsEachWithItsTip)
{
    // Seconds are clamped to 30 to 340: 10 and -5 fire 566 30 and 400 fires 566 340, each with its
    // own tip id.
    const struct { int nSeconds, nTip; const char* szEvent; } kCases[] = {
        {10, 54946, "566 30"}, {100, 55016, "566 100"}, {400, 55256, "566 340"}, {-5, 54946, "566 30"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nSeconds);
        host.recorder.Clear();
        Reply49(Reply(9, 0, Le(c.nSeconds, 4)));
        ASSERT_EQ(host.recorder.tips.size(), 1u);
        // The tip is a text tip of type 0 with empty text, shown by its string id.
        EXPECT_TRUE(host.recorder.tips[0].bText);
        EXPECT_EQ(host.recorder.tips[0].nType, 0);
        EXPECT_EQ(host.recorder.tips[0].nStringId, c.nTip);
        EXPECT_EQ(host.recorder.tips[0].strText, "");
        EXPECT_EQ(FiredLines(), std::vector<std::string>{c.szEvent});
    }
}

TEST_F(PVPMatchTest, RepliesBecomeTheDialogsUIEvents)
{
    // Subtype 8 prints the GID as unsigned, so Le(-2, 8) shows as 18446744073709551614. Subtype 11
    // reads ff ff and 02 00 as 16-bit -1 and 2, then fe and 07 as single bytes. Subtype 14 fires
    // for count 2 but not for count 3.
    const struct { std::vector<uint8_t> body; std::vector<std::string> fired; } kCases[] = {
        {Reply(6, 0), {"560 true"}},
        {Reply(7, 0), {"560 false"}},
        {Reply(8, 0, Le(-2, 8)), {"561 true, '18446744073709551614'"}},
        {Reply(10, 0), {"565 false"}},
        {Reply(11, 0, {0xff, 0xff, 0x02, 0x00, 0xfe, 0x07}), {"562 -1, 2, -2, 7"}},
        {Reply(14, 0, {2, 0x10, 0x27, 0, 0}), {"568 2,10000"}},
        {Reply(14, 0, {3, 1, 0, 0, 0}), {}},
        {Reply(16, 0, {0xfd}), {"569 -3"}},
        {Reply(15, 0), {}},
        {{}, {}},
    };
    for (const auto& c : kCases) {
        // Traces the subtype byte at index 2, or -1 for the empty body.
        SCOPED_TRACE(c.body.size() > 2 ? c.body[2] : -1);
        host.recorder.Clear();
        Reply49(c.body);
        EXPECT_EQ(FiredLines(), c.fired);
    }
}

TEST_F(PVPMatchTest, ErrorRepliesShowTheirTextAndACancelWithMinusOneStopsTheMatching)
{
    // A cancel (7) with result -1 fires 560 false as if it succeeded. Other failures show a text
    // tip, or for 7 a tip by the result id. Subtypes 14 and 17 stay silent on error.
    const struct { int nSubtype, nResult; std::vector<std::string> tips; std::vector<std::string> fired; } kCases[] = {
        {6, 1, {"53000 开始匹配出错"}, {}},
        {7, -1, {}, {"560 false"}},
        {7, 5, {"5 "}, {}},
        {9, 2, {"53000 请求进入pvp战场出错"}, {}},
        {13, 2, {"53000 PVP排行榜出错"}, {}},
        {14, 2, {}, {}},
        {17, 2, {}, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nSubtype);
        host.recorder.Clear();
        // The data is the same in every case, so only the subtype and result decide the outcome.
        Reply49(Reply(c.nSubtype, c.nResult, {1, 1, 1, 1}));
        EXPECT_EQ(TipLines(), c.tips);
        EXPECT_EQ(FiredLines(), c.fired);
    }
}

TEST_F(PVPMatchTest, TheRankEventFollowsOnlyARequestedList)
{
    TalkTo(kJuniorCamp);
    Command(120);
    Reply49(RankReply(2, {"a", "b"}));
    Reply49(RankReply(2, {"a", "b"}));
    // The rank event fires only for the reply that follows Command(120); the identical second
    // reply fires nothing, and 564 carries the count 2 and the head byte -3.
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"564 2, -3"});
    EXPECT_EQ(host.CallLua("lua_PVPAskForSelfInfo").strText,
              "rank = 7 , win = 12 , lost = 4 , morale = 88 , point = 1500 , score = -20 ");
}

TEST_F(PVPMatchTest, RankEntriesStayInsideTheListAndTheirNicknameField)
{
    host.loginMgr.zoneNames[3] = "东三区";
    std::vector<std::string> names(200, "n");
    names[0] = std::string(32, 'A');  // fills its field: no terminator
    names[199] = "last";
    // The count byte says 255, but lookups stop at index 200, the end of the block.
    Reply49(RankReply(255, names));
    const struct { int nIndex; LuaValue::Type eType; const char* szText; } kCases[] = {
        {0, LuaValue::kText, " nickname = AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA , score = 900 , birthzone = 东三区 "},
        {199, LuaValue::kText, " nickname = last , score = 1099 , birthzone = 东三区 "},
        {200, LuaValue::kNil, ""},
        {220, LuaValue::kNil, ""},
        {-1, LuaValue::kNil, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nIndex);
        const LuaValue value = host.CallLua("lua_PVPAskForRankInfo", {c.nIndex});
        EXPECT_EQ(value.eType, c.eType);
        EXPECT_EQ(value.strText, c.szText);
    }
    host.loginMgr.zoneNames.clear();
    // With no zone names, the birthzone falls back to a fixed text.
    EXPECT_EQ(host.CallLua("lua_PVPAskForRankInfo", {199}).strText, " nickname = last , score = 1099 , birthzone = 未知 ");
    Reply49(RankReply(2, {"a", "b"}));
    // A later list of 2 makes index 2 nil again, so the newest reply's count bounds the index.
    EXPECT_EQ(host.CallLua("lua_PVPAskForRankInfo", {2}).eType, LuaValue::kNil);
}

TEST_F(PVPMatchTest, ARankEntryTextCutTo511BytesKeepsOnlyWholeCharacters)
{
    const std::string strWide = WideText(300);
    host.loginMgr.zoneNames[3] = strWide;  // the text's 511th byte would begin a character
    Reply49(RankReply(1, {"lastx"}));
    // The prefix up to "birthzone = " is 46 bytes; 46 + 464 = 510, so the cut stops one byte short
    // of 511 rather than split the next character.
    EXPECT_EQ(host.CallLua("lua_PVPAskForRankInfo", {0}).strText,
              " nickname = lastx , score = 900 , birthzone = " + strWide.substr(0, 464));
}

TEST_F(PVPMatchTest, TheTimerResetPlaysTheOutcomesEffectAtTheScreensTopMiddle)
{
    host.display.uScreenWidth = 1280;
    host.display.uScreenHeight = 720;
    const struct { int nOutcome; const char* szEffect; } kCases[] = {
        {1, "TX63_31148.eff"}, {-1, "TX64_31148.eff"}, {0, nullptr}, {2, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nOutcome);
        host.recorder.Clear();
        host.effectMgr.shown.clear();
        Reply49(Reply(17, 0, {static_cast<uint8_t>(c.nOutcome)}));
        // UI event 570 with 300 fires for every outcome, including those that play no effect.
        EXPECT_EQ(FiredLines(), std::vector<std::string>{"570 300"});
        if (c.szEffect == nullptr) {
            EXPECT_TRUE(host.effectMgr.shown.empty());
            continue;
        }
        ASSERT_EQ(host.effectMgr.shown.size(), 1u);
        EXPECT_EQ(host.effectMgr.shown[0].strFile, c.szEffect);
        // The effect sits at width / 2 = 640 and height / 4 = 180 on a 1280 × 720 screen.
        EXPECT_EQ(host.effectMgr.shown[0].nX, 640);
        EXPECT_EQ(host.effectMgr.shown[0].nY, 180);
    }
}

TEST_F(PVPMatchTest, AFightResultIsMarkedForFiveSecondsAcrossAClockWrap)
{
    // The tick starts 4096 ms before the 32-bit wrap, so the five-second window crosses zero.
    host.SetTick(0xFFFFF000u);
    // Data: signed byte ff = -1, 16-bit values 2, 3, 4 and fb ff = -5, then 40 42 0f 00 = 1000000.
    Reply49(Reply(12, 0, {0xff, 2, 0, 3, 0, 4, 0, 0xfb, 0xff, 0x40, 0x42, 0x0f, 0x00}));
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"563 true, -1,2,3,4,-5,1000000"});
    CPVPMatch* pMatch = CPVPMatch::Current();
    EXPECT_TRUE(pMatch->IsResultShown());
    host.Frames(5, 1000);  // 5000 ms, past the wrap
    // The result is still shown at exactly 5000 ms; one more millisecond hides it.
    EXPECT_TRUE(pMatch->IsResultShown());
    host.Frames(1, 1);
    EXPECT_FALSE(pMatch->IsResultShown());
}

TEST_F(PVPMatchTest, UsingAnItemAsksForConfirmationWithItsFirstSlot)
{
    // The bag search for {58, 242} yields two slots; the first slot's 17 and 1 become the values
    // of box 35.
    host.itemLogic.bagItems[{58, 242}] = {{17, 1}, {20, 3}};
    host.CallLua("lua_PVPUseSpecailItem", {1});
    ASSERT_EQ(host.gameUI.boxes.size(), 1u);
    EXPECT_EQ(host.gameUI.boxes[0].nBoxId, 35);
    EXPECT_EQ(host.gameUI.boxes[0].strText, "使用勇者积分幸运丹后将幸运避开扣除勇者积分，是否确认使用？");
    EXPECT_EQ(host.gameUI.boxes[0].nValue1, 17);
    EXPECT_EQ(host.gameUI.boxes[0].nValue2, 1);

    host.CallLua("lua_PVPUseSpecailItem", {2});  // none in the bag
    host.CallLua("lua_PVPUseSpecailItem", {3});
    host.CallLua("lua_PVPUseSpecailItem", {2, 2});
    EXPECT_EQ(TipLines(), std::vector<std::string>{"55281 "});
    EXPECT_EQ(host.gameUI.boxes.size(), 1u);
    // Index 2 searches {58, 241}, finds nothing and shows tip 55281; index 3 and the two-argument
    // call search nothing at all.
    EXPECT_EQ(host.itemLogic.searches, (std::vector<std::pair<int, int>>{{58, 242}, {58, 241}}));
}

TEST_F(PVPMatchTest, TheCountdownDrawsTheFrameOfItsCell)
{
    host.WidgetWindow(1685).rect = {30, 40, 20, 20};
    // Draw answers 1 and draws frame 3 at the cell's top-left 30, 40; frame -1 adds no draw.
    EXPECT_EQ(host.Draw(1685, 3), 1);
    host.Draw(1685, -1);
    ASSERT_EQ(host.images.draws.size(), 1u);
    EXPECT_EQ(host.images.draws[0].strPath, "Res\\UIRes\\PVP\\Countdown.gsa");
    EXPECT_EQ(host.images.draws[0].nX, 30);
    EXPECT_EQ(host.images.draws[0].nY, 40);
    EXPECT_EQ(host.images.draws[0].nFrame, 3);

    host.Release(Core());
    // Releasing the core leaves no countdown image alive.
    EXPECT_EQ(host.images.LiveCount("Res\\UIRes\\PVP\\Countdown.gsa"), 0);
}
}  // namespace
