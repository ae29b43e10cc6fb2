#include <gtest/gtest.h>

#include <string>
#include "HostTest.h"
#include "hostsim/ScenarioApi.h"

namespace {

constexpr int kMei = 42;  // a character in the scene beside the player's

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
};

// A scene character's own answers: what it reads with, a value the player's
// character does not have by default.
TEST_F(ScenarioActorApiTest, ASceneCharactersHeadAppearanceAndStatusAnswersAreSettableApartFromThePlayers)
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
    EXPECT_NE(host.recorder.lines.back().find("no host.actor with that id"), std::string::npos);
}

}  // namespace
