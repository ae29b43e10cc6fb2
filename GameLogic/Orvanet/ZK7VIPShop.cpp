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

// A shop list: bless value, wish time, item count, then four entries of 5 bytes.
constexpr size_t kListCountOffset = 8;
constexpr size_t kListEntriesOffset = 9;
constexpr size_t kListEntrySize = 5;
constexpr size_t kListSize = kListEntriesOffset + kShopEntries * kListEntrySize;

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
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(kGroupShop).U8(1).I32(nIndex).I32(pItem->GetTypeId());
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
        Request req(m_pLoginMgr, Request::kKeepRest);
        req.U8(kGroupShop).U8(2);
        req.Send(kVipMsg);
    } else if (m_pRemindSystem != nullptr) {
        m_pRemindSystem->ShowTip(kResetRefused, 0);
    }
}

void CZK7VIP::SendPickWish()
{
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(kGroupShop).U8(3);
    req.Send(kVipMsg);
}

void CZK7VIP::SendWishPoll()
{
    if (m_pGameUI == nullptr)
        return;
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(kGroupShop).U8(4);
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
        RouteReply(kSubTypes, payload.U8(0), payload, nResult);
}

void CZK7VIP::OnShopBought(const BodyReader& payload, int)
{
    m_nCoin = payload.I32(1);
    const int nIndex = payload.I32(5);
    if (nIndex >= 0 && nIndex < static_cast<int>(m_ShopItems.size())) {
        ++m_ShopItems[size_t(nIndex)].nBought;
        FireShopBuyCounts();
    }
    FireCoinText();
}

void CZK7VIP::OnShopList(const BodyReader& payload, int)
{
    m_bFreeRefreshUsed = 1;
    ApplyShopList(payload.From(1));
}

void CZK7VIP::OnBlessValue(const BodyReader& payload, int)
{
    SetBlessValue(payload.I32(1));
}

void CZK7VIP::OnShopListWithFlag(const BodyReader& payload, int)
{
    m_bFreeRefreshUsed = payload.U8(1 + kListSize);
    ApplyShopList(payload.From(1));
}

void CZK7VIP::ApplyShopList(const BodyReader& list)
{
    SetBlessValue(list.I32(0));
    m_nWishTime = list.I32(4);
    RefreshWishCooldown();
    if (m_pItemLogic == nullptr)
        return;
    // The server may name more items than the shop shows; it always has four places.
    m_ShopItems.assign(kShopEntries, stShopItem());
    std::string names[kShopEntries];
    const int nCount = list.U8(kListCountOffset);
    const int nNameFirst = 0;
    const int nNameSecond = 259;
    for (size_t k = 0; k < kShopEntries && int(k) < nCount; ++k) {
        const BodyReader entry = list.From(kListEntriesOffset + kListEntrySize * k);
        IItemObject* pItem = m_pItemLogic->CreateItemObject(entry.I32(0));
        if (pItem == nullptr)
            continue;
        if (const char* szName = m_pItemLogic->GetItemName(pItem->GetTypeId(), &nNameFirst, &nNameSecond))
            names[k] = szName;
        m_ShopItems[k] = {pItem, entry.U8(4)};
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
