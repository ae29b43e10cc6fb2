// The scenario calls that give the item data and the item containers their
// state, apart from the world's (ScenarioWorldApi.cpp).
#include <climits>
#include <string>
#include <string_view>
#include <utility>
#include <lua.hpp>
#include "hostsim/ScenarioCalls.h"
#include "hostsim/SimHost.h"

namespace {
using scenario::BytesArg;
using scenario::FlagArg;
using scenario::Host;
using scenario::IntArg;
using scenario::NamedRowArg;
using scenario::UnknownName;

// host.item_name(item_id, name): the name the host gives the item, whichever
// of its names a module asks for.
int host_item_name(lua_State* L)
{
    const int nItemId = IntArg(L, 1);
    Host(L).itemLogic.SetItemName(nItemId, luaL_checkstring(L, 2));
    return 0;
}

// host.item_count(type_id, count): how many items of the type the bag
// (container 1) holds, as one stack in a slot of its own (0: none).
int host_item_count(lua_State* L)
{
    const int nTypeId = IntArg(L, 1);
    const int nCount = IntArg(L, 2);
    luaL_argcheck(L, nCount >= 0, 2, "a count is 0 or more");
    Host(L).itemLogic.SetBagCount(nTypeId, nCount);
    return 0;
}

// host.hold_item(container, slot, type_id, count): the container holds a
// stack of the item type in that slot (count 0 empties the slot); what the
// bag (container 1) holds is counted and found by type too.
int host_hold_item(lua_State* L)
{
    const int nContainer = IntArg(L, 1);
    const int nSlot = IntArg(L, 2);
    const int nTypeId = IntArg(L, 3);
    const int nCount = IntArg(L, 4);
    luaL_argcheck(L, nCount >= 0, 4, "a count is 0 or more");
    Host(L).itemLogic.PutStack(nContainer, nSlot, nTypeId, nCount);
    return 0;
}

// host.item_template(type_id, sub_kind, value): the item type's template
// record: its sub-kind (what the containers are counted and searched by) and
// its value column; items held afterwards carry it.
int host_item_template(lua_State* L)
{
    Host(L).itemLogic.SetTemplate(IntArg(L, 1), IntArg(L, 2),
                                  static_cast<int>(luaL_optnumber(L, 3, 0)));
    return 0;
}

// host.attr_name(kind, name): the name the item logic gives an attribute kind.
int host_attr_name(lua_State* L)
{
    Host(L).itemLogic.attrNames[IntArg(L, 1)] = luaL_checkstring(L, 2);
    return 0;
}

// host.item_record(type_id, bytes): the record the items of the type made
// afterwards copy out.
int host_item_record(lua_State* L)
{
    const int nTypeId = IntArg(L, 1);
    const std::string_view bytes = BytesArg(L, 2);
    Host(L).itemLogic.itemRecords[nTypeId].assign(bytes.begin(), bytes.end());
    return 0;
}

// host.locate_item(type_id, found, slot): what a search for the item type
// answers: how many were found and in which slot.
int host_locate_item(lua_State* L)
{
    const int nTypeId = IntArg(L, 1);
    Host(L).itemLogic.located[nTypeId] = {IntArg(L, 2), IntArg(L, 3)};
    return 0;
}

// host.found_item(kind, code, position, count): one more bag item a search
// by kind and function code finds, in the order given.
int host_found_item(lua_State* L)
{
    const std::pair<int, int> key{IntArg(L, 1), IntArg(L, 2)};
    Host(L).itemLogic.bagItems[key].push_back(
        {IntArg(L, 3), IntArg(L, 4)});
    return 0;
}

// host.picture(id, path): the picture the item logic gives for that id
// (whatever the kind asked): an image of that file, the host's own.
int host_picture(lua_State* L)
{
    SimHost& host = Host(L);
    const int nPictureId = IntArg(L, 1);
    host.itemLogic.pictures[nPictureId] = host.images.CreateHostImage(&host.display, luaL_checkstring(L, 2));
    return 0;
}

// The values of an item id's objects settable by name, the value at
// argument 3; each takes the id's objects made or held from then on.
struct ItemValueRow
{
    const char* szName;
    void (*pfnSet)(lua_State* L, SimItemLogic& logic, int nItemId);
};
const ItemValueRow kItemValues[] = {
    {"kind", [](lua_State* L, SimItemLogic& logic, int nItemId) {
         logic.ShapeItems(nItemId, [nKind = IntArg(L, 3)](SimItemObject& item) { item.nKind = nKind; });
     }},
    {"flag", [](lua_State* L, SimItemLogic& logic, int nItemId) {
         logic.ShapeItems(nItemId, [nFlag = IntArg(L, 3)](SimItemObject& item) { item.nItemFlag = nFlag; });
     }},
    {"tip", [](lua_State* L, SimItemLogic& logic, int nItemId) {
         const bool bHasTip = !lua_isnil(L, 3);
         logic.ShapeItems(nItemId, [bHasTip, strTip = bHasTip ? std::string(BytesArg(L, 3)) : std::string()](SimItemObject& item) {
             item.bHasTip = bHasTip;
             item.strTip = strTip;
         });
     }},
    {"icon", [](lua_State* L, SimItemLogic& logic, int nItemId) {
         logic.ShapeItems(nItemId, [bIcon = FlagArg(L, 3)](SimItemObject& item) { item.bHasIcon = bIcon; });
     }},
    {"picture_width", [](lua_State* L, SimItemLogic& logic, int nItemId) {
         logic.ShapeItems(nItemId, [nWidth = IntArg(L, 3)](SimItemObject& item) { item.nPictureWidth = nWidth; });
     }},
    {"picture_height", [](lua_State* L, SimItemLogic& logic, int nItemId) {
         logic.ShapeItems(nItemId, [nHeight = IntArg(L, 3)](SimItemObject& item) { item.nPictureHeight = nHeight; });
     }},
    {"picture_path", [](lua_State* L, SimItemLogic& logic, int nItemId) {
         logic.ShapeItems(nItemId, [strPath = std::string(BytesArg(L, 3))](SimItemObject& item) { item.strPicturePath = strPath; });
     }},
    {"raw_record", [](lua_State* L, SimItemLogic& logic, int nItemId) {
         const std::string_view rawBytes = BytesArg(L, 3);
         logic.ShapeItems(nItemId, [bytes = std::vector<uint8_t>(rawBytes.begin(), rawBytes.end())](SimItemObject& item) {
             item.data = bytes;
         });
     }},
    {"own_template", [](lua_State* L, SimItemLogic& logic, int nItemId) {
         logic.ShapeItems(nItemId, [bOwn = FlagArg(L, 3)](SimItemObject& item) { item.bOwnTemplate = bOwn; });
     }},
    {"class_template", [](lua_State* L, SimItemLogic& logic, int nItemId) {
         logic.ShapeItems(nItemId, [bClass = FlagArg(L, 3)](SimItemObject& item) { item.bClassTemplate = bClass; });
     }},
    {"picture", [](lua_State* L, SimItemLogic& logic, int nItemId) {
         logic.ShapeItems(nItemId, [bPicture = FlagArg(L, 3)](SimItemObject& item) { item.bHasPicture = bPicture; });
     }},
    {"writes_tip", [](lua_State* L, SimItemLogic& logic, int nItemId) {
         logic.ShapeItems(nItemId, [bWrites = FlagArg(L, 3)](SimItemObject& item) { item.bWritesTip = bWrites; });
     }},
    // Not a value of an object: whether the id gives one at all.
    {"exists", [](lua_State* L, SimItemLogic& logic, int nItemId) {
         if (FlagArg(L, 3))
             logic.unknownItems.erase(nItemId);
         else
             logic.unknownItems[nItemId] = true;
     }},
};

// host.item_object(item_id, name, value): a value of the item id's objects by
// one of the names above; an unknown name is an error that names it.
int host_item_object(lua_State* L)
{
    const int nItemId = IntArg(L, 1);
    const ItemValueRow& row = NamedRowArg(L, 2, kItemValues, "host.item_object: no item value named", UnknownName::kNamed);
    row.pfnSet(L, Host(L).itemLogic, nItemId);
    return 0;
}

// host.item_prop(item_id, prop, value): a property of the item id's objects
// made or held from then on; the stack count (2) is host.hold_item's.
int host_item_prop(lua_State* L)
{
    const int nItemId = IntArg(L, 1);
    const int nProp = IntArg(L, 2);
    luaL_argcheck(L, nProp != 2, 2, "property 2 is the stack count: host.hold_item gives it");
    Host(L).itemLogic.ShapeItems(nItemId, [nProp, nValue = IntArg(L, 3)](SimItemObject& item) { item.props[nProp] = nValue; });
    return 0;
}

// host.item_type_info(type_id, info, extra): what the type information and
// extra questions answer for the item type (0 for others).
int host_item_type_info(lua_State* L)
{
    Host(L).itemLogic.typeInfo[IntArg(L, 1)] = {IntArg(L, 2), IntArg(L, 3)};
    return 0;
}

// host.bless_ticket(kind, slot): where the bless ticket is.
int host_bless_ticket(lua_State* L)
{
    SimItemLogic& logic = Host(L).itemLogic;
    logic.nBlessTicketKind = IntArg(L, 1);
    logic.nBlessTicketSlot = IntArg(L, 2);
    return 0;
}

// The item data's answers to the modules' questions, settable by name.
struct ItemAnswerRow
{
    const char* szName;
    void (*pfnSet)(lua_State* L, SimItemLogic& logic);
};
const ItemAnswerRow kItemAnswers[] = {
    {"item_state", [](lua_State* L, SimItemLogic& logic) { logic.bItemStateOk = FlagArg(L, 2); }},
    {"use_info", [](lua_State* L, SimItemLogic& logic) { logic.nUseInfo = IntArg(L, 2); }},
    {"can_use", [](lua_State* L, SimItemLogic& logic) { logic.bCanUse = FlagArg(L, 2); }},
    {"use_of_type", [](lua_State* L, SimItemLogic& logic) { logic.nUseResult = IntArg(L, 2); }},
};

// host.item_answer(question, answer): what the item data answers to one of
// the questions above; an unknown question is an error that names it.
int host_item_answer(lua_State* L)
{
    const ItemAnswerRow& row = NamedRowArg(L, 1, kItemAnswers, "host.item_answer: no item question named", UnknownName::kNamed);
    row.pfnSet(L, Host(L).itemLogic);
    return 0;
}

// host.item_template_record(type_id, bytes): the item type's whole template
// record from its first byte, the rest zero; items held afterwards carry it.
int host_item_template_record(lua_State* L)
{
    const int nTypeId = IntArg(L, 1);
    const std::string_view bytes = BytesArg(L, 2);
    Host(L).itemLogic.SetTemplateRecord(nTypeId, bytes.data(), bytes.size());
    return 0;
}

// host.system_item(container, slot, type_id): the item system's container
// holds an item of the type in that slot (nil type: empties it), apart from
// the item data's containers of host.hold_item.
int host_system_item(lua_State* L)
{
    SimHost& host = Host(L);
    SimItemContainer& container = host.kept.itemSystem.containers[IntArg(L, 1)];
    const int nSlot = IntArg(L, 2);
    if (lua_isnoneornil(L, 3)) {
        container.EmptySlot(nSlot);
        return 0;
    }
    const int nTypeId = IntArg(L, 3);
    host.itemLogic.Shape(container.Hold(nSlot, nTypeId, host.itemLogic.TemplateOf(nTypeId)));
    return 0;
}

// The slot count at argument 2: 0 or more.
int SlotCountArg(lua_State* L)
{
    const lua_Number dSlots = luaL_checknumber(L, 2);
    luaL_argcheck(L, dSlots >= 0 && dSlots <= INT_MAX, 2, "a slot count is 0 or more");
    return static_cast<int>(dSlots);
}

// host.item_container(container, slots): the item data has the container,
// with that many slots (what it holds stays host.hold_item's).
int host_item_container(lua_State* L)
{
    const int nSlots = SlotCountArg(L);
    Host(L).itemLogic.containers[IntArg(L, 1)].nCount = nSlots;
    return 0;
}

// host.system_container(container, slots): the item system's container has
// that many slots, whatever slots host.system_item filled.
int host_system_container(lua_State* L)
{
    const int nSlots = SlotCountArg(L);
    Host(L).kept.itemSystem.containers[IntArg(L, 1)].nCount = nSlots;
    return 0;
}
}  // namespace

namespace scenario {
const luaL_Reg kItemCalls[] = {
    {"item_name", host_item_name},
    {"item_count", host_item_count},
    {"hold_item", host_hold_item},
    {"item_template", host_item_template},
    {"attr_name", host_attr_name},
    {"item_record", host_item_record},
    {"locate_item", host_locate_item},
    {"found_item", host_found_item},
    {"picture", host_picture},
    {"item_object", host_item_object},
    {"item_prop", host_item_prop},
    {"item_type_info", host_item_type_info},
    {"bless_ticket", host_bless_ticket},
    {"item_answer", host_item_answer},
    {"item_template_record", host_item_template_record},
    {"system_item", host_system_item},
    {"item_container", host_item_container},
    {"system_container", host_system_container},
    {nullptr, nullptr},
};
}  // namespace scenario
