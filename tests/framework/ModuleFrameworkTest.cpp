/*
 * Checks the module framework through one sample module, CSample, built on TModuleHelper and
 * registered as a CSingleton, whose event-map handlers add to a trace string in the order they
 * run. Some tests make it directly with CreateModule; others load it into the HostTest host and
 * drive messages, events, frames and releases. Each test then compares the trace, the manager's
 * subscriptions and unload requests, or the recorded raised events against fixed expectations.
 * Before each message a case sets nFirstResult and nSecondResult, which the two message-7 handlers
 * return, so the rule that ends the walk can be checked.
 */
#include <gtest/gtest.h>

#include <sstream>
#include "EventMap.h"
#include "HostTest.h"
#include "KernelUtil.h"
#include "ModuleHelper.h"
#include "kernel.h"

namespace {

class ISample : public IModule, public IEventListener, public IUpdateAble
{
public:
    virtual int GetUpdates() = 0;
};

// Handlers answer what the test asks of them and leave a trace of the order.
class CSample : public TModuleHelper<ISample>, public CSingleton<CSample>
{
    DECLARE_EVENT_MAP(CSample)

public:
    // Adds each frame's elapsed milliseconds, so the total is the sum over frames.
    int Update(int nElapsedMs) override
    {
        m_nUpdates += nElapsedMs;
        return 0;
    }
    int GetUpdates() override { return m_nUpdates; }

    std::string trace;
    int nFirstResult = 0;
    int nSecondResult = 0;

private:
    int OnInit(const stEvent*) { trace += "init;"; return 0; }
    int OnAnyMessage(const stEvent* pEvent) { trace += "any" + std::to_string(pEvent->nEventId) + ";"; return nFirstResult; }
    int OnMessage7(const stEvent*) { trace += "seven;"; return nSecondResult; }
    int OnMapEnter(const stEvent*) { trace += "map;"; return 0; }
    int OnAnyCategory33(const stEvent* pEvent) { trace += "cat" + std::to_string(pEvent->nCategory) + ";"; return 4; }

    int m_nUpdates = 0;
};

// Each row is (category, event id, handler), subscribed and tried in table order. An id of 0
// matches every id in its category, and a category of 0 matches its id in every category.
BEGIN_EVENT_MAP(CSample)
    EVENT_ROW(2, 1, OnInit)
    EVENT_ROW(2700, 0, OnAnyMessage)
    EVENT_ROW(2700, 7, OnMessage7)
    EVENT_ROW(2200, 14, OnMapEnter)
    EVENT_ROW(0, 33, OnAnyCategory33)
END_EVENT_MAP()

IModule* CreateSample(IKernel* pKernel, IModuleManager* pOwner, const char* szName)
{
    return CreateModule<CSample>(pKernel, pOwner, szName);
}

class ModuleFrameworkTest : public HostTest
{
protected:
    CSample* Sample() { return CSingleton<CSample>::GetSingletonPtr(); }
};

TEST_F(ModuleFrameworkTest, FactoryGivesANamedModuleWithoutAnIdUntilTheHostGivesOne)
{
    CSample* pModule = CreateModule<CSample>(&host.kernel, &host.manager, "Sample");
    ASSERT_NE(pModule, nullptr);
    EXPECT_STREQ(pModule->GetName(), "Sample");
    // A module made outside the host has id -1 until the host assigns one.
    EXPECT_EQ(pModule->GetId(), -1);
    EXPECT_EQ(pModule->GetModuleType(), 1);
    EXPECT_EQ(pModule->GetModuleVersion(), 256);
    EXPECT_EQ(pModule->HandleCommand(1, 2, 3, 4, 5, 6), 0);
    EXPECT_EQ(Sample(), pModule);
    pModule->Release();  // no id yet: destroys itself
    EXPECT_EQ(Sample(), nullptr);
    // With no id, release destroys the module itself and asks the manager for no unload.
    EXPECT_TRUE(host.manager.unloads.empty());
}

TEST_F(ModuleFrameworkTest, EveryRowIsSubscribedUnderTheIdTheHostGave)
{
    IModule* pModule = host.Load(&CreateSample, "Sample");
    ASSERT_NE(pModule, nullptr);
    const auto& subs = host.manager.Subscriptions();
    // One subscription per row, in the table's order, each under the host-given id.
    ASSERT_EQ(subs.size(), 5u);
    const int kRows[][2] = {{2, 1}, {2700, 0}, {2700, 7}, {2200, 14}, {0, 33}};
    for (size_t i = 0; i < subs.size(); ++i) {
        EXPECT_EQ(subs[i].nCategory, kRows[i][0]);
        EXPECT_EQ(subs[i].nEventId, kRows[i][1]);
        EXPECT_EQ(subs[i].nModuleId, pModule->GetId());
    }
    // Unregistering removes every subscription the rows made.
    ListenerOf(pModule)->UnregisterEvents(&host.manager);
    EXPECT_TRUE(host.manager.Subscriptions().empty());
}

TEST_F(ModuleFrameworkTest, RowsRunInOrderUntilOneEndsTheWalk)
{
    LoadAndInit(&CreateSample, "Sample");
    // A first result of 1 or 2 stops before OnMessage7. A result of 3 does not stop the walk: for
    // message 8 only the any-message row matches, so its 3 is returned, while for message 7
    // OnMessage7's 0 replaces it.
    const struct { int nFirst, nSecond, nMsg; const char* szTrace; int nResult; } kCases[] = {
        {0, 0, 7, "any7;seven;", 0},
        {1, 0, 7, "any7;", 1},       // 1 ends the walk
        {2, 0, 7, "any7;", 2},       // and so does 2
        {3, 0, 8, "any8;", 3},       // the last handler's result passes through
        {0, -1, 7, "any7;seven;", -1},
        {3, 0, 7, "any7;seven;", 0},  // a later handler's result replaces it
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szTrace);
        Sample()->trace.clear();
        Sample()->nFirstResult = c.nFirst;
        Sample()->nSecondResult = c.nSecond;
        EXPECT_EQ(host.Message(c.nMsg, "", 0), c.nResult);
        EXPECT_EQ(Sample()->trace, c.szTrace);
    }
}

