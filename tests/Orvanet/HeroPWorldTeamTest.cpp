/*
 * Tests the Orvanet core's team flow around PWorld replies. It covers picture locks sent as
 * message 43 requests and lock replies that open form event 148. It also covers the wheel of event
 * 150, which slows, stops and then sends the start request, and the four-slot mate list of event
 * 149 built from the team. Replies arrive as message 43 with the reply type in the third byte;
 * team messages arrive as message 27 with the type in the fourth.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include "BodyBytes.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "HostTest.h"
#include "WideText.h"

namespace {

constexpr int64_t kOwnGid = 0x100000001;
constexpr int kOwnId = 5;

struct Mate
{
    int64_t nGid;
    const char* szName;
};

// The core with the player (GID kOwnGid, actor id kOwnId) in a team.
class HeroPWorldTeamTest : public HostTest
{
protected:
    // The main actor and the team must be set before loading; clearing the recorder hides init's
    // output from the tests.
    void SetUp() override
    {
        host.actorMgr.mainActor.nGid = kOwnGid;
        host.actorMgr.mainActor.nId = kOwnId;
        host.kept.teamLogic.bInTeam = true;
        m_pCore = LoadAndInit(&CreateOrvanet, "Orvanet");
        host.recorder.Clear();
    }
    // The team's members, in order (the player among them where a test puts it).
    void SetTeam(std::initializer_list<Mate> members)
    {
        SimTeam& team = host.kept.teamLogic.team;
        team.listed.clear();
        team.memberGids.clear();
        for (const Mate& mate : members) {
            SimTeamMember& member = team.listed.emplace_back();
            member.nGid = mate.nGid;
            member.strName = mate.szName;
            team.memberGids.insert(mate.nGid);
        }
    }
    // The leading 16-bit field is the result, 0 for success; the failed reply in the lock test
    // puts 21001 there.
    void PWorldReply(int nType, const std::vector<uint8_t>& payload)
    {
        host.Message(43, WithHead({0, 0, static_cast<uint8_t>(nType)}, payload));
    }
    // The result goes in the first byte and the type in the fourth.
    void TeamMessage(int nType, const std::vector<uint8_t>& rest = {}, int nResult = 0)
    {
        host.Message(27, WithHead({static_cast<uint8_t>(nResult), 0, 0, static_cast<uint8_t>(nType)}, rest));
    }
    // Returns the last mate-list text, or "none" when no 149 event fired.
    std::string LastMates() const
    {
        const std::vector<std::string> fired = Fired(149);
        return fired.empty() ? std::string("none") : fired.back();
    }
    // Frames of nMs until the wheel's stop event; the frame number, 0 when it did not stop.
    int FramesUntilStop(int nMaxFrames, int nMs)
    {
        for (int nFrame = 1; nFrame <= nMaxFrames; ++nFrame) {
            host.recorder.Clear();
            host.Frames(1, nMs);
            // Only a stop event's text contains ",1".
            for (const std::string& strText : Fired(150))
                if (strText.find(",1") != std::string::npos)
                    return nFrame;
        }
        return 0;
    }

    IModule* m_pCore = nullptr;
};

TEST_F(HeroPWorldTeamTest, TheFourScriptFunctionsComeInTheirOrderBeforeTheChaosBattlefields)
{
    // Only the relative order is checked: the four names are consecutive, and lua_ExitXosQueque is
    // registered somewhere after them.
    const std::vector<std::string> names = host.gameUI.LuaNamesOf(m_pCore->GetId());
    const auto itFirst = std::find(names.begin(), names.end(), "lua_UpdateTeamMateInfo");
    ASSERT_GE(names.end() - itFirst, 4);
    EXPECT_EQ(std::vector<std::string>(itFirst, itFirst + 4),
              (std::vector<std::string>{"lua_UpdateTeamMateInfo", "lua_LockSelect", "lua_StartPWorld", "lua_StartRun"}));
    EXPECT_NE(std::find(itFirst, names.end(), "lua_ExitXosQueque"), names.end());
}

TEST_F(HeroPWorldTeamTest, LockingSendsTheTruncatedPictureFromZeroToSevenOnly)
{
    // 7.9 truncates to 7 and '3' converts to 3. 8, -1, a second argument, or no argument send
    // nothing. 0 and NaN send the request with no picture byte.
    const struct { const char* szCall; const char* szSent; } kCases[] = {
        {"lua_LockSelect(7.9)", "43 0d 07"},
        {"lua_LockSelect(0)", "43 0d"},
        {"lua_LockSelect('3')", "43 0d 03"},
        {"lua_LockSelect(8)", nullptr},
        {"lua_LockSelect(-1)", nullptr},
        {"lua_LockSelect(0/0)", "43 0d"},  // NaN reads as 0
        {"lua_LockSelect(1, 2)", nullptr},
        {"lua_LockSelect()", nullptr},
        {"lua_StartPWorld()", "43 0e"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szCall);
        host.recorder.Clear();
        ASSERT_TRUE(host.RunLua(c.szCall));
        EXPECT_EQ(SentLines(), c.szSent ? std::vector<std::string>{c.szSent} : std::vector<std::string>{});
    }
}

TEST_F(HeroPWorldTeamTest, LockRepliesOpenTheFormWithTheLocksTheMaskLeavesClear)
{
    // The form text is "1 ," followed by the start permission and then seven flags, each 1 where
    // its mask bit is clear. 0x45 sets bits 0, 2 and 6, which gives 0,1,0,1,1,1,0.
    const struct { int nMask; const char* szForm; } kCases[] = {
        {0, "1 ,1,1,1,1,1,1,1,1"},
        {127, "1 ,1,0,0,0,0,0,0,0"},
        {0x45, "1 ,1,0,1,0,1,1,1,0"},
    };
    SetTeam({{kOwnGid, "Me"}});  // a team that is not valid: the player is alone
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nMask);
        host.recorder.Clear();
        // Each lock reply fires 148 three times: "3", "2", then the form.
        PWorldReply(28, BodyBytes().I32(c.nMask).bytes);
        EXPECT_EQ(Fired(148), (std::vector<std::string>{"3", "2", c.szForm}));
    }
    host.recorder.Clear();
    host.Message(43, BodyBytes().U16(21001).U8(28).I32(0).bytes);  // a failed reply is only a tip
    EXPECT_TRUE(Fired(148).empty());
}

TEST_F(HeroPWorldTeamTest, OnlyAMemberWhoMayChooseOrAPlayerAloneMayStart)
{
    SimTeam& team = host.kept.teamLogic.team;
    // The permission is 1 in two cases: the player is in a team with members that is not valid and
    // is not listed, or the team is valid and lists the player as allowed to choose. Every other
    // case here gets 0: no team, no members, a member who may not choose, or a member who is not
    // listed.
    const struct { const char* szCase; bool bInTeam, bMembers, bValid, bListed, bMayChoose; int nPermission; } kCases[] = {
        {"no team", false, true, true, true, true, 0},
        {"no members", true, false, false, true, true, 0},
        {"alone", true, true, false, false, false, 1},
        {"may choose", true, true, true, true, true, 1},
        {"may not choose", true, true, true, true, false, 0},
        {"not found", true, true, true, false, true, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szCase);
        host.kept.teamLogic.bInTeam = c.bInTeam;
        if (c.bMembers)
            SetTeam({{kOwnGid, "Me"}, {7, "Mate"}});
        else
            SetTeam({});
        team.bValid = c.bValid;
        team.members.clear();
        if (c.bListed)
            team.members[kOwnId].bMayChoose = c.bMayChoose;
        host.recorder.Clear();
        PWorldReply(28, BodyBytes().I32(127).bytes);
        EXPECT_EQ(Fired(148).back(), "1 ," + std::to_string(c.nPermission) + ",0,0,0,0,0,0,0");
    }
    // Without a main actor, reply 31 fires "2" and the permission drops to 0.
    host.actorMgr.bHasMainActor = false;
    host.recorder.Clear();
    PWorldReply(31, {});
    PWorldReply(28, BodyBytes().I32(127).bytes);
    EXPECT_EQ(Fired(148), (std::vector<std::string>{"2", "3", "2", "1 ,0,0,0,0,0,0,0,0"}));
}

TEST_F(HeroPWorldTeamTest, TheStoppingWheelSlowsDownAndStopsOnThePickedPicture)
{
    // Team mode 2 and the estimation enter id feed the start request; reply 29 with pick 7 fires
    // "3" and starts the wheel.
    host.kept.teamLogic.nTeamMode = 2;
    host.kept.estimation.nEnterId = 0x01020304;
    PWorldReply(29, {7});
    EXPECT_EQ(Fired(148), std::vector<std::string>{"3"});

    std::vector<int> stepTimes;
    std::vector<std::string> stop;
    int nSentAt = 0;
    // 10-ms frames over 10.5 seconds record each step time, the stop event, and the moment of the
    // start request.
    for (int nMs = 10; nMs <= 10500; nMs += 10) {
        host.recorder.Clear();
        host.Frames(1, 10);
        for (const std::string& strText : Fired(150)) {
            if (strText.find(",1") != std::string::npos)
                stop = {std::to_string(nMs), strText};
            else
                stepTimes.push_back(nMs);
        }
        if (!SentLines().empty()) {
            // The enter id goes out low byte first.
            EXPECT_EQ(SentLines(), std::vector<std::string>{"43 0f 04 03 02 01"});
            nSentAt = nMs;
        }
    }
    ASSERT_GE(stepTimes.size(), 8u);
    std::vector<int> lengths;
    for (size_t i = 0; i < 7; ++i)
        lengths.push_back(stepTimes[i] - (i == 0 ? 0 : stepTimes[i - 1]));
    // Step lengths grow by 60 ms from 150 up to a cap of 450. Steps end at 150, 360, 630, 960,
    // 1350, 1800 and 2250, then every 450 ms up to 6750. The stop comes one step later, at 7200,
    // and the request at 10000.
    EXPECT_EQ(lengths, (std::vector<int>{150, 210, 270, 330, 390, 450, 450}));
    // Steps 15 and 16 show pictures 0 and 1 after the delay; the next picture is 2.
    EXPECT_EQ(stop, (std::vector<std::string>{"7200", "2 ,1"}));
    EXPECT_EQ(stepTimes.back(), 6750);
    EXPECT_EQ(nSentAt, 10000);
}

// A fresh core per case, so the wheel starts from its first step.
TEST(HeroPWorldTeamWheelTest, NoStopWhileMoreThanTheFramesTimeOfTheDelayRemains)
{
    // Picture 0 is due in the sixth frame either way; with 999-ms frames 1,005 ms
    // of the delay remain then, so the wheel goes round once more.
    const struct { int nMs; int nStopFrame; } kCases[] = {{1000, 6}, {999, 11}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nMs);
        SimHost host;
        host.Init(host.Load(&CreateOrvanet, "Orvanet"));
        // Reply 29 with pick 0, with no team set up.
        host.Message(43, std::vector<uint8_t>{0, 0, 29, 0});
        int nStopFrame = 0;
        for (int nFrame = 1; nFrame <= 20 && nStopFrame == 0; ++nFrame) {
            host.recorder.Clear();
            host.Frames(1, c.nMs);
            for (const FiredUIEvent& event : host.recorder.ui)
                if (event.nId == 150 && event.strText == "0 ,1")
                    nStopFrame = nFrame;
        }
        EXPECT_EQ(nStopFrame, c.nStopFrame);
    }
}

TEST_F(HeroPWorldTeamTest, ANegativePickNeverStopsTheWheelAndStoppingByScriptEndsIt)
{
    host.kept.teamLogic.nTeamMode = 2;
    PWorldReply(29, BodyBytes().U8(0xFD).bytes);  // -3
    // 300 frames of 100 ms give 30 seconds without a stop.
    EXPECT_EQ(FramesUntilStop(300, 100), 0);
    host.recorder.Clear();
    host.Frames(100, 100);
    EXPECT_FALSE(Fired(150).empty());  // still turning
    EXPECT_TRUE(SentLines().empty());

    // lua_StartRun(false) halts the wheel, with no step in a further second; true resumes it, with
    // a step in the next 150-ms frame.
    host.CallLua("lua_StartRun", {false});
    host.recorder.Clear();
    host.Frames(10, 100);
    EXPECT_TRUE(Fired(150).empty());
    host.CallLua("lua_StartRun", {true});
    host.Frames(1, 150);
    EXPECT_EQ(Fired(150).size(), 1u);
}

TEST(HeroPWorldTeamStartTest, TheStartRequestNeedsAHeroTeamAndTheEvaluationService)
{
    // A request goes out within 11 seconds of reply 29 only in team mode 2 with
    // PWorldSystem.Estimation present.
    const struct { int nMode; bool bService; bool bSent; } kCases[] = {{2, true, true}, {1, true, false}, {2, false, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nMode);
        SimHost host;
        host.kept.teamLogic.nTeamMode = c.nMode;
        if (!c.bService)
            host.manager.HideHostModule("PWorldSystem.Estimation");
        host.Init(host.Load(&CreateOrvanet, "Orvanet"));
        host.Message(43, std::vector<uint8_t>{0, 0, 29, 0});
        host.recorder.Clear();
        host.Frames(11, 1000);
        EXPECT_EQ(!host.recorder.sent.empty(), c.bSent);
    }
}

TEST_F(HeroPWorldTeamTest, MatesTakeFreeSlotsButNeverThePlayerAndAFifthFindsNone)
{
    const std::string strLong(40, 'L');
    // Six members for four slots: the player is skipped, the 40-byte name is cut to 31 bytes, and
    // E finds no slot.
    SetTeam({{11, "A"}, {kOwnGid, "Me"}, {12, strLong.c_str()}, {13, "C"}, {14, "D"}, {15, "E"}});
    host.CallLua("lua_UpdateTeamMateInfo");
    // Empty slots count as departed: the two the pass refilled at the end hold choice 0.
    EXPECT_EQ(LastMates(), "'A', -1 , '" + std::string(31, 'L') + "', -1 , 'C', 0 , 'D', 0");

    // A known mate keeps its slot and takes its new name.
    SetTeam({{13, "C2"}, {11, "A"}, {12, "B"}, {14, "D"}});
    host.CallLua("lua_UpdateTeamMateInfo");
    // C2 is listed first yet stays in the third slot.
    EXPECT_EQ(LastMates(), "'A', -1 , 'B', -1 , 'C2', 0 , 'D', 0");
}

TEST_F(HeroPWorldTeamTest, AMatesNameCutTo31BytesKeepsOnlyWholeCharacters)
{
    SetTeam({{11, WideText(16).c_str()}});  // 32 bytes
    host.CallLua("lua_UpdateTeamMateInfo");
    // Keeping 31 bytes would split the sixteenth two-byte character, so only 15 characters (30
    // bytes) remain.
    EXPECT_EQ(LastMates(), WideText("'", 15) + "', -1 , '', -1 , '', 0 , '', 0");
}

TEST_F(HeroPWorldTeamTest, TwoDepartedMatesTakeTwoRefreshes)
{
    SetTeam({{11, "A"}, {12, "B"}});
    host.CallLua("lua_UpdateTeamMateInfo");
    // Each refresh removes one departed mate and moves the next one up: B takes the first slot,
    // then leaves on the following refresh.
    SetTeam({});
    host.CallLua("lua_UpdateTeamMateInfo");
    EXPECT_EQ(LastMates(), "'B', -1 , '', 0 , '', 0 , '', 0");
    host.CallLua("lua_UpdateTeamMateInfo");
    EXPECT_EQ(LastMates(), "'', 0 , '', 0 , '', 0 , '', 0");
}

TEST_F(HeroPWorldTeamTest, WithoutTeamTheMatesStayAndWithoutPlayerNothingIsTold)
{
    SetTeam({{11, "A"}});
    host.CallLua("lua_UpdateTeamMateInfo");
    // Out of a team, a refresh keeps the old mates and still fires 149.
    host.kept.teamLogic.bInTeam = false;
    host.recorder.Clear();
    host.CallLua("lua_UpdateTeamMateInfo");
    EXPECT_EQ(LastMates(), "'A', -1 , '', -1 , '', 0 , '', 0");

    host.kept.teamLogic.bInTeam = true;
    // Without a main actor, no event fires.
    host.actorMgr.bHasMainActor = false;
    host.recorder.Clear();
    host.CallLua("lua_UpdateTeamMateInfo");
    EXPECT_TRUE(Fired(149).empty());
}

TEST_F(HeroPWorldTeamTest, AChoiceReplySetsTheMatesChoiceAndRefreshes)
{
    SetTeam({{11, "A"}, {0x200000002, "B"}});
    host.CallLua("lua_UpdateTeamMateInfo");
    host.recorder.Clear();
    // A choice reply carries the mate's 64-bit GID and a 32-bit choice. A reply for an unknown GID
    // changes nothing but still refreshes.
    PWorldReply(30, BodyBytes().U64(0x200000002).I32(3).bytes);
    PWorldReply(30, BodyBytes().U64(99).I32(4).bytes);
    EXPECT_EQ(Fired(149), (std::vector<std::string>{"'A', -1 , 'B', 3 , '', 0 , '', 0",
                                                    "'A', -1 , 'B', 3 , '', 0 , '', 0"}));
}

TEST_F(HeroPWorldTeamTest, TeamMessagesRefreshTheMatesAndTellANewLeader)
{
    SetTeam({{11, "A"}});
    // Types 4, 9, 11 and 12 refresh the mates; type 5 does not.
    for (int nType : {4, 9, 11, 12, 5}) {
        SCOPED_TRACE(nType);
        host.recorder.Clear();
        TeamMessage(nType);
        EXPECT_EQ(Fired(149).size(), nType == 5 ? 0u : 1u);
    }
    host.recorder.Clear();
    // Type 8 names the new leader: "151 1 " when it is the player and "151 0 " otherwise. Failed
    // messages add no line.
    TeamMessage(8, BodyBytes().U64(kOwnGid).bytes);
    TeamMessage(8, BodyBytes().U64(11).bytes);
    TeamMessage(8, BodyBytes().U64(kOwnGid).bytes, 1);  // a failed message
    TeamMessage(4, {}, 1);
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"151 1 ", "151 0 "}));
}

}  // namespace
