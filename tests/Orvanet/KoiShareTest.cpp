/*
 * Drives the koi share through a simulated host. Clicks on container slots arrive as kind-15 UI
 * callbacks, and the script later asks for the remembered koi through lua_KoiTrans. Map changes
 * and a status are polled on frame updates to show a full-screen overlay effect. Message 112 and
 * event 2900 pass a received koi on to the script. Each test first sets up items in the host's
 * item logic and item system, then acts, then reads what the host recorded: fired UI events, item
 * uses, shares and effects.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include "GameLogic/Shared/UIContexts.h"
#include "BodyBytes.h"
#include "CoreTest.h"
#include "WideText.h"

namespace {

// Actor id that SetUp gives kind 2. The tests treat kind 2 as a targeted player and kinds 1 and 5
// as not.
constexpr int kTarget = 501;
// A map the koi share counts as its event map, as the map-polling test shows; 1001 is used as a
// map that is not.
constexpr int kEventMap = 441079;

// An item template record: the template word at byte 0, the type id at byte 616.
std::vector<uint8_t> Template(int nTypeId, int nTemplateWord)
{
    // The word at offset 0 is followed by 612 zero bytes, so the type id lands at 4 + 612 = 616.
    return BodyBytes().I32(nTemplateWord).Zeros(612).I32(nTypeId).bytes;
}

// Starts each test with a player targeted and no overlay on screen, and keeps the templates that
// the item system points at alive for the whole test.
class KoiShareTest : public CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        // AddActor hands back the new actor, so its kind is set in place; without kind 2 the
        // clicks are ignored.
        host.actorMgr.AddActor(kTarget).nKind = 2;
        host.actorMgr.nTargetActorId = kTarget;
        // Other members' effects shown at init are not these tests' business.
        for (SimEffectMgr::Shown& shown : host.effectMgr.shown)
            shown.bRemoved = true;
        // Effects shown before the test stay in the list, so a later overlay's handle counts on
        // from here: the first one built gets m_nBase + 1.
        m_nBase = static_cast<int>(host.effectMgr.shown.size());
        // Baseline for checking that an update or a resize built no new effect.
        m_nCreatedBefore = host.effectMgr.created.size();
    }
    int m_nBase = 0;
    size_t m_nCreatedBefore = 0;
    // The host's kind-15 callbacks for a click on a container slot.
    void Click(int nContainer, int nSlot)
    {
        // The context lives on the stack, so its address is only good while the callback runs.
        stItemClickCtx click{nContainer, nSlot};
        host.gameUI.InvokeCallback(15, nContainer, &click, nullptr);
    }
    // An item in the bag as the item data and the item system show it.
    void PutInBag(int nSlot, int nTypeId, int nTemplateWord = 0)
    {
        // The item goes into both views at the same slot and type; the template word seen by a
        // later use comes from the record given to the item system.
        host.itemLogic.Hold(1, nSlot, nTypeId, 1);
        m_templates.push_back(Template(nTypeId, nTemplateWord));
        // A deque keeps earlier elements in place on push_back, so the pointers handed out for
        // earlier items stay valid.
        host.kept.itemSystem.containers[1].Hold(nSlot, nTypeId, &m_templates.back());
    }
    // The type, template word, container and slot of the last item use.
    std::array<int, 4> LastUse() const
    {
        // With no use yet this gives all zeros, which the tests compare against to show that
        // nothing was remembered.
        if (host.itemLogic.typeUses.empty())
            return {};
        const SimItemLogic::TypeUse& use = host.itemLogic.typeUses.back();
        // The third value comes from nCount; the tests expect 1 there, the bag.
        return {use.nKind, use.nTemplateId, use.nCount, use.nSlot};
    }
    void EnterEveningOn(int nMapId)
    {
        host.actorMgr.nCurMapId = nMapId;
        // Status 3320 is what the overlay waits for; the tests erase it to take the overlay down.
        host.actorMgr.mainActor.statusList.Add(3320, 60000);
    }
    // Only effects still shown count, which is why SetUp marks earlier ones removed.
    std::vector<SimEffectMgr::Shown> Overlays() const { return host.effectMgr.OnScreen(); }
    SimEffect& LastEffect() { return host.effectMgr.effects.back(); }

    std::deque<std::vector<uint8_t>> m_templates;
};

// The host calls the core's callback and then the koi share's own: a koi
// click reaches the koi share through both, so the script hears it twice.
TEST_F(KoiShareTest, ABagKoiClickedWhileAPlayerIsTargetedTellsTheScriptItsKind)
{
    // The arguments event 624 fires with, for each type: 20747701 gives "0", the next three give
    // "1", and 20747702 is not treated as a koi, so nothing fires.
    const struct {
        int nTypeId;
        std::vector<std::string> fired;
    } kCases[] = {
        {20747701, {"0", "0"}},
        {20747699, {"1", "1"}},
        {20747698, {"1", "1"}},
        {20747700, {"1", "1"}},
        {20747702, {}},
    };
    int nSlot = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nTypeId);
        host.recorder.Clear();
        // Each case gets a fresh slot, 1 to 5, so earlier items never answer the click.
        PutInBag(++nSlot, c.nTypeId);
        Click(1, nSlot);
        EXPECT_EQ(Fired(624), c.fired);
    }
    host.recorder.Clear();
    Click(1, 40);  // an empty slot
    Click(3, 1);   // another container
    // An empty bag slot and a slot of container 3 that holds nothing fire nothing.
    EXPECT_TRUE(Fired(624).empty());
}

TEST_F(KoiShareTest, WithoutAPlayerTargetedAClickDoesNothing)
{
    PutInBag(4, 20747701, 77);
    // Kinds 1 and 5 are not players, so these clicks are ignored.
    for (int nKind : {1, 5}) {
        SCOPED_TRACE(nKind);
        host.actorMgr.actors[kTarget]->nKind = nKind;
        Click(1, 4);
    }
    host.actorMgr.actors[kTarget]->nKind = 2;
    // A target id with no actor behind it is ignored as well.
    host.actorMgr.nTargetActorId = 999;  // gone
    Click(1, 4);
    EXPECT_TRUE(Fired(624).empty());
    // Asking when nothing was remembered leaves the item uses empty, so LastUse reads zeros.
    host.CallLua("lua_KoiTrans", {0, false});
    EXPECT_EQ(LastUse(), (std::array<int, 4>{0, 0, 0, 0}));  // nothing remembered
}

TEST_F(KoiShareTest, AKoiOutsideTheBagCountsOnlyWhenTheBagHoldsExactlyThatOne)
{
    // The bag copy at slot 4 carries template word 0x1234, which a successful outside click must
    // report.
    PutInBag(4, 20747699, 0x1234);
    const struct {
        const char* szWhat;
        int nCountProp;
        bool bLocated;
        int nFound, nBagSlot;
        int nCountAsked;
        bool bRemembered;
    } kCases[] = {
        {"one, found at bag slot 4", 0, true, 1, 4, 1, true},
        {"count property 1", 1, true, 1, 4, 1, true},
        {"two of them", 2, true, 1, 4, 2, false},
        {"the search failed", 0, false, 1, 4, 1, false},
        {"not found", 0, true, 0, 4, 1, false},
        {"no bag slot", 0, true, 1, -1, 1, false},
    };
    // Containers 2 and 68 are both outside the bag and must behave the same.
    for (int nContainer : {2, 68}) {
        for (const auto& c : kCases) {
            SCOPED_TRACE(testing::Message() << nContainer << ": " << c.szWhat);
            host.recorder.Clear();
            host.itemLogic.typeUses.clear();
            host.itemLogic.locateCounts.clear();
            // Slot 7 of the outer container holds the koi. Its property 14 sets the count asked of
            // the search: 0 or 1 asks for 1, and 2 asks for 2.
            SimItemObject& item = host.itemLogic.Hold(nContainer, 7, 20747699, 1);
            item.props[14] = c.nCountProp;
            // The located table answers the search with a found count and a bag slot; leaving it
            // empty makes the search fail.
            host.itemLogic.located.clear();
            if (c.bLocated)
                host.itemLogic.located[20747699] = {c.nFound, c.nBagSlot};
            // Held again in each case with the same template, so a remembered use can name bag
            // slot 4 and word 0x1234.
            host.kept.itemSystem.containers[1].Hold(4, 20747699, &m_templates.back());
            Click(nContainer, 7);
            ASSERT_FALSE(host.itemLogic.locateCounts.empty());
            // The first search's count is checked even in cases that then remember nothing.
            EXPECT_EQ(host.itemLogic.locateCounts[0], c.nCountAsked);
            const std::vector<std::string> kFired = c.bRemembered ? std::vector<std::string>{"1", "1"} : std::vector<std::string>{};
            EXPECT_EQ(Fired(624), kFired);
            // When the koi is remembered, the use names the bag copy at slot 4, not the clicked
            // slot 7.
            if (c.bRemembered) {
                host.CallLua("lua_KoiTrans", {0, true});
                EXPECT_EQ(LastUse(), (std::array<int, 4>{20747699, 0x1234, 1, 4}));
            }
        }
    }
}

TEST_F(KoiShareTest, TheRememberedKoiIsUsedAndSharedOnlyWhenAsked)
{
    PutInBag(9, 20747701, 42);
    Click(1, 9);
    // With false the koi is used but nothing is shared.
    host.CallLua("lua_KoiTrans", {0, false});
    EXPECT_EQ(LastUse(), (std::array<int, 4>{20747701, 42, 1, 9}));
    EXPECT_TRUE(host.kept.zephTalk.shares.empty());

    host.CallLua("lua_KoiTrans", {0, true});
    // The second call uses the koi again before sharing, so two uses are recorded.
    EXPECT_EQ(host.itemLogic.typeUses.size(), 2u);
    ASSERT_EQ(host.kept.zephTalk.shares.size(), 1u);
    const SimZephTalk::Share& share = host.kept.zephTalk.shares[0];
    EXPECT_EQ(share.nKind, 0);
    EXPECT_FALSE(share.strText.empty());
    EXPECT_EQ(share.nLength, 200);
    EXPECT_EQ(share.strLink, "logo.png");
    EXPECT_EQ(share.nFlag, 10);
}

// Spending another item than the koi would lose it: a click on any other
// item, in the bag or found there from another container, is not remembered.
TEST_F(KoiShareTest, TheRememberedKoiChangesOnlyWhenAnotherKoiIsClicked)
{
    PutInBag(9, 20747701, 42);
    PutInBag(10, 555, 43);  // a sword
    PutInBag(11, 20747699, 44);
    host.itemLogic.Hold(2, 7, 555, 1);
    // The sword in container 2 is found at bag slot 10, so that click takes the outside-container
    // path yet still names no koi.
    host.itemLogic.located[555] = {1, 10};
    Click(1, 9);
    Click(1, 10);
    Click(2, 7);
    host.CallLua("lua_KoiTrans", {0, false});
    // Neither the sword in the bag nor the sword found from container 2 replaced the first koi.
    EXPECT_EQ(LastUse(), (std::array<int, 4>{20747701, 42, 1, 9}));

    // A second koi replaces the first, and the sword clicked after it does not undo that.
    Click(1, 11);
    Click(1, 10);
    host.CallLua("lua_KoiTrans", {0, false});
    EXPECT_EQ(LastUse(), (std::array<int, 4>{20747699, 44, 1, 11}));
}

TEST_F(KoiShareTest, TheSharedWordingComesFromWinIniWhenItGivesOne)
{
    const std::string strIni = testing::TempDir() + "koi-share.ini";
    std::ofstream(strIni) << "[Orvanet]\nKoiShareText=Forward the koi!\n";
    // The koi share reads its wording from the file that WIN_INI names, section Orvanet, key
    // KoiShareText.
    ASSERT_EQ(setenv("WIN_INI", strIni.c_str(), 1), 0);
    PutInBag(9, 20747701, 42);
    Click(1, 9);
    host.CallLua("lua_KoiTrans", {0, true});
    // Cleanup runs before the assertions, so a failing ASSERT cannot leave the variable set or the
    // file behind for later tests.
    unsetenv("WIN_INI");
    std::remove(strIni.c_str());
    ASSERT_EQ(host.kept.zephTalk.shares.size(), 1u);
    EXPECT_EQ(host.kept.zephTalk.shares[0].strText, "Forward the koi!");
}

TEST_F(KoiShareTest, TheMapIsTestedAtOnceAndThenAfter5000MillisecondsOfItsOwnUpdates)
{
    EnterEveningOn(1001);
    // Frames takes a frame count and milliseconds per update. With 0 ms the map is still tested on
    // the first update, and 1001 is not the event map.
    host.Frames(1, 0);  // tested at once: not an activity map
    EnterEveningOn(kEventMap);
    // The switch to the event map is not seen until 5000 ms of updates since the last test, and 2
    // × 2499 = 4998 falls short.
    host.Frames(1, 2499);  // two updates a frame: 4998 ms
    EXPECT_FALSE(Core()->GetKoiShare().IsOnEventMap());
    EXPECT_TRUE(Overlays().empty());
    host.Frames(1, 1);  // 4999 tests nothing, 5000 does
    EXPECT_TRUE(Core()->GetKoiShare().IsOnEventMap());
    ASSERT_EQ(Overlays().size(), 1u);

    // Leaving is likewise seen only at the next test, so the overlay stays through 4998 ms and
    // goes at 5000.
    host.actorMgr.nCurMapId = 1001;  // left: seen at the next test
    host.Frames(1, 2499);
    EXPECT_EQ(Overlays().size(), 1u);
    host.Frames(1, 1);
    EXPECT_TRUE(Overlays().empty());
}

TEST_F(KoiShareTest, TheEveningOverlayCoversTheScreenAndFollowsThePlayerWhileTheStatusLasts)
{
    // The first test of a map happens on the first update, so 10 ms is enough for the overlay to
    // appear.
    EnterEveningOn(661148);
    host.actorMgr.mainActor.nX = 300;
    host.actorMgr.mainActor.nY = 200;
    host.Frames(1, 10);
    ASSERT_EQ(Overlays().size(), 1u);
    // The effect names no file; the picture comes from the layer's image instead.
    EXPECT_EQ(Overlays()[0].strFile, "<empty>");
    SimEffect& overlay = LastEffect();
    EXPECT_EQ(overlay.nBegins, 1);
    ASSERT_EQ(overlay.layers.size(), 1u);
    EXPECT_EQ(overlay.layers[0].fScaleX, 8.0f);  // twice 1024 over 256
    EXPECT_EQ(overlay.layers[0].fScaleY, 8.0f);
    ASSERT_NE(overlay.layers[0].pImage, nullptr);
    EXPECT_EQ(static_cast<SimImage*>(overlay.layers[0].pImage)->strPath,
              "res\\uires\\Activities\\NationalDayActivity\\evening.gsa");
    // The layer sits at the player's position.
    EXPECT_EQ(overlay.layers[0].nX, 300);
    EXPECT_EQ(overlay.layers[0].nY, 200);

    host.actorMgr.mainActor.nX = 310;
    host.Frames(1, 10);
    EXPECT_EQ(overlay.layers[0].nX, 310);
    EXPECT_EQ(host.effectMgr.effects.size(), m_nCreatedBefore + 1);  // built once

    // Dropping the status takes the overlay down on the next update even though the map has not
    // changed.
    host.actorMgr.mainActor.statusList.statuses.erase(3320);
    host.Frames(1, 10);
    EXPECT_TRUE(Overlays().empty());
}

TEST_F(KoiShareTest, AResizeRebuildsAShownOverlayOnly)
{
    // With no overlay shown, a resize builds nothing.
    host.CallLua("lua_ResizeScreen", {800, 600});
    EXPECT_EQ(host.effectMgr.created.size(), m_nCreatedBefore);

    EnterEveningOn(kEventMap);
    host.Frames(1, 10);
    ASSERT_EQ(Overlays().size(), 1u);
    for (auto args : {std::initializer_list<LuaArg>{800}, std::initializer_list<LuaArg>{800, 600, 1}}) {
        host.CallLua("lua_ResizeScreen", args);
        EXPECT_EQ(Overlays()[0].nHandle, m_nBase + 1);
    }
    // The rebuilt overlay's scale follows the new width, 2 × 512 / 256 = 4, and the rebuild gives
    // it the next handle, m_nBase + 2.
    host.display.uScreenWidth = 512;
    host.CallLua("lua_ResizeScreen", {512, 384});
    ASSERT_EQ(Overlays().size(), 1u);
    EXPECT_EQ(Overlays()[0].nHandle, m_nBase + 2);
    EXPECT_EQ(LastEffect().layers[0].fScaleX, 4.0f);
}

// A removed overlay's effect is not moved again when no new one can be made.
TEST_F(KoiShareTest, AnOverlayThatCouldNotBeRebuiltLeavesTheOldEffectAlone)
{
    EnterEveningOn(kEventMap);
    host.Frames(1, 10);
    SimEffect& old = LastEffect();
    host.actorMgr.mainActor.statusList.statuses.erase(3320);
    host.Frames(1, 10);
    ASSERT_TRUE(Overlays().empty());
    // The moves counted after removal; none may follow while creation fails.
    const int nMoves = old.nLayerMoves;

    // Effect creation now fails, so the overlay cannot be rebuilt during these three frames.
    host.effectMgr.bCanCreate = false;
    EnterEveningOn(kEventMap);
    host.Frames(3, 10);
    EXPECT_EQ(old.nLayerMoves, nMoves);
    EXPECT_TRUE(Overlays().empty());

    host.effectMgr.bCanCreate = true;  // tried again on the next update
    host.Frames(1, 10);
    EXPECT_EQ(Overlays().size(), 1u);
}

TEST_F(KoiShareTest, AReceivedKoiReachesTheScriptWithItsTextCutTo62Characters)
{
    const std::string strText(100, 'k');
    // The body is a byte, two 16-bit values, then 3 and -7, which the script receives as '3/-7',
    // and finally the text in a 101-byte field, of which the script gets only the first 62
    // characters.
    host.Message(112, BodyBytes().U8(4).U16(5).U16(40).I32(3).I32(-7).Text(strText, 101).bytes);
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"625 '3/-7', '" + std::string(62, 'k') + "'"});

    host.recorder.Clear();
    // Event 2900 with 21 makes the script hear 623 with one empty argument.
    host.Event(2900, 21);
    EXPECT_EQ(Fired(623), std::vector<std::string>{""});

    // the 62nd byte would begin a character
    const std::string strWide = WideText("a", 39);
    host.recorder.Clear();
    host.Message(112, BodyBytes().U8(4).U16(5).U16(40).I32(3).I32(-7).Text(strWide, 101).bytes);
    // The cut falls back to 61 bytes so that no character is split.
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"625 '3/-7', '" + strWide.substr(0, 61) + "'"});
}

}  // namespace
