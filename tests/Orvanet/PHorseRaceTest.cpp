/*
 * Drives the PHorseRace module through a simulated host. Each test loads and initialises it, then
 * feeds it host event 2200 (sub-id 14 or 12, carrying a map id) and message-43 replies. It then
 * checks what the module asked of the host and what its activity counter holds. SetUp gives the
 * player pet 77 before every test, Reply builds a reply body byte by byte, and Info reads the
 * module's Lua info table back as comma-joined field values. A test that hides a host module or
 * changes the pet does so before Load(), so initialisation already sees that state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "GameLogic/Orvanet/PHorseRace.h"
#include "HostTest.h"
#include "LuaResults.h"

namespace {

// Lies inside the 180000 to 189999 range that OnlyMapsOfGroupEighteenAreRaceMaps accepts as race
// maps.
constexpr int kRaceMap = 180001;

class PHorseRaceTest : public HostTest
{
protected:
    // Runs before each test body, so a test that wants no pet must clear bHasPet itself before
    // calling Load().
    void SetUp() override
    {
        host.activity.petLogic.bHasPet = true;
        // Id 77 comes back as the first parameter of the posted 5200,26 event and as the counter's
        // kId value while racing.
        host.activity.petLogic.pet.nId = 77;
    }

    // Keeps the module returned by LoadAndInit so tests can read its id and release it; a null
    // result fails the assertion.
    void Load() { ASSERT_NE(m_pModule = LoadAndInit(&CreatePHorseRace, "PHorseRace"), nullptr); }

    // Dereferences the singleton pointer, so it is only meaningful after Load() has created the
    // module.
    CPHorseRace& Race() { return *CPHorseRace::GetSingletonPtr(); }

    // Both helpers raise host event 2200 with the map id as parameter, using sub-id 14 to enter
    // and 12 to leave; the module answers 1 when it acts and 0 when it ignores the event.
    int Enter(int nMapId) { return host.Event(2200, 14, nMapId); }
    int Leave(int nMapId) { return host.Event(2200, 12, nMapId); }

    // A progress reply of activity 18.
    void Reply(int nWave, int nByte4, int nExp, int nResult = 0)
    {
        // The unsigned copy lets the right shifts below take four little-endian bytes without sign
        // extension; for example, 500 becomes f4 01 00 00.
        const uint32_t uExp = static_cast<uint32_t>(nExp);
        // Layout: two result bytes low first, activity 18, the wave, the byte read as max wave at
        // wave 0 and as next-wave time afterwards, then the 32-bit experience.
        host.Message(43, {uint8_t(nResult), uint8_t(nResult >> 8), 18, uint8_t(nWave), uint8_t(nByte4), uint8_t(uExp),
                          uint8_t(uExp >> 8), uint8_t(uExp >> 16), uint8_t(uExp >> 24)});
    }

    std::string Info(int nKind)
    {
        const std::string strCall = "lua_PHorseRace_GetInfoTable(" + std::to_string(nKind) + ")";
        // Each kind names the fields LuaTableFields reads back in order. Any kind other than 1 to
        // 3 reads bValid and nTotalXP, which covers kind 4 and also the unknown kinds 0 and 5,
        // where the table is nil.
        switch (nKind) {
        case 1: return LuaTableFields(host, strCall, {"bValid", "nNextWaveTime", "nCurWave", "nMaxWave"});
        case 2:
            return LuaTableFields(host, strCall, {"bValid", "nCurWave", "nMaxWave", "nLastXP", "nNowXP", "nExpectXp", "nTotalXP",
                                                  "nIceCnt", "nEarthCnt", "nAeroliteCnt", "nRepairCnt"});
        case 3: return LuaTableFields(host, strCall, {"bValid", "nIceCnt", "nEarthCnt", "nAeroliteCnt", "nRepairCnt"});
        default: return LuaTableFields(host, strCall, {"bValid", "nTotalXP"});
        }
    }

    // Formats only events raised with bPosted as "category,event p0,p1,p2,p3"; an entry with pet
    // 77 gives "5200,26 77,1,0,0".
    std::vector<std::string> Posted() const
    {
        std::vector<std::string> posted;
        for (const RaisedEvent& e : host.recorder.raised)
            if (e.bPosted)
                posted.push_back(std::to_string(e.nCategory) + "," + std::to_string(e.nEventId) + " " +
                                 std::to_string(e.nParam[0]) + "," + std::to_string(e.nParam[1]) + "," +
                                 std::to_string(e.nParam[2]) + "," + std::to_string(e.nParam[3]));
        return posted;
    }

    IModule* m_pModule = nullptr;
};

TEST_F(PHorseRaceTest, InitialisesThroughTheHostAndDropsItsFunctionsOnRelease)
{
    Load();
    const std::vector<std::string> kLookUps = {"GameUI", "LoginMgr", "ActorSystem.ActorMgr", "RemindSystem",
                                               "ItemLogic", "PetSystem2.PetSystemLogic", "Script", "ShortcutMgr"};
    EXPECT_EQ(host.manager.LookUps(), kLookUps);
    const std::vector<std::string> kLuaNames = {"lua_PHorseRace_GetInfoTable", "lua_PHorseRace_SendActivityReq"};
    EXPECT_EQ(host.gameUI.LuaNamesOf(m_pModule->GetId()), kLuaNames);
    // Initialisation stores a maximum wave of 20 before any reply has arrived.
    EXPECT_EQ(Race().Counter().Get(CActCounter::kSlot, CActCounter::kSlotMaxWave), 20);

    const int nId = m_pModule->GetId();
    // Once the module is released, none of its Lua functions are listed under its old id.
    host.Release(m_pModule);
    EXPECT_TRUE(host.gameUI.LuaNamesOf(nId).empty());
}

TEST_F(PHorseRaceTest, EnteringTheRaceShowsTheShortcutSwitchesItemsAndNamesThePet)
{
    Load();
    // A handled entry creates shortcut 1101, shows 2101, fires UI event 369 with 1, sets both item
    // activity states to 1 and posts 5200,26 with the pet id.
    EXPECT_EQ(Enter(kRaceMap), 1);
    EXPECT_TRUE(Race().IsInRace());
    EXPECT_EQ(host.shortcutMgr.created, std::vector<int>{1101});
    EXPECT_EQ(host.shortcutMgr.shown, std::vector<int>{2101});
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"369 1"});
    EXPECT_EQ(host.itemLogic.activityStates, std::vector<int>{1});
    EXPECT_EQ(host.itemLogic.activityStatesEx, std::vector<int>{1});
    EXPECT_EQ(Posted(), std::vector<std::string>{"5200,26 77,1,0,0"});
    EXPECT_EQ(Race().Counter().Get(CActCounter::kId, 0), 77);

    EXPECT_EQ(Enter(kRaceMap), 0);  // already racing
    // The refused second entry adds no UI record.
    EXPECT_EQ(host.recorder.ui.size(), 1u);

    EXPECT_EQ(Leave(kRaceMap), 1);
    EXPECT_FALSE(Race().IsInRace());
    EXPECT_EQ(host.shortcutMgr.nRestores, 1);
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"369 1", "369 2"}));
    EXPECT_EQ(host.itemLogic.activityStates, (std::vector<int>{1, 0}));
    EXPECT_EQ(host.itemLogic.activityStatesEx, (std::vector<int>{1, 0}));
    EXPECT_EQ(Posted(), (std::vector<std::string>{"5200,26 77,1,0,0", "5200,26 77,2,0,0"}));
    // Leaving resets the counter's kId slot from the pet id to -1.
    EXPECT_EQ(Race().Counter().Get(CActCounter::kId, 0), -1);
    EXPECT_EQ(Leave(kRaceMap), 0);  // no longer racing

    // The shortcut is made once and shown at every entry.
    EXPECT_EQ(Enter(kRaceMap), 1);
    EXPECT_EQ(host.shortcutMgr.created, std::vector<int>{1101});
    EXPECT_EQ(host.shortcutMgr.shown, (std::vector<int>{2101, 2101}));
}

TEST_F(PHorseRaceTest, LeavingWithoutAPetTellsTheHostNothing)
{
    // Cleared after SetUp but before Load, so the module never sees a pet in this test.
    host.activity.petLogic.bHasPet = false;
    Load();
    EXPECT_EQ(Enter(kRaceMap), 1);
    EXPECT_EQ(Leave(kRaceMap), 1);
    // Without a pet, neither entering nor leaving posts event 5200,26, although both are still
    // handled.
    EXPECT_TRUE(Posted().empty());
}

TEST_F(PHorseRaceTest, OnlyMapsOfGroupEighteenAreRaceMaps)
{
    Load();
    // Both edges of 180000 to 189999 and the values just outside them; the bare 18 shows that the
    // group is read from the full map id.
    const struct { int nMapId; bool bRace; } kCases[] = {
        {180000, true}, {189999, true}, {179999, false}, {190000, false}, {18, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nMapId);
        EXPECT_EQ(Enter(c.nMapId), c.bRace ? 1 : 0);
        EXPECT_EQ(Race().IsInRace(), c.bRace);
        // Leaving in every case makes each case start outside the race.
        EXPECT_EQ(Leave(c.nMapId), c.bRace ? 1 : 0);
    }
}

TEST_F(PHorseRaceTest, EntersAndLeavesOnlyInTheRaceUIState)
{
    Load();
    // Only the exact text gameui is accepted: a different case, a trailing space, login and the
    // empty state all make Enter return 0.
    for (const char* szState : {"GameUI", "gameui ", "login", ""}) {
        SCOPED_TRACE(szState);
        host.gameUI.SetState(szState);
        EXPECT_EQ(Enter(kRaceMap), 0);
        EXPECT_FALSE(Race().IsInRace());
    }
    host.gameUI.SetState("gameui");
    EXPECT_EQ(Enter(kRaceMap), 1);
    // Leave is refused outside that UI state as well, so the race stays on.
    host.gameUI.SetState("login");
    EXPECT_EQ(Leave(kRaceMap), 0);
    EXPECT_TRUE(Race().IsInRace());
}

TEST_F(PHorseRaceTest, WithoutTheShortcutBarEntryClearsTheCounterButDoesNotStartTheRace)
{
    // Hidden before Load so that initialisation finds no ShortcutMgr.
    host.manager.HideHostModule("ShortcutMgr");
    Load();
    // Sets max wave 15 and wave-1 experience 500 before entering, so the checks below show that
    // entry put back 20 and 0.
    Reply(0, 15, 500);
    EXPECT_EQ(Enter(kRaceMap), 1);
    EXPECT_FALSE(Race().IsInRace());
    EXPECT_EQ(Race().Counter().Get(CActCounter::kSlot, CActCounter::kSlotMaxWave), 20);
    EXPECT_EQ(Race().Counter().Get(CActCounter::kWave, 1), 0);
    host.recorder.ui.clear();
    // The repeated entry is handled but starts nothing: no UI record and no item activity state.
    EXPECT_EQ(Enter(kRaceMap), 1);  // tried again
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_TRUE(host.itemLogic.activityStates.empty());
}

TEST_F(PHorseRaceTest, ProgressRepliesFillTheWavesAndTheInfoTables)
{
    Load();
    // Same body as Reply(0, 15, 500): 0x12 is activity 18, 0x0f sets max wave 15, and f4 01 is
    // experience 500.
    host.Message(43, {0x00, 0x00, 0x12, 0x00, 0x0f, 0xf4, 0x01, 0x00, 0x00});
    EXPECT_EQ(Race().Counter().Get(CActCounter::kSlot, CActCounter::kSlotMaxWave), 15);
    EXPECT_EQ(Race().Counter().Get(CActCounter::kSlot, CActCounter::kSlotNextWaveTime), 0);
    // Experience of wave n is kept in kWave slot n+1, so wave 0's 500 sits in slot 1.
    EXPECT_EQ(Race().Counter().Get(CActCounter::kWave, 1), 500);
    // One accepted reply fires UI event 370 twice, first with 1 and then with 2.
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"370 1", "370 2"}));
    EXPECT_EQ(Info(4), "1,0");
    EXPECT_EQ(Info(2), "1,0,15,0,0,500,0,0,0,0,0");  // at wave 0 the last and total experience are 0

    Reply(1, 30, 800);
    // Wave 1 shifts the values: last XP 0, now 500, expected 800, with the total still 0.
    EXPECT_EQ(Info(2), "1,1,15,0,500,800,0,0,0,0,0");
    EXPECT_EQ(Info(1), "1,30,1,15");
    EXPECT_EQ(Info(3), "1,0,0,0,0");
    EXPECT_EQ(Info(4), "nil");  // a next wave is due and the race is not over

    Reply(2, 0, 0);  // no experience: the waves stay, the next wave is due now
    // With wave 2 the last XP is 500, now 800, expected 0 and the kind-2 total 500.
    EXPECT_EQ(Info(2), "1,2,15,500,800,0,500,0,0,0,0");
    // The kind-4 total adds both stored waves, 500 + 800 = 1300, while kind 2 still reports 500.
    EXPECT_EQ(Info(4), "1,1300");
}

TEST_F(PHorseRaceTest, AnOlderWaveIsIgnored)
{
    Load();
    Reply(3, 10, 300);
    host.recorder.ui.clear();
    Reply(2, 20, 200);
    EXPECT_EQ(Race().Counter().Get(CActCounter::kValue, 0), 3);
    // By the n+1 rule, wave 2's 200 would have landed in slot 3; that slot stays 0, so the older
    // reply stored nothing.
    EXPECT_EQ(Race().Counter().Get(CActCounter::kWave, 3), 0);
    EXPECT_EQ(Race().Counter().Get(CActCounter::kSlot, CActCounter::kSlotNextWaveTime), 10);
    // An ignored reply fires no UI event either.
    EXPECT_TRUE(host.recorder.ui.empty());
}

TEST_F(PHorseRaceTest, AWaveBeyondTheArrayWritesNoWaveOutsideIt)
{
    Load();
    Reply(0, 15, 500);
    Reply(126, 9, 600);  // wave 127 is the last one kept
    // Wave 126 lands in slot 127 by the same n+1 rule.
    EXPECT_EQ(Race().Counter().Get(CActCounter::kWave, 127), 600);
    Reply(134, 9, 700);  // waves 135 and 136 would fall on the named slots
    Reply(255, 9, 800);
    // The current wave follows the reply up to 255, while max wave keeps the 15 from wave 0.
    EXPECT_EQ(Race().Counter().Get(CActCounter::kValue, 0), 255);
    EXPECT_EQ(Race().Counter().Get(CActCounter::kSlot, CActCounter::kSlotMaxWave), 15);
    EXPECT_EQ(Info(1), "1,9,255,15");
    // The sum up to slot 127 holds only the kept waves, 500 + 600 = 1100; the 700 and 800 are
    // absent.
    EXPECT_EQ(Race().Counter().Get(CActCounter::kWaveSum, 127), 1100);
    // The module's own state behind the counter is intact.
    EXPECT_EQ(Enter(kRaceMap), 1);
    // Shortcut 1101 is still recorded as created exactly once.
    EXPECT_EQ(host.shortcutMgr.created, std::vector<int>{1101});
}

TEST_F(PHorseRaceTest, AResultCodeOnlyShowsItsTip)
{
    Load();
    // Result 31001 fills the first two bytes; a non-zero result shows a tip with that string id
    // and leaves the wave and UI untouched.
    Reply(4, 10, 300, 31001);
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    EXPECT_EQ(host.recorder.tips[0].nStringId, 31001);
    EXPECT_EQ(Race().Counter().Get(CActCounter::kValue, 0), 0);
    EXPECT_TRUE(host.recorder.ui.empty());

    host.Message(43, {0x00, 0x00, 0x13, 0x05, 0x01, 0x10, 0x00, 0x00, 0x00});  // another activity
    // Activity 0x13 is not 18, so its wave byte 5 is not stored.
    EXPECT_EQ(Race().Counter().Get(CActCounter::kValue, 0), 0);
}

TEST_F(PHorseRaceTest, TheRequestWritesOnlyItsOwnBytes)
{
    Load();
    // Prefilling with 0xaa shows which bytes the request writes: 02 12 00 (0x12 being activity
    // 18), while the last two bytes keep aa.
    unsigned char* pBuffer = host.loginMgr.GetSendBuffer();
    for (int i = 0; i < 5; ++i)
        pBuffer[i] = 0xaa;
    host.CallLua("lua_PHorseRace_SendActivityReq");
    EXPECT_EQ(SentLines(), std::vector<std::string>{"43 02 12 00 aa aa"});
}

TEST_F(PHorseRaceTest, StageValuesOfTenThousandOrMoreAreReported)
{
    Load();
    // Message 19 carries two little-endian 16-bit stage values; a single log line appears when
    // either is 10000 or more, and an empty body logs nothing.
    const struct { std::vector<uint8_t> body; bool bReported; } kCases[] = {
        {{0x0f, 0x27, 0x0f, 0x27}, false},  // 9999, 9999
        {{0x10, 0x27, 0x00, 0x00}, true},   // 10000
        {{0x00, 0x00, 0xff, 0xff}, true},   // 65535
        {{}, false},
    };
    for (const auto& c : kCases) {
        host.recorder.logs.clear();
        // The handler returns 0 whether or not it logs.
        EXPECT_EQ(host.Message(19, c.body), 0);
        ASSERT_EQ(host.recorder.logs.size(), c.bReported ? 1u : 0u);
        if (c.bReported) {
            EXPECT_EQ(host.recorder.logs[0].strText, "Assert File:GameLogic/Orvanet/CPHorseRace Line:118");
        }
    }
}

TEST_F(PHorseRaceTest, LeavingAnActivityOnARaceMapEntersTheRaceAgain)
{
    Load();
    // With a race map as the current map, message 2708 enters the race just as Enter does, firing
    // 369 with 1.
    host.actorMgr.nCurMapId = kRaceMap;
    EXPECT_EQ(host.Message(2708, {0x01}), 0);
    EXPECT_TRUE(Race().IsInRace());
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"369 1"});

    // Map 170001 is outside the race range, so after leaving, the same message does not start the
    // race again.
    host.actorMgr.nCurMapId = 170001;
    Leave(kRaceMap);
    host.Message(2708, {0x01});
    EXPECT_FALSE(Race().IsInRace());
}

TEST_F(PHorseRaceTest, TheInfoTableWantsOneKnownKindAndTheScriptModule)
{
    Load();
    // Missing, extra and non-number arguments make the call return no values at all, whereas kinds
    // 0 and 5 return nil.
    EXPECT_EQ(LuaResults(host, "lua_PHorseRace_GetInfoTable()"), "");
    EXPECT_EQ(LuaResults(host, "lua_PHorseRace_GetInfoTable(1, 2)"), "");
    EXPECT_EQ(LuaResults(host, "lua_PHorseRace_GetInfoTable('x')"), "");
    EXPECT_EQ(Info(5), "nil");
    EXPECT_EQ(Info(0), "nil");
}

TEST_F(PHorseRaceTest, WithoutTheScriptModuleTheInfoTableGivesNothing)
{
    // Hidden before Load; without the Script module even a known kind gives nil.
    host.manager.HideHostModule("Script");
    Load();
    EXPECT_EQ(Info(1), "nil");
}

}  // namespace
