// The scenario calls that give the item data and the item containers their
// state, apart from the world's (ScenarioWorldApi.cpp).
#include <string>
#include <utility>
#include <lua.hpp>
#include "hostsim/ScenarioCalls.h"
#include "hostsim/SimHost.h"

namespace {
using scenario::Host;

// host.item_name(item_id, name): the name the host gives the item, whichever
// of its names a module asks for.
int host_item_name(lua_State* L)
{
    const int nItemId = static_cast<int>(luaL_checknumber(L, 1));
    Host(L).itemLogic.SetItemName(nItemId, luaL_checkstring(L, 2));
    return 0;
}

// host.item_count(type_id, count): how many items of the type the bag
// (container 1) holds, as one stack in a slot of its own (0: none).
int host_item_count(lua_State* L)
{
    const int nTypeId = static_cast<int>(luaL_checknumber(L, 1));
    const int nCount = static_cast<int>(luaL_checknumber(L, 2));
    luaL_argcheck(L, nCount >= 0, 2, "a count is 0 or more");
    Host(L).itemLogic.SetBagCount(nTypeId, nCount);
    return 0;
}

// host.hold_item(container, slot, type_id, count): the container holds a
// stack of the item type in that slot (count 0 empties the slot); what the
// bag (container 1) holds is counted and found by type too.
int host_hold_item(lua_State* L)
{
    const int nContainer = static_cast<int>(luaL_checknumber(L, 1));
    const int nSlot = static_cast<int>(luaL_checknumber(L, 2));
    const int nTypeId = static_cast<int>(luaL_checknumber(L, 3));
    const int nCount = static_cast<int>(luaL_checknumber(L, 4));
    luaL_argcheck(L, nCount >= 0, 4, "a count is 0 or more");
    Host(L).itemLogic.PutStack(nContainer, nSlot, nTypeId, nCount);
    return 0;
}

// host.item_template(type_id, sub_kind, value): the item type's template
// record: its sub-kind (what the containers are counted and searched by) and
// its value column; items held afterwards carry it.
int host_item_template(lua_State* L)
{
    Host(L).itemLogic.SetTemplate(static_cast<int>(luaL_checknumber(L, 1)), static_cast<int>(luaL_checknumber(L, 2)),
                                  static_cast<int>(luaL_optnumber(L, 3, 0)));
    return 0;
}

// host.attr_name(kind, name): the name the item logic gives an attribute kind.
int host_attr_name(lua_State* L)
{
    Host(L).itemLogic.attrNames[static_cast<int>(luaL_checknumber(L, 1))] = luaL_checkstring(L, 2);
    return 0;
}

// host.item_record(type_id, bytes): the record the items of the type made
// afterwards copy out.
int host_item_record(lua_State* L)
{
    size_t nLen = 0;
    const int nTypeId = static_cast<int>(luaL_checknumber(L, 1));
    const char* pBytes = luaL_checklstring(L, 2, &nLen);
    Host(L).itemLogic.itemRecords[nTypeId].assign(pBytes, pBytes + nLen);
    return 0;
}

// host.locate_item(type_id, found, slot): what a search for the item type
// answers: how many were found and in which slot.
int host_locate_item(lua_State* L)
{
    const int nTypeId = static_cast<int>(luaL_checknumber(L, 1));
    Host(L).itemLogic.located[nTypeId] = {static_cast<int>(luaL_checknumber(L, 2)), static_cast<int>(luaL_checknumber(L, 3))};
    return 0;
}

// host.found_item(kind, code, position, count): one more bag item a search
// by kind and function code finds, in the order given.
int host_found_item(lua_State* L)
{
    const std::pair<int, int> key{static_cast<int>(luaL_checknumber(L, 1)), static_cast<int>(luaL_checknumber(L, 2))};
    Host(L).itemLogic.bagItems[key].push_back(
        {static_cast<int>(luaL_checknumber(L, 3)), static_cast<int>(luaL_checknumber(L, 4))});
    return 0;
}

// host.picture(id, path): the picture the item logic gives for that id
// (whatever the kind asked): an image of that file, the host's own.
int host_picture(lua_State* L)
{
    SimHost& host = Host(L);
    const int nPictureId = static_cast<int>(luaL_checknumber(L, 1));
    host.itemLogic.pictures[nPictureId] = host.images.CreateHostImage(&host.display, luaL_checkstring(L, 2));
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
    {nullptr, nullptr},
};
}  // namespace scenario
