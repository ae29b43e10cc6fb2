/*
 * Tests of the marriage member's head pictures, head and gender changes and vote-rank drawing, run
 * through MarriageTest with a head table built in PrepareHost before the core starts. Each test
 * drives the core only through script calls, widget draw callbacks and host messages. It then
 * reads what the host recorded: tips, sent requests, confirm dialogs, image draws and live image
 * counts. Two further fixtures give head tables whose picture names try to leave the head folder
 * or whose records are too short, and show that such tables yield no pictures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "GameLogic/Shared/UIContexts.h"
#include "MarriageFixture.h"
#include "RecordBytes.h"

namespace {

constexpr const char* kHeadFolder = "Res\\UIRes\\Marriage\\Head\\";

// Joins folder, name and extension, so "m2" becomes the head folder followed by "m2.gsa"; tests
// compare drawn and made paths against this.
std::string HeadPath(const std::string& strName)
{
    return kHeadFolder + strName + ".gsa";
}

// The head pictures the module had made, in order.
std::vector<std::string> HeadImagesMade(const SimHost& host)
{
    std::vector<std::string> made;
    // rfind with position 0 is a starts-with test, so the frame pictures, which sit one folder up,
    // are not counted as heads.
    for (const auto& pImage : host.images.Images())
        if (pImage->strPath.rfind(kHeadFolder, 0) == 0)
            made.push_back(pImage->strPath);
    return made;
}
constexpr const char* kCellFrame = "Res\\UIRes\\Marriage\\HeadFrame.gsa";
constexpr const char* kSelectFrame = "Res\\UIRes\\Marriage\\HeadSelected.gsa";

// Heads of table 5 and the player's gender-change items.
class MarriageHeadsTest : public MarriageTest
{
protected:
    void PrepareHost() override
    {
        // Table 5 holds 79-byte records: gender as one byte at offset 33, head id as four bytes at
        // 34, the special flag at 38 and the picture name at 47.
        SimDataTable& heads = host.resourceMgr.AddTable(5, 79);
        // Gender 1 gets two ordinary heads (101, 102) and one special (111); gender 2 gets three
        // ordinary (201 to 203) and two special (211, 212); gender 3 gets a single head.
        const struct
        {
            int nGender;
            int nId;
            int nSpecial;
            const char* szName;
        } kHeads[] = {
            {1, 101, 0, "m1"}, {2, 201, 0, "f1"}, {1, 102, 0, "m2"}, {1, 111, 1, "ms1"}, {2, 202, 0, "f2"},
            {3, 301, 0, "x1"}, {2, 203, 0, "f3"}, {2, 211, 1, "fs1"}, {2, 212, 1, "fs2"},
        };
        for (const auto& head : kHeads)
            heads.AddRecord(RecordBytes(79).Int(33, head.nGender, 1).Int(34, head.nId, 4).Int(38, head.nSpecial, 1)
                                .Text(47, head.szName).Bytes());
        // Only m2 and the two frames get sizes, and the cell drawing test's positions follow from
        // them.
        host.images.sizes[HeadPath("m2")] = {40, 40};
        host.images.sizes[kCellFrame] = {50, 50};
        host.images.sizes[kSelectFrame] = {56, 56};
        // Head 101 is the player's current head and index 0 of gender 1's ordinary heads, so
        // ChangeHead(0, 0) picks it.
        host.actorMgr.mainActor.nHeadId = 101;
        host.kept.itemSystem.containers[1];
    }
};

TEST_F(MarriageHeadsTest, GenderChangeChecksLetTheLastFailureSpeakButATeamStopsAtOnce)
{
    // A gender-change item (function code 201) in bag slot 2, so only the checks below can stop
    // the change.
    HoldInBag(2, 901, 201);
    // Lock table 9 of 44-byte records marks item 3001 with a one-byte flag at offset 40.
    host.resourceMgr.AddTable(9, 44).AddRecord(RecordBytes(44).Int(0, 3001, 4).Int(40, 1, 1).Bytes());
    SimActor& actor = host.actorMgr.mainActor;
    // With several checks failing, the tip comes from the last one, as in "every check", which
    // shows 55134; a team shows 55133 even though state 10 is also set.
    const struct
    {
        const char* szCase;
        void (*pfnSet)(SimHost& host);
        int nTip;
    } kCases[] = {
        {"in a team", [](SimHost& h) { h.kept.teamLogic.bInTeam = true; h.actorMgr.mainActor.statusList.states = {10}; }, 55133},
        {"state 7", [](SimHost& h) { h.actorMgr.mainActor.statusList.states = {7}; }, 55135},
        {"state 10 and a locked worn item", [](SimHost& h) {
             h.actorMgr.mainActor.statusList.states = {10};
             h.actorMgr.mainActor.wornItemIds = {0, 3001};
         }, 55140},
        {"outside the normal scene", [](SimHost& h) { h.actorMgr.bNormalScene = false; }, 55137},
        {"on an instance map", [](SimHost& h) { h.actorMgr.nCurMapId = 10001; }, 55137},
        {"every check and a lock text", [](SimHost& h) {
             h.actorMgr.mainActor.statusList.states = {1, 10};
             h.actorMgr.bNormalScene = false;
             h.actorMgr.mainActor.wornItemIds = {3001};
             h.actorMgr.mainActor.strGenderLockText = "locked";
         }, 55134},
        {"bonds of both kinds", [](SimHost& h) { h.kept.bosomBuddy.nFirstCount = 1; h.kept.bosomBuddy.nSecondCount = 2; }, 55139},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szCase);
        // Every condition is reset before each case, so a case sees only what its own setter
        // changes.
        host.kept.teamLogic.bInTeam = false;
        actor.statusList.states.clear();
        actor.wornItemIds.clear();
        actor.strGenderLockText.clear();
        host.actorMgr.bNormalScene = true;
        host.actorMgr.nCurMapId = 0;
        host.kept.bosomBuddy.nFirstCount = host.kept.bosomBuddy.nSecondCount = 0;
        c.pfnSet(host);
        // Cleared after the setter, so only tips and sends from the script call are compared.
        host.recorder.Clear();
        host.CallLua("lua_Marriage_ChangeGender", {0});
        EXPECT_EQ(TipIds(), std::vector<int>{c.nTip});
        EXPECT_TRUE(host.recorder.sent.empty());
    }
}

TEST_F(MarriageHeadsTest, GenderChangeSendsTheItemAndAHeadOfTheOtherGender)
{
    // No gender-change item is held yet, so nothing is sent.
    host.CallLua("lua_Marriage_ChangeGender", {1});
    EXPECT_TRUE(host.recorder.sent.empty());  // no item
    HoldInBag(2, 901, 201);
    // The other gender has three ordinary heads, so index 3 is out of range, and so is -1.
    host.CallLua("lua_Marriage_ChangeGender", {3});  // past the three heads
    host.CallLua("lua_Marriage_ChangeGender", {-1});
    EXPECT_TRUE(host.recorder.sent.empty());
    host.CallLua("lua_Marriage_ChangeGender", {1});
    // Index 1 of gender 2's ordinary heads is 202, sent as its low byte 0xca after bag slot 2.
    ASSERT_EQ(SentLines(), std::vector<std::string>{"15 29 01 00 02 01 ca"});
    EXPECT_EQ(host.recorder.sent[0].nKind, 36);
    host.actorMgr.mainActor.nGender = 2;
    host.CallLua("lua_Marriage_ChangeGender", {1});
    // As gender 2 the other gender is 1, whose ordinary index 1 is head 102, byte 0x66.
    EXPECT_EQ(SentLines().back(), "15 29 01 00 02 01 66");
}

TEST_F(MarriageHeadsTest, TheCurrentHeadIsNotChangedAndASpecialHeadCostsGold)
{
    HoldInBag(5, 902, 258);
    // Type 0, index 0 is head 101, the current one, so only a tip shows and no confirm opens.
    host.CallLua("lua_Marriage_ChangeHead", {0, 0});
    EXPECT_EQ(ShownTips(), std::vector<std::string>{"53000 请选择新的头像"});
    EXPECT_TRUE(host.recorder.confirms.empty());

    host.recorder.Clear();
    host.actorMgr.mainActor.nFreeHeadChange = 1;
    host.itemLogic.uGold = 4999;
    // Type 1, index 0 is special head 111; the free change left does not waive its gold.
    host.CallLua("lua_Marriage_ChangeHead", {1, 0});
    ASSERT_EQ(host.recorder.confirms.size(), 1u);
    EXPECT_EQ(host.recorder.confirms[0].nStringId, 55401);
    EXPECT_EQ(std::vector<int>(host.recorder.confirms[0].nValue, host.recorder.confirms[0].nValue + 4),
              (std::vector<int>{1, 0, 1, 0}));
    // Declining does nothing; accepting with 4999 gold, one short of the 5000 needed, gives the
    // gold tip and no request.
    host.remind.AnswerConfirm(0, 0);  // declined
    EXPECT_TRUE(host.recorder.tips.empty());
    host.remind.AnswerConfirm(0, 1);
    EXPECT_EQ(ShownTips(), std::vector<std::string>{"53000 金子不足"});
    EXPECT_TRUE(host.recorder.sent.empty());

    host.itemLogic.uGold = 5000;
    // The same confirm answered again after gold reaches 5000 sends head 111 (0x6f) as four bytes,
    // followed by bag slot 5.
    host.remind.AnswerConfirm(0, 1);
    ASSERT_EQ(SentLines(), std::vector<std::string>{"15 36 6f 00 00 00 01 00 05 01"});
    EXPECT_EQ(host.recorder.sent[0].nKind, 48);
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"349 0"});
}

TEST_F(MarriageHeadsTest, AnOrdinaryHeadIsFreeWhileAFreeChangeIsLeft)
{
    HoldInBag(5, 902, 258);
    host.itemLogic.uGold = 0;
    const struct
    {
        int nFree;
        size_t nSent;
    } kCases[] = {{1, 1}, {0, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nFree);
        host.recorder.Clear();
        host.actorMgr.mainActor.nFreeHeadChange = c.nFree;
        host.CallLua("lua_Marriage_ChangeHead", {0, 1});
        host.remind.AnswerConfirm(0, 1);
        EXPECT_EQ(host.recorder.sent.size(), c.nSent);
    }
}

TEST_F(MarriageHeadsTest, SpecialHeadCountIsTheSecondGendersForEither)
{
    // Gender 1 has one special head in the table, yet both genders get 2, the count of gender 2's
    // specials.
    EXPECT_EQ(host.CallLua("lua_GetSpecialHeadNum").dNumber, 2);
    host.actorMgr.mainActor.nGender = 2;
    EXPECT_EQ(host.CallLua("lua_GetSpecialHeadNum").dNumber, 2);
}

TEST_F(MarriageHeadsTest, HeadCellsDrawTheirHeadFrameAndSelection)
{
    // Widget and cell share the rect at (100, 200), 60 by 60; cell index 1 of gender 1's ordinary
    // heads is m2.
    host.WidgetWindow(1675).rect = {100, 200, 60, 60};
    stCellDrawCtx cell{};
    cell.rect = {100, 200, 60, 60};
    cell.nWidgetId = 1675;
    cell.nCellIndex = 1;
    cell.uState = stCellDrawCtx::kStateSelected;
    // Callback 17 draws the 40x40 head at (106, 214), the cell frame at (103, 210), then the 56x56
    // selection frame at (100, 207).
    EXPECT_EQ(host.gameUI.InvokeCallback(17, 1675, &cell, &host.WidgetWindow(1675)), 1);
    ASSERT_EQ(host.images.draws.size(), 3u);
    EXPECT_EQ(host.images.draws[0].strPath, HeadPath("m2"));
    EXPECT_EQ(std::make_pair(host.images.draws[0].nX, host.images.draws[0].nY), std::make_pair(106, 214));
    EXPECT_EQ(std::make_pair(host.images.draws[1].nX, host.images.draws[1].nY), std::make_pair(103, 210));
    EXPECT_EQ(host.images.draws[2].strPath, kSelectFrame);
    EXPECT_EQ(std::make_pair(host.images.draws[2].nX, host.images.draws[2].nY), std::make_pair(100, 207));

    host.images.draws.clear();
    // Widget 1675 lists own ordinary heads (two) and 1676 own specials (one), so these indexes
    // draw nothing; 1670 lists the other gender's ordinary heads, whose third is f3.
    host.Draw(1675, 2);   // past the two ordinary heads
    host.Draw(1676, 1);   // one special head
    EXPECT_TRUE(host.images.draws.empty());
    host.Draw(1670, 2);   // the other gender's third head
    ASSERT_FALSE(host.images.draws.empty());
    EXPECT_EQ(host.images.draws[0].strPath, HeadPath("f3"));
}

TEST_F(MarriageHeadsTest, ReleaseGivesBackEveryHeadAndFrame)
{
    // After ReleaseAll no head or frame image of either gender stays live.
    host.ReleaseAll();
    for (const char* szPath : {"m1", "ms1", "f3", "fs2"})
        EXPECT_EQ(host.images.LiveCount(HeadPath(szPath)), 0) << szPath;
    EXPECT_EQ(host.images.LiveCount(kCellFrame), 0);
    EXPECT_EQ(host.images.LiveCount(kSelectFrame), 0);
    EXPECT_EQ(host.images.LiveCount(HeadPath("x1")), 0);  // never made
}

// GBK picture names whose second byte is '\\' ("\xD5\x5C" is one
// character) among names that try to leave the head folder.
constexpr const char* kGbkHeadA = "\xD5\x5C\x31";
constexpr const char* kGbkHeadB = "\xC7\xEF\xD5\x5C";

// A head table whose picture names try to leave the head folder.
class MarriageHostileHeadsTest : public MarriageTest
{
protected:
    void PrepareHost() override
    {
        SimDataTable& heads = host.resourceMgr.AddTable(5, 79);
        // Every hostile record is gender 1 with ids from 101 up; names with "..", either slash or
        // a drive colon get no picture.
        int nId = 100;
        for (const char* szName : {"..\\..\\..\\Windows\\win", "../../etc/pwd", "C:win", "..", "m1", kGbkHeadA,
                                   "\xD5\x5C\\..\\win", kGbkHeadB})
            heads.AddRecord(RecordBytes(79).Int(33, 1, 1).Int(34, ++nId, 4).Text(47, szName).Bytes());
    }
};

TEST_F(MarriageHostileHeadsTest, OnlyAPictureNameOutsideTheHeadFolderGetsNoPicture)
{
    // Only m1 and the two names whose backslash-valued byte follows a lead byte are made; the name
    // with a real backslash after that character is still refused.
    EXPECT_EQ(HeadImagesMade(host), (std::vector<std::string>{HeadPath("m1"), HeadPath(kGbkHeadA), HeadPath(kGbkHeadB)}));
}

// A head table of shorter records than the marriage reads.
class MarriageShortTablesTest : public MarriageTest
{
protected:
    void PrepareHost() override
    {
        // One 4-byte record, far below the 79 bytes read, so the table counts as absent.
        host.resourceMgr.AddTable(5, 4).AddRecord({0, 0, 0, 1});
    }
};

TEST_F(MarriageShortTablesTest, AHeadTableOfShorterRecordsIsTakenAsMissing)
{
    // Such a table gives no special heads and no head pictures.
    EXPECT_EQ(host.CallLua("lua_GetSpecialHeadNum").dNumber, 0);
    EXPECT_TRUE(HeadImagesMade(host).empty());
}

TEST_F(MarriageHeadsTest, ALockTableOfShorterRecordsLocksNoItem)
{
    // 40-byte records cannot hold the flag at offset 40, so item 3001 is not locked and state 10
    // gives 55141, not the 55140 of the locked case.
    host.resourceMgr.AddTable(9, 40).AddRecord(RecordBytes(40).Int(0, 3001, 4).Bytes());
    HoldInBag(2, 901, 201);
    host.actorMgr.mainActor.wornItemIds = {3001};
    host.actorMgr.mainActor.statusList.states = {10};
    host.CallLua("lua_Marriage_ChangeGender", {1});
    EXPECT_EQ(TipIds(), std::vector<int>{55141});  // state 10 speaks, not a locked item
}

// The vote block: a count, two values for the script and 100 rows.
std::vector<uint8_t> VoteRank(int nCount)
{
    BodyBytes body;
    // Header of type 13, two zero bytes, the count, then -2 and 77 passed to the script; each row
    // is a 32-byte name and ten times its index.
    body.U8(13).U8(0).U8(0).U8(nCount).U16(-2).I32(77);
    for (int i = 0; i < 100; ++i)
        body.Text(Numbered("p", i), 32).I32(i * 10);
    return body.bytes;
}

TEST_F(MarriageHeadsTest, VoteRowsDrawOnlyBelowTheCountAndTheBlockSize)
{
    host.WidgetWindow(1673).rect = {10, 20, 300, 22};
    // A count of 200 exceeds the 100 rows the block holds; the fired event carries 1, 200, 77 and
    // -2.
    host.Message(112, VoteRank(200));
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"498 1,200,77,-2"});
    // Row 0 draws rank, name and value at x 10, 90 and 202 inside the 300-wide rect; the value
    // cell is 90 wide and 22 high.
    EXPECT_EQ(host.Draw(1673, 0), 1);
    ASSERT_EQ(host.display.texts.size(), 3u);
    const auto& texts = host.display.texts;
    EXPECT_EQ(texts[0].strText + "|" + texts[1].strText + "|" + texts[2].strText, "1|p0|0");
    EXPECT_EQ(std::vector<int>({texts[0].nX, texts[1].nX, texts[2].nX, texts[2].nWidth, texts[2].nHeight}),
              (std::vector<int>{10, 90, 202, 90, 22}));
    host.Draw(1673, 99);
    EXPECT_EQ(host.display.texts.back().strText, "990");
    const size_t nDrawn = host.display.texts.size();
    // Row 100 is past the block, so nothing more is drawn despite the count of 200.
    host.Draw(1673, 100);
    EXPECT_EQ(host.display.texts.size(), nDrawn);

    host.Message(112, VoteRank(3));
    // With a count of 3, row 2 draws its three texts and row 3 none.
    host.Draw(1673, 2);
    EXPECT_EQ(host.display.texts.size(), nDrawn + 3);
    host.Draw(1673, 3);
    EXPECT_EQ(host.display.texts.size(), nDrawn + 3);
}

}  // namespace
