/*
 * Tests how title attribute bonuses are summed, laid out in the host's attribute lists, posted as
 * host events and turned into display text. Entries packs three raw entries with the fixture's
 * PutAttrs. AccumulateAttrs adds those entries to a stTitleAttrBlock or takes them away. SetSum
 * writes a sum straight into a block slot, so the text formatters can be checked without records.
 * The module-level tests load title and level records, drive message 108 through the fixture, and
 * then read back the posted events, fired UI events and script text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include "GameLogic/Velmark/TitleAttributes.h"
#include "Velmark/TitleFixture.h"

namespace {

// Packs three (type, value) pairs into a zeroed buffer of kAttrEntriesSize bytes, with entries
// starting at offset 4 and 8 bytes apart; AccumulateAttrs and the item builders read this layout.
std::vector<uint8_t> Entries(const AttrEntries& attrs)
{
    BodyBuilder entries(kAttrEntriesSize);
    PutAttrs(entries, 0, attrs);
    return entries.Bytes();
}

// Sets a sum as the host's records would have built it.
void SetSum(stTitleAttrBlock& block, int nType, int nValue)
{
    // A type's slot is its index in kOrder, so type 23 lands in nSums[3] and type 62 in nSums[6];
    // only these eight types are meant to be passed.
    const int kOrder[] = {5, 6, 22, 23, 25, 26, 62, 63};
    block.nSums[std::find(std::begin(kOrder), std::end(kOrder), nType) - std::begin(kOrder)] = nValue;
}

class TitleAttributesTest : public TitleHostTest
{
};

TEST_F(TitleAttributesTest, OwnedBonusesReachTheHostAsAListAndALossPostsItsCopies)
{
    // Title 7 carries three bonuses, and the owned list later shows them in this entry order (5,
    // 23, 22), not in the order of the sum slots.
    AddTitle({.nId = 7, .nCategory = 2, .attrs = {{{5, 100}, {23, 30}, {22, 10}}}});
    Load();
    FullList(0, {{7, 100}});
    // Clearing after the full list leaves only what PostTitleAttributes and Lose raise in the
    // recorder.
    host.recorder.Clear();

    IVelmark& velmark = Module();
    velmark.PostTitleAttributes();
    auto posts = AttrPosts();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].nEventId, 3);
    // The first post (id 3) passes the level block's own list by address, so the host reads the
    // module's storage directly.
    EXPECT_EQ(posts[0].nParam[0], reinterpret_cast<intptr_t>(Tab().LevelAttr().list.data()));
    EXPECT_EQ(posts[1].nEventId, 2);
    EXPECT_TRUE(posts[0].bPosted && posts[1].bPosted);
    // The head is four bytes, with the entry count little-endian in bytes 2 and 3 (here 3). Each
    // entry is 7 bytes: the type in two bytes, a 03 byte, then the value as a little-endian int,
    // e.g. 05 00 03 64 00 00 00 for type 5 worth 100.
    EXPECT_EQ(AttrListHex(posts[1].nParam[0]),
              "00 00 03 00 05 00 03 64 00 00 00 17 00 03 1e 00 00 00 16 00 03 0a 00 00 00");

    host.recorder.Clear();
    Lose(7, 0);
    posts = AttrPosts();
    ASSERT_EQ(posts.size(), 3u);
    // After the loss, the owned list is posted again with two lists: the current one, emptied to a
    // head with count 0, and a copy of the list as it stood before.
    EXPECT_EQ(posts[0].nEventId, 2);
    EXPECT_EQ(AttrListHex(posts[0].nParam[0]), "00 00 00 00");  // the owned list, now empty
    EXPECT_EQ(AttrListHex(posts[0].nParam[1]),
              "00 00 03 00 05 00 03 64 00 00 00 17 00 03 1e 00 00 00 16 00 03 0a 00 00 00");  // as it was
    EXPECT_EQ(posts[1].nEventId, 2);
    EXPECT_EQ(posts[1].nParam[0], reinterpret_cast<intptr_t>(Tab().LevelAttr().list.data()));
    // The level list's post also carries a second, non-null list pointer whose contents are not
    // checked here.
    EXPECT_NE(posts[1].nParam[1], 0);
    // The last post, id 5, carries four zero parameters.
    EXPECT_EQ(posts[2].nEventId, 5);
    EXPECT_EQ(std::vector<intptr_t>(std::begin(posts[2].nParam), std::end(posts[2].nParam)), std::vector<intptr_t>(4, 0));
}

TEST_F(TitleAttributesTest, SumsSkipUnknownTypesAndDropFromTheListAtZeroOrBelow)
{
    stTitleAttrBlock block;
    // Gaining adds each entry's value to its type's sum and appends the type to the list in entry
    // order.
    const auto gain = Entries({{{5, 100}, {23, 30}, {22, 10}}});
    AccumulateAttrs(block, gain.data(), false);
    EXPECT_EQ(HexBytes(block.list.data(), 25), "00 00 03 00 05 00 03 64 00 00 00 17 00 03 1e 00 00 00 16 00 03 0a 00 00 00");

    // Removing the same entries takes every sum back to 0, and a sum at zero leaves the list, so
    // the count falls to 0.
    AccumulateAttrs(block, gain.data(), true);
    for (int nType : {5, 22, 23})
        EXPECT_EQ(block.Sum(nType), 0);
    EXPECT_EQ(HexBytes(block.list.data(), 4), "00 00 00 00");

    const auto other = Entries({{{10, 4}, {64, 3}, {26, 7}}});  // only the spell defence is summed
    // This is applied as a loss to sums that are all 0, so type 26 ends at 0 - 7 = -7.
    AccumulateAttrs(block, other.data(), true);
    EXPECT_EQ(block.Sum(26), -7);
    EXPECT_EQ(block.Sum(10), 0);
    // Byte 2 is the low byte of the list's entry count.
    EXPECT_EQ(block.list[2], 0);  // a sum below 0 leaves the list
}

// A title gained again and again, each time worth the most an entry holds.
TEST_F(TitleAttributesTest, SumsHoldAtTheIntRangeInsteadOfWrapping)
{
    stTitleAttrBlock block;
    const auto gain = Entries({{{5, 65535}, {0, 0}, {0, 0}}});
    // 32768 gains of 65535 reach 65535 × 32768 = 2147450880, which is still below INT_MAX.
    for (int i = 0; i < 32768; ++i)
        AccumulateAttrs(block, gain.data(), false);
    EXPECT_EQ(block.Sum(5), 2147450880);

    // One more gain would give 2147516415, past INT_MAX = 2147483647, so the sum clamps at INT_MAX
    // instead of wrapping negative.
    AccumulateAttrs(block, gain.data(), false);
    EXPECT_EQ(block.Sum(5), INT_MAX);
    // The clamped value is written to the list as ff ff ff 7f, which is INT_MAX in little-endian
    // order, and the count stays 1.
    EXPECT_EQ(HexBytes(block.list.data(), 11), "00 00 01 00 05 00 03 ff ff ff 7f");  // the bonus stays in the host's list

    const auto loss = Entries({{{26, 65535}, {0, 0}, {0, 0}}});
    // Taking 65535 from INT_MIN + 1 would fall below INT_MIN, so the sum clamps to INT_MIN.
    SetSum(block, 26, INT_MIN + 1);
    AccumulateAttrs(block, loss.data(), true);
    EXPECT_EQ(block.Sum(26), INT_MIN);
}

TEST_F(TitleAttributesTest, TheLevelBonusTextAppendsOneLinePerSum)
{
    // Lines follow slot order, and a negative value prints after the plus sign. Type 26's line
    // ends without a break, and 62 and 63 add nothing. Type 5 at -1 gives no line, while 25 at -2
    // does.
    const struct { std::vector<std::pair<int, int>> sums; const char* szText; } kCases[] = {
        {{{5, 100}, {6, 50}}, "生命上限 +100\n法力上限 +50\n"},
        {{{26, -5}}, "法术防御 +-5"},
        {{{5, -1}, {22, 3}, {25, -2}}, "最小攻击 +3\n物理防御 +-2\n"},
        {{{62, 9}, {63, 9}}, ""},
        {{{23, 1}, {26, 2}}, "最大攻击 +1\n法术防御 +2"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szText);
        // A fresh block for each case keeps earlier sums out of the text.
        stTitleAttrBlock block;
        for (const auto& [nType, nValue] : c.sums)
            SetSum(block, nType, nValue);
        char szText[1024];
        FormatLevelBonusText(block, szText, sizeof(szText));
        EXPECT_STREQ(szText, c.szText);
    }
    stTitleAttrBlock block;
    SetSum(block, 5, 1);
    SetSum(block, 6, 1);
    // Seventeen bytes hold the first line and only the start of the second, and the cut text still
    // ends in a terminator, as EXPECT_STREQ needs.
    char szShort[17];
    FormatLevelBonusText(block, szShort, sizeof(szShort));
    EXPECT_STREQ(szShort, "生命上限 +1\n法力");  // cut at the buffer
}

TEST_F(TitleAttributesTest, TheTotalsEventCarriesTheOwnedSumsAndTheLevelTextWithEscapedBreaks)
{
    // The title's own bonuses give the owned sums in event 242: 20 for type 5 and 4 for type 26,
    // across the six slots 5, 6, 22, 23, 25, 26. The level text sums levels 1 and 2: 60 + 40 = 100
    // for type 5 and 50 for type 6.
    AddTitle({.nId = 7, .nCategory = 2, .attrs = {{{5, 20}, {26, 4}, {0, 0}}}});
    AddLevel(1, 0, {{{5, 60}, {0, 0}, {0, 0}}});
    AddLevel(2, 500, {{{5, 40}, {6, 50}, {0, 0}}});
    AddLevel(3, 900);
    Load();
    // Level 2 is passed as the player's level, so event 244 carries the owned title's 10 points
    // and then level 3's 900 threshold.
    FullList(0, {{7, 100}}, 2);
    // Line breaks reach the script as a backslash followed by n inside the quoted string.
    EXPECT_EQ(Fired(242), std::vector<std::string>{"20,0,0,0,0,4,'生命上限 +100\\n法力上限 +50\\n'"});
    EXPECT_EQ(Fired(244), std::vector<std::string>{"10,900,0,0,1,1,0,0,0,0,0,0"});
    // Running a frame checks that the fired events run as script without errors.
    host.Frames(1, 16);
    EXPECT_EQ(host.gameUI.LuaErrors(), 0);
}

TEST_F(TitleAttributesTest, AttributeItemsFormatTheirValuesByType)
{
    // Type 10 values show halved with one decimal and a percent sign, so 3 gives +1.5% and 4 gives
    // +2.0%. Type 64 shows raw with a per-mille sign, and type 99 yields no item.
    const auto entries = Entries({{{10, 3}, {64, 12}, {99, 1}}});
    const auto items = BuildAttrItems(entries.data());
    ASSERT_EQ(items.size(), 2u);  // type 99 has no row
    EXPECT_EQ(items[0].nType, 10);
    EXPECT_STREQ(items[0].szName, "行走速度");
    EXPECT_STREQ(items[0].szValue, "+1.5%");
    EXPECT_STREQ(items[0].szIconPath, "Res/UIRes/AchieveUI/Title/tubiao_yidongsudu.gsa");
    EXPECT_STREQ(items[1].szValue, "+12‰");
    EXPECT_STREQ(BuildAttrItems(Entries({{{10, 4}, {0, 0}, {0, 0}}}).data())[0].szValue, "+2.0%");

    char szPopup[1024];
    // The popup text writes each entry as a short name, its value and a space. Here type 10 drops
    // the trailing .0, so 4 shows as +2%.
    FormatNewTitleAttrText(szPopup, sizeof(szPopup), Entries({{{5, 100}, {10, 3}, {10, 4}}}).data());
    EXPECT_STREQ(szPopup, "生命+100 移速+1.5% 移速+2% ");
    // The empty middle entry and type 7 add nothing to the popup text.
    FormatNewTitleAttrText(szPopup, sizeof(szPopup), Entries({{{64, 65535}, {0, 0}, {7, 1}}}).data());
    EXPECT_STREQ(szPopup, "杀怪经验+65535‰ ");
}

TEST_F(TitleAttributesTest, TheTipTextListsTheTitleAndNamesItsOwnerCount)
{
    // The tip shows the name, category 3, the 25 points, the type-5 bonus as a coloured line, the
    // second text, and the phrase for 100 owners.
    AddTitle({.nId = 7, .nCategory = 3, .nPoints = 25, .szName = "Brave", .attrs = {{{5, 100}, {0, 0}, {0, 0}}},
              .szSecond = "Second"});
    Load();
    IVelmark& velmark = Module();
    const std::string strTip = velmark.GetTitleDescText(7, 100);
    EXPECT_EQ(strTip,
              "称号名称：/C17Brave/C00\n称号类型：/C00称号/C00\n\n"
              "类别          困难成就          \n成就点        25\n\n"
              "/C34生命上限      +100/C00\n\n/C01Second\n/C00\n\n获得人数      数以百计\n");

    // Owner counts map to phrases by range: 0 or below gives an empty string, and 1, 2 to 99, 100
    // to 999, and 1000 or more each have their own phrase.
    const struct { int nOwners; const char* szText; } kCases[] = {
        {-1, ""}, {0, ""}, {1, "世界唯一"}, {2, "寥寥无几"}, {99, "寥寥无几"}, {100, "数以百计"}, {999, "数以百计"}, {1000, "不计其数"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nOwners);
        EXPECT_STREQ(OwnerCountText(c.nOwners), c.szText);
    }
    // Ids 0 and -1, and id 8 which has no record, all give an empty tip.
    for (int nId : {0, -1, 8})
        EXPECT_EQ(velmark.GetTitleDescText(nId, 1), "");
}

}  // namespace
