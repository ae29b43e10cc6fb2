/*
 * Registers the module's Lua functions and UI callbacks with the host under the module's id. Each
 * Lua function fetches the singleton and does nothing without it. The data getters return whatever
 * count their Push method leaves on the Lua stack, and the others return 0. Some functions accept
 * only a single argument of one type through IsOnlyArg; the rest read their arguments through the
 * LuaArg helpers without checking how many there are.
 */
#include <lua.hpp>
#include "GameLogic/Orvanet/ZK7VIP.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Registration.h"

// The module's Lua C functions and UI callbacks. Every function reaches the
// module through its singleton and does nothing without it.
namespace {

// True only for exactly one argument of the given type. A call with (true, 1), or with a number
// where a boolean is expected, is ignored by its caller.
bool IsOnlyArg(lua_State* L, int nType)
{
    return lua_gettop(L) == 1 && lua_type(L, 1) == nType;
}

int lua_StartFish(lua_State* L)
{
    CZK7VIP* pVip = CZK7VIP::GetSingletonPtr();
    if (pVip != nullptr && IsOnlyArg(L, LUA_TBOOLEAN))
        pVip->StartFish(LuaArgBool(L, 1));
    return 0;
}

int lua_EndFish(lua_State*)
{
    if (CZK7VIP* pVip = CZK7VIP::GetSingletonPtr())
        pVip->EndFish();
    return 0;
}

int lua_ShowFishDlg(lua_State* L)
{
    CZK7VIP* pVip = CZK7VIP::GetSingletonPtr();
    if (pVip != nullptr && IsOnlyArg(L, LUA_TBOOLEAN))
        pVip->ShowFishDlg(LuaArgBool(L, 1));
    return 0;
}

int lua_CreateRareItem(lua_State*)
{
    if (CZK7VIP* pVip = CZK7VIP::GetSingletonPtr())
        pVip->CreateRareItems();
    return 0;
}

int lua_GetVipLevelData(lua_State* L)
{
    CZK7VIP* pVip = CZK7VIP::GetSingletonPtr();
    // Without the module it returns no values, so the Lua call yields nothing.
    return pVip ? pVip->PushVipLevelData(L) : 0;
}

int lua_OpenVip(lua_State* L)
{
    // The argument is read without any count or type check.
    if (CZK7VIP* pVip = CZK7VIP::GetSingletonPtr())
        pVip->OpenVip(LuaArgInt(L, 1));
    return 0;
}

int lua_GetVipFreeData(lua_State* L)
{
    CZK7VIP* pVip = CZK7VIP::GetSingletonPtr();
    return pVip ? pVip->PushVipFreeData(L) : 0;
}

int lua_GetPrivilegeShopData(lua_State* L)
{
    CZK7VIP* pVip = CZK7VIP::GetSingletonPtr();
    return pVip ? pVip->PushPrivilegeShopData(L) : 0;
}

int lua_BuyVipShopItem(lua_State* L)
{
    CZK7VIP* pVip = CZK7VIP::GetSingletonPtr();
    if (pVip != nullptr && IsOnlyArg(L, LUA_TNUMBER))
        pVip->BuyShopItem(LuaArgInt(L, 1));
    return 0;
}

int lua_SpeedUpReset(lua_State*)
{
    if (CZK7VIP* pVip = CZK7VIP::GetSingletonPtr())
        pVip->AskShopReset();
    return 0;
}

int lua_PickWishGift(lua_State*)
{
    if (CZK7VIP* pVip = CZK7VIP::GetSingletonPtr())
        pVip->SendPickWish();
    return 0;
}

int lua_GetAutoFightData(lua_State* L)
{
    CZK7VIP* pVip = CZK7VIP::GetSingletonPtr();
    return pVip ? pVip->PushAutoFightData(L) : 0;
}

int lua_SwichAutoFight(lua_State*)
{
    if (CZK7VIP* pVip = CZK7VIP::GetSingletonPtr())
        pVip->SwitchAutoFight();
    return 0;
}

int lua_StartAutoFight(lua_State*)
{
    if (CZK7VIP* pVip = CZK7VIP::GetSingletonPtr())
        pVip->StartAutoFight();
    return 0;
}

int lua_StopAutoFight(lua_State*)
{
    if (CZK7VIP* pVip = CZK7VIP::GetSingletonPtr())
        pVip->SendStopAutoFight();
    return 0;
}

int lua_GetActStuntData(lua_State* L)
{
    CZK7VIP* pVip = CZK7VIP::GetSingletonPtr();
    return pVip ? pVip->PushActStuntData(L) : 0;
}

int lua_GetVipViewData(lua_State* L)
{
    CZK7VIP* pVip = CZK7VIP::GetSingletonPtr();
    // The single number argument is passed through as the second argument of PushVipViewData.
    if (pVip == nullptr || !IsOnlyArg(L, LUA_TNUMBER))
        return 0;
    return pVip->PushVipViewData(L, LuaArgInt(L, 1));
}

int lua_ActStuntStart(lua_State* L)
{
    // Reads three unchecked arguments: the slot, the activity name and the double-experience flag.
    if (CZK7VIP* pVip = CZK7VIP::GetSingletonPtr())
        pVip->StartProxy(LuaArgInt(L, 1), LuaArgText(L, 2), LuaArgBool(L, 3));
    return 0;
}

int lua_ActStuntStop(lua_State* L)
{
    CZK7VIP* pVip = CZK7VIP::GetSingletonPtr();
    // Stopping goes through a confirm box first (AskStopProxy), so this call does not send
    // anything itself.
    if (pVip != nullptr && IsOnlyArg(L, LUA_TNUMBER))
        pVip->AskStopProxy(LuaArgInt(L, 1));
    return 0;
}

int lua_ActStuntSpeedUp(lua_State* L)
{
    CZK7VIP* pVip = CZK7VIP::GetSingletonPtr();
    // Speeding up also shows a confirm box, and only when enough time is left on the slot.
    if (pVip != nullptr && IsOnlyArg(L, LUA_TNUMBER))
        pVip->AskSpeedUpProxy(LuaArgInt(L, 1));
    return 0;
}

int lua_GetWelfare(lua_State* L)
{
    CZK7VIP* pVip = CZK7VIP::GetSingletonPtr();
    if (pVip != nullptr && IsOnlyArg(L, LUA_TNUMBER))
        pVip->GetWelfare(LuaArgInt(L, 1));
    return 0;
}

// The flags of these two are numbers: any value but 0 switches on.
int lua_SetStuntRepeat(lua_State* L)
{
    if (CZK7VIP* pVip = CZK7VIP::GetSingletonPtr())
        pVip->SetProxyRepeat(LuaArgInt(L, 1), LuaArgNumber(L, 2) != 0);
    return 0;
}

int lua_SetStuntName(lua_State* L)
{
    if (CZK7VIP* pVip = CZK7VIP::GetSingletonPtr())
        pVip->SetProxyName(LuaArgInt(L, 1), LuaArgText(L, 2));
    return 0;
}

int lua_SetStuntDoubleXP(lua_State* L)
{
    if (CZK7VIP* pVip = CZK7VIP::GetSingletonPtr())
        pVip->SetProxyDoubleXP(LuaArgInt(L, 1), LuaArgNumber(L, 2) != 0);
    return 0;
}

int lua_FishSubmit_CloseUI(lua_State*)
{
    // Closing the window empties every cell and resets the bag items' submitted amounts.
    if (CZK7VIP* pVip = CZK7VIP::GetSingletonPtr())
        pVip->SetFishSubmitOpen(false);
    return 0;
}

int lua_Fish_ClearCommitItem(lua_State*)
{
    // Empties the cells but leaves the window marked open.
    if (CZK7VIP* pVip = CZK7VIP::GetSingletonPtr())
        pVip->ClearSubmitItems();
    return 0;
}

int lua_Fish_Commit(lua_State*)
{
    // Sends only when at least one cell is filled.
    if (CZK7VIP* pVip = CZK7VIP::GetSingletonPtr())
        pVip->CommitFish();
    return 0;
}

// Each row pairs the name scripts call with its C function, and RegisterLuaFunctions registers
// them all under GetId().
const LuaFunctionRow kLuaFunctions[] = {
    {"lua_StartFish", lua_StartFish},
    {"lua_EndFish", lua_EndFish},
    {"lua_ShowFishDlg", lua_ShowFishDlg},
    {"lua_CreateRareItem", lua_CreateRareItem},
    {"lua_GetVipLevelData", lua_GetVipLevelData},
    {"lua_OpenVip", lua_OpenVip},
    {"lua_GetVipFreeData", lua_GetVipFreeData},
    {"lua_GetPrivilegeShopData", lua_GetPrivilegeShopData},
    {"lua_BuyVipShopItem", lua_BuyVipShopItem},
    {"lua_SpeedUpReset", lua_SpeedUpReset},
    {"lua_PickWishGift", lua_PickWishGift},
    {"lua_GetAutoFightData", lua_GetAutoFightData},
    {"lua_SwichAutoFight", lua_SwichAutoFight},
    {"lua_StartAutoFight", lua_StartAutoFight},
    {"lua_StopAutoFight", lua_StopAutoFight},
    {"lua_GetActStuntData", lua_GetActStuntData},
    {"lua_GetVipViewData", lua_GetVipViewData},
    {"lua_ActStuntStart", lua_ActStuntStart},
    {"lua_ActStuntStop", lua_ActStuntStop},
    {"lua_ActStuntSpeedUp", lua_ActStuntSpeedUp},
    {"lua_GetWelfare", lua_GetWelfare},
    {"lua_SetStuntRepeat", lua_SetStuntRepeat},
    {"lua_SetStuntName", lua_SetStuntName},
    {"lua_SetStuntDoubleXP", lua_SetStuntDoubleXP},
    {"lua_FishSubmit_CloseUI", lua_FishSubmit_CloseUI},
    {"lua_Fish_ClearCommitItem", lua_Fish_ClearCommitItem},
    {"lua_Fish_Commit", lua_Fish_Commit},
};


// Each row gives an event code, a static handler and a widget id. The same handlers serve the
// shop, rare and submit widgets. OnItemClick is also registered for the bag, so bag clicks reach
// OnSubmitClick while the submission window is open.
const UICallbackRow kUICallbacks[] = {
    {31, &CZK7VIP::GetSlotTip, CZK7VIP::kShopWidget},
    {17, &CZK7VIP::OnDrawDialog, CZK7VIP::kShopWidget},
    {10, &CZK7VIP::HasSlotTip, CZK7VIP::kShopWidget},
    {31, &CZK7VIP::GetSlotTip, CZK7VIP::kRareWidget},
    {17, &CZK7VIP::OnDrawDialog, CZK7VIP::kRareWidget},
    {10, &CZK7VIP::HasSlotTip, CZK7VIP::kRareWidget},
    {15, &CZK7VIP::OnItemClick, CZK7VIP::kSubmitWidget},
    {15, &CZK7VIP::OnItemClick, 1},  // the bag
    {10, &CZK7VIP::HasSlotTip, CZK7VIP::kSubmitWidget},
    {31, &CZK7VIP::GetSlotTip, CZK7VIP::kSubmitWidget},
    {17, &CZK7VIP::OnDrawDialog, CZK7VIP::kSubmitWidget},
};
}  // namespace

void CZK7VIP::RegisterScripting()
{
    // The callbacks are registered before the Lua functions, both under the id GetId() returns.
    RegisterUICallbacks(m_pGameUI, GetId(), kUICallbacks);
    RegisterLuaFunctions(m_pGameUI, GetId(), kLuaFunctions);
}
