#include <lua.hpp>
#include <string>
#include "GameLogic/Orvanet/ZK7VIP.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IGameUI.h"
#include "IItemLogic.h"
#include "IRemindSystem.h"
#include "IResourceMgr.h"

// The privilege shop of four items, its refresh, the wish gift and the rare items.
namespace {
constexpr size_t kShopEntries = 4;
constexpr uint32_t kRefreshSilver = 20000;
constexpr int kResetBox = 55323;
constexpr int kResetRefused = 55324;

// A shop list, as shop_reply::kList carries it; offsets from the list's first byte.
namespace shop_list {
constexpr size_t kBlessValue = 0;  // i32
constexpr size_t kWishTime = 4;    // i32: the last wish gift, server seconds (ISync clock)
constexpr size_t kCount = 8;       // u8: items; at most kShopEntries are kept
constexpr size_t kEntries = 9;     // kEntrySize bytes each; kShopEntries places whatever the count
constexpr size_t kEntrySize = 5;
constexpr size_t kSize = kEntries + kShopEntries * kEntrySize;
// In an entry, from its first byte:
constexpr size_t kItemType = 0;  // i32: item type id
constexpr size_t kBought = 4;    // u8: times bought
}  // namespace shop_list

// Message 162, type 3 (vip_reply::kType), by vip_reply::kSubType: offsets
// from the payload's first byte (body byte 3); read only when the result is 0.
namespace shop_reply {
constexpr size_t kCoins = 1;       // i32: sub-type 1, the coins left
constexpr size_t kShopIndex = 5;   // i32: sub-type 1, the entry bought; -1, or any index outside the shop, none
constexpr size_t kBlessValue = 1;  // i32: sub-type 3
constexpr size_t kList = 1;        // sub-types 2 and 4: a shop_list
constexpr size_t kFreeRefreshUsed = kList + shop_list::kSize;  // u8: sub-type 4 only, today's free refresh is used
}  // namespace shop_reply

constexpr int kRareTable = 78;
constexpr int kRareKey = 701246;
constexpr int kRareCount = 10;
// Only the item type id that begins each 5-byte entry is read.
constexpr size_t kRareRecordSize = 5 + 5 * (kRareCount - 1) + 4;
}  // namespace

int CZK7VIP::PushPrivilegeShopData(lua_State* L)
{
    if (m_pScript == nullptr || m_pItemLogic == nullptr)
        return 0;
    lua_createtable(L, 0, 4);
    m_pScript->SetNumberField(L, "nShopItem", static_cast<int>(m_ShopItems.size()), -1);
    lua_createtable(L, static_cast<int>(m_ShopItems.size()), 0);
    const int nNameFirst = 0;
    const int nNameSecond = 259;
    for (size_t i = 0; i < m_ShopItems.size(); ++i) {
        IItemObject* pItem = m_ShopItems[i].pItem;
        if (pItem == nullptr)
            continue;
        const char* szName = m_pItemLogic->GetItemName(pItem->GetTypeId(), &nNameFirst, &nNameSecond);
        lua_createtable(L, 0, 2);
        m_pScript->SetStringField(L, "Name", szName ? szName : "", -1);
        m_pScript->SetNumberField(L, "nBuy", m_ShopItems[i].nBought, -1);
        lua_rawseti(L, -2, static_cast<int>(i));
    }
    lua_setfield(L, -2, "ShopItem");
    m_pScript->SetNumberField(L, "nCoin", m_nCoin, -1);
    m_pScript->SetNumberField(L, "nBlessValue", m_nBlessValue, -1);
    return 1;
}

void CZK7VIP::BuyShopItem(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_ShopItems.size()))
        return;
    IItemObject* pItem = m_ShopItems[size_t(nIndex)].pItem;
    if (pItem == nullptr)
        return;
    // Message 162: buy the shop entry.
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(kGroupShop)             // 0 u8: group 3
        .U8(1)                     // 1 u8: operation 1, buy
        .I32(nIndex)               // 2 i32: the shop index
        .I32(pItem->GetTypeId());  // 6 i32: its item type
    req.Send(kVipMsg);
}

