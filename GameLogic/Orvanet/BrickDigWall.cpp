// The brick-dig wall: where a point lands, the auto-dig path, the board-clear
// animation and the drawing and tips of the dialog's widgets.
#include "GameLogic/Orvanet/BrickDig.h"

#include <algorithm>
#include <cstdio>
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Orvanet/ScreenEffect.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/UIContexts.h"
#include "IDevice.h"
#include "IDisplay.h"
#include "IEffectMgr.h"
#include "IGameUI.h"
#include "IImage.h"
#include "IItemLogic.h"
#include "platform/Platform.h"

namespace {
constexpr int kColumns = 4;
constexpr int kLastBrick = CBrickDig::kBrickCount - 1;
constexpr int kGap = 5;             // the last pixels of a cell, right and bottom, are not brick
constexpr int kCellExtraWidth = 15;  // cells are wider than the brick image
constexpr uint32_t kStageOneMs = 500;
constexpr uint32_t kStageTwoMs = 1500;
constexpr size_t kTipTextLimit = 1280;
constexpr int kServerTextVar = 406;
constexpr size_t kServerTextLimit = 254;

enum ImageSlot { kImgBrick, kImgDug, kImgSilverHammer, kImgGoldHammer, kImgNext, kImgLast };

void DrawImage(IImage* pImage, int nX, int nY)
{
    if (pImage != nullptr)
        pImage->Draw(nX, nY, 0);
}
}  // namespace

// Points left of or above the wall are on no brick: truncating them towards
// zero would put them on the first column or row.
int CBrickDig::BrickAt(int nX, int nY) const
{
    IImage* pBrick = m_Images[kImgBrick];
    if (pBrick == nullptr || nX < 0 || nY < 0)
        return -1;
    const int nWidth = pBrick->GetWidth() + kCellExtraWidth;
    const int nHeight = pBrick->GetHeight();
    if (nWidth <= 0 || nHeight <= 0)
        return -1;
    const int nColumn = std::min(nX / nWidth, kColumns - 1);
    const int nRow = std::min(nY / nHeight, kColumns - 1);
    if (nX > (nColumn + 1) * nWidth - kGap || nY > (nRow + 1) * nHeight - kGap)
        return -1;
    return nColumn + kColumns * nRow;
}

namespace {
// Down the column while a row is left, then right along the bottom row.
int NextCell(int nBrick)
{
    if (nBrick / kColumns < kColumns - 1)
        return nBrick + kColumns;
    return nBrick < kLastBrick ? nBrick + 1 : -1;
}
}  // namespace

// The path goes on from the dug brick furthest from the start (the last one
// in row order on a tie); from brick 0 when nothing is dug.
int CBrickDig::NextPathBrick() const
{
    int nHighest = -1;
    int nBestDistance = -1;
    for (int n = 0; n < kBrickCount; ++n) {
        const int nDistance = n / kColumns + n % kColumns;
        if (IsDug(n) && nDistance >= nBestDistance) {
            nHighest = n;
            nBestDistance = nDistance;
        }
    }
    return nHighest < 0 ? 0 : NextCell(nHighest);
}

// ---- The board-clear animation ----

void CBrickDig::StartBoardClear()
{
    PlayStage(m_EffectHandles[0], "TX60_31184.eff", 100);
    m_nEffectStage = 0;
}

// One stage a frame; without an effect manager the stages still run their time.
void CBrickDig::Step(int nElapsedMs)
{
    switch (m_nEffectStage) {
    case 0:
        m_StageElapsed[0] += static_cast<uint32_t>(nElapsedMs);
        if (m_StageElapsed[0] <= kStageOneMs)
            return;
        m_StageElapsed[0] = 0;
        m_nEffectStage = 1;
        RemoveStageEffect(m_EffectHandles[0]);
        PlayStage(m_EffectHandles[1], "TX61_31184.eff", 80);
        break;
    case 1:
        m_StageElapsed[1] += static_cast<uint32_t>(nElapsedMs);
        if (m_StageElapsed[1] <= kStageTwoMs)
            return;
        m_StageElapsed[1] = 0;
        RemoveStageEffect(m_EffectHandles[1]);
        m_nEffectStage = -1;
        m_uCellMask = 0;  // a fresh wall
        break;
    default:
        break;
    }
}

