#include <gtest/gtest.h>

#include "HostFace.h"
#include "HostTest.h"
#include "hostsim/ScenarioApi.h"

// How the image library's stand-in makes an image.
extern "C" IImage* HostCreateIImageByPath(IDisplay* pDisplay, const char* szPath, int, int, int);

namespace {

class ScenarioApiTest : public HostTest
{
protected:
    void SetUp() override { RegisterScenarioApi(host); }
};

// Keeps the first parameter and the body of every event that reaches it.
class ParamListener : public IEventListener
{
public:
    int RegisterEvents(IModuleManager*) override { return 0; }
    int UnregisterEvents(IModuleManager*) override { return 0; }
    int OnEvent(const stEvent* pEvent) override
    {
        params.push_back(pEvent->nParam1);
        bodyLens.push_back(pEvent->nBodyLen);
        return 0;
    }
    std::vector<intptr_t> params;
    std::vector<size_t> bodyLens;
};

TEST_F(ScenarioApiTest, AMessageCarriesTheFirstEventParameterTheScenarioGives)
{
    ParamListener listener;
    host.manager.Subscribe(2700, 32, 9, &listener);
    ASSERT_TRUE(host.RunLua("host.message(32, 'abc', 24301) host.message(32, 'de') host.message(32, '', -2)"));
    EXPECT_EQ(listener.params, (std::vector<intptr_t>{24301, 0, -2}));
    EXPECT_EQ(listener.bodyLens, (std::vector<size_t>{3, 2, 0}));
}

TEST_F(ScenarioApiTest, TheValuesModulesReadAreSettableByName)
{
    ASSERT_TRUE(host.RunLua("host.set('gold', 5000) host.set('level', 75) host.set('gid', 4242) host.set('map', 40050001)"
                            " host.set('actor_flag', 3) host.set('busy', 1) host.set('normal_scene', 0) host.set('auto_fight', 1)"
                            " host.set('family', 99) host.set('message_first', 7) host.set('message_second', 8)"
                            " host.attr(104, 12)"));
    EXPECT_EQ(host.itemLogic.GetGold(), 5000u);
    IActor* pActor = host.actorMgr.GetMainActor();
    EXPECT_EQ(pActor->GetAttr(103, 0), 75);
    EXPECT_EQ(pActor->GetAttr(104, 0), 12);
    EXPECT_EQ(pActor->GetGid(), 4242);
    EXPECT_TRUE(pActor->IsBusy());
    EXPECT_EQ(host.actorMgr.GetCurMapId(), 40050001);
    EXPECT_EQ(host.actorMgr.GetActorFlag(), 3);
    EXPECT_FALSE(host.actorMgr.IsInNormalScene());
    EXPECT_TRUE(host.autoFight.IsRunning());
    EXPECT_EQ(host.kept.family.GetFamilyId(), 99);
    int nFirst = 0;
    int nSecond = 0;
    host.itemLogic.GetMessageValues(&nFirst, &nSecond);
    EXPECT_EQ(std::make_pair(nFirst, nSecond), std::make_pair(7, 8));

    EXPECT_FALSE(host.RunLua("host.set('silver', 1)"));  // nothing reads it yet
    EXPECT_EQ(host.gameUI.LuaErrors(), 1);
}

TEST_F(ScenarioApiTest, AQuietHostServesTheModulesButKeepsAndFormatsNothing)
{
    ASSERT_TRUE(host.RunLua("function OnBrickDig() handled = true end"));
    host.images.sizes["wall.gsa"] = {50, 40};
    host.recorder.quiet = true;

    host.gameUI.FireEvent(621, "%d", 1);
    host.loginMgr.SendMessage(112, 0, 0, 0);
    host.kernel.GetLogger()->Log("c", "%s", "text");
    host.manager.PostEvent(9, 3500, 5, 0, 0, 0, 0);
    host.display.DrawText(0, 0, 10, 10, "drawn", 12, 0, 0, 0);
    IImage* pImage = HostCreateIImageByPath(&host.display, "wall.gsa", 0, 0, 0);
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->GetWidth(), 50);
    pImage->Draw(1, 2, 0);
    IEffect* pEffect = host.effectMgr.CreateEffect("fx.eff", 0, 0, 0, 0, 0);
    EXPECT_EQ(host.effectMgr.PlayEffect(pEffect, 0, 0, 0), 1);

    EXPECT_TRUE(host.recorder.lines.empty());
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_TRUE(host.recorder.logs.empty());
    EXPECT_TRUE(host.recorder.raised.empty());
    EXPECT_TRUE(host.display.texts.empty());
    EXPECT_TRUE(host.images.draws.empty());
    EXPECT_EQ(host.EvalLua("handled").eType, LuaValue::kNil);
    EXPECT_EQ(host.recorder.nQuietCrossings, 8u);
}

}  // namespace