void CZK7VIP::AskShopReset()
{
    if (m_pRemindSystem != nullptr)
        m_pRemindSystem->ShowConfirm(12, kResetBox, nullptr, &CZK7VIP::OnConfirm, 0, 0, 0, 0, nullptr);
}

void CZK7VIP::ResetConfirmed(int)
{
    SendShopReset();
}

void CZK7VIP::SendShopReset()
{
    if (m_pLoginMgr == nullptr || m_pItemLogic == nullptr)
        return;
    if (m_pItemLogic->GetSilverNotes() >= kRefreshSilver || m_bFreeRefreshUsed == 0) {
        // Message 162: refresh the shop.
        Request req(m_pLoginMgr, Request::kKeepRest);
        req.U8(kGroupShop)  // 0 u8: group 3
            .U8(2);         // 1 u8: operation 2, refresh
        req.Send(kVipMsg);
    } else if (m_pRemindSystem != nullptr) {
        m_pRemindSystem->ShowTip(kResetRefused, 0);
    }
}

void CZK7VIP::SendPickWish()
{
    // Message 162: pick the wish gift.
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(kGroupShop)  // 0 u8: group 3
        .U8(3);         // 1 u8: operation 3, pick the wish gift
    req.Send(kVipMsg);
}

void CZK7VIP::SendWishPoll()
{
    if (m_pGameUI == nullptr)
        return;
    // Message 162: ask whether the wish gift is ready.
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(kGroupShop)  // 0 u8: group 3
        .U8(4);         // 1 u8: operation 4, poll the wish gift
    req.Send(kVipMsg);
}

void CZK7VIP::SetBlessValue(int nValue)
{
    m_nBlessValue = nValue;
    FireUIEvent(m_pGameUI, kVipTextEvent, "%d, %d", 6, nValue);
}

void CZK7VIP::FireCoinText()
{
    FireUIEvent(m_pGameUI, kVipTextEvent, "%d, %d", 5, m_nCoin);
}

void CZK7VIP::FireShopBuyCounts()
{
    int nBought[kShopEntries] = {};
    for (size_t i = 0; i < kShopEntries && i < m_ShopItems.size(); ++i)
        nBought[i] = m_ShopItems[i].nBought;
    FireUIEvent(m_pGameUI, kVipTextEvent, "%d, %d, %d, %d, %d", 9, nBought[0], nBought[1], nBought[2], nBought[3]);
}

void CZK7VIP::OnShopMsg(const BodyReader& payload, int nResult)
{
    static const ReplyRow kSubTypes[] = {
        {1, &CZK7VIP::OnShopBought},
        {2, &CZK7VIP::OnShopList},
        {3, &CZK7VIP::OnBlessValue},
        {4, &CZK7VIP::OnShopListWithFlag},
    };
    if (nResult == 0)
        RouteReply(kSubTypes, payload.U8(vip_reply::kSubType), payload, nResult);
}

void CZK7VIP::OnShopBought(const BodyReader& payload, int)
{
    m_nCoin = payload.I32(shop_reply::kCoins);
    const int nIndex = payload.I32(shop_reply::kShopIndex);
    if (nIndex >= 0 && nIndex < static_cast<int>(m_ShopItems.size())) {
        ++m_ShopItems[size_t(nIndex)].nBought;
        FireShopBuyCounts();
    }
    FireCoinText();
}

void CZK7VIP::OnShopList(const BodyReader& payload, int)
{
    m_bFreeRefreshUsed = 1;
    ApplyShopList(payload.From(shop_reply::kList));
}

void CZK7VIP::OnBlessValue(const BodyReader& payload, int)
{
    SetBlessValue(payload.I32(shop_reply::kBlessValue));
}

