// The chaos battlefield's controls: the result lists (1920 red, 1921 blue),
// the battlefield map (1922) with its tip, and the live score list (1923).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "GameLogic/Orvanet/ChaosBattle.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIContexts.h"
#include "IActorMgr.h"
#include "IDisplay.h"
#include "IGameMap.h"
#include "IImage.h"
#include "IInputMgr.h"

namespace {
// Height of every row cell, used both as the text height in DrawCellText and as the icon box
// height.
constexpr int kRowHeight = 22;
// X offset of the right-hand (blue) column in the live score list.
constexpr int kBlueColumn = 245;
// A marker names the tip when both its coordinates lie within this many map units of the cursor's
// map point, so the test area is a square, not a circle.
constexpr int kTipReach = 100;
// The tip's fallback position is shown in these units; for example, map point 1250,830 shows as
// 12,8.
constexpr int kTipGrid = 100;
constexpr size_t kTipTextSize = 260;
}  // namespace

// A null cell and any widget id other than the four controls draw nothing.
void CChaosBattle::OnDrawDialog(const stCellDrawCtx* pCell)
{
    if (pCell == nullptr)
        return;
    switch (pCell->nWidgetId) {
    case kWidgetRedResult:
        DrawResultRow(*pCell, m_RedResult);
        break;
    case kWidgetBlueResult:
        DrawResultRow(*pCell, m_BlueResult);
        break;
    case kWidgetMap:
        DrawMap(*pCell);
        break;
    case kWidgetLiveScores:
        DrawLiveRow(*pCell);
        break;
    default:
        break;
    }
}

// Does nothing without a display; all text is white and one row high.
void CChaosBattle::DrawCellText(int nX, int nY, int nWidth, const char* szText) const
{
    if (m_pDisplay != nullptr)
        m_pDisplay->DrawText(nX, nY, nWidth, kRowHeight, szText, 12, 0, 0xFFFFFFFF, 5);
}

// Integer centring: a 30-wide image in a 50-wide box starts 10 right of nX, and an image wider
// than the box starts left of it. nImage must be below kImageCount.
void CChaosBattle::DrawCentredIcon(int nImage, int nX, int nY, int nBoxWidth, int nBoxHeight) const
{
    IImage* pImage = m_Images[nImage];
    if (pImage != nullptr)
        pImage->Draw(nX + (nBoxWidth - pImage->GetWidth()) / 2, nY + (nBoxHeight - pImage->GetHeight()) / 2, 0);
}

void CChaosBattle::DrawResultRow(const stCellDrawCtx& cell, const std::vector<stChaosScore>& list) const
{
    const int nRow = cell.nCellIndex;
    // Rows past the end of the list stay empty.
    if (nRow < 0 || static_cast<size_t>(nRow) >= list.size())
        return;
    const stChaosScore& row = list[static_cast<size_t>(nRow)];
    const int nX = cell.rect.x;
    const int nY = cell.rect.y;
    // A flag of 0 or 1 picks image 7 or 8.
    DrawCentredIcon(kImageFresh + row.nFlag, nX, nY, 50, kRowHeight);
    DrawCellText(nX + 47, nY, 90, row.szName);
    // Twelve bytes hold any 32-bit value with its sign and terminator.
    char szScore[12];
    std::snprintf(szScore, sizeof(szScore), "%d", row.nScore);
    DrawCellText(nX + 134, nY, 90, szScore);
}

// Red's column on the left, blue's on the right, whichever side the player is on.
void CChaosBattle::DrawLiveRow(const stCellDrawCtx& cell) const
{
    const int nRow = cell.nCellIndex;
    // The row count follows the longer list, so the shorter side leaves blank rows.
    if (nRow < 0 || static_cast<size_t>(nRow) >= std::max(m_OwnScores.size(), m_EnemyScores.size()))
        return;
    const size_t nIndex = static_cast<size_t>(nRow);
    // The own list sits at 0 when red and at 245 when blue, so red is always on the left.
    const int nOwnOffset = IsRed() ? 0 : kBlueColumn;
    const int nEnemyOffset = IsRed() ? kBlueColumn : 0;
    if (nIndex < m_OwnScores.size())
        DrawScoreRow(cell, m_OwnScores[nIndex], nOwnOffset, 64, 91, 92);
    if (nIndex < m_EnemyScores.size())
        DrawScoreRow(cell, m_EnemyScores[nIndex], nEnemyOffset, 61, 92, 78);
}

