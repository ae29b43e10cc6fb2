// The finance plan's owner-drawn widgets and its two control effects.
#include <cstdio>
#include "GameLogic/Orvanet/FinancePlan.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIContexts.h"
#include "IDisplay.h"
#include "IEffectMgr.h"
#include "IGameUI.h"

namespace {
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr int kRateLines = 8;
constexpr int kRateLineHeight = 24;
constexpr int kRewardRows = 6;
constexpr float kMarkerStartRate = 1.4f;
constexpr int kMarkerTravel = 384;
const char kCentreEffectFile[] = "TX60_31159.eff";
const char kRateEffectFile[] = "TX61_31159.eff";

// The texts of the reward rows, most expensive plan first; the bundle last.
const char* const kRewardTexts[kRewardRows][4] = {
    {"100000金", "100000金", "10000金", "160000金子、400万银两"},
    {"60000金", "60000金", "6000金", "96000金子、240万银两"},
    {"30000金", "30000金", "3000金", "48000金子、120万银两"},
    {"10000金", "10000金", "1000金", "16000金子、40万银两"},
    {"5000金", "5000金", "500金", "8000金子、20万银两"},
    {"205000金", "打开可获得五种理财券、真爱之箭技能书", "", ""},
};
}  // namespace

void CFinancePlan::OnDrawDialog(const stCellDrawCtx* pCell, IUIWindow*)
{
    if (pCell == nullptr || m_pDisplay == nullptr)
        return;
    if (pCell->nWidgetId == kWidgetRates)
        DrawRates(*pCell);
    else if (pCell->nWidgetId == kWidgetRewards)
        DrawRewardRow(*pCell);
}

// Column c of the rate table: the price of plan 5 - c, its six rebates at
// the present rate and what the plan pays back in all.
void CFinancePlan::DrawRates(const stCellDrawCtx& cell)
{
    const int nCell = cell.nCellIndex;
    const int nGold = nCell >= 0 && nCell < kPlanCount ? kPlanRows[kPlanCount - 1 - nCell].nGold : 0;
    const float fRate = GetBonusRate();
    const int nPerPeriod = static_cast<int>((fRate - 1.0) * nGold / 6.0);
    const int nTotal = static_cast<int>((2.0 - fRate) * nGold * 100 + 0.5);
    for (int i = 0; i < kRateLines; ++i) {
        char szText[16];
        std::snprintf(szText, sizeof(szText), "%d", i == 0 ? nGold : i == kRateLines - 1 ? nTotal : nPerPeriod);
        m_pDisplay->DrawText(cell.rect.x, cell.rect.y + 3 + kRateLineHeight * i, 86, 22, szText, 12, 0, kOpaqueWhite, 5);
    }
}

void CFinancePlan::DrawRewardRow(const stCellDrawCtx& cell)
{
    const int nRow = cell.nCellIndex;
    if (nRow < 0 || nRow >= kRewardRows)
        return;
    const char* const(&texts)[4] = kRewardTexts[nRow];
    char szText[1024];
    if (nRow == kRewardRows - 1)
        std::snprintf(szText, sizeof(szText), "%-10s %-50s", texts[0], texts[1]);
    else
        std::snprintf(szText, sizeof(szText), "%-10s %-8s %-13s%-20s", texts[0], texts[1], texts[2], texts[3]);
    m_pDisplay->DrawText(cell.rect.x, cell.rect.y + 3, 327, 22, szText, 12, 0, kOpaqueWhite, 4);
}

// The marker stands 384 pixels left of the centre at rate 1.4 and on it at 1.6.
void CFinancePlan::OnDrawCtrl(const stCustomBufferItem* pItem, IUIWindow* pWindow)
{
    if (pItem == nullptr || pWindow == nullptr || m_pEffectMgr == nullptr)
        return;
    stUIRect rect;
    pWindow->GetRect(rect);
    const int nCentreX = rect.x + rect.w / 2;
    const int nCentreY = rect.y + rect.h / 2;
    // An effect that could not be made or played has no handle to move.
    if (pItem->nCtrlId == kControlCentre) {
        if (const int nHandle = PlayedHandle(m_CentreEffect, kCentreEffectFile); nHandle > 0)
            m_pEffectMgr->MoveEffect(nHandle, nCentreX, nCentreY);
    } else if (pItem->nCtrlId == kControlRate) {
        const float fRate = GetBonusRate();
        if (!(fRate > kMarkerStartRate))
            return;
        const float fShare = (1.6f - fRate) / 0.2f;
        if (const int nHandle = PlayedHandle(m_RateEffect, kRateEffectFile); nHandle > 0)
            m_pEffectMgr->MoveEffect(nHandle, static_cast<int>(nCentreX - fShare * kMarkerTravel), nCentreY);
    }
}

// The effects leave the screen before they go back to the host, which would
// otherwise go on playing an object given back; the next draw makes them anew.
void CFinancePlan::Release()
{
    for (stControlEffect* pEffect : {&m_CentreEffect, &m_RateEffect}) {
        if (pEffect->nHandle > 0 && m_pEffectMgr != nullptr)
            m_pEffectMgr->RemoveEffect(pEffect->nHandle);
        if (pEffect->pEffect != nullptr)
            pEffect->pEffect->Release();
        *pEffect = stControlEffect();
    }
}

// Made on first use and played once; 0 while it has no play handle.
int CFinancePlan::PlayedHandle(stControlEffect& effect, const char* szFile)
{
    if (effect.pEffect == nullptr)
        effect.pEffect = m_pEffectMgr->CreateEffect(szFile, 0, 1, 0, 0.0f, 100);
    if (effect.pEffect != nullptr && effect.nHandle <= 0) {
        const int nHandle = m_pEffectMgr->PlayEffect(effect.pEffect, 0, 0, 0);
        effect.nHandle = nHandle > 0 ? nHandle : 0;
    }
    return effect.nHandle;
}
