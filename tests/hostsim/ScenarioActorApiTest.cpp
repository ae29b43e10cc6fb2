#include <gtest/gtest.h>

#include <string>
#include "HostTest.h"
#include "ScenarioRun.h"
#include "hostsim/ScenarioApi.h"

namespace {

constexpr int kMei = 42;  // a character in the scene beside the player's

// A monster whose template asks for the waiting effect, then the event that
// starts it: the core waits for it (posting (3500, 5) with 3) on effect handle 1.
const char kMonsterSetup[] =
    "host.actor(42, 9001, 'Mon', 5, 3)\n"
    "host.actor_template(3, string.rep('\\0', 156) .. '\\1' .. string.rep('\\0', 100))\n"
    "host.scene_object_id(8124, 42)\n"
    "host.event(2600, 1142, 42)\n";

class ScenarioActorApiTest : public HostTest
{
protected:
    void SetUp() override
    {
        RegisterScenarioApi(host);
        ASSERT_TRUE(host.RunLua("host.actor(42, 9001, 'Mei')"));
    }

    IActor* Player() { return host.actorMgr.GetMainActor(); }
    IActor* Mei() { return host.actorMgr.GetActor(kMei); }
    SimActor& SimMei() { return *host.actorMgr.actors.at(kMei); }
};

// What the effect played under that handle answers: -1 none there, else
// whether it still plays.
int PlayingEffect(SimActor& actor, int nHandle)
{
    ISceneEffect* pEffect = actor.GetSceneObject()->GetPlayingEffect(nHandle);
    return pEffect == nullptr ? -1 : pEffect->IsPlaying();
}

// A scene character's own answers: what it reads with, a value the player's
// character does not have by default.
TEST_F(ScenarioActorApiTest, ASceneCharactersHeadAppearanceStatusAnswersAndPartsAreSettableApartFromThePlayers)
{
    const struct
    {
        const char* szName;
        int (*pfnRead)(IActor* pActor);
        int nValue;
    } kCases[] = {
        {"head", [](IActor* p) { return p->GetHeadId(); }, 31},
        {"appearance_flag", [](IActor* p) { return p->GetAppearanceFlag(); }, 1},
        {"free_head_change", [](IActor* p) { return p->GetFreeHeadChange(); }, 1},
        {"status_add_result", [](IActor* p) { return p->GetStatusList()->AddStatus(53, 0, 0, 0, 0); }, 0},
        {"status_remove_result", [](IActor* p) { return p->GetStatusList()->RemoveStatus(53); }, -1},
        // whether it has each of its parts: after the rows above, which use them
        {"scene_object", [](IActor* p) { return int(p->GetSceneObject() != nullptr); }, 0},
        {"model", [](IActor* p) { return int(p->GetModelObject() != nullptr); }, 0},
        {"appearance", [](IActor* p) { return int(p->GetAppearance() != nullptr); }, 0},
        {"status_list", [](IActor* p) { return int(p->GetStatusList() != nullptr); }, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szName);
        const int nPlayersBefore = c.pfnRead(Player());
        ASSERT_NE(nPlayersBefore, c.nValue);
        ASSERT_TRUE(host.RunLua("host.actor_set(42, '" + std::string(c.szName) + "', " + std::to_string(c.nValue) + ")"));
        EXPECT_EQ(c.pfnRead(Mei()), c.nValue);
        EXPECT_EQ(c.pfnRead(Player()), nPlayersBefore);
    }
}

TEST_F(ScenarioActorApiTest, TheGenderLockTextIsThePlayersOrASceneCharactersByItsId)
{
    ASSERT_TRUE(host.RunLua("host.gender_lock_text('wed', 42)"));
    EXPECT_STREQ(Mei()->GetGenderLockText(), "wed");
    EXPECT_STREQ(Player()->GetGenderLockText(), "");
    ASSERT_TRUE(host.RunLua("host.gender_lock_text('locked')"));
    EXPECT_STREQ(Player()->GetGenderLockText(), "locked");
    EXPECT_STREQ(Mei()->GetGenderLockText(), "wed");
    EXPECT_FALSE(host.RunLua("host.gender_lock_text('x', 77)"));  // no character 77 in the scene
    EXPECT_NE(host.recorder.lines.back().find("no host.actor with the id 77"), std::string::npos);
}

// Each call sets the player's character's value when its actor id is left
// out, a scene character's when given, and only that one's.
TEST_F(ScenarioActorApiTest, AnyCharactersModelSceneObjectAndFigureAreSettableForThatCharacterAlone)
{
    const struct
    {
        const char* szCall;  // without its actor id and closing bracket
        int (*pfnRead)(SimActor& actor);
        int nValue;
    } kCases[] = {
        {"host.attach_point(5", [](SimActor& a) { return a.model.GetAttachPoint(3, 0, 1, 0); }, 5},
        {"host.model_ready(false", [](SimActor& a) { return int(a.model.IsReady()); }, 0},
        {"host.scene_object_id(8123", [](SimActor& a) { return a.sceneObject.GetSceneObjectId(); }, 8123},
        {"host.scene_state(15, 1", [](SimActor& a) { return int(a.GetSceneObject()->IsInState(15)); }, 1},
        {"host.effect_playing(3, true", [](SimActor& a) { return PlayingEffect(a, 3); }, 1},
        {"host.effect_playing(3, 0", [](SimActor& a) { return PlayingEffect(a, 3); }, 0},
        {"host.figure_handle(4242", [](SimActor& a) { return a.GetAppearance()->GetFigureHandle(); }, 4242},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szCall);
        ASSERT_TRUE(host.RunLua("host.actor(42, 9001, 'Mei')"));  // afresh
        SimActor& player = host.actorMgr.mainActor;
        const int nPlayersBefore = c.pfnRead(player);
        ASSERT_NE(nPlayersBefore, c.nValue);
        ASSERT_TRUE(host.RunLua(std::string(c.szCall) + ", 42)"));
        EXPECT_EQ(c.pfnRead(SimMei()), c.nValue);
        EXPECT_EQ(c.pfnRead(player), nPlayersBefore);
        ASSERT_TRUE(host.RunLua("host.actor(42, 9001, 'Mei')"));
        ASSERT_TRUE(host.RunLua(std::string(c.szCall) + ")"));
        EXPECT_EQ(c.pfnRead(player), c.nValue);
        EXPECT_NE(c.pfnRead(SimMei()), c.nValue);
        EXPECT_FALSE(host.RunLua(std::string(c.szCall) + ", 77)"));  // no character 77 in the scene
    }
}