void CChaosBattle::DrawScoreRow(const stCellDrawCtx& cell, const stChaosScore& row, int nOffset, int nIconBox,
                                int nNameWidth, int nScoreWidth) const
{
    const int nX = cell.rect.x + nOffset;
    const int nY = cell.rect.y;
    DrawCentredIcon(kImageFresh + row.nFlag, nX, nY, nIconBox, kRowHeight);
    DrawCellText(nX + 64, nY, nNameWidth, row.szName);
    char szScore[12];
    std::snprintf(szScore, sizeof(szScore), "%d", row.nScore);
    DrawCellText(nX + 155, nY, nScoreWidth, szScore);
}

// The host shows the player itself, so the player's own marker is left out.
// A map without a size places nothing.
void CChaosBattle::DrawMap(const stCellDrawCtx& cell)
{
    // Stored before the size check; GetSlotTip maps the cursor through the rect of the last drawn
    // map.
    m_MapRect = cell.rect;
    const stMapInfo* pInfo = m_pGameMap ? m_pGameMap->GetMapInfo() : nullptr;
    if (pInfo == nullptr || pInfo->nWidth <= 0 || pInfo->nHeight <= 0)
        return;
    IActor* pMain = MainActor();
    const char* szPlayer = pMain ? pMain->GetName() : nullptr;
    for (const stChaosMarker& marker : m_Markers) {
        // Compares at most the 32 characters a kept name holds.
        if (szPlayer != nullptr && std::strncmp(marker.szName, szPlayer, kNameChars) == 0)
            continue;
        // The marker kind indexes the image table directly.
        IImage* pImage = m_Images[marker.nKind];
        if (pImage == nullptr)
            continue;
        const int nX = ScaleExactly(cell.rect.x, marker.nX, cell.rect.w, pInfo->nWidth);
        const int nY = ScaleExactly(cell.rect.y, marker.nY, cell.rect.h, pInfo->nHeight);
        // The image is centred on the scaled point, with the subtraction done in 64 bits.
        pImage->Draw(ClampToInt(int64_t{nX} - pImage->GetWidth() / 2), ClampToInt(int64_t{nY} - pImage->GetHeight() / 2), 0);
    }
}

int CChaosBattle::HasSlotTip(stSlotTipCtx* pTip) const
{
    if (pTip == nullptr || pTip->nWidgetId != kWidgetMap)
        return 0;
    // Only the map control has a tip.
    pTip->bHasTip = 1;
    return 1;
}

// The first marker within reach of the map point under the cursor names
// the tip; elsewhere the tip shows the map position.
int CChaosBattle::GetSlotTip(stSlotTipCtx* pTip) const
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    IInputMgr* pInput = pCore ? pCore->GetInputMgr() : nullptr;
    const stMapInfo* pInfo = m_pGameMap ? m_pGameMap->GetMapInfo() : nullptr;
    // The zero-width and zero-height checks guard the divisions below.
    if (pTip == nullptr || pTip->nWidgetId != kWidgetMap || pInput == nullptr || pInfo == nullptr || m_MapRect.w == 0 ||
        m_MapRect.h == 0)
        return 0;
    int nCursorX = 0;
    int nCursorY = 0;
    pInput->GetCursorPos(&nCursorX, &nCursorY);
    // This reverses the drawing scale. With a rect at x 100 and width 200, a map width of 8000,
    // and the cursor at x 150, the map x is 50*8000/200 = 2000. The 64-bit product avoids
    // overflow.
    const int64_t nMapX = (int64_t{nCursorX} - m_MapRect.x) * pInfo->nWidth / m_MapRect.w;
    const int64_t nMapY = (int64_t{nCursorY} - m_MapRect.y) * pInfo->nHeight / m_MapRect.h;
    // The first match in list order wins; unlike DrawMap, the player's own marker and free spirits
    // can name the tip.
    for (const stChaosMarker& marker : m_Markers) {
        if (marker.nX >= nMapX - kTipReach && marker.nX <= nMapX + kTipReach && marker.nY >= nMapY - kTipReach &&
            marker.nY <= nMapY + kTipReach) {
            SetSlotTipText(*pTip, marker.szName);
            return 1;
        }
    }
    char szText[kTipTextSize];
    // The text is cut short at 260 bytes.
    std::snprintf(szText, sizeof(szText), "混沌战场 %d,%d", ClampToInt(nMapX / kTipGrid), ClampToInt(nMapY / kTipGrid));
    SetSlotTipText(*pTip, szText);
    return 1;
}
