/*
 * Tests the state file check against the probe module. It covers running the module on a given
 * file or on no file, a check that finds nothing, the faults reported when the file cannot be read
 * back or lacks the expected magic, and an absent module.
 */
#include <gtest/gtest.h>

#include "ProbeHarness.h"
#include "harness/StateFileCheck.h"

namespace {

const StateFileRow kProbeFile = {"./Config/Original/Probe.dat", "HarnessProbe", "PrbState", 9};

class StateFileCheckTest : public ::testing::Test
{
protected:
    // Each test gets a fresh working folder, so a planted marker file or a state file left by one
    // test never reaches the next.
    ScopedWorkDir workDir;
};

TEST_F(StateFileCheckTest, RunsTheModuleOnTheFileAndAnswersWhatItLeft)
{
    const FileBytes written = RunModuleOnFile(ProbePlugin(), kProbeFile, std::nullopt);
    ASSERT_TRUE(written.has_value());
    // With no file to load, the probe saves seventeen bytes: its nine-byte magic, then version 1
    // and a count of 0, each number in four bytes.
    EXPECT_EQ(HexBytes(written->data(), written->size()), "50 72 62 53 74 61 74 65 00 01 00 00 00 00 00 00 00");

    const std::vector<uint8_t> twoValues = {'P', 'r', 'b', 'S', 't', 'a', 't', 'e', 0, 1, 0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0};
    // A file the probe can read comes back byte for byte, since it loads both values and saves
    // them unchanged at release.
    EXPECT_EQ(RunModuleOnFile(ProbePlugin(), kProbeFile, twoValues), twoValues);
}

TEST_F(StateFileCheckTest, FindsNoFaultInAModuleThatReadsAndWritesSoundly)
{
    EXPECT_EQ(CheckStateFile(ProbePlugin(), kProbeFile), std::vector<std::string>());
}

TEST_F(StateFileCheckTest, ReportsAFileTheModuleCannotReadBackAsWritten)
{
    PlantProbeFault("probe-writes-torn");
    const std::vector<std::string> faults = CheckStateFile(ProbePlugin(), kProbeFile);
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults[0].find("not read back as written"), std::string::npos) << faults[0];
}

TEST_F(StateFileCheckTest, ReportsAFileWrittenWithoutItsMagic)
{
    const StateFileRow kOtherMagic = {kProbeFile.szPath, kProbeFile.szModule, "Elsewise", 9};
    const std::vector<std::string> faults = CheckStateFile(ProbePlugin(), kOtherMagic);
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults[0].find("written without its magic after no file"), std::string::npos) << faults[0];
}

TEST_F(StateFileCheckTest, CoversNothingForAModuleThatIsNotThere)
{
    const StateFileRow kAbsent = {"./Config/Original/Absent.dat", "Absent", "Absent", 7};
    EXPECT_TRUE(CheckStateFile(ProbePlugin(), kAbsent).empty());
    EXPECT_FALSE(std::filesystem::exists(kAbsent.szPath));
}

}  // namespace