TEST_F(ScenarioActorApiTest, ACharacterLeavesTheSceneStateItWasPutIn)
{
    ASSERT_TRUE(host.RunLua("host.scene_state(15, 1) host.scene_state(16, 1) host.scene_state(15, 0)"));
    EXPECT_FALSE(Player()->GetSceneObject()->IsInState(15));
    EXPECT_TRUE(Player()->GetSceneObject()->IsInState(16));
}

// The modules read what a scenario set: where they attach and play their
// effects on the player's character or on a monster in the scene.
TEST(ScenarioActorApiRunTest, TheModulesPlayTheirEffectsWhereTheCharactersSetModelSceneObjectAndFigureSay)
{
    const struct
    {
        const char* szWhat;
        const char* szScenario;
        const char* szLine;
    } kCases[] = {
        {"the title's level-up on the player's attach point",
         "function setup()\n"
         "  host.add_record('ResBin\\\\Title\\\\title_config.bin', 1234, '\\7\\0\\1\\1')\n"
         "  host.add_record('ResBin\\\\Title\\\\title_level.bin', 30, '\\1\\0')\n"
         "  host.attach_point(5)\n"
         "end\n"
         "host.message(108, '\\0\\0\\3\\0\\0\\0\\7\\0\\0\\0\\0\\0\\0\\0\\1')\n",
         "effect TX60_31070.eff attached at 5\n"},
        {"the customized message's effect on the player's scene object",
         "host.scene_object_id(8123)\n"
         "host.message(160, '\\0\\0\\1')\n",
         "effect TX60_31160.eff on 8123\n"},
        {"the waiting effect on a monster's scene object",
         kMonsterSetup,
         "effect TX60_31142.eff on 8124\n"},
        {"the survivor's stage-up effect on the player's figure",
         "function setup()\n"
         "  host.add_table_record(36, 59, '\\1\\10\\0\\201\\0\\0\\0\\1\\0' .. string.rep('\\0', 50))\n"
         "  host.status(0, 10)\n"
         "  host.figure_handle(4242)\n"
         "end\n"
         "host.event(3500, 103, 0, 120006)\n"
         "host.message(112, '\\3\\0\\0\\255\\255\\255\\255\\0')\n"
         "host.frames(1, 16)\n",
         "effect TX60_30344.eff on figure 4242\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        EXPECT_TRUE(RunPrints(c.szScenario, c.szLine));
    }
}

// The wait ends (posting (3500, 5) with 1) once the monster's scene object is
// in state 15 and the effect played on it under its handle no longer plays.
TEST(ScenarioActorApiRunTest, TheCoreWaitsForAMonsterUntilItsSceneObjectReachesTheStateAndItsEffectEnds)
{
    const struct
    {
        const char* szPlay;
        bool bEnded;
    } kCases[] = {
        {"", false},
        {"host.effect_playing(1, 0, 42)", false},
        {"host.scene_state(15, 1, 42) host.effect_playing(1, 1, 42)", false},
        {"host.scene_state(15, 1, 42) host.effect_playing(1, 0, 42)", true},
        {"host.scene_state(15, 1, 42)", true},  // no effect under the handle
        {"host.scene_state(15, 1) host.effect_playing(1, 0)", false},  // the player's, not the monster's
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szPlay);
        ScopedWorkDir dir;
        const RunResult result = RunHostsim(std::string(kMonsterSetup) + c.szPlay + "\nhost.frames(1, 16)\n");
        EXPECT_EQ(result.nExit, 0) << result.strErr;
        ASSERT_NE(result.strOut.find("post 3500 5 3 0 0 0\n"), std::string::npos) << result.strOut;
        EXPECT_EQ(result.strOut.find("post 3500 5 1 0 0 0\n") != std::string::npos, c.bEnded) << result.strOut;
    }
}

}  // namespace

