/*
 * Checks how the core takes a member list (reply 3), counts it in event 270, shows rows in event
 * 271, sorts and filters them, and builds and sends an invitation from chosen rows. Event 270
 * carries the number of shown rows, the number of listed rows, and the number of rows on map group
 * 28. Each shown row carries its index, whether it is on that map, a talk link, its value, kind
 * name, number and map text. Sort directions persist across calls, which is why the base SetUp
 * resets them. Choosing and sending need an invitation block opened by lua_InitFamilyBattleFilter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "FamilyBattleFixture.h"

namespace {
using Bytes = std::vector<uint8_t>;

class FamilyBattleRolesTest : public FamilyBattleTest
{
protected:
    void SetUp() override
    {
        FamilyBattleTest::SetUp();
        // Kinds and map groups without an entry here show as empty text, as kind 0 and map group 6
        // do below.
        host.loginMgr.kindNames = {{1, "Blade"}, {2, "Bow"}, {3, "Staff"}, {-1, "None"}};
        host.kept.participant.mapGroupTexts = {{28, "Battle"}, {5, "Town"}};
    }
    // The names of the rows event 271 showed since the last clear, in order.
    std::vector<std::string> ShownNames() const
    {
        std::vector<std::string> names;
        for (const std::string& strText : Fired(271)) {
            // The shown name sits between the colour tag "/C38" and the closing "/<>".
            const size_t nStart = strText.find("/C38") + 4;
            names.push_back(strText.substr(nStart, strText.find("/<>") - nStart));
        }
        return names;
    }
    void ReceiveFive()
    {
        // Kinds 1 to 5, values 10 to 50 and numbers 500 to 900 are all distinct, so each sort key
        // yields exactly one order.
        Reply(3, RoleList({
                     {101, 1, 5, "Cara", 30, 2, 700},
                     {102, 1, 28, "Abel", 10, 4, 900},
                     {103, 1, 5, "Eve", 20, 1, 800},
                     {104, 1, 28, "Dan", 50, 5, 600},
                     {105, 1, 5, "Bo", 40, 3, 500},
                 }));
        host.recorder.Clear();
    }
    std::vector<std::string> SortedBy(int nOrder)
    {
        host.recorder.Clear();
        Lua("lua_SortInviteList", {nOrder});
        return ShownNames();
    }
};
}  // namespace

TEST_F(FamilyBattleRolesTest, OnlyListedMembersAreShownButEveryRowOnTheBattleMapIsCounted)
{
    // State 0 keeps a row out of the shown and listed counts, but the two rows on map group 28 are
    // still counted.
    Reply(3, RoleList({{1, 0, 28, "A"}, {2, 0, 28, "B"}, {3, 0, 5, "C"}}));
    EXPECT_EQ(Fired(270), std::vector<std::string>{"0, 0, 2"});
    EXPECT_TRUE(Fired(271).empty());
}

TEST_F(FamilyBattleRolesTest, RowsBeyondTheReceivedBodyAreNotCounted)
{
    // A count of 1000 is limited to the two rows actually present.
    Reply(3, RoleList({{1, 1, 28, "A"}, {2, 1, 5, "B"}}, 1000));
    EXPECT_EQ(Fired(270), std::vector<std::string>{"2, 2, 1"});
    host.recorder.Clear();
    Bytes cut = RoleList({{1, 1, 28, "A"}, {2, 1, 28, "B"}}, 2);
    cut.pop_back();  // the second row lacks its last byte
    Reply(3, cut);
    // Only the first row, which arrived whole, is counted.
    EXPECT_EQ(Fired(270), std::vector<std::string>{"1, 1, 1"});
}

TEST_F(FamilyBattleRolesTest, EachShownRowCarriesItsTalkLinkKindAndPlace)
{
    // The 64-bit id is printed in full as 4294967297 and value -3 stays signed; kind -1 maps to
    // 'None', and map group 6 has no text.
    Reply(3, RoleList({{0x100000001, 1, 28, "Abel", -3, -1, 77}, {7, 1, 6, "Eve", 4, 2, 9}}));
    EXPECT_EQ(Fired(270), std::vector<std::string>{"2, 2, 1"});
    EXPECT_EQ(Fired(271), (std::vector<std::string>{
                              "0, 1, '/<talkto=4294967297|Abel>/C38Abel/<>', -3, 'None', 77, 'Battle'",
                              "1, 0, '/<talkto=7|Eve>/C38Eve/<>', 4, 'Bow', 9, ''",
                          }));
}

TEST_F(FamilyBattleRolesTest, ANameCannotChangeWhereTheLinkLeadsButKeepsItsGbkCharacters)
{
    // 0xB1 0x7C is one GBK character whose second byte is '|'; no second
    // byte is below 0x40, so '<' and '>' after a first byte stand alone.
    Reply(3, RoleList({{9, 1, 5, "a|b>c<d"}, {10, 1, 5, "\xb1\x7c" "x"}, {11, 1, 5, "\x81>x\x81<y\x81|z"}}));
    // The markup characters '|', '<' and '>' are dropped from single-byte text, but a '|' that is
    // the second byte of a two-byte character stays.
    EXPECT_EQ(Fired(271), (std::vector<std::string>{
                              "0, 0, '/<talkto=9|abcd>/C38abcd/<>', 0, '', 0, 'Town'",
                              "1, 0, '/<talkto=10|\xb1\x7cx>/C38\xb1\x7cx/<>', 0, '', 0, 'Town'",
                              "2, 0, '/<talkto=11|\x81x\x81y\x81|z>/C38\x81x\x81y\x81|z/<>', 0, '', 0, 'Town'",
                          }));
}

TEST_F(FamilyBattleRolesTest, MapGroupZeroIsWhereThePlayerStands)
{
    // Map group 0 takes the player's current map: with 280005 the row counts as on the battle map,
    // and with 50005 it does not.
    host.actorMgr.nCurMapId = 280005;
    Reply(3, RoleList({{1, 1, 0, "A"}}));
    host.actorMgr.nCurMapId = 50005;
    Reply(3, RoleList({{1, 1, 0, "A"}}));
    EXPECT_EQ(Fired(270), (std::vector<std::string>{"1, 1, 1", "1, 1, 0"}));
}

TEST_F(FamilyBattleRolesTest, NothingIsShownWithoutTheParticipantInformation)
{
    host.Release(m_pCore);
    // With that host module hidden, the reloaded core has no participant information and fires no
    // list event.
    host.manager.HideHostModule("FamilySystem.Participant");
    m_pCore = LoadAndInit(&CreateOrvanet, "Orvanet");
    host.recorder.Clear();
    Reply(3, RoleList({{1, 1, 5, "A"}}));
    EXPECT_TRUE(Fired(270).empty());
}

TEST_F(FamilyBattleRolesTest, EachOrderFlipsItsOwnDirection)
{
    ReceiveFive();
    // Each order starts highest first and flips only when it is used again: order 2 is kind (Dan 5
    // down to Eve 1), order 1 is value, and order 3 is number.
    EXPECT_EQ(SortedBy(2), (std::vector<std::string>{"Dan", "Abel", "Bo", "Cara", "Eve"}));
    EXPECT_EQ(SortedBy(1), (std::vector<std::string>{"Dan", "Bo", "Cara", "Eve", "Abel"}));
    EXPECT_EQ(SortedBy(2), (std::vector<std::string>{"Eve", "Cara", "Bo", "Abel", "Dan"}));
    EXPECT_EQ(SortedBy(3), (std::vector<std::string>{"Abel", "Eve", "Cara", "Dan", "Bo"}));
    EXPECT_EQ(SortedBy(3), (std::vector<std::string>{"Bo", "Dan", "Cara", "Eve", "Abel"}));
}

TEST_F(FamilyBattleRolesTest, AnUnknownOrderSortsByNameAndFlipsTheNameOrder)
{
    ReceiveFive();
    // Orders 7, 0 and -1 all sort by name and share one direction, so they alternate descending,
    // ascending, descending.
    EXPECT_EQ(SortedBy(7), (std::vector<std::string>{"Eve", "Dan", "Cara", "Bo", "Abel"}));
    EXPECT_EQ(SortedBy(0), (std::vector<std::string>{"Abel", "Bo", "Cara", "Dan", "Eve"}));
    EXPECT_EQ(SortedBy(-1), (std::vector<std::string>{"Eve", "Dan", "Cara", "Bo", "Abel"}));
}

TEST_F(FamilyBattleRolesTest, PresenceOrderKeepsTheBattleRowsTogetherAtTheEndThenAtTheStart)
{
    ReceiveFive();
    // Off the battle map: Cara 2, Eve 1, Bo 3; on it, in list order: Abel, Dan.
    EXPECT_EQ(SortedBy(4), (std::vector<std::string>{"Bo", "Cara", "Eve", "Abel", "Dan"}));
    EXPECT_EQ(SortedBy(4), (std::vector<std::string>{"Abel", "Dan", "Eve", "Cara", "Bo"}));
    Lua("lua_SetFamilyBattleFilter", {1});
    // The filter drops the two battle-map rows; this third use of order 4 brings its direction
    // back to the first one.
    EXPECT_EQ(SortedBy(4), (std::vector<std::string>{"Bo", "Cara", "Eve"}));
}

TEST_F(FamilyBattleRolesTest, TheFilterShowsTheMembersOutsideTheBattleAndChoicesComeFromWhatIsShown)
{
    ReceiveFive();
    Lua("lua_SetFamilyBattleFilter", {1});
    // Three of the five listed rows are shown, since two are on the battle map.
    EXPECT_EQ(Fired(270), std::vector<std::string>{"3, 5, 2"});
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Cara", "Eve", "Bo"}));
    Lua("lua_InitFamilyBattleFilter");
    // Index 1 of the filtered rows is Eve, id 103.
    Lua("lua_SetFamilyBattleListChose", {1});
    Lua("lua_SetFamilyBattleListChose", {3});  // outside the shown list
    Lua("lua_SetFamilyBattleFilter", {0});
    // With the filter off, index 1 is Abel, id 102, so the invitation holds 103 and then 102 as
    // 8-byte ids after a count of 2.
    Lua("lua_SetFamilyBattleListChose", {1});
    host.recorder.Clear();
    Lua("lua_SendFamilyBattleInvite");
    EXPECT_EQ(SentPrefixes(21), (std::vector<Bytes>{{50, 0x1c, 0, 4, 2, 0, 103, 0, 0, 0, 0, 0, 0, 0, 102, 0, 0, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(TipIds(), std::vector<int>{54146});
}

TEST_F(FamilyBattleRolesTest, TheInvitationHoldsThirtyChoicesAndStaysAfterSending)
{
    ReceiveFive();
    Lua("lua_InitFamilyBattleFilter");
    // Five rows are picked in turn 31 times; duplicates are kept, so the block fills at thirty and
    // the last pick is not held.
    for (int i = 0; i < 31; ++i)
        Lua("lua_SetFamilyBattleListChose", {i % 5});
    Lua("lua_SendFamilyBattleInvite");
    // Both sends carry the same thirty choices, so sending does not empty the invitation.
    Lua("lua_SendFamilyBattleInvite");
    ASSERT_EQ(host.recorder.sent.size(), 2u);
    for (const SentMessage& msg : host.recorder.sent) {
        EXPECT_EQ(msg.body[3], 30);
        // Choice i sits at body offset 5 + 8 * i; choice 29 is row 29 % 5 = 4, which is Bo, id
        // 105.
        EXPECT_EQ(msg.body[5 + 8 * 29], 105);  // the thirtieth choice, row 4
        EXPECT_EQ(msg.body[5 + 8 * 30], 0);
    }
}

TEST_F(FamilyBattleRolesTest, WithoutAnInvitationBlockNothingIsSentOrChosen)
{
    ReceiveFive();
    // No block is open yet, so this choice and the send that follows are ignored.
    Lua("lua_SetFamilyBattleListChose", {0});
    Lua("lua_SendFamilyBattleInvite");
    Lua("lua_InitFamilyBattleFilter");
    // Clearing removes the block, so the next send does nothing either.
    Lua("lua_ClearFamilyBattleInvite");
    Lua("lua_SendFamilyBattleInvite");
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_TRUE(host.recorder.tips.empty());
    Lua("lua_SetFamilyBattleFilter", {0});
    // After the clear no row is shown or listed, while the two battle-map rows are still counted.
    EXPECT_EQ(Fired(270), std::vector<std::string>{"0, 0, 2"});
}
