// The recharge duel shop, the recharge ranking rows and the player's picture.
#include "GameLogic/Orvanet/Carnival.h"

#include <cstdint>
#include <cstdio>
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIContexts.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IDataTable.h"
#include "IDisplay.h"
#include "IGameUI.h"
#include "IImage.h"
#include "IItemLogic.h"
#include "INetwork.h"
#include "IRemindSystem.h"

namespace {
constexpr int kEventNumInput = 56;
constexpr int kEventShopItem = 152;
constexpr int kEventOpenRanking = 585;
constexpr int kEventRankingCount = 586;
constexpr int kOpShop = 5;
constexpr int kShopTable = 92;
constexpr uint16_t kShopRecordKey = 34;
constexpr size_t kShopRecordSize = 18;
constexpr int kMostPerPurchase = 99;
constexpr int kMaxCount = 255;  // the count leaves as one byte
constexpr int kHeadPictureKind = 7;
// Message 112, category 17 reply: the recharge ranking (stRechargeRank),
// whose block from body byte kBlock is kept as it came (m_RankBlock). The
// other offsets count from the block's first byte, or in a row from the row's.
namespace rank_reply {
constexpr size_t kBlock = 3;         // kRankBlockSize bytes: the block below
constexpr size_t kRowCount = 0;      // u8, in the block: rows shown; cells from it on draw nothing
constexpr size_t kSecondValue = 1;   // u8, in the block: passed to the script
constexpr size_t kThirdValue = 2;    // i32, in the block: passed to the script
constexpr size_t kRows = 6;          // in the block: kRowSize bytes each, 500 of them
constexpr size_t kRowSize = 38;
constexpr size_t kRowName = 0;       // char[kRowNameWidth], in a row (stRechargeRankRow)
constexpr size_t kRowNameWidth = 32;
constexpr size_t kRowValue = 32;     // i32, in a row: shown as a number
constexpr size_t kRowNumber = 36;    // u8, in a row: shown as a number
constexpr size_t kRowCode = 37;      // i8, in a row: shown as the network module's text for that code
}  // namespace rank_reply
constexpr int kRankRowHeight = 22;
constexpr uint32_t kRankTextColor = 0xFFFFFFFF;

bool IsShopIndex(int nIndex)
{
    return nIndex == 0 || nIndex == 1;
}

// Counts that a purchase request can carry.
bool IsBuyableCount(int nCount)
{
    return nCount >= 1 && nCount <= kMaxCount;
}

IItemLogic* ItemLogic()
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    return pCore ? pCore->GetItemLogic() : nullptr;
}
}  // namespace

// Item 0 comes from the record's later bytes.
void CCarnival::LoadShopItems()
{
    m_Shop[0] = {20747625, 1, nullptr};
    m_Shop[1] = {21902961, 10, nullptr};
    IDataTable* pTable = COrvanet::GetSingletonPtr()->GetRecordTable(kShopTable, kShopRecordSize);
    const uint8_t key[2] = {kShopRecordKey, 0};
    const void* pRecord = pTable ? pTable->Find(key, 2) : nullptr;
    if (pRecord == nullptr)
        return;
    const BodyReader record(pRecord, kShopRecordSize);
    m_Shop[0].nItemId = record.I32(10);
    m_Shop[0].nPrice = record.I32(14);
    m_Shop[1].nItemId = record.I32(2);
    m_Shop[1].nPrice = record.I32(6);
}

void CCarnival::ReleaseShopItems()
{
    for (stRechargeShopItem& item : m_Shop) {
        if (item.pItem != nullptr)
            item.pItem->Release();
        item.pItem = nullptr;
    }
}

// An item that cannot be made leaves its cell empty and is asked for again
// at its next draw.
void CCarnival::RefreshShopItems()
{
    IItemLogic* pItemLogic = ItemLogic();
    if (pItemLogic == nullptr)
        return;
    ReleaseShopItems();
    for (stRechargeShopItem& item : m_Shop)
        item.pItem = pItemLogic->CreateItemObject(item.nItemId);
    for (int i = 0; i < 2; ++i) {
        const char* szName = pItemLogic->GetTemplateName(m_Shop[i].nItemId);
        FireUIEvent(m_pGameUI, kEventShopItem, "%d, '%s', %d", i, szName ? szName : "", m_Shop[i].nPrice);
    }
}