namespace {
// The item id the character's wear list gives for a wear slot.
int WornItem(IActor* pActor, size_t nSlot)
{
    std::vector<uint8_t> wearList(SimActor::kWearListSize, 0xEE);
    pActor->GetWearList(wearList.data());
    const size_t nAt = 11 + 257 * nSlot;
    return int(uint32_t(wearList[nAt]) | uint32_t(wearList[nAt + 1]) << 8 | uint32_t(wearList[nAt + 2]) << 16 |
               uint32_t(wearList[nAt + 3]) << 24);
}

TEST_F(ScenarioActorApiTest, TheItemsACharacterWearsAreSettableBySlotForThePlayerOrASceneCharacter)
{
    ASSERT_TRUE(host.RunLua("host.worn_item(1, 3001) host.worn_item(18, 3002) host.worn_item(0, 4001, 42)"
                            " host.worn_item(18, 0)"));
    const struct
    {
        const char* szWhat;
        IActor* pActor;
        size_t nSlot;
        int nItemId;
    } kCases[] = {
        {"the player's slot 1", Player(), 1, 3001},
        {"the player's slot 18, emptied again", Player(), 18, 0},
        {"the player's slot 0, not given", Player(), 0, 0},
        {"Mei's slot 0", Mei(), 0, 4001},
        {"Mei's slot 1, not the player's item", Mei(), 1, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        EXPECT_EQ(WornItem(c.pActor, c.nSlot), c.nItemId);
    }
    for (const char* szChunk : {"host.worn_item(19, 1)", "host.worn_item(-1, 1)"}) {
        SCOPED_TRACE(szChunk);
        EXPECT_FALSE(host.RunLua(szChunk));
        EXPECT_NE(host.recorder.lines.back().find("a wear slot is 0 to 18"), std::string::npos);
    }
}

TEST_F(ScenarioActorApiTest, ACountOfCharactersByAFilterListsTheCharactersGivenForItInOrder)
{
    ASSERT_TRUE(host.RunLua("host.actor(43, 9002, 'Bo') host.set('player_actor', 7)"
                            " host.actor_filter(4, 0, 1, 43, 7) host.actor_filter(1, 256, 1)"));
    IActorMgr& actorMgr = host.actorMgr;
    ASSERT_EQ(actorMgr.GetActorCount(4, 0, 1), 2);
    EXPECT_EQ(actorMgr.GetActorAt(0), host.actorMgr.GetActor(43));
    EXPECT_EQ(actorMgr.GetActorAt(1), Player());
    EXPECT_EQ(actorMgr.GetActorAt(2), nullptr);
    EXPECT_EQ(actorMgr.GetActorCount(1, 256, 1), 0);  // given with no character
    // a filter not given lists every character in the scene
    ASSERT_EQ(actorMgr.GetActorCount(1, 0, 0), 2);
    EXPECT_EQ(actorMgr.GetActorAt(0), Mei());
}

// The family battle's intro shows on a refresh only while the player's own
// character stands on a battle map, whatever map the actor manager names.
TEST(ScenarioActorProgramTest, TheFamilyBattleIntroReadsThePlayersOwnMap)
{
    const struct
    {
        const char* szSet;
        bool bShown;
    } kCases[] = {
        {"host.set('player_map', 40030001)", true},
        {"host.set('map', 40030001)", false},
        {"", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szSet);
        ScopedWorkDir dir;
        const RunResult result = RunHostsim(std::string(c.szSet) + "\nhost.event(3500, 6)\n");
        EXPECT_EQ(result.nExit, 0) << result.strOut;
        EXPECT_EQ(result.strOut.find("ui 285 ") != std::string::npos, c.bShown) << result.strOut;
    }
}

}  // namespace
