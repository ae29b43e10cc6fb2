/*
 * Exercises the carnival wins kept by the Orvanet core: system tips of kind 27 with tip id 31644
 * become wins, which feed the player's own tip, a scrolling ticker widget and a shared file on
 * disk. Tests drive the core through a simulated host, send tips with SystemTip and read the
 * ticker with TickerWinners. Releasing the core makes it write the file. Reload and WinsFile
 * prepare that file in a 26-byte-header, 80-byte-record layout, and WinnersIn reads it back. File
 * tests rely on the order release, remove, write, load, because releasing itself writes the file.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include "FileBytes.h"
#include "Orvanet/CarnivalFixture.h"
#include "WideText.h"

namespace {

using Lines = std::vector<std::string>;

// Relative path of the wins file the core reads on load and writes on release; every file test
// goes through it.
constexpr const char* kWinsPath = "Config/Original/RechargePKTip.dat";

// One record of the shared file.
struct FileWin
{
    std::string strWinner;
    std::string strLoser;
    // Written as a 32-bit int at record offset 64; offsets 68 to 71 stay zero.
    int nCoupons;
    // Written as a signed 64-bit value at record offset 72, so values above INT64_MAX keep their
    // bits.
    uint64_t uTime;
};

// The count announced is the records' unless given.
std::vector<uint8_t> WinsFile(const std::vector<FileWin>& wins, std::optional<int> announced = std::nullopt, int nVersion = 1,
                              const std::string& strMagic = "Zk7RechargePKInfo")
{
    // Header layout: magic text at 0, a zero byte at 17 that ends a 17-character magic, version at
    // 18 and count at 22; records start at 26.
    BodyBuilder file;
    file.Text(0, strMagic).U8(17, 0).I32(18, nVersion).I32(22, announced.value_or(static_cast<int>(wins.size())));
    // Each record is 80 bytes: winner at +0, loser at +32, coupons at +64, time at +72; two
    // records end at 26 + 160 = 186.
    size_t nAt = 26;
    for (const FileWin& win : wins) {
        file.Text(nAt, win.strWinner).Text(nAt + 32, win.strLoser).I32(nAt + 64, win.nCoupons);
        file.I64(nAt + 72, static_cast<int64_t>(win.uTime));
        nAt += 80;
    }
    return file.Bytes();
}

// The winner names of the file's records, in file order.
Lines WinnersIn(const std::vector<uint8_t>& file)
{
    Lines names;
    // Only whole 80-byte records are read, so a file one byte short loses its last record here
    // too; strnlen caps each name at 32, so a name that fills its field without a terminator is
    // read whole.
    for (size_t nAt = 26; nAt + 80 <= file.size(); nAt += 80)
        names.emplace_back(reinterpret_cast<const char*>(file.data() + nAt), strnlen(reinterpret_cast<const char*>(file.data() + nAt), 32));
    return names;
}

class CarnivalWinsTest : public CarnivalTest
{
protected:
    // A system tip of kind 27 as message 32 brings it.
    void SystemTip(int nTipId, const std::string& strText, int nKind = 27)
    {
        // Body layout: kind as uint16 at 0, tip id at 47, text from 53 followed by a zero byte;
        // the bytes between stay zero.
        BodyBuilder body;
        body.U16(0, static_cast<uint16_t>(nKind)).I32(47, nTipId).Text(53, strText).U8(53 + strText.size(), 0);
        host.Message(32, body.Bytes());
    }
    // The core released and made anew on that file (none: no file).
    void Reload(const std::vector<uint8_t>* pFile = nullptr)
    {
        // Releasing makes the core write the wins file, so the file is removed only after that, or
        // the released core's wins would be loaded again.
        host.Release(COrvanet::GetSingletonPtr());
        std::filesystem::remove(kWinsPath);
        if (pFile != nullptr)
            WriteFile(kWinsPath, *pFile);
        // The new core reads whatever file is now at kWinsPath while it starts.
        LoadAndInit(&CreateOrvanet, "Orvanet");
        Clear();
    }
    void ReleaseCore() { host.Release(COrvanet::GetSingletonPtr()); }
    // The ticker lines drawn: each line is six texts, its first the winner.
    Lines TickerWinners(int nHeight = 600)
    {
        // A 600-pixel-high cell fits the thirty wins the core keeps at 20 pixels a line, so no
        // line is cut off or scrolled.
        host.display.texts.clear();
        host.WidgetWindow(CCarnival::kWidgetTicker).rect = {0, 0, 300, nHeight};
        host.Draw(CCarnival::kWidgetTicker, 0);
        Lines winners;
        // Texts come six per line, so every sixth text, from index 0, is a winner name.
        for (size_t i = 0; i < host.display.texts.size(); i += 6)
            winners.push_back(host.display.texts[i].strText);
        return winners;
    }
};

TEST_F(CarnivalWinsTest, AWinTipJoinsTheWinsAndTheFileKeepsItsExactBytes)
{
    // The win takes its time from the server clock; the record's 8 time bytes at offset 98 are
    // checked below.
    host.SetServerTime(1700000000);
    // The winner here is the player, so a tip shows, and the trace logs the id and the message.
    SystemTip(31644, "Alice Bob 25");
    EXPECT_EQ(TipTexts(), (Lines{"/C27赢得/C1625/C27福券"}));
    EXPECT_EQ(host.infoSystem.printed, (Lines{"收到tips(OnChatBuddy)ID:, 31644, Msg：Alice Bob 25"}));
    ReleaseCore();

    BodyBuilder expected;
    expected.Text(0, "Zk7RechargePKInfo").U8(17, 0).I32(18, 1).I32(22, 1);
    // One record: winner at 26, loser at 58, 25 coupons at 90, zero padding at 94, then the time's
    // low and high 32-bit halves at 98 and 102.
    expected.Text(26, "Alice").Text(58, "Bob").I32(90, 25).I32(94, 0).I32(98, static_cast<int32_t>(0xcfe56800u)).I32(102, 0);
    EXPECT_EQ(ReadFile(kWinsPath), expected.Bytes());
    // A 26-byte header plus one 80-byte record.
    EXPECT_EQ(expected.Size(), 106u);
    // No side file with the .new suffix is left behind once the write is done.
    EXPECT_FALSE(std::filesystem::exists(std::string(kWinsPath) + ".new"));
}

// 2^32 + 25 coupons are held at the int range, not wrapped to 25.
TEST_F(CarnivalWinsTest, CouponsBeyondTheIntRangeAreHeldAtItsEnd)
{
    SystemTip(31644, "Alice Bob 4294967321");
    SystemTip(31644, "Alice Bob -4294967321");
    EXPECT_EQ(TipTexts(), (Lines{"/C27赢得/C162147483647/C27福券", "/C27赢得/C16-2147483648/C27福券"}));
}

TEST_F(CarnivalWinsTest, OnlyKind27AndTip31644MakeAWin)
{
    // Tip 31645 of kind 27 is only traced; a kind-26 tip with the right id is not traced at all,
    // as the single printed line shows.
    SystemTip(31645, "Alice Bob 25");
    SystemTip(31644, "Alice Bob 25", 26);
    EXPECT_TRUE(TipTexts().empty());
    EXPECT_EQ(host.infoSystem.printed, (Lines{"收到tips(OnChatBuddy)ID:, 31645, Msg：Alice Bob 25"}));
    EXPECT_TRUE(TickerWinners().empty());
}

TEST_F(CarnivalWinsTest, TheTextSplitsAtSpacesAndOthersWinsShowNoTip)
{
    const struct
    {
        const char* szText;
        const char* szLine;  // the ticker line's six texts joined
    } kCases[] = {
        {"Bob Carl 7", "Bob在积分嘉年华活动中击败Carl赢得7福券"},
        {"Bob Carl", "Bob在积分嘉年华活动中击败Carl赢得0福券"},
        {"12 Carl", "12在积分嘉年华活动中击败Carl赢得12福券"},
        {"Bob", "Bob在积分嘉年华活动中击败赢得0福券"},
    };
    // A missing loser leaves its text empty and missing coupons read as 0; in the "12 Carl" case
    // the winner is "12" and the coupons also read 12.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szText);
        // Each case starts from no file and a fresh core, so the ticker holds only that one win.
        Reload();
        SystemTip(31644, c.szText);
        TickerWinners();
        std::string strLine;
        for (const SimDisplay::Text& text : host.display.texts)
            strLine += text.strText;
        EXPECT_EQ(strLine, c.szLine);
        // None of these winners is the player, so no tip is shown.
        EXPECT_TRUE(TipTexts().empty());
    }
}

// The name is cut for the list; the player is recognised by the whole name.
TEST_F(CarnivalWinsTest, ALongWinnerIsStoredCutButRecognisedWhole)
{
    // The 40-byte name equals the player's, so the tip shows, while the ticker holds only the
    // first 30 bytes.
    const std::string strLong(40, 'W');
    host.actorMgr.mainActor.strName = strLong;
    SystemTip(31644, strLong + " Bob 3");
    EXPECT_EQ(TipTexts(), (Lines{"/C27赢得/C163/C27福券"}));
    EXPECT_EQ(TickerWinners(), (Lines{std::string(30, 'W')}));
}

TEST_F(CarnivalWinsTest, NamesCutToTheirBytesKeepOnlyWholeCharacters)
{
    const std::string strWide = WideText(16);  // 32 bytes
    // 1 + 32 = 33 bytes cut to 30 would leave 'a' plus 29 bytes and split a two-byte character, so
    // only 28 bytes of the wide text are kept.
    SystemTip(31644, "a" + strWide + " Bob 3");  // stored in 30 bytes
    EXPECT_EQ(TickerWinners(), (Lines{"a" + strWide.substr(0, 28)}));

    // Loaded from the file, the 32-byte wide name has no terminator; cut to 30 bytes it keeps 15
    // whole characters.
    std::vector<uint8_t> file = WinsFile({{strWide, "Cy", 5, 9}});  // fills its field
    Reload(&file);
    EXPECT_EQ(TickerWinners(), (Lines{strWide.substr(0, 30)}));
}

TEST_F(CarnivalWinsTest, ATraceCutTo511BytesKeepsOnlyWholeCharacters)
{
    // The trace keeps the first 472 bytes of the text, an even count, so the cut falls between
    // whole characters.
    const std::string strWide = WideText(300);
    SystemTip(31644, strWide);
    ASSERT_FALSE(host.infoSystem.printed.empty());
    EXPECT_EQ(host.infoSystem.printed[0], "收到tips(OnChatBuddy)ID:, 31644, Msg：" + strWide.substr(0, 472));
}

TEST_F(CarnivalWinsTest, ThirtyWinsAreKeptTheOldestLeavingFirst)
{
    // 31 wins, one more than the 30 kept, so P0 is dropped and P1 leads.
    for (int i = 0; i < 31; ++i)
        SystemTip(31644, Numbered("P", i) + " Bob 1");
    const Lines winners = TickerWinners();
    ASSERT_EQ(winners.size(), 30u);
    EXPECT_EQ(winners.front(), "P1");
    EXPECT_EQ(winners.back(), "P30");
}

TEST_F(CarnivalWinsTest, OnlyAVersion1FileWithTheMagicLoadsAndShortRecordsAreDropped)
{
    const std::vector<FileWin> three = {{"A", "x", 1, 1000}, {"B", "x", 1, 2000}, {"C", "x", 1, 3000}};
    std::vector<uint8_t> cut = WinsFile(three);
    cut.pop_back();
    // Ten announced with three present still loads the three; a negative count loads none; version
    // 2 or a changed last magic character rejects the whole file.
    const struct
    {
        const char* szCase;
        std::vector<uint8_t> file;
        size_t nLoaded;
    } kCases[] = {
        {"good", WinsFile(three), 3},
        {"version 2", WinsFile(three, std::nullopt, 2), 0},
        {"other magic", WinsFile(three, std::nullopt, 1, "Zk7RechargePKInfx"), 0},
        {"10 announced", WinsFile(three, 10), 3},
        {"negative count", WinsFile(three, -5), 0},
        {"cut record", cut, 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szCase);
        Reload(&c.file);
        EXPECT_EQ(TickerWinners().size(), c.nLoaded);
    }
}

// Other processes' records keep their bytes; a name that fills its field ends at its last byte.
TEST_F(CarnivalWinsTest, RecordsFromTheFileKeepTheirBytes)
{
    // The first record's time is a full 64-bit bit pattern; the second winner is 32 bytes with no
    // terminator.
    std::vector<uint8_t> file = WinsFile({{"Ann", "Ben", 4, 0x1122334455667788ull}, {std::string(32, 'L'), "Cy", 5, 9}});
    file[26 + 3 + 1] = 0x77;   // after the winner's terminator
    file[26 + 68] = 0xab;      // padding
    file[26 + 71] = 0xcd;
    Reload(&file);
    // The 32-byte name is shown as its first 31 bytes.
    EXPECT_EQ(TickerWinners(), (Lines{"Ann", std::string(31, 'L')}));
    // Releasing writes the loaded records back.
    ReleaseCore();

    // the keys' text order ("1234..." before "9") is the file's order
    std::vector<uint8_t> expected = file;
    const std::vector<uint8_t> written = ReadFile(kWinsPath);
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_EQ(WinnersIn(written), (Lines{"Ann", std::string(31, 'L')}));
    // The first record, stray bytes and padding included, is written back unchanged.
    EXPECT_TRUE(std::equal(written.begin(), written.begin() + 26 + 80, expected.begin()));
    // The second winner's last byte becomes its terminator; the rest of that record matches byte
    // for byte.
    expected[26 + 80 + 31] = 0;
    EXPECT_TRUE(std::equal(written.begin() + 26 + 80, written.end(), expected.begin() + 26 + 80));
}

TEST_F(CarnivalWinsTest, TheFileMergesByKeyAndKeepsTheThirtyHighest)
{
    // 29 file records F0..F28 with times 100000 to 100028 and coupons equal to their index.
    std::vector<FileWin> old;
    for (int i = 0; i < 29; ++i)
        old.push_back({Numbered("F", i), "x", i, 100000 + static_cast<uint64_t>(i)});
    WriteFile(kWinsPath, WinsFile(old));
    host.SetServerTime(50);  // keys "50000..." sort after "1000.."
    // Two new wins make 31 records, one more than kept, so F0, the lowest key, is dropped.
    SystemTip(31644, "Mine x 1");
    SystemTip(31644, "Also x 1");
    ReleaseCore();
    const Lines winners = WinnersIn(ReadFile(kWinsPath));
    ASSERT_EQ(winners.size(), 30u);
    // The file is written in key order: F1..F28 first, then the two new wins, Also before Mine.
    EXPECT_EQ(winners.front(), "F1");
    EXPECT_EQ(winners[28], "Also");
    EXPECT_EQ(winners.back(), "Mine");
}

// Every process merges under one hold of the lock, so none overwrites another's wins.
TEST_F(CarnivalWinsTest, ProcessesReleasingAtOnceLoseNoWin)
{
    constexpr int kProcesses = 4;
    // The pipe holds every child back until all are forked and have recorded their wins, so their
    // releases overlap.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int n = 0; n < kProcesses; ++n) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child closes the write end, so if the parent exits without writing, the read
            // sees end-of-file and the child exits with 1.
            close(go[1]);
            // Three wins per child, named CnWi so that names are unique across children.
            for (int i = 0; i < 3; ++i)
                SystemTip(31644, "C" + std::to_string(n) + "W" + std::to_string(i) + " x 1");
            char c = 0;
            const bool bGo = read(go[0], &c, 1) == 1;
            if (bGo)
                ReleaseCore();
            // _exit skips the atexit handlers and stdio flushing inherited from the test process.
            _exit(bGo ? 0 : 1);
        }
        children.push_back(pid);
    }
    close(go[0]);
    // Four bytes, one per child; each child's read takes one.
    const char kGo[kProcesses] = {};
    ASSERT_EQ(write(go[1], kGo, kProcesses), kProcesses);
    close(go[1]);
    for (pid_t pid : children) {
        int nStatus = 0;
        ASSERT_EQ(waitpid(pid, &nStatus, 0), pid);
        EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
    }
    const Lines winners = WinnersIn(ReadFile(kWinsPath));
    // 4 children × 3 wins = 12 distinct winners, all within the 30 kept.
    EXPECT_EQ(std::set<std::string>(winners.begin(), winners.end()).size(), 12u);
}

TEST_F(CarnivalWinsTest, FiveWinsInFiveRowsStandStill)
{
    for (int i = 0; i < 5; ++i)
        SystemTip(31644, "P" + std::to_string(i) + " Q 1");
    // A 100-pixel-high cell at y 100 holds five 20-pixel lines, so five wins fit without
    // scrolling.
    host.WidgetWindow(CCarnival::kWidgetTicker).rect = {10, 100, 300, 100};
    for (int nStep = 0; nStep < 2; ++nStep) {
        host.display.texts.clear();
        host.Draw(CCarnival::kWidgetTicker, 0);
        ASSERT_EQ(host.display.texts.size(), 30u);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(host.display.texts[6 * i].strText, "P" + std::to_string(i));
            // Line i sits at 100 + 20 × i, fully opaque, and is still there after 5 seconds.
            EXPECT_EQ(host.display.texts[6 * i].nY, 100 + 20 * i);
            EXPECT_EQ(host.display.texts[6 * i].uColor >> 24, 255u);
        }
        host.SetTick(host.Tick() + 5000);
    }
}

TEST_F(CarnivalWinsTest, SixWinsScrollTenPixelsASecondAndTheTopLinesFade)
{
    for (int i = 0; i < 6; ++i)
        SystemTip(31644, "P" + std::to_string(i) + " Q 1");
    // Six 20-pixel lines are more than the 100-pixel cell holds, so the list scrolls.
    host.WidgetWindow(CCarnival::kWidgetTicker).rect = {10, 100, 300, 100};
    // At 10 pixels a second, P0 moves from 120 to 110 after 1000 ms. After 2000 ms it has moved
    // one whole line and P1 leads at 120. After 12000 ms (six lines × 2 s) P0 leads again. The
    // expected alphas match (y − 100) × 255 / 40 truncated: 120 gives 127, 110 gives 63 and 121
    // gives 133.
    const struct
    {
        uint32_t uAfterMs;
        int nLine;
        const char* szWinner;
        int nY;
        uint32_t uAlpha;
    } kCases[] = {
        {0, 0, "P0", 120, 127}, {0, 1, "P1", 140, 255}, {0, 3, "P3", 180, 255},
        {1000, 0, "P0", 110, 63}, {1900, 1, "P1", 121, 133}, {2000, 0, "P1", 120, 127}, {12000, 0, "P0", 120, 127},
    };
    const uint32_t uStart = host.Tick();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.uAfterMs);
        host.SetTick(uStart + c.uAfterMs);
        host.display.texts.clear();
        host.Draw(CCarnival::kWidgetTicker, 0);
        // Four lines, 24 texts, are drawn at every step.
        ASSERT_EQ(host.display.texts.size(), 24u);
        const SimDisplay::Text& text = host.display.texts[6 * static_cast<size_t>(c.nLine)];
        EXPECT_EQ(text.strText, c.szWinner);
        EXPECT_EQ(text.nY, c.nY);
        // The winner text is drawn in 0x30E926 and the next text in 0xFFD800, both with the line's
        // alpha in the top byte.
        EXPECT_EQ(text.uColor, c.uAlpha << 24 | 0x30E926);
        EXPECT_EQ(host.display.texts[6 * static_cast<size_t>(c.nLine) + 1].uColor, c.uAlpha << 24 | 0xFFD800);
    }
}

// Six pixels a byte, centred in the cell's width.
TEST_F(CarnivalWinsTest, ALineIsCentredAtSixPixelsAByte)
{
    SystemTip(31644, "Alice Bob 25");
    host.WidgetWindow(CCarnival::kWidgetTicker).rect = {10, 100, 300, 100};
    host.Draw(CCarnival::kWidgetTicker, 0);
    std::vector<int> xs;
    for (const SimDisplay::Text& text : host.display.texts)
        xs.push_back(text.nX);
    // The gaps of 30, 132, 18, 24 and 12 pixels are each text's byte count × 6; the line spans 240
    // pixels, so it starts at 10 + (300 − 240) / 2 = 40.
    EXPECT_EQ(xs, (std::vector<int>{40, 70, 202, 220, 244, 256}));
    // The first text carries the whole 300-pixel cell width and align value 4.
    EXPECT_EQ(host.display.texts[0].nWidth, 300);
    EXPECT_EQ(host.display.texts[0].nAlign, 4);
}

}  // namespace
