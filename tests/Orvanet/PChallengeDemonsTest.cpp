/*
 * Tests the demon challenge module. It covers the host modules it requires, detection of the demon
 * maps and progress replies on message 43 with activity byte 19, kept in CActCounter. It also
 * covers naming shadow demons after the team members whose 928-byte actor records arrive through
 * event 2600/1807. MemberRecord puts the actor id at byte 0, the record kind at 13, the GID at 14
 * and the name from byte 22. ShadowRecord puts the owner's actor id at byte 22. SetUp places
 * player 500, in a team, on map 240001, so events count as in the demon map unless a test moves
 * the player. The Lua info tables and the request function are checked last.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include "GameLogic/Orvanet/PChallengeDemons.h"
#include "HostTest.h"
#include "LuaResults.h"

namespace {

constexpr int kDemonMap = 240001;
const char kShadowSuffix[] = "的影魔";

// The host's 928-byte actor record.
std::vector<uint8_t> MemberRecord(int nActorId, int64_t nGid, const std::string& strName, int nKind = 1)
{
    // Every byte not set stays zero, so a name shorter than its field is followed by zero bytes.
    std::vector<uint8_t> record(928, 0);
    std::memcpy(&record[0], &nActorId, 4);
    record[13] = static_cast<uint8_t>(nKind);
    std::memcpy(&record[14], &nGid, 8);
    std::memcpy(&record[22], strName.data(), strName.size());
    return record;
}

std::vector<uint8_t> ShadowRecord(int nOwnerId)
{
    std::vector<uint8_t> record(928, 0);
    std::memcpy(&record[22], &nOwnerId, 4);
    return record;
}

class PChallengeDemonsTest : public HostTest
{
protected:
    void SetUp() override
    {
        host.actorMgr.nCurMapId = kDemonMap;
        host.actorMgr.mainActor.nId = 500;
        host.actorMgr.mainActor.strName = "Player";
        host.kept.teamLogic.bInTeam = true;
    }

    void Load() { ASSERT_NE(m_pModule = LoadAndInit(&CreatePChallengeDemons, "PChallengeDemons"), nullptr); }

    CPChallengeDemons& Demons() { return *CPChallengeDemons::GetSingletonPtr(); }

    // A progress reply of the challenge (activity byte 19).
    void Reply(int nWave, int nExp, int nValue, int nResult = 0)
    {
        // Result as a little-endian 16-bit value, activity 19, the wave byte, then experience and
        // value as little-endian 32-bit words.
        std::vector<uint8_t> body = {uint8_t(nResult), uint8_t(nResult >> 8), 19, uint8_t(nWave)};
        for (int n : {nExp, nValue})
            for (int i = 0; i < 4; ++i)
                body.push_back(uint8_t(static_cast<uint32_t>(n) >> (8 * i)));
        host.Message(43, body);
    }

    // A team member's character appears with its record.
    int SeeMember(int nActorId, int64_t nGid, const std::string& strName)
    {
        // Class 1 marks a member's character; shadows use class 2.
        host.actorMgr.AddActor(nActorId).nActorClass = 1;
        const std::vector<uint8_t> record = MemberRecord(nActorId, nGid, strName);
        // The record's address travels as the event's last argument; the vector only has to live
        // until the handler returns.
        return host.Event(2600, 1807, nActorId, reinterpret_cast<intptr_t>(record.data()));
    }

    // A shadow demon of the owner appears; its name afterwards.
    std::string SeeShadow(int nShadowId, int nOwnerId)
    {
        SimActor& shadow = host.actorMgr.AddActor(nShadowId);
        shadow.nActorClass = 2;
        shadow.strName = "shadow";
        const std::vector<uint8_t> record = ShadowRecord(nOwnerId);
        host.Event(2600, 1807, nShadowId, reinterpret_cast<intptr_t>(record.data()));
        return shadow.strName;
    }

    // Slot reads the counter's kSlot entries, and CurWave reads entry 0 of kValue.
    int Slot(int nSlot) { return Demons().Counter().Get(CActCounter::kSlot, nSlot); }
    int CurWave() { return Demons().Counter().Get(CActCounter::kValue, 0); }

    IModule* m_pModule = nullptr;
};

TEST_F(PChallengeDemonsTest, InitialisesThroughTheHostAndDropsItsFunctionsOnRelease)
{
    Load();
    // Compared in order: the module asks the host for these eleven modules in this sequence.
    const std::vector<std::string> kLookUps = {
        "GameUI",      "LoginMgr", "ActorSystem.ActorMgr", "RemindSystem", "ItemLogic", "PetSystem2.PetSystemLogic",
        "Script", "RecordLoader", "ShortcutMgr", "ActorSystem.ResTemplateMgr", "TeamSystem.TeamLogic"};
    EXPECT_EQ(host.manager.LookUps(), kLookUps);
    const std::vector<std::string> kLuaNames = {"lua_PChallengeDemons_GetInfoTable", "lua_PChallengeDemons_SendActivityReq"};
    EXPECT_EQ(host.gameUI.LuaNamesOf(m_pModule->GetId()), kLuaNames);

    const int nId = m_pModule->GetId();
    host.Release(m_pModule);
    EXPECT_TRUE(host.gameUI.LuaNamesOf(nId).empty());
}

// Parameterised over each required module: hiding any one of them still lets Init return 1 but
// leaves no Lua functions registered.
class PChallengeDemonsMissingModuleTest : public HostTest, public testing::WithParamInterface<const char*>
{
};

TEST_P(PChallengeDemonsMissingModuleTest, LeavesItWithoutFunctions)
{
    host.manager.HideHostModule(GetParam());
    IModule* pModule = host.Load(&CreatePChallengeDemons, "PChallengeDemons");
    ASSERT_NE(pModule, nullptr);
    EXPECT_EQ(host.Init(pModule), 1);
    EXPECT_TRUE(host.gameUI.LuaNamesOf(pModule->GetId()).empty());
}

INSTANTIATE_TEST_SUITE_P(EveryRequiredModule, PChallengeDemonsMissingModuleTest,
                         testing::Values("GameUI", "LoginMgr", "ActorSystem.ActorMgr", "RemindSystem", "ItemLogic",
                                         "PetSystem2.PetSystemLogic", "Script", "RecordLoader", "ShortcutMgr",
                                         "ActorSystem.ResTemplateMgr", "TeamSystem.TeamLogic"));

TEST_F(PChallengeDemonsTest, TheDemonMapsAreThoseOfGroupTwentyFour)
{
    Load();
    // The demon maps are ids 240000 to 249999: 239999, 250000 and 24 fall outside, and event
    // 2200/14 returns 1 only inside.
    const struct { int nMapId; bool bDemon; } kCases[] = {{245000, true}, {240000, true}, {250000, false}, {239999, false}, {24, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nMapId);
        host.actorMgr.nCurMapId = c.nMapId;
        EXPECT_EQ(Demons().IsInDemonMap(), c.bDemon);
        EXPECT_EQ(host.Event(2200, 14, c.nMapId), c.bDemon ? 1 : 0);
    }
}

TEST_F(PChallengeDemonsTest, EnteringAndLeavingResetTheProgressToTenWaves)
{
    Load();
    // Progress from before entering must not survive: entering resets the maximum to 10 waves, the
    // current wave to 0 and the total to 0.
    Reply(0, 100, 12);
    Reply(1, 200, 30);
    host.recorder.ui.clear();
    EXPECT_EQ(host.Event(2200, 14, kDemonMap), 1);
    EXPECT_EQ(Slot(CActCounter::kSlotMaxWave), 10);
    EXPECT_EQ(CurWave(), 0);
    EXPECT_EQ(Slot(CActCounter::kSlotTotalCPC), 0);

    SeeMember(11, 1001, "Ann");
    Reply(1, 200, 30);
    // Leaving resets the same way and also drops the member records kept for shadows.
    EXPECT_EQ(host.Event(2200, 12, kDemonMap), 1);
    EXPECT_EQ(Slot(CActCounter::kSlotMaxWave), 10);
    EXPECT_EQ(CurWave(), 0);
    EXPECT_EQ(Demons().FindShadowRecord(11), nullptr);
    // Entering fires 406 1, the reply fires 407 1 and 407 2, and leaving fires 406 2.
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"406 1", "407 1", "407 2", "406 2"}));
    EXPECT_EQ(host.Event(2200, 12, 250001), 0);
}

TEST_F(PChallengeDemonsTest, ProgressRepliesByWave)
{
    Load();
    host.Event(2200, 14, kDemonMap);
    host.recorder.ui.clear();

    // A wave-0 reply sets the maximum wave from its value and stores its experience at index 1,
    // one past the wave.
    Reply(0, 100, 10);
    EXPECT_EQ(Slot(CActCounter::kSlotMaxWave), 10);
    EXPECT_EQ(Demons().Counter().Get(CActCounter::kWave, 1), 100);
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"407 1"});

    host.recorder.ui.clear();
    Reply(3, 400, 7);
    Reply(4, 500, 8);
    EXPECT_EQ(CurWave(), 4);
    // Only waves after 0 add to the total: 7 + 8 = 15.
    EXPECT_EQ(Slot(CActCounter::kSlotTotalCPC), 15);
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"407 1", "407 2", "407 1", "407 2"}));

    host.recorder.ui.clear();
    // Wave 11 is past the 10 waves, so it fires 407 4 and changes neither the wave nor the total.
    Reply(11, 0, 9);  // one past the last wave
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"407 4"});
    EXPECT_EQ(CurWave(), 4);
    EXPECT_EQ(Slot(CActCounter::kSlotTotalCPC), 15);

    host.recorder.ui.clear();
    // Wave 100 ends the challenge: its value becomes the died times and 407 3 fires.
    Reply(100, 0, 3);  // the end: the died times
    EXPECT_EQ(Slot(CActCounter::kSlotDiedTimes), 3);
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"407 3"});
    EXPECT_EQ(CurWave(), 4);
}

TEST_F(PChallengeDemonsTest, OlderWavesForeignActivitiesAndResultCodesChangeNothing)
{
    Load();
    Reply(2, 300, 5);
    host.recorder.ui.clear();
    // A wave older than the current one is ignored, so index 2 is never written.
    Reply(1, 200, 6);
    EXPECT_EQ(CurWave(), 2);
    EXPECT_EQ(Demons().Counter().Get(CActCounter::kWave, 2), 0);

    // Activity 24 is not the reply's 19, so the message changes nothing.
    host.Message(43, {0x00, 0x00, 24, 0x05, 0x01, 0x00, 0x00, 0x00});  // the request's number is not the reply's
    EXPECT_EQ(CurWave(), 2);

    // A non-zero result shows that string id as a tip and fires no UI event.
    Reply(3, 100, 1, 31002);
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    EXPECT_EQ(host.recorder.tips[0].nStringId, 31002);
    EXPECT_EQ(CurWave(), 2);
    EXPECT_TRUE(host.recorder.ui.empty());
}

TEST_F(PChallengeDemonsTest, AWaveBeyondTheArrayWritesNoWaveOutsideIt)
{
    Load();
    host.Event(2200, 14, kDemonMap);
    // Wave 126 is stored at index 127, the last index kept.
    Reply(126, 600, 1);  // wave 127 is the last one kept
    EXPECT_EQ(Demons().Counter().Get(CActCounter::kWave, 127), 600);
    Reply(135, 700, 1);  // wave 136 would fall on the number of waves
    Reply(255, 800, 1);
    EXPECT_EQ(Slot(CActCounter::kSlotMaxWave), 10);
    EXPECT_EQ(CurWave(), 255);
    // Each of the three replies adds its value of 1, even when its wave is not stored: 1 + 1 + 1 =
    // 3.
    EXPECT_EQ(Slot(CActCounter::kSlotTotalCPC), 3);
    EXPECT_EQ(Demons().Counter().Get(CActCounter::kWaveSum, 127), 600);
}

TEST_F(PChallengeDemonsTest, AShadowIsNamedAfterItsOwnersRecord)
{
    // The second GID uses the upper 32 bits, so GIDs are matched as full 64-bit values.
    host.kept.teamLogic.team.memberGids = {1001, 0x200000003};
    Load();
    EXPECT_EQ(SeeMember(11, 1001, "Ann"), 1);
    EXPECT_EQ(SeeMember(12, 0x200000003, "Bob"), 1);
    EXPECT_EQ(SeeShadow(91, 11), std::string("Ann") + kShadowSuffix);
    EXPECT_EQ(SeeShadow(92, 12), std::string("Bob") + kShadowSuffix);
    // A named shadow gets name mode 1, and each renamed actor is recorded in order.
    EXPECT_EQ(host.actorMgr.actors[91]->nNameMode, 1);
    ASSERT_EQ(host.actorMgr.appliedNames.size(), 2u);
    EXPECT_EQ(host.actorMgr.appliedNames[0], host.actorMgr.actors[91].get());

    // The same GID seen again overwrites its slot.
    SeeMember(13, 1001, "Ann2");
    // GID 1001 arriving from actor 13 replaces actor 11's slot, so 11 no longer has a record.
    EXPECT_EQ(Demons().FindShadowRecord(11), nullptr);
    EXPECT_EQ(SeeShadow(93, 13), std::string("Ann2") + kShadowSuffix);
}

TEST_F(PChallengeDemonsTest, OnlyTeamMembersAreKeptAndAtMostFive)
{
    host.kept.teamLogic.team.memberGids = {1, 2, 3, 4, 5, 6};
    Load();
    // GID 99 is not a team member, so no record is kept and the shadow keeps its own name.
    SeeMember(20, 99, "Stranger");
    EXPECT_EQ(Demons().FindShadowRecord(20), nullptr);
    EXPECT_EQ(SeeShadow(90, 20), "shadow");
    EXPECT_TRUE(host.actorMgr.appliedNames.empty());

    for (int n = 1; n <= 6; ++n)
        SeeMember(20 + n, n, "M" + std::to_string(n));
    for (int n = 1; n <= 5; ++n)
        EXPECT_NE(Demons().FindShadowRecord(20 + n), nullptr) << n;
    // Six members arrive but five slots are filled; the sixth is dropped.
    EXPECT_EQ(Demons().FindShadowRecord(26), nullptr);

    // Outside a team nothing is kept.
    host.Event(2200, 12, kDemonMap);
    // Leaving clears the slots; outside a team no new record is kept.
    host.kept.teamLogic.bInTeam = false;
    SeeMember(21, 1, "M1");
    EXPECT_EQ(Demons().FindShadowRecord(21), nullptr);
}

TEST_F(PChallengeDemonsTest, TheRecordKindMustBeOne)
{
    host.kept.teamLogic.team.memberGids = {7};
    Load();
    host.actorMgr.AddActor(30);
    // A record of kind 2 is not kept, even for a team member.
    const std::vector<uint8_t> record = MemberRecord(30, 7, "Kim", 2);
    host.Event(2600, 1807, 30, reinterpret_cast<intptr_t>(record.data()));
    EXPECT_EQ(Demons().FindShadowRecord(30), nullptr);
}

TEST_F(PChallengeDemonsTest, APlayersOwnShadowIsNamedWithoutARecord)
{
    Load();
    // A shadow whose owner is the player is named from the player's own name; owner 501 has no
    // record and keeps its name.
    EXPECT_EQ(SeeShadow(95, 500), std::string("Player") + kShadowSuffix);
    EXPECT_EQ(SeeShadow(96, 501), "shadow");
}

TEST_F(PChallengeDemonsTest, ANameThatFillsItsFieldIsReadWithinIt)
{
    host.kept.teamLogic.team.memberGids = {1001};
    Load();
    // 906 bytes fill the field from byte 22 to byte 928 with no zero after them; the name is read
    // only within the field.
    SeeMember(11, 1001, std::string(906, 'A'));
    EXPECT_EQ(SeeShadow(91, 11), std::string(906, 'A') + kShadowSuffix);
}

TEST_F(PChallengeDemonsTest, ActorEventsCountOnlyInTheDemonMapWithTheTemplates)
{
    host.kept.teamLogic.team.memberGids = {1001};
    Load();
    host.actorMgr.nCurMapId = 250001;
    // Outside the demon map the event returns 0 and keeps nothing.
    EXPECT_EQ(SeeMember(11, 1001, "Ann"), 0);
    EXPECT_EQ(Demons().FindShadowRecord(11), nullptr);

    host.actorMgr.nCurMapId = kDemonMap;
    host.manager.HideHostModule("ActorSystem.ResTemplateMgr");
    // Without ResTemplateMgr the event is still handled and returns 1, but no record is kept.
    EXPECT_EQ(SeeMember(11, 1001, "Ann"), 1);
    EXPECT_EQ(Demons().FindShadowRecord(11), nullptr);

    // An unknown actor or a null record still returns 1 and has no other effect.
    EXPECT_EQ(host.Event(2600, 1807, 404, 0), 1);  // an actor that is gone
    host.actorMgr.AddActor(12);
    EXPECT_EQ(host.Event(2600, 1807, 12, 0), 1);  // no record
}

TEST_F(PChallengeDemonsTest, InfoTablesByKind)
{
    Load();
    host.Event(2200, 14, kDemonMap);
    // Each kind returns its own fields, joined by commas, or "nil" when the call gives no table.
    const auto info = [&](int nKind) {
        const std::string strCall = "lua_PChallengeDemons_GetInfoTable(" + std::to_string(nKind) + ")";
        switch (nKind) {
        case 1: return LuaTableFields(host, strCall, {"bValid", "nCurWave", "nMaxWave", "nCurDiedTimes"});
        case 2:
            return LuaTableFields(host, strCall,
                                  {"bValid", "nCurWave", "nMaxWave", "nLastXP", "nNowXP", "nExpectXp", "nTotalXP", "nTotalCPC"});
        case 3: return LuaTableFields(host, strCall, {"bValid", "nCurDiedTimes"});
        default: return LuaTableFields(host, strCall, {"bValid", "nTotalXP"});
        }
    };
    Reply(0, 100, 2);
    // After the wave-0 reply the maximum is 2 and the expected experience is 100, with nothing yet
    // gained.
    EXPECT_EQ(info(2), "1,0,2,0,0,100,0,0");
    EXPECT_EQ(info(4), "nil");
    Reply(1, 200, 5);
    Reply(2, 300, 6);
    // Waves 1 and 2 give current wave 2 and the experiences 100, 200 and 300; the total is 5 + 6 =
    // 11, since wave 0 is not counted.
    EXPECT_EQ(info(2), "1,2,2,100,200,300,100,11");
    EXPECT_EQ(info(4), "1,300");
    Reply(100, 0, 4);
    EXPECT_EQ(info(1), "1,2,2,4");
    EXPECT_EQ(info(3), "1,4");
    // Kinds 0 and 5 are outside 1 to 4 and return nil.
    EXPECT_EQ(info(0), "nil");
    EXPECT_EQ(info(5), "nil");
}

TEST_F(PChallengeDemonsTest, AsksForTheChallengeUnderItsRequestNumber)
{
    Load();
    host.CallLua("lua_PChallengeDemons_SendActivityReq");
    // The request goes out as message 43 with 18 as its number, while progress replies arrive with
    // 19.
    EXPECT_EQ(SentLines(), std::vector<std::string>{"43 02 18"});
}

}  // namespace