// The stage's new effect replaces whatever the handle still showed.
void CBrickDig::PlayStage(int& nHandle, const char* szFile, int nLast)
{
    IEffectMgr* pEffects = COrvanet::GetSingletonPtr()->GetEffectMgr();
    if (pEffects == nullptr)
        return;
    RemoveStageEffect(nHandle);
    nHandle = PlayScreenEffect(*pEffects, szFile, -1, nLast);
}

void CBrickDig::RemoveStageEffect(int& nHandle)
{
    RemoveScreenEffect(COrvanet::GetSingletonPtr()->GetEffectMgr(), nHandle);
}

// ---- Widget 1944: the wall ----

void CBrickDig::DrawWall(int nLeft, int nTop)
{
    IImage* pBrick = m_Images[kImgBrick];
    if (pBrick == nullptr)
        return;
    if (m_nCellWidth < 6 || m_nCellHeight <= 5) {
        m_nCellWidth = pBrick->GetWidth() + kCellExtraWidth;
        m_nCellHeight = pBrick->GetHeight();
    }
    // Bricks next to a dug one (right and below) can be dug next.
    unsigned uReachable = 1;
    for (int n = 0; n < kBrickCount; ++n) {
        const int nColumn = n % kColumns;
        const int nRow = n / kColumns;
        const int nX = nLeft + m_nCellWidth * nColumn;
        const int nY = nTop + m_nCellHeight * nRow;
        if (IsDug(n)) {
            DrawImage(m_Images[kImgDug], nX, nY);
            if (nColumn < kColumns - 1)
                uReachable |= 1u << (n + 1);
            if (nRow < kColumns - 1)
                uReachable |= 1u << (n + kColumns);
        } else if (n != kLastBrick) {
            DrawImage(m_Images[(uReachable >> n) & 1 ? kImgNext : kImgBrick], nX, nY);
        } else if (m_nEffectStage == -1) {
            DrawImage(m_Images[kImgLast], nX, nY);
        }
    }
    if (m_nEffectStage != -1)
        MoveStageEffect(nLeft, nTop);
    else
        DrawHammerCursor(nLeft, nTop);
}

// The effect sits on the last brick; the first stage a little lower.
void CBrickDig::MoveStageEffect(int nLeft, int nTop)
{
    IEffectMgr* pEffects = COrvanet::GetSingletonPtr()->GetEffectMgr();
    const int nHandle = m_EffectHandles[m_nEffectStage == 0 ? 0 : 1];
    if (pEffects == nullptr || nHandle == -1)
        return;
    const int nX = nLeft + 3 * m_nCellWidth + (m_nCellWidth - kGap) / 2;
    const int nY = nTop + 3 * m_nCellHeight + (m_nCellHeight - kGap) / 2 + (m_nEffectStage == 0 ? 25 : 0);
    pEffects->MoveEffect(nHandle, nX, nY);
}

// Over the wall the chosen hammer follows the cursor in place of the system one.
void CBrickDig::DrawHammerCursor(int nLeft, int nTop)
{
    if (m_nHammerKind != kSilverHammer && m_nHammerKind != kGoldHammer)
        return;
    if (m_pDevice == nullptr || m_pDevice->GetWindowHandle() == nullptr)
        return;
    int nX = 0;
    int nY = 0;
    platform::GetCursorClientPos(&nX, &nY);
    const bool bOverWall = nX > nLeft && nX < nLeft + kColumns * m_nCellWidth && nY > nTop && nY < nTop + kColumns * m_nCellHeight;
    if (!bOverWall) {
        if (m_pGameUI != nullptr)
            m_pGameUI->SetCursorMode(1);
        return;
    }
    IImage* pHammer = m_Images[m_nHammerKind == kSilverHammer ? kImgSilverHammer : kImgGoldHammer];
    if (pHammer != nullptr)
        pHammer->Draw(nX, nY - pHammer->GetHeight(), 0);
    if (!m_bKeepCursor && m_pGameUI != nullptr)
        m_pGameUI->SetCursorMode(0);
}

