/*
 * Checks three modules that add up experience while the player stays on the maps of one group,
 * first through one parameterized suite and then one by one. Each module is loaded and initialised
 * through the simulated host. Event 2200 with 14 or 12 enters or leaves a map, event 2600 with
 * 1144 delivers experience, and Lua calls read the gain back. Message 155 carries SiZiLianZhu's
 * points and message 43 the end codes, while HuShenTai's info and report gate are driven directly
 * and over frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "GameLogic/Orvanet/HuShenTai.h"
#include "GameLogic/Orvanet/ShiTuTongLe.h"
#include "GameLogic/Orvanet/SiZiLianZhu.h"
#include "HostTest.h"
#include "LuaResults.h"

namespace {

// Fixed server time; the tests move it forward in seconds to read stay times.
constexpr int kNow = 1700000000;

// What differs between the three gain modules, as the host sees it.
struct GainModuleRow
{
    const char* szName;
    // Loads and initialises the module, giving null when loading fails.
    IModule* (*pfnLoad)(SimHost& host);
    // Maps from group × 10000 + 1 to (group + 1) × 10000 − 1 belong to the group, as the
    // other-maps test shows: for 997 that is 9970001 to 9979999.
    int nGroup;
    // UI events fired on entering a group map, as "<id> <arguments>".
    std::vector<std::string> enterEvents;
    std::vector<std::string> leaveEvents;
    // False for HuShenTai, which keeps adding after leaving until a new stay starts.
    bool bLeaveEndsStay;
    const char* szGainCall;  // a Lua call whose first result shows the gain
    int64_t (*pfnGain)();     // the gain as the module keeps it
};

// Test names and messages show the module's name.
void PrintTo(const GainModuleRow& row, std::ostream* pOut)
{
    *pOut << row.szName;
}

// Only a module that loaded is initialised, so a failed load gives null for the caller to assert
// on.
template <class T>
IModule* LoadModule(SimHost& host, T* (*pfnFactory)(IKernel*, IModuleManager*, const char*), const char* szName)
{
    IModule* pModule = host.Load(pfnFactory, szName);
    if (pModule != nullptr)
        host.Init(pModule);
    return pModule;
}

// One row per module; adding a row runs every parameterized test on a new module.
const GainModuleRow kGainModules[] = {
    {"SiZiLianZhu", [](SimHost& host) { return LoadModule(host, &CreateSiZiLianZhu, "SiZiLianZhu"); }, 997, {"233 1"},
     {"235 0", "233 0"}, true, "lua_GetSiZiLianZhuReport()",
     [] { return CSiZiLianZhu::GetSingletonPtr()->Gain(); }},
    {"ShiTuTongLe", [](SimHost& host) { return LoadModule(host, &CreateShiTuTongLe, "ShiTuTongLe"); }, 29, {"236 1"}, {"236 0"},
     true, "lua_GetShiTuTongLeCurGain()",
     [] { return CShiTuTongLe::GetSingletonPtr()->Gain(); }},
    {"HuShenTai", [](SimHost& host) { return LoadModule(host, &CreateHuShenTai, "HuShenTai"); }, 26, {"399 14,1,52004,0"},
     {"399 14,0,52004,0", "355 0"}, false, "tonumber((lua_HuShenTai_GetInfo()))",
     [] { return CHuShenTai::GetSingletonPtr()->Gain(); }},
};

class GainTest : public HostTest
{
protected:
    // Pinning the time makes the stay times exact.
    void SetUp() override { host.SetServerTime(kNow); }

    // The host answers each experience event with 0 whether or not a stay is on.
    void Gain(int nExp) { EXPECT_EQ(host.Event(2600, 1144, nExp), 0); }
    std::string Results(const char* szCall) { return LuaResults(host, szCall); }
};

class MapGroupGainTest : public GainTest, public testing::WithParamInterface<GainModuleRow>
{
protected:
    IModule* Load()
    {
        IModule* pModule = GetParam().pfnLoad(host);
        EXPECT_NE(pModule, nullptr);
        return pModule;
    }
    // The first map of the group; for example, 29 gives 290001.
    int GroupMap() const { return GetParam().nGroup * 10000 + 1; }
    // Reads the first Lua result as a number. HuShenTai's call wraps its result in tonumber
    // because it returns a string.
    double ShownGain() { return host.EvalLua(GetParam().szGainCall).dNumber; }
};

TEST_P(MapGroupGainTest, LooksUpItsHostModulesAndDropsItsFunctionsOnRelease)
{
    IModule* pModule = Load();
    // The host modules are looked up in exactly this order during load and init.
    const std::vector<std::string> kLookUps = {"GameUI", "LoginMgr", "Sync", "ActivitySystem.ReportGate"};
    EXPECT_EQ(host.manager.LookUps(), kLookUps);
    const int nId = pModule->GetId();
    // The Lua functions registered under the module's id must exist while it is loaded and be gone
    // after release.
    EXPECT_FALSE(host.gameUI.LuaNamesOf(nId).empty());
    host.Release(pModule);
    EXPECT_TRUE(host.gameUI.LuaNamesOf(nId).empty());
}

TEST_P(MapGroupGainTest, AddsUpPositiveExperienceDuringAStayInItsGroup)
{
    const GainModuleRow& row = GetParam();
    Load();
    // Experience before entering is not counted.
    Gain(50);  // before the stay
    EXPECT_EQ(host.Event(2200, 14, GroupMap()), 0);
    EXPECT_EQ(FiredLines(), row.enterEvents);
    Gain(100);
    Gain(0);
    // Zero and negative amounts are skipped, so the sum is 100 + 23 = 123.
    Gain(-40);
    Gain(23);
    EXPECT_EQ(ShownGain(), 123);

    // Clearing here means only the leave events are compared next.
    host.recorder.ui.clear();
    EXPECT_EQ(host.Event(2200, 12, GroupMap()), 0);
    EXPECT_EQ(FiredLines(), row.leaveEvents);
    Gain(7);
    // After leaving, only HuShenTai adds the 7: 123 + 7 = 130.
    EXPECT_EQ(ShownGain(), row.bLeaveEndsStay ? 123 : 130);

    // A new stay starts from nothing.
    EXPECT_EQ(host.Event(2200, 14, GroupMap()), 0);
    EXPECT_EQ(ShownGain(), 0);
}

TEST_P(MapGroupGainTest, OnlyMapsOfItsGroupCount)
{
    const int nGroup = GetParam().nGroup;
    Load();
    // The group number itself, the map just below the range, the map just above it and map 10000
    // all lie outside; for group 29 these are 29, 289999, 300000 and 10000.
    for (int nMapId : {nGroup, nGroup * 10000 - 1, (nGroup + 1) * 10000, 10000}) {
        SCOPED_TRACE(nMapId);
        EXPECT_EQ(host.Event(2200, 14, nMapId), 0);
        host.Event(2200, 12, nMapId);
        Gain(5);
    }
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_EQ(ShownGain(), 0);
    // The last map of the range counts.
    host.Event(2200, 14, (nGroup + 1) * 10000 - 1);
    Gain(5);
    EXPECT_EQ(ShownGain(), 5);
}

TEST_P(MapGroupGainTest, WithoutTheUIModuleNoStayStarts)
{
    // With GameUI hidden, entering starts no stay, and the gain the module keeps stays 0.
    host.manager.HideHostModule("GameUI");
    Load();
    host.Event(2200, 14, GroupMap());
    Gain(5);
    EXPECT_EQ(GetParam().pfnGain(), 0);
    EXPECT_TRUE(host.recorder.ui.empty());
}

TEST_P(MapGroupGainTest, GainsBeyondThirtyTwoBitsAreKept)
{
    Load();
    host.Event(2200, 14, GroupMap());
    // 2147483647 × 2 + 3 = 4294967297, which is 2^32 + 1, so a 32-bit sum would wrap to 1.
    Gain(2147483647);
    Gain(2147483647);
    Gain(3);
    const std::string strName = GetParam().szName;
    if (strName == "SiZiLianZhu") {
        EXPECT_EQ(Results("lua_GetSiZiLianZhuReport()"), "1,0");  // the low 32 bits
    } else if (strName == "ShiTuTongLe") {
        EXPECT_EQ(Results("lua_GetShiTuTongLeCurGain()"), "4294967297");
    } else {
        EXPECT_EQ(host.EvalLua("lua_HuShenTai_GetInfo()").strText, "4294967297");
    }
}

// Each instance is named after its module, so a failure shows which module broke.
INSTANTIATE_TEST_SUITE_P(EveryGainModule, MapGroupGainTest, testing::ValuesIn(kGainModules),
                         [](const testing::TestParamInfo<GainModuleRow>& info) { return std::string(info.param.szName); });

class SiZiLianZhuTest : public GainTest
{
protected:
    void SetUp() override
    {
        GainTest::SetUp();
        ASSERT_NE(LoadAndInit(&CreateSiZiLianZhu, "SiZiLianZhu"), nullptr);
    }

    void Points(int nPoints, int nByte1 = 2, int nTag = 42)
    {
        // The body is 5, the second byte, then the tag and the points, each as four little-endian
        // bytes.
        std::vector<uint8_t> body = {5, uint8_t(nByte1)};
        for (int n : {nTag, nPoints})
            for (int i = 0; i < 4; ++i)
                body.push_back(uint8_t(static_cast<uint32_t>(n) >> (8 * i)));
        EXPECT_EQ(host.Message(155, body), 0);
    }
};

TEST_F(SiZiLianZhuTest, PointsBuyStayTime)
{
    host.EnterMap(9970001);
    // The same notice written out by hand: the tag is 0x2a = 42 and the points are 0x96 = 150.
    host.Message(155, {0x05, 0x02, 0x2a, 0x00, 0x00, 0x00, 0x96, 0x00, 0x00, 0x00});
    // 150 points buy 16 minutes; the results are minutes, seconds and points.
    EXPECT_EQ(Results("lua_GetSiZiLianZhuCurPoint()"), "16,0,150");
    host.SetServerTime(kNow + 900);
    // 16 minutes is 960 s, so one minute is left at 900 s and one second at 959, and from 960 on
    // the time stays at zero.
    EXPECT_EQ(Results("lua_GetSiZiLianZhuCurPoint()"), "1,0,150");
    host.SetServerTime(kNow + 959);
    EXPECT_EQ(Results("lua_GetSiZiLianZhuCurPoint()"), "0,1,150");
    host.SetServerTime(kNow + 960);
    EXPECT_EQ(Results("lua_GetSiZiLianZhuCurPoint()"), "0,0,150");
    host.SetServerTime(kNow + 5000);
    EXPECT_EQ(Results("lua_GetSiZiLianZhuCurPoint()"), "0,0,150");
}

TEST_F(SiZiLianZhuTest, BonusMinutesByPoints)
{
    host.EnterMap(9970001);
    const struct { int nPoints, nMinutes; } kCases[] = {
        {0, 10}, {69, 10}, {70, 13}, {149, 13}, {150, 16}, {259, 16}, {260, 19}, {399, 19}, {400, 22}, {-5, 10},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nPoints);
        Points(c.nPoints);
        EXPECT_EQ(Results("lua_GetSiZiLianZhuCurPoint()"), std::to_string(c.nMinutes) + ",0," + std::to_string(c.nPoints));
    }
}

TEST_F(SiZiLianZhuTest, OnlyTheWholePointsNoticeCounts)
{
    Points(150);
    EXPECT_EQ(Results("lua_GetSiZiLianZhuReport()"), "0,150");
    // A second byte of 3 or a tag of 41 is ignored, so the points stay at 150.
    Points(260, 3);
    Points(260, 2, 41);
    EXPECT_EQ(Results("lua_GetSiZiLianZhuReport()"), "0,150");
    host.EnterMap(9970001);  // a stay starts without points
    EXPECT_EQ(Results("lua_GetSiZiLianZhuReport()"), "0,0");
}

TEST_F(SiZiLianZhuTest, TheEndCodeShowsTheReportDuringAStay)
{
    const std::vector<uint8_t> kEndCode = {0x4d, 0x7a};  // 31309
    // Before any stay the end code fires nothing.
    host.Message(43, kEndCode);
    EXPECT_TRUE(host.recorder.ui.empty());
    host.EnterMap(9970001);
    host.recorder.ui.clear();
    // A neighbouring code and a one-byte body are both ignored during the stay.
    host.Message(43, {0x4e, 0x7a});
    host.Message(43, {0x4d});
    EXPECT_TRUE(host.recorder.ui.empty());
    host.Message(43, kEndCode);
    // The end code fires 235 with 1 and then 233 with 0.
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"235 1", "233 0"}));
}

TEST_F(GainTest, ShiTuTongLeClosesItsDialogOnTheEndCode)
{
    ASSERT_NE(LoadAndInit(&CreateShiTuTongLe, "ShiTuTongLe"), nullptr);
    // Its own end code fires nothing before a stay.
    host.Message(43, {0xd8, 0x7a});  // 31448
    EXPECT_TRUE(host.recorder.ui.empty());
    host.EnterMap(290001);
    // SiZiLianZhu's end code is ignored here; only 236 1 from entering and 236 0 from this
    // module's end code fire.
    host.Message(43, {0x4d, 0x7a});
    host.Message(43, {0xd8, 0x7a});
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"236 1", "236 0"}));
}

class HuShenTaiTest : public GainTest
{
protected:
    void SetUp() override
    {
        GainTest::SetUp();
        ASSERT_NE(LoadAndInit(&CreateHuShenTai, "HuShenTai"), nullptr);
    }

    // The module's singleton, used to set the info directly.
    IHuShenTai& Altar() { return *CHuShenTai::GetSingletonPtr(); }
};

TEST_F(HuShenTaiTest, AsksForItsActivity)
{
    host.CallLua("lua_HuShenTai_SendActivityReq");
    ASSERT_EQ(host.recorder.sent.size(), 1u);
    const std::vector<uint8_t>& body = host.recorder.sent[0].body;
    EXPECT_EQ(host.recorder.sent[0].nMsgId, 43);
    // Only the first three bytes of the request body are checked.
    EXPECT_EQ(std::vector<uint8_t>(body.begin(), body.begin() + 3), (std::vector<uint8_t>{0x02, 0x1a, 0x00}));
}

TEST_F(HuShenTaiTest, InfoShowsGainInfoValueStayTimeAndFlag)
{
    host.EnterMap(260001);
    Gain(1234);
    host.SetServerTime(kNow + 2 * 3600 + 5 * 60 + 9);
    // The stay of 2 h 5 min 9 s (7509 s) shows as hours, minutes and seconds after the gain and
    // the info value; the last value is the flag.
    EXPECT_EQ(Results("lua_HuShenTai_GetInfo()"), "1234,0,2,5,9,0");
    Altar().SetInfo(-3, true);
    // A negative info value shows as 0, and a true flag shows as 10.
    EXPECT_EQ(Results("lua_HuShenTai_GetInfo()"), "1234,0,2,5,9,10");
    Altar().SetInfo(42, false);
    EXPECT_EQ(Results("lua_HuShenTai_GetInfo()"), "1234,42,2,5,9,0");
    // The call returns a string, which is why the gain row wraps it in tonumber.
    EXPECT_EQ(host.EvalLua("type(lua_HuShenTai_GetInfo())").strText, "string");
}

TEST_F(HuShenTaiTest, TheReportOpensOncePerInfoWhenTheHostAllowsIt)
{
    host.Frames(1, 16);
    // Without info the panel is never asked.
    EXPECT_EQ(host.activity.reportGate.panel.nQuestions, 0);  // nothing to report yet

    Altar().SetInfo(5, false);
    host.Frames(2, 16);
    EXPECT_TRUE(host.recorder.ui.empty());
    // Two frames ask the panel twice; while it is not ready, nothing fires.
    EXPECT_EQ(host.activity.reportGate.panel.nQuestions, 2);

    host.activity.reportGate.panel.bReady = true;
    host.Frames(3, 16);
    // Once the panel is ready, the report opens only once across three frames.
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"355 1"});

    // Without a panel, new info opens no report.
    host.activity.reportGate.bHasPanel = false;
    Altar().SetInfo(6, false);
    host.Frames(2, 16);
    EXPECT_EQ(host.recorder.ui.size(), 1u);
}

TEST_F(HuShenTaiTest, ProgressMessagesShowNothing)
{
    host.EnterMap(260001);
    host.recorder.ui.clear();
    for (const std::vector<uint8_t>& body : {std::vector<uint8_t>{0x4d, 0x7a}, std::vector<uint8_t>{0xd8, 0x7a}})
        EXPECT_EQ(host.Message(43, body), 0);
    EXPECT_TRUE(host.recorder.ui.empty());
}

}  // namespace