TEST_F(ModuleFrameworkTest, ARowOfCategoryZeroMatchesItsIdInEveryCategory)
{
    LoadAndInit(&CreateSample, "Sample");
    const struct { int nCategory; const char* szTrace; } kCases[] = {
        {3500, "cat3500;"},
        {2700, "any33;cat2700;"},  // after the any-message row, in table order
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nCategory);
        Sample()->trace.clear();
        // Event id 33 in category 2700 also matches the (2700, 0) row, which comes first in the
        // table, so OnAnyMessage runs before OnAnyCategory33 and the walk still returns the
        // latter's 4.
        const stEvent event = MakeEvent(c.nCategory, 33);
        EXPECT_EQ(ListenerOf(Sample())->OnEvent(&event), 4);
        EXPECT_EQ(Sample()->trace, c.szTrace);
    }
}

TEST_F(ModuleFrameworkTest, AnEventMatchingNoRowCallsNothing)
{
    LoadAndInit(&CreateSample, "Sample");
    Sample()->trace.clear();
    // Category 2200 with id 12 misses the (2200, 14) row, so no handler runs and the result is 0;
    // entering a map then reaches that row.
    const stEvent event = MakeEvent(2200, 12, 5);
    EXPECT_EQ(ListenerOf(Sample())->OnEvent(&event), 0);
    EXPECT_EQ(Sample()->trace, "");
    host.EnterMap(5);
    EXPECT_EQ(Sample()->trace, "map;");
}

TEST_F(ModuleFrameworkTest, UpdatesArriveOncePerFrame)
{
    IModule* pModule = LoadAndInit(&CreateSample, "Sample");
    // Three frames of 20 ms each give 20 + 20 + 20 = 60.
    host.Frames(3, 20);
    EXPECT_EQ(static_cast<CSample*>(pModule)->GetUpdates(), 60);
}

TEST_F(ModuleFrameworkTest, ReleaseWithOwnerAndIdAsksTheOwnerToUnload)
{
    IModule* pModule = LoadAndInit(&CreateSample, "Sample");
    const int nId = pModule->GetId();
    host.Release(pModule);
    ASSERT_EQ(host.manager.unloads.size(), 1u);
    EXPECT_EQ(host.manager.unloads[0].first, "Sample");
    EXPECT_EQ(host.manager.unloads[0].second, nId);
    EXPECT_EQ(Sample(), nullptr);
}

TEST_F(ModuleFrameworkTest, RaisingEventsWithoutAModuleManagerFails)
{
    IModule* pModule = LoadAndInit(&CreateSample, "Sample");
    EXPECT_EQ(pModule->PostEvent(3500, 5, 1, 0, 0, 0), 0);
    host.kernel.SetHasModuleManager(false);
    // Without a module manager both post and send return -1, so only the first post is recorded.
    EXPECT_EQ(pModule->PostEvent(3500, 5, 1, 0, 0, 0), -1);
    EXPECT_EQ(pModule->SendEvent(3500, 5, 1, 0, 0, 0, false), -1);
    ASSERT_EQ(host.recorder.raised.size(), 1u);
    EXPECT_EQ(host.recorder.raised[0].nSender, pModule->GetId());
}

TEST_F(ModuleFrameworkTest, ClearingASingletonTwiceReportsItOnce)
{
    struct CLonely : CSingleton<CLonely> {};
    GetAssertStreamText().clear();
    {
        CLonely first;
        CLonely second;  // the newest instance is the registered one
        EXPECT_EQ(CSingleton<CLonely>::GetSingletonPtr(), &second);
    }
    EXPECT_EQ(CSingleton<CLonely>::GetSingletonPtr(), nullptr);
    const std::string strText = GetAssertStreamText();
    EXPECT_NE(strText.find("expression is: m_pSingleton"), std::string::npos);
    EXPECT_NE(strText.find("line=1149"), std::string::npos);
    // find and rfind agree only when the assert text names m_pSingleton once, i.e. one report for
    // the two instances.
    EXPECT_EQ(strText.find("m_pSingleton"), strText.rfind("m_pSingleton"));
}

}  // namespace