// ---- Widget 1945: the rank rows ----

void CBrickDig::DrawRankRow(int nLeft, int nTop, int nRow, IUIWindow* pRowWindow)
{
    if (nRow < 0 || nRow >= kRankRows)
        return;
    // Drawn every frame: the texts go through buffers the dig keeps, never a new string.
    char szText[260];
    if (m_nRankType == kLocalList) {
        const BodyReader row(m_LocalRows[nRow], sizeof(m_LocalRows[nRow]));
        char szName[dig_local_row::kNameWidth + 1];
        row.CopyText(dig_local_row::kName, dig_local_row::kNameWidth, szName, sizeof(szName));
        std::snprintf(szText, sizeof(szText), "%3d    %-15s%5d", nRow + 1, szName, row.I32(dig_local_row::kValue));
    } else {
        const stServerRankRow& row = m_ServerRows[nRow];
        std::snprintf(szText, sizeof(szText), "%3d    %-15s%5d", nRow + 1, row.strName.c_str(), row.nValue);
        if (pRowWindow != nullptr) {
            m_RankRowVar.nVarId = kServerTextVar;
            m_RankRowVar.nValue = nRow;
            m_RankRowVar.strValue.reserve(kServerTextLimit);
            m_RankRowVar.strValue.assign(row.strServer, 0, GbkFitLength(row.strServer, kServerTextLimit));
            pRowWindow->SetVar(m_RankRowVar);
        }
    }
    if (m_pDisplay != nullptr)
        m_pDisplay->DrawText(nLeft, nTop + 2, 170, 20, szText, 12, 0, 0xFFFFFFFF, 4);
}

// ---- Widget 1946: the award slots ----

void CBrickDig::DrawAwardSlot(const stCellDrawCtx& drawCtx, int nSlot)
{
    if (nSlot < 0 || nSlot >= kAwardCount)
        return;
    if (IItemObject* pItem = m_AwardItems[nSlot]) {
        if (IItemIcon* pIcon = pItem->GetIcon())
            pIcon->DrawIcon(&drawCtx, 0, 0, 0, 0, 0, 0, 0);
    }
    const stUIRect& rect = drawCtx.rect;
    if (GetExchangeStat(nSlot) != 0 && m_pDisplay != nullptr)
        m_pDisplay->FillRect(rect.x, rect.y, rect.w, rect.h, 0x80808080);
}

int CBrickDig::HasSlotTip(stSlotTipCtx* pTip) const
{
    if (pTip == nullptr || pTip->nWidgetId != kWidgetAwards || !HasAwardItem(pTip->nCellIndex))
        return 0;
    pTip->bHasTip = 1;
    return 1;
}

// An item without an icon or a text leaves the context's text as it was.
int CBrickDig::GetSlotTip(stSlotTipCtx* pTip) const
{
    if (pTip == nullptr || COrvanet::GetSingletonPtr()->GetItemLogic() == nullptr)
        return 1;
    if (pTip->nWidgetId != kWidgetAwards || !HasAwardItem(pTip->nCellIndex))
        return 0;
    IItemIcon* pIcon = m_AwardItems[pTip->nCellIndex]->GetIcon();
    if (const char* szTip = pIcon ? pIcon->GetTipText(nullptr, 0, 0) : nullptr)
        SetSlotTipText(*pTip, szTip, kTipTextLimit);
    return 1;
}

// ---- The widgets' draw callback ----

void CBrickDig::OnDrawDialog(const stCellDrawCtx* pDrawCtx, IUIWindow* pWindow)
{
    if (pDrawCtx == nullptr)
        return;
    const stUIRect& rect = pDrawCtx->rect;
    switch (pDrawCtx->nWidgetId) {
    case kWidgetWall: DrawWall(rect.x, rect.y); break;
    case kWidgetRanks: DrawRankRow(rect.x, rect.y, pDrawCtx->nCellIndex, pWindow); break;
    case kWidgetAwards: DrawAwardSlot(*pDrawCtx, pDrawCtx->nCellIndex); break;
    default: break;
    }
}
