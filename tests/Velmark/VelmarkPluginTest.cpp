#include <gtest/gtest.h>

#include "HostFace.h"
#include "HostTest.h"
#include "IVelmark.h"
#include "hostsim/PluginLoader.h"

namespace {

// The host's log lines that a module of the given source file wrote.
std::vector<std::string> AssertionsOf(const SimHost& host, const std::string& strFile)
{
    std::vector<std::string> lines;
    for (const auto& log : host.recorder.logs)
        if (log.strText.find("File:" + strFile + " ") != std::string::npos)
            lines.push_back(log.strText);
    return lines;
}

// Both plug-ins as the hostsim program loads them: the core of the other
// library finds the achievement module by name only.
class VelmarkPluginTest : public ::testing::Test
{
protected:
    ScopedWorkDir workDir;
    PluginLoader loader{VELMARK_PLUGIN_DIR};
    SimHost host;
};

TEST_F(VelmarkPluginTest, TheCoreFindsTheVelmarkPlugInByNameAndCallsItThroughItsInterface)
{
    ASSERT_TRUE(loader.Errors().empty());
    ASSERT_NE(loader.Load(host, "Velmark"), nullptr);
    ASSERT_NE(loader.Load(host, "Orvanet"), nullptr);
    host.InitAll();
    EXPECT_TRUE(AssertionsOf(host, "GameLogic/Orvanet/Orvanet").empty());

    IVelmark* pVelmark = HostFace<IVelmark>(host.manager.GetModule("Velmark"));
    ASSERT_NE(pVelmark, nullptr);
    EXPECT_EQ(pVelmark->HasCurTitle(), 0);
    EXPECT_STREQ(pVelmark->GetTitleName(0), "");
    EXPECT_EQ(pVelmark->GetTitleOwnerData(), 0);
    EXPECT_FALSE(pVelmark->IsTitleFlagSet(3));
    EXPECT_EQ(pVelmark->GetRankText(0, 0), "#43#44#45#46#47#48#49#50#51#52#53");
}

TEST_F(VelmarkPluginTest, WithoutVelmarkTheCoreReportsAMissingModule)
{
    host.manager.HideHostModule("Velmark");
    ASSERT_NE(loader.Load(host, "Velmark"), nullptr);
    ASSERT_NE(loader.Load(host, "Orvanet"), nullptr);
    host.InitAll();
    EXPECT_EQ(AssertionsOf(host, "GameLogic/Orvanet/Orvanet").size(), 1u);
}

}  // namespace