void CCarnival::DrawShopItem(const stCellDrawCtx& cell)
{
    if (!IsShopIndex(cell.nCellIndex))
        return;
    if (m_Shop[cell.nCellIndex].pItem == nullptr)
        RefreshShopItems();
    IItemObject* pItem = m_Shop[cell.nCellIndex].pItem;
    if (IItemIcon* pIcon = pItem ? pItem->GetIcon() : nullptr)
        pIcon->DrawIcon(&cell, 0, 0, 0, 0, 0, 0, 0);
}

int CCarnival::GetSlotTip(stSlotTipCtx* pTip)
{
    if (pTip == nullptr || pTip->nWidgetId != kWidgetShop || !IsShopIndex(pTip->nCellIndex))
        return 0;
    IItemObject* pItem = m_Shop[pTip->nCellIndex].pItem;
    IItemIcon* pIcon = pItem ? pItem->GetIcon() : nullptr;
    if (pIcon == nullptr)
        return 0;
    pIcon->GetTipText(pTip, 0, 0);  // the view writes the tip into the context
    return 1;
}

int CCarnival::lua_BuyRechargeShopItem(lua_State* L)
{
    CCarnival* pCarnival = GetSingletonPtr();
    const int nArgs = lua_gettop(L);
    const int nIndex = LuaArgInt(L, 1);
    if (pCarnival != nullptr && nArgs >= 1 && IsShopIndex(nIndex))
        pCarnival->BuyFromScript(nIndex, nArgs == 2 && LuaArgInt(L, 2) != 0);
    return 0;
}

// Asking opens the count input with the most the points pay for.
void CCarnival::BuyFromScript(int nIndex, bool bAsk)
{
    const int nPrice = m_Shop[nIndex].nPrice;
    int nMost = nPrice > 0 ? m_nPoints / nPrice : 0;
    if (nMost > kMostPerPurchase)
        nMost = kMostPerPurchase;
    if (nMost < 1) {
        ShowTextTip("积分不足");
        return;
    }
    if (!bAsk)
        BuyShopItem(nIndex, 1);
    else if (m_pGameUI != nullptr)
        FireUIEvent(m_pGameUI, kEventNumInput, "%d,%d,%d,%d,%d,%d, %d", nMost, nMost, kWidgetShop, 0, kWidgetShop, 0,
                    nIndex);
}

int CCarnival::OnNumberInput(const stNumberInputCtx* pInput)
{
    if (pInput == nullptr)
        return 0;
    return ShowBuyConfirm(pInput->nCallerTag, pInput->nNumber) ? 1 : 0;
}

bool CCarnival::ShowBuyConfirm(int nIndex, int nCount)
{
    IItemLogic* pItemLogic = ItemLogic();
    if (!IsShopIndex(nIndex) || !IsBuyableCount(nCount) || m_pGameUI == nullptr || pItemLogic == nullptr)
        return false;
    const char* szName = pItemLogic->GetTemplateName(m_Shop[nIndex].nItemId);
    char szText[255];
    FormatGbkText(szText, "是否消耗 /C16%lld /C00积分 购买 /C12%d /C00个 %s",
                  static_cast<long long>(nCount) * m_Shop[nIndex].nPrice, nCount, szName ? szName : "");
    m_pGameUI->MessageBox(szText, "提示", 1, kBoxBuy, kBoxBuy, nIndex, nCount, 0, "Check Message");
    return true;
}

int CCarnival::OnMsgBoxOk(const stMsgBoxAnswerCtx* pAnswer)
{
    if (pAnswer == nullptr || !pAnswer->IsConfirmed() || pAnswer->nBoxId != kBoxBuy)
        return 0;
    return BuyShopItem(pAnswer->nValue1, pAnswer->nValue2) ? 1 : 0;
}

