/*
 * Tests the finance-plan news lines. The core reads them from a binary file when it loads and
 * writes them back when it is released. The file starts with a 17-byte header: an 8-byte magic, a
 * zero byte, a 32-bit version and a 32-bit line count. Zero-padded 260-byte fields follow, one per
 * line. NewsFile builds such a file and LinesIn parses one. Reload swaps the file between a
 * release and a fresh load. Purchase tips add lines, and lua_GetNewInfo returns three lines of a
 * rotation joined by commas, with empty slots when there are fewer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Orvanet/FinancePlanFixture.h"
#include "WideText.h"

namespace {

using Lines = std::vector<std::string>;

// The test writes this relative path before loading and reads it back after each release.
constexpr const char* kNewsPath = "Config/Original/FinancePlan.db";

std::vector<uint8_t> NewsFile(const Lines& lines, int nAnnounced = -1, int nVersion = 1, const std::string& strMagic = "Zk7Finan")
{
    BodyBuilder file;
    // A negative nAnnounced writes the real line count; a larger one lets a case claim more lines
    // than the file holds.
    file.Text(0, strMagic).U8(8, 0).I32(9, nVersion).I32(13, nAnnounced < 0 ? static_cast<int>(lines.size()) : nAnnounced);
    size_t nAt = 17;
    for (const std::string& strLine : lines) {
        // The zero at offset 259 closes each field and sets its full size even for a short line.
        file.Text(nAt, strLine).U8(nAt + 259, 0);
        nAt += 260;
    }
    return file.Bytes();
}

std::vector<uint8_t> ReadFile(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a news file, in file order.
Lines LinesIn(const std::vector<uint8_t>& file)
{
    Lines lines;
    // A trailing field shorter than 260 bytes is skipped. strnlen stops at the first zero or after
    // 260 bytes, so a field with no zero gives 260 characters.
    for (size_t nAt = 17; nAt + 260 <= file.size(); nAt += 260)
        lines.emplace_back(reinterpret_cast<const char*>(file.data() + nAt), strnlen(reinterpret_cast<const char*>(file.data() + nAt), 260));
    return lines;
}

Lines Numbered(const char* szPrefix, int nCount)
{
    Lines lines;
    for (int i = 0; i < nCount; ++i)
        lines.push_back(szPrefix + std::to_string(i));
    return lines;
}

class FinancePlanNewsTest : public FinancePlanTest
{
protected:
    // The core destroyed (which writes the file) and made anew on that file.
    void Reload(const std::vector<uint8_t>* pFile)
    {
        // The release writes the news file, which is deleted at once, so the next load sees only
        // pFile, or no file when pFile is null.
        host.Release(COrvanet::GetSingletonPtr());
        std::filesystem::remove(kNewsPath);
        if (pFile != nullptr) {
            std::filesystem::create_directories("Config/Original");
            std::ofstream out(kNewsPath, std::ios::binary);
            out.write(reinterpret_cast<const char*>(pFile->data()), static_cast<std::streamsize>(pFile->size()));
        }
        LoadAndInit(&CreateOrvanet, "Orvanet");
        Clear();
    }
    void ReloadWith(const Lines& lines)
    {
        const std::vector<uint8_t> file = NewsFile(lines);
        Reload(&file);
    }
    // What the news file holds after the core is gone.
    Lines SavedLines()
    {
        // Releasing the core writes the file, which is then read back whole.
        host.Release(COrvanet::GetSingletonPtr());
        return LinesIn(ReadFile(kNewsPath));
    }
    std::string NewInfo() { return LuaResults(host, "lua_GetNewInfo()"); }
    static std::string Expected(const char* szBuyer, const char* szCount, const char* szItem, int nPrestige)
    {
        // Builds the line the core forms from a purchase tip: buyer, count and item type name,
        // each coloured with /C34 and reset with /C00, followed by the prestige the case expects.
        return std::string("/C34") + szBuyer + "/C00购买了/C34" + szCount + "/C00个" + szItem + "，为所有Meruvia玩家增加了/C34" +
               std::to_string(nPrestige) + "/C00点理财声望";
    }
};

TEST_F(FinancePlanNewsTest, APurchaseBroadcastBecomesANewsLine)
{
    // Type id 0 gets a name so that cases with no usable item id show it: "lots" and a missing
    // word both give Nothing and 0 prestige.
    host.itemLogic.itemTypeNames[0] = "Nothing";
    const struct { int nTipId; const char* szText; std::string strLine; } kCases[] = {
        {46197, "Alice 2 20747562", Expected("Alice", "2", "Plan3Type", 30)},
        {46197, "Bob 1 21902555", Expected("Bob", "1", "", 205)},  // no type name
        {46197, "Carol 3 lots", Expected("Carol", "3", "Nothing", 0)},
        {46197, "Dave", Expected("Dave", "", "Nothing", 0)},
        {46197, "Gina 2 4315714858", Expected("Gina", "2", "", 0)},  // 2^32 + 20747562 names no ticket
        {24971, "Erin 2 20747562", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szText);
        ReloadWith({});
        SystemTip(c.nTipId, c.szText);
        // Each added line fires event 549 once with an empty argument; tip 24971 fires nothing and
        // adds no line.
        EXPECT_EQ(Fired(549), c.strLine.empty() ? Lines{} : Lines{""});
        EXPECT_EQ(LuaResults(host, "lua_GetNewInfo()"), c.strLine.empty() ? ",," : c.strLine + ",,");
    }
    // The same purchase tip id with tip kind 26 is ignored.
    SystemTip(46197, "Frank 2 20747562", 26);
    EXPECT_EQ(Fired(549), Lines{});
}

TEST_F(FinancePlanNewsTest, TheRotationShowsThreeLinesAndTurnsOnByOne)
{
    ReloadWith({"a", "b", "c", "d"});
    // Each call moves the start forward by one and wraps: with four lines, the fifth call is back
    // at a,b,c.
    const Lines kShown = {"a,b,c", "b,c,d", "c,d,a", "d,a,b", "a,b,c"};
    for (const std::string& strShown : kShown)
        EXPECT_EQ(NewInfo(), strShown);

    ReloadWith({"a", "b"});  // fewer than three lines: the rotation stays
    EXPECT_EQ(NewInfo(), "a,b,");
    EXPECT_EQ(NewInfo(), "a,b,");
    ReloadWith({});
    EXPECT_EQ(NewInfo(), ",,");
}

TEST_F(FinancePlanNewsTest, ANewLineGoesWhereTheRotationStandsAndTheOldestPlacedLeaves)
{
    ReloadWith(Numbered("L", 51));
    for (int i = 0; i < 10; ++i)
        NewInfo();
    SystemTip(46197, "Alice 2 20747562");
    // The view now starts at the new line and goes on with L11 and L12.
    EXPECT_EQ(NewInfo(), Expected("Alice", "2", "Plan3Type", 30) + ",L11,L12");
    Lines saved = SavedLines();
    // The saved file still holds 51 lines. L0 is gone and the new line sits between L10 and L11,
    // so it is at index 10 and L50 stays last.
    ASSERT_EQ(saved.size(), 51u);
    EXPECT_EQ(saved[0], "L1");
    EXPECT_EQ(saved[10], Expected("Alice", "2", "Plan3Type", 30));
    EXPECT_EQ(saved[50], "L50");
}

TEST_F(FinancePlanNewsTest, TheFileKeepsTheFirstFiftyOneLinesOfAnyItHolds)
{
    ReloadWith(Numbered("N", 80));
    for (int i = 0; i < 77; ++i)
        NewInfo();
    // Seventy-seven calls put the start at index 77, which exists only if all eighty lines were
    // read.
    EXPECT_EQ(NewInfo(), "N77,N78,N79");  // all eighty were loaded
    host.Release(COrvanet::GetSingletonPtr());
    const std::vector<uint8_t> file = ReadFile(kNewsPath);
    // Only 51 lines are written: 17 + 51 × 260 = 13277 bytes.
    EXPECT_EQ(file.size(), 13277u);
    // The header holds the magic, the zero byte, version 1 and the count 0x33, which is 51.
    EXPECT_EQ(HexBytes(file.data(), 17), "5a 6b 37 46 69 6e 61 6e 00 01 00 00 00 33 00 00 00");
    EXPECT_EQ(LinesIn(file), Numbered("N", 51));
    // No file with the .new suffix is left beside the saved one.
    EXPECT_FALSE(std::filesystem::exists(std::string(kNewsPath) + ".new"));
}

TEST_F(FinancePlanNewsTest, AFileThatIsNotOursOrIsCutShortGivesWhatItHolds)
{
    // It claims five lines but holds two, and dropping the last byte leaves the second field one
    // byte short.
    std::vector<uint8_t> cut = NewsFile({"x", "y"}, 5);
    cut.resize(cut.size() - 1);  // the last field is not whole
    // A wrong magic or version 2 loads no lines; an overstated count loads only the fields that
    // are present; a cut field is dropped.
    const struct { const char* szWhat; std::vector<uint8_t> file; const char* szShown; } kCases[] = {
        {"wrong magic", NewsFile({"x"}, -1, 1, "Zk7Fina"), ",,"},
        {"version 2", NewsFile({"x"}, -1, 2), ",,"},
        {"count beyond the file", NewsFile({"x", "y"}, 5), "x,y,"},
        {"last field cut", cut, "x,,"},
        {"empty", {}, ",,"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        Reload(&c.file);
        EXPECT_EQ(NewInfo(), c.szShown);
    }
    host.Release(COrvanet::GetSingletonPtr());
    // After the last, empty case nothing was loaded, so release writes a bare 17-byte header.
    EXPECT_EQ(ReadFile(kNewsPath).size(), 17u);  // the next destruction writes a sound file
}

TEST_F(FinancePlanNewsTest, ALineFillingItsFieldIsCutToTwoHundredFiftyNineBytes)
{
    BodyBuilder file;
    // Two hundred sixty z bytes fill the field with no zero; the core keeps 259 and saves that
    // many.
    file.Text(0, "Zk7Finan").U8(8, 0).I32(9, 1).I32(13, 1).Text(17, std::string(260, 'z'));
    const std::vector<uint8_t> bytes = file.Bytes();
    Reload(&bytes);
    EXPECT_EQ(NewInfo(), std::string(259, 'z') + ",,");
    EXPECT_EQ(SavedLines(), (Lines{std::string(259, 'z')}));
}

TEST_F(FinancePlanNewsTest, LinesCutTo259BytesKeepOnlyWholeCharacters)
{
    const std::string strWide = WideText(140);
    ReloadWith({});
    // /C34 takes four of the 259 bytes, leaving 255 for the wide text. The last of those would
    // start a character, so 254 remain.
    SystemTip(46197, strWide + " 2 20747562");  // the line's 259th byte would begin a character
    EXPECT_EQ(NewInfo(), "/C34" + strWide.substr(0, 254) + ",,");

    BodyBuilder file;
    // Here 259 bytes would end inside a character, so 258 are kept on load and saved as such.
    file.Text(0, "Zk7Finan").U8(8, 0).I32(9, 1).I32(13, 1).Text(17, strWide.substr(0, 260));  // no zero in the field
    const std::vector<uint8_t> bytes = file.Bytes();
    Reload(&bytes);
    EXPECT_EQ(NewInfo(), strWide.substr(0, 258) + ",,");
    EXPECT_EQ(SavedLines(), (Lines{strWide.substr(0, 258)}));
}

TEST_F(FinancePlanNewsTest, AFailedSaveLeavesThePreviousFileWhole)
{
    ReloadWith({"kept"});
    SystemTip(46197, "Alice 2 20747562");
    // With disk space of 100 bytes there is no room even for a header and one 260-byte line, so
    // the save fails and the earlier file stays.
    host.fileSystem.SetDiskSpace(100);
    EXPECT_EQ(SavedLines(), (Lines{"kept"}));
}

TEST_F(FinancePlanNewsTest, WithoutAFileSystemNothingIsReadOrWritten)
{
    host.manager.HideHostModule("FileSystem");
    // With FileSystem hidden the core reads no lines and writes nothing on release, so the file
    // ReloadWith wrote is still there.
    ReloadWith({"there"});
    EXPECT_EQ(NewInfo(), ",,");
    EXPECT_EQ(SavedLines(), (Lines{"there"}));
}

}  // namespace
