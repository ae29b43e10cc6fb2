/*
 * Tests the item-related host.* Lua functions against the simulated host's item logic and item
 * system. Object values are keyed by item id and checked on each route a module uses to get an
 * item object: a new object, the item's template, and an object held in the bag. A value that
 * reaches only one route therefore fails. Properties, type information, the bless ticket's place,
 * canned answers to item questions and container slot counts are set the same way, and unknown
 * names are expected to fail with an error naming them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include "GameLogic/Shared/UIContexts.h"
#include "HostTest.h"
#include "ScenarioRun.h"
#include "hostsim/ScenarioApi.h"

namespace {

// Matches the literal 7001 written into the Lua chunks below.
constexpr int kItem = 7001;
constexpr int kOtherItem = 7002;

class ScenarioItemApiTest : public HostTest
{
protected:
    void SetUp() override { RegisterScenarioApi(host); }

    // An object of the item made, one taken as a template and one held in
    // the bag, as the modules come by them.
    std::vector<IItemObject*> ObjectsOf(int nItemId)
    {
        // The stack goes into the bag at a slot numbered like the item, so the GetItem call below
        // finds it there.
        host.itemLogic.PutStack(SimItemLogic::kBag, nItemId, nItemId, 1);
        // The three objects come from the three routes: a new object, the item's template, and the
        // held object.
        return {host.itemLogic.CreateItemObject(nItemId), host.itemLogic.GetItemTemplate(0, nItemId),
                host.itemLogic.GetItem(SimItemLogic::kBag, nItemId)};
    }
    // The picture record of the object's picture: its width, height and path.
    static std::string PictureOf(IItemObject* pItem)
    {
        // The record holds width at byte 8 and height at byte 12 as 4-byte ints, and a
        // zero-terminated path at IItemPicture::kPathOffset; memcpy reads the ints without
        // alignment concerns.
        const auto* pRecord = static_cast<const uint8_t*>(pItem->GetTemplate(0)->GetPicture()->GetRecord(0, 0));
        int nWidth = 0;
        int nHeight = 0;
        std::memcpy(&nWidth, pRecord + 8, 4);
        std::memcpy(&nHeight, pRecord + 12, 4);
        // By default this gives '32x32 ' followed by the path, which is why the cases cut the
        // string at 5 and 6 characters.
        return std::to_string(nWidth) + "x" + std::to_string(nHeight) + " " +
               reinterpret_cast<const char*>(pRecord + IItemPicture::kPathOffset);
    }
    static std::string RawRecordOf(IItemObject* pItem)
    {
        int nSize = 0;
        // The size comes back through the pointer, and the string is built with that length so
        // that embedded zero bytes survive, as the 'r\0aw' case needs.
        const void* pData = pItem->GetRawData(&nSize);
        return pData ? std::string(static_cast<const char*>(pData), nSize) : "<none>";
    }
    static std::string TipOf(IItemObject* pItem)
    {
        const char* szTip = pItem->GetIcon()->GetTipText(nullptr, 0, 0);
        return szTip ? szTip : "<none>";
    }
};

// Each value reaches the objects of its item id however a module comes by
// them, and no other item's.
TEST_F(ScenarioItemApiTest, AnItemObjectsValuesAreSettableByNameForItsIdsObjectsMadeOrHeldAfterwards)
{
    const struct {
        const char* szSet;  // with the item id and name before it
        std::function<std::string(SimItemLogic&, IItemObject*)> read;
        std::string strDefault;  // empty: not the same for every item
        std::string strSet;
    } kCases[] = {
        {"'kind', 4", [](SimItemLogic&, IItemObject* p) { return std::to_string(p->GetKind()); }, "1", "4"},
        {"'flag', 9", [](SimItemLogic& logic, IItemObject* p) { return std::to_string(logic.QueryItemFlag(p)); }, "0", "9"},
        {"'tip', 'Koi of luck'", [](SimItemLogic&, IItemObject* p) { return TipOf(p); }, "", "Koi of luck"},
        {"'tip', nil", [](SimItemLogic&, IItemObject* p) { return TipOf(p); }, "", "<none>"},
        {"'icon', 0", [](SimItemLogic&, IItemObject* p) { return std::string(p->GetIcon() ? "icon" : "no icon"); }, "icon",
         "no icon"},
        {"'picture_width', 48", [](SimItemLogic&, IItemObject* p) { return PictureOf(p).substr(0, 5); }, "32x32", "48x32"},
        {"'picture_height', 40", [](SimItemLogic&, IItemObject* p) { return PictureOf(p).substr(0, 5); }, "32x32", "32x40"},
        {"'picture_path', 'icon/koi.gsa'", [](SimItemLogic&, IItemObject* p) { return PictureOf(p).substr(6); }, "",
         "icon/koi.gsa"},
        {"'raw_record', 'r\\0aw'", [](SimItemLogic&, IItemObject* p) { return RawRecordOf(p); }, "<none>",
         std::string("r\0aw", 4)},
        {"'own_template', 0", [](SimItemLogic&, IItemObject* p) { return std::string(p->GetTemplate(0) ? "own" : "none"); },
         "own", "none"},
        {"'class_template', 0",
         [](SimItemLogic&, IItemObject* p) {
             // A missing class and a class with no template both count as none.
             return std::string(p->GetClass() && p->GetClass()->GetClassTemplate(0) ? "class's" : "none");
         },
         "class's", "none"},
        {"'picture', 0",
         [](SimItemLogic&, IItemObject* p) { return std::string(p->GetTemplate(0)->GetPicture() ? "picture" : "none"); },
         "picture", "none"},
        {"'writes_tip', 0",
         [](SimItemLogic&, IItemObject* p) {
             // Zero-filled, so an untouched szTip starts with a zero byte and reads as not
             // written.
             stSlotTipCtx tip{};
             p->GetIcon()->GetTipText(&tip, 0, 0);
             return std::string(tip.szTip[0] != '\0' ? "written" : "not written");
         },
         "written", "not written"},
    };
    // Each case works on its own id, from 7002 upward, so no case sees another case's value.
    int nItemId = kItem;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szSet);
        ++nItemId;
        // Builds a call such as host.item_object(7002, 'kind', 4).
        ASSERT_TRUE(host.RunLua("host.item_object(" + std::to_string(nItemId) + ", " + c.szSet + ")"));
        for (IItemObject* pItem : ObjectsOf(nItemId)) {
            ASSERT_NE(pItem, nullptr);
            EXPECT_EQ(c.read(host.itemLogic, pItem), c.strSet);
        }
        // Cases whose default differs by item skip this check; the rest read an id 1000 higher,
        // which no case sets.
        if (!c.strDefault.empty()) {
            EXPECT_EQ(c.read(host.itemLogic, host.itemLogic.CreateItemObject(nItemId + 1000)), c.strDefault);
        }
    }
}

TEST_F(ScenarioItemApiTest, LaterValuesOfAnItemGoOverEarlierOnesAndAnUnknownNameIsAnErrorNamingIt)
{
    // The second kind replaces the first.
    ASSERT_TRUE(host.RunLua("host.item_object(7001, 'kind', 4) host.item_object(7001, 'kind', 6)"));
    EXPECT_EQ(host.itemLogic.CreateItemObject(kItem)->GetKind(), 6);
    EXPECT_FALSE(host.RunLua("host.item_object(7001, 'colour', 3)"));
    EXPECT_NE(host.recorder.lines.back().find("no item value named 'colour'"), std::string::npos) << host.recorder.lines.back();
}

TEST_F(ScenarioItemApiTest, AnItemIdMayGiveNoObjectUntilItIsGivenOneAgain)
{
    // 'exists' takes false or a number. While it is off, the id gives neither an object nor a
    // template, and other ids are unaffected.
    ASSERT_TRUE(host.RunLua("host.item_object(7001, 'exists', false)"));
    EXPECT_EQ(host.itemLogic.CreateItemObject(kItem), nullptr);
    EXPECT_EQ(host.itemLogic.GetItemTemplate(0, kItem), nullptr);
    EXPECT_NE(host.itemLogic.CreateItemObject(kOtherItem), nullptr);
    ASSERT_TRUE(host.RunLua("host.item_object(7001, 'exists', 1)"));
    EXPECT_NE(host.itemLogic.CreateItemObject(kItem), nullptr);
}

TEST_F(ScenarioItemApiTest, AnItemsPropertiesAreSettableButItsStackCountIsTheHeldStacks)
{
    // hold_item puts 4 of item 7001 into container 2, slot 7, as GetItem(2, 7) below reads it.
    ASSERT_TRUE(host.RunLua("host.item_prop(7001, 14, 3) host.item_prop(7001, 5, -1) host.hold_item(2, 7, 7001, 4)"));
    for (IItemObject* pItem : {host.itemLogic.CreateItemObject(kItem), host.itemLogic.GetItem(2, 7)}) {
        EXPECT_EQ(pItem->GetProp(14), 3);
        EXPECT_EQ(pItem->GetProp(5), -1);
        // A property that was never set reads 0.
        EXPECT_EQ(pItem->GetProp(6), 0);
    }
    // Property 2 is the held stack's count, 4, and host.item_prop refuses to set it.
    EXPECT_EQ(host.itemLogic.GetItem(2, 7)->GetProp(2), 4);
    EXPECT_EQ(host.itemLogic.CreateItemObject(kOtherItem)->GetProp(14), 0);
    EXPECT_FALSE(host.RunLua("host.item_prop(7001, 2, 9)"));
    EXPECT_NE(host.recorder.lines.back().find("stack count"), std::string::npos) << host.recorder.lines.back();
}

TEST_F(ScenarioItemApiTest, TheTypeInformationAndTheBlessTicketsPlaceAreSettable)
{
    ASSERT_TRUE(host.RunLua("host.item_type_info(7001, 12, 34) host.bless_ticket(3, 17)"));
    EXPECT_EQ(host.itemLogic.QueryTypeInfo(kItem), 12);
    EXPECT_EQ(host.itemLogic.QueryTypeExtra(kItem), 34);
    EXPECT_EQ(host.itemLogic.QueryTypeInfo(kOtherItem), 0);
    EXPECT_EQ(host.itemLogic.QueryTypeExtra(kOtherItem), 0);
    int nKind = -1;
    int nSlot = -1;
    // Both outputs start at -1, so a call that filled nothing would not pass.
    host.itemLogic.GetBlessTicketPos(&nKind, &nSlot);
    EXPECT_EQ(std::make_pair(nKind, nSlot), std::make_pair(3, 17));
}

TEST_F(ScenarioItemApiTest, TheItemDatasAnswersAreSettableByQuestionAndAnUnknownQuestionIsAnError)
{
    const struct {
        const char* szSet;
        std::function<int(SimItemLogic&)> ask;
        int nBefore, nAfter;
    } kCases[] = {
        {"'item_state', false", [](SimItemLogic& logic) { return int(logic.CheckItemState(nullptr, 0)); }, 1, 0},
        {"'use_info', 12", [](SimItemLogic& logic) { return logic.GetUseInfo(nullptr, 0); }, 7, 12},
        {"'can_use', 0", [](SimItemLogic& logic) { return int(logic.CanUse(logic.GetUseInfo(nullptr, 0))); }, 1, 0},
        {"'use_of_type', 0", [](SimItemLogic& logic) { return logic.UseItemOfType(1, 2, 3, 4, 0, 0, 0); }, 1, 0},
    };
    // Each answer is read before and after its setting; the defaults are 1, 7, 1 and 1. can_use is
    // asked with whatever GetUseInfo answers at that moment.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szSet);
        EXPECT_EQ(c.ask(host.itemLogic), c.nBefore);
        ASSERT_TRUE(host.RunLua(std::string("host.item_answer(") + c.szSet + ")"));
        EXPECT_EQ(c.ask(host.itemLogic), c.nAfter);
    }
    EXPECT_FALSE(host.RunLua("host.item_answer('can_sell', 1)"));
    EXPECT_NE(host.recorder.lines.back().find("no item question named 'can_sell'"), std::string::npos);
}

// The item system's containers are not the item data's: host.hold_item
// leaves them alone, host.system_item fills them.
TEST_F(ScenarioItemApiTest, TheItemSystemsSlotsHoldItemsWithTheirTypesWholeTemplateRecord)
{
    // hold_item fills only the item data's container 1, slot 2, while system_item puts an object
    // of item 7001 into the item system's container 1, slot 3.
    ASSERT_TRUE(host.RunLua("host.item_template_record(7001, 'TPL') host.item_object(7001, 'kind', 5)"
                            " host.hold_item(1, 2, 7002, 1) host.system_item(1, 3, 7001)"));
    IItemSlot* pHeldOnly = host.kept.itemSystem.GetSlot(1, 0, 2);
    ASSERT_NE(pHeldOnly, nullptr);
    EXPECT_EQ(pHeldOnly->GetItem(), nullptr);
    IItemObject* pItem = host.kept.itemSystem.GetSlot(1, 0, 3)->GetItem();
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(pItem->GetTypeId(), kItem);
    EXPECT_EQ(pItem->GetKind(), 5);
    const auto* pTemplate = static_cast<const char*>(pItem->GetTemplateData());
    ASSERT_NE(pTemplate, nullptr);
    // The four bytes compared include the zero after 'TPL', which shows that the short record
    // given is padded.
    EXPECT_EQ(std::string(pTemplate, 4), std::string("TPL\0", 4));
    // The bytes from 600 to the end must be twenty zeros, so this passes only when kTemplateSize
    // is 620.
    EXPECT_EQ(std::string(pTemplate + 600, SimItemLogic::kTemplateSize - 600), std::string(20, '\0'));
    // system_item does not reach the item data's slots.
    EXPECT_EQ(host.itemLogic.GetItem(1, 3), nullptr);

    // Passing nil empties the slot again.
    ASSERT_TRUE(host.RunLua("host.system_item(1, 3, nil)"));
    EXPECT_EQ(host.kept.itemSystem.GetSlot(1, 0, 3)->GetItem(), nullptr);
}

// What the modules do with the item data a scenario gave, as the transcript
// shows it. The koi share remembers the koi clicked from the item system's
// bag and uses it by its template's type and word; the marriage's blessing
// names the bless ticket's place.
TEST(ScenarioItemProgramTest, ModulesActOnTheItemDataTheScenarioGave)
{
    const struct {
        const char* szWhat;
        std::string strScenario;
        const char* szShown;
    } kCases[] = {
        {"the koi transfer",
         "local function le(n) return string.char(n % 256, math.floor(n / 256) % 256, math.floor(n / 65536) % 256,"
         " math.floor(n / 16777216)) end\n"
         "host.actor(501, 4294967297, 'Bob', 2)\n"
         "host.set('target', 501)\n"
         "host.item_template_record(20747701, le(4660) .. string.rep('\\0', 612) .. le(20747701))\n"
         "host.hold_item(1, 3, 20747701, 1)\n"
         "host.system_item(1, 3, 20747701)\n"
         "host.click_item(1, 3)\n"
         "lua_KoiTrans(0, true)\n",
         "ui 624 OnKoiTrans 0\nuse-item-of-type 20747701 4660 1 3\n"},
        {"the blessing", "host.bless_ticket(3, 17)\nhost.frames(1)\nlua_Marriage_SendBlessTicket('Joy')\n",
         "send 160 03 03 00 11 01 4a 6f 79\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        // RunPrints runs the scenario and checks that its transcript shows the given lines. In the
        // koi case, the template record holds 4660 in its first four bytes and the item id after
        // 612 zero bytes, and 'use-item-of-type' prints the id, 4660, and the clicked container 1
        // and slot 3.
        EXPECT_TRUE(RunPrints(c.strScenario, c.szShown));
    }
}

TEST_F(ScenarioItemApiTest, TheItemDatasAndTheItemSystemsContainersHaveTheSlotCountsGivenApart)
{
    EXPECT_EQ(host.itemLogic.GetContainer(40), nullptr);  // none is there until given
    // The item data's container 40 gets 30 slots and container 41 gets none, while the item
    // system's bag gets 60 slots even though it holds only one item, at slot 3.
    ASSERT_TRUE(host.RunLua("host.item_container(40, 30) host.system_item(1, 3, 7001) host.system_container(1, 60)"
                            " host.item_container(41, 0)"));
    const struct
    {
        const char* szWhat;
        IItemContainer* pContainer;
        int nSlots;
    } kCases[] = {
        {"the item data's container 40", host.itemLogic.GetContainer(40), 30},
        {"the item data's empty container 41", host.itemLogic.GetContainer(41), 0},
        {"the item system's bag, past the slots it holds", host.kept.itemSystem.GetContainer(1, 0), 60},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        ASSERT_NE(c.pContainer, nullptr);
        EXPECT_EQ(c.pContainer->GetCount(), c.nSlots);
    }
    EXPECT_EQ(host.itemLogic.GetContainer(1), nullptr);  // the item system's bag is not the item data's
    EXPECT_NE(host.kept.itemSystem.GetContainer(1, 0)->GetItem(3), nullptr);
    // A negative slot count makes the chunk fail with the error read below.
    EXPECT_FALSE(host.RunLua("host.item_container(40, -1)"));
    EXPECT_NE(host.recorder.lines.back().find("a slot count is 0 or more"), std::string::npos);
}

}  // namespace