void CZK7VIP::OnShopListWithFlag(const BodyReader& payload, int)
{
    m_bFreeRefreshUsed = payload.U8(shop_reply::kFreeRefreshUsed);
    ApplyShopList(payload.From(shop_reply::kList));
}

void CZK7VIP::ApplyShopList(const BodyReader& list)
{
    SetBlessValue(list.I32(shop_list::kBlessValue));
    m_nWishTime = list.I32(shop_list::kWishTime);
    RefreshWishCooldown();
    if (m_pItemLogic == nullptr)
        return;
    // The server may name more items than the shop shows; it always has four places.
    m_ShopItems.assign(kShopEntries, stShopItem());
    std::string names[kShopEntries];
    const int nCount = list.U8(shop_list::kCount);
    const int nNameFirst = 0;
    const int nNameSecond = 259;
    for (size_t k = 0; k < kShopEntries && int(k) < nCount; ++k) {
        const BodyReader entry = list.From(shop_list::kEntries + shop_list::kEntrySize * k);
        IItemObject* pItem = m_pItemLogic->CreateItemObject(entry.I32(shop_list::kItemType));
        if (pItem == nullptr)
            continue;
        if (const char* szName = m_pItemLogic->GetItemName(pItem->GetTypeId(), &nNameFirst, &nNameSecond))
            names[k] = szName;
        m_ShopItems[k] = {pItem, entry.U8(shop_list::kBought)};
    }
    if (m_pGameUI == nullptr)
        return;
    FireUIEvent(m_pGameUI, kVipTextEvent, "%d, %d, '%s', '%s', '%s', '%s'", 8, nCount, names[0].c_str(),
                names[1].c_str(), names[2].c_str(), names[3].c_str());
    FireShopBuyCounts();
}

void CZK7VIP::RefreshWishCooldown()
{
    const int nCooldown = GetVipLevelInfo(kInfoWishCooldown, m_nVipLevel);
    if (nCooldown != 0) {
        int64_t nLeft = int64_t(m_nWishTime) + nCooldown - GetServerTime();
        if (nLeft < 0)
            nLeft = 0;
        if (nLeft > nCooldown)
            nLeft = nCooldown;
        m_nWishLeft = ClampMs(nLeft * 1000);
    } else {
        FireUIEvent(m_pGameUI, kVipTextEvent, "%d, %d, %d, '%s'", 7, 0, 100, "00:00:00");
    }
    m_nWishCooldown = ClampMs(int64_t(nCooldown) * 1000);
}

void CZK7VIP::UpdateWish(int nElapsedMs)
{
    // A level without a cooldown has no wish to come due, so nothing to poll for.
    if (m_nWishCooldown <= 0 || m_nWishCooldown < m_nWishLeft)
        return;
    if (m_nWishLeft > 0) {
        m_nWishPollMs = 0;
        const char* szText = CountDownText(m_nWishLeft, nElapsedMs);
        if (szText != nullptr)
            FireUIEvent(m_pGameUI, kVipTextEvent, "%d, %d, %d, '%s'", 7, m_nWishLeft, m_nWishCooldown, szText);
        return;
    }
    // Once the cooldown has run out, ask once a second until a list brings a new wish time.
    if (PollSecondBegins(m_nWishPollMs, nElapsedMs))
        SendWishPoll();
}

void CZK7VIP::CreateRareItems()
{
    if (m_pResourceMgr == nullptr || m_pItemLogic == nullptr || !m_RareItems.empty())
        return;
    IDataTable* pTable = GetCheckedTable(m_pResourceMgr, kRareTable, kRareRecordSize);
    const BodyReader record(pTable ? pTable->Find(&kRareKey, sizeof(kRareKey)) : nullptr, kRareRecordSize);
    if (record.Empty())
        return;
    for (int k = 0; k < kRareCount; ++k)
        if (IItemObject* pItem = m_pItemLogic->CreateItemObject(record.I32(5 + 5 * size_t(k))))
            m_RareItems.push_back(pItem);
}
