/*
 * Checks that the plug-in loader opens each named library, creates a module only for factories
 * that library exports, and reports a library it cannot open; also checks that the table of known
 * factories keeps its count and its order.
 */
#include <gtest/gtest.h>

#include "ProbeHarness.h"

namespace {

TEST(PluginLoaderTest, CreatesEveryModuleWhoseFactoryItsLibrariesExport)
{
    const FactoryRow kRows[] = {
        {"libHarnessProbe.so", "Absent"},
        {"libHarnessProbe.so", "HarnessProbe"},
        {"libNoSuchPlugin.so", "HarnessProbe"},
    };
    // A factory absent from a library that opened gives no module and no error, so only the
    // library that cannot be opened is reported, which makes one error.
    const PluginLoader loader(HARNESS_PROBE_DIR, kRows);
    EXPECT_EQ(loader.ModuleNames(), std::vector<std::string>{"HarnessProbe"});
    ASSERT_EQ(loader.Errors().size(), 1u);
    EXPECT_NE(loader.Errors()[0].find("libNoSuchPlugin.so"), std::string::npos);

    ScopedWorkDir dir;
    SimHost host;
    // LoadAll returns the number of modules it created, here one, and that module is the only one
    // the manager then holds.
    EXPECT_EQ(loader.LoadAll(host), 1);
    ASSERT_EQ(host.manager.GameModules().size(), 1u);
    EXPECT_STREQ(host.manager.GameModules()[0].pModule->GetName(), "HarnessProbe");
    EXPECT_EQ(loader.Load(host, "Absent"), nullptr);
}

TEST(PluginLoaderTest, KnowsEveryFactoryOfBothLibrariesVelmarkFirst)
{
    const auto rows = KnownFactories();
    // a new module counts here too (its places: MODULE_FACTORY, Include/ModuleHelper.h)
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_STREQ(rows[0].szModule, "Velmark");
    EXPECT_STREQ(rows[0].szLibrary, "libVelmark.so");
    EXPECT_STREQ(rows[1].szModule, "Orvanet");
}

}  // namespace