// CS_CARNIVAL_SHOP. The points are not tested again: the server decides.
bool CCarnival::BuyShopItem(int nIndex, int nCount)
{
    if (!IsShopIndex(nIndex) || !IsBuyableCount(nCount))
        return false;
    Request req(m_pLoginMgr, Request::kKeepRest);
    WriteHead(req, kOpShop);
    req.I32(m_Shop[nIndex].nItemId)         // 4, i32: the item to buy
        .U8(static_cast<uint8_t>(nCount));  // 8, u8: how many
    FinishRequest(req, "发送后台协议： CS_CARNIVAL_SHOP");
    SendQuery();
    return true;
}

// ---- Ranking ----

void CCarnival::OnRankingMsg(const BodyReader& body)
{
    body.Copy(rank_reply::kBlock, m_RankBlock, sizeof(m_RankBlock));
    const BodyReader block(m_RankBlock, sizeof(m_RankBlock));
    FireUIEvent(m_pGameUI, kEventOpenRanking, "%d", 1);
    FireUIEvent(m_pGameUI, kEventRankingCount, "%d,%d,%d", block.U8(rank_reply::kRowCount),
                block.U8(rank_reply::kSecondValue), block.I32(rank_reply::kThirdValue));
}

void CCarnival::DrawRankRow(const stCellDrawCtx& cell)
{
    const BodyReader block(m_RankBlock, sizeof(m_RankBlock));
    if (m_pLoginMgr == nullptr || cell.nCellIndex < 0 || cell.nCellIndex >= block.U8(rank_reply::kRowCount))
        return;
    const BodyReader row = block.From(rank_reply::kRows + rank_reply::kRowSize * static_cast<size_t>(cell.nCellIndex));
    char szName[rank_reply::kRowNameWidth + 1];
    row.CopyText(rank_reply::kRowName, rank_reply::kRowNameWidth, szName, sizeof(szName));
    const char* szCode = m_pLoginMgr->GetKindName(row.I8(rank_reply::kRowCode));
    char szText[100];
    const int nX = cell.rect.x;
    const int nY = cell.rect.y;
    std::snprintf(szText, sizeof(szText), "%d", cell.nCellIndex + 1);
    m_pDisplay->DrawText(nX, nY, 50, kRankRowHeight, szText, 12, 0, kRankTextColor, 5);
    m_pDisplay->DrawText(nX + 47, nY, 90, kRankRowHeight, szName, 12, 0, kRankTextColor, 5);
    std::snprintf(szText, sizeof(szText), "%d", row.I32(rank_reply::kRowValue));
    m_pDisplay->DrawText(nX + 134, nY, 90, kRankRowHeight, szText, 12, 0, kRankTextColor, 5);
    std::snprintf(szText, sizeof(szText), "%d", row.U8(rank_reply::kRowNumber));
    m_pDisplay->DrawText(nX + 210, nY, 60, kRankRowHeight, szText, 12, 0, kRankTextColor, 5);
    CopyGbkText(szText, sizeof(szText), szCode ? szCode : "");
    m_pDisplay->DrawText(nX + 272, nY, 60, kRankRowHeight, szText, 12, 0, kRankTextColor, 5);
}

// Cell 1 shows the player's head picture; the host keeps the picture.
void CCarnival::DrawOwnPicture(const stCellDrawCtx& cell)
{
    IItemLogic* pItemLogic = ItemLogic();
    IActorMgr* pActorMgr = COrvanet::GetSingletonPtr()->GetActorMgr();
    IActor* pActor = pActorMgr ? pActorMgr->GetMainActor() : nullptr;
    if (cell.nCellIndex != 1 || pActor == nullptr || pActor->GetAppearance() == nullptr || pItemLogic == nullptr)
        return;
    const int nHeadId = pActor->GetHeadId();
    if (nHeadId <= 0)
        return;
    if (IImage* pPicture = pItemLogic->GetPicture(kHeadPictureKind, nHeadId, pActor->GetAppearanceFlag() == 0))
        pPicture->Draw(cell.rect.x, cell.rect.y, 0);
}
