// The growth guide's server exchange and drawing: the battle-power and
// activity-progress requests and replies, the chart of widget 1940 and the
// reward cells of widget 1941 with their tips.
#include <cstdio>
#include <string>
#include "GameLogic/Orvanet/GrowthHelper.h"
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIContexts.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IDisplay.h"
#include "IImage.h"
#include "IItemLogic.h"
#include "IVelmark.h"

namespace {
constexpr int kWidgetChart = 1940;
constexpr int kWidgetItems = 1941;
constexpr uint8_t kReplyBattlePower = 21;
constexpr uint8_t kReplyActivityProgress = 22;
constexpr int kUpdateFightIndexEvent = 615;  // "OnUpdateFightIndex"
constexpr uint32_t kLineColor = 0xffff0000;
constexpr uint32_t kTextColor = 0xff64c8fa;
constexpr size_t kItemTipChars = 1280;
constexpr size_t kChartTextSize = 260;

// Message 112, category 21 with result 0: the battle-power history, offsets
// from body byte 0. The character's texts and number count only when kGid is
// not 0 and kFirstText is not empty.
namespace battle_power {
constexpr size_t kDays = 3;            // kChartDays x u16: the last ten days' battle power, oldest first
constexpr size_t kGid = 23;            // i64: a named character; 0 none
constexpr size_t kGidHigh = 27;        // i32: the GID's high word
constexpr size_t kFirstText = 31;      // char[kTextWidth]: that character's first text; empty none
constexpr size_t kSecondText = 63;     // char[kTextWidth]: its second text
constexpr size_t kTextWidth = 32;
constexpr size_t kNumber = 95;         // u16: a number shown with them
}  // namespace battle_power

// Message 112, category 22 with result 0: the activity progress, offsets
// from body byte 0.
namespace activity_progress {
constexpr size_t kCount = 3;       // u8: entries
constexpr size_t kEntries = 4;     // kEntrySize bytes each
constexpr size_t kEntrySize = 6;
// In an entry, from its first byte:
constexpr size_t kActivityId = 0;  // i16: a later entry of the same id wins
constexpr size_t kTimesDone = 2;   // u8: times done ("get")
constexpr size_t kValue = 4;       // i16: shown divided by 100 ("bible")
}  // namespace activity_progress

CGrowthHelper* Helper()
{
    return CGrowthHelper::GetSingletonPtr();
}
}  // namespace

void CGrowthHelper::RequestGrowthData()
{
    for (uint8_t uKind : {kReplyBattlePower, kReplyActivityProgress}) {
        // Message 112 on a cleared buffer.
        Request req(m_pLoginMgr, Request::kClearAll);
        req.U8(uKind);  // 0 u8: 21 battle-power history, 22 activity progress
        req.Send(112);
    }
}

int CGrowthHelper::OnActivityMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty() || body.I16(activity_msg::kResult) != 0)
        return 0;  // a failed reply is dropped without a tip
    if (body.U8(activity_msg::kCategory) == kReplyBattlePower)
        ReadBattlePower(body);
    else if (body.U8(activity_msg::kCategory) == kReplyActivityProgress)
        ReadActivityProgress(body);
    return 0;
}

void CGrowthHelper::ReadBattlePower(const BodyReader& body)
{
    m_nChartMax = 0;
    int nSum = 0;
    for (int i = 0; i < kChartDays; ++i) {
        m_aBattlePower[i] = body.U16(battle_power::kDays + 2 * static_cast<size_t>(i));
        if (m_aBattlePower[i] > m_nChartMax)
            m_nChartMax = m_aBattlePower[i];
        nSum += m_aBattlePower[i];
    }
    // The top of the scale lies a tenth of the average above the highest day.
    const int nAverage = nSum / kChartDays;
    m_nChartMax = static_cast<int>(nAverage * static_cast<double>(0.1f) + m_nChartMax);

    using namespace battle_power;
    const int64_t nGid = body.I64(kGid);
    // The texts may fill their fields without a terminator.
    const std::string strFirst = body.Text(kFirstText, kTextWidth);
    if (strFirst.empty() || nGid == 0)
        return;
    const std::string strSecond = body.Text(kSecondText, kTextWidth);
    FireUIEvent(m_pGameUI, kUpdateFightIndexEvent, "'%s','%s','%s',%d", strFirst.c_str(), strSecond.c_str(),
                Int64ToString(nGid).c_str(), body.U16(kNumber));
    if (m_pVelmark != nullptr)
        m_pVelmark->RequestAppearance(static_cast<int>(body.I32(kGid)), static_cast<int>(body.I32(kGidHigh)), true);
}

void CGrowthHelper::ReadActivityProgress(const BodyReader& body)
{
    m_mapActivityProgress.clear();
    using namespace activity_progress;
    const size_t nCount = body.U8(kCount);
    for (size_t k = 0; k < nCount; ++k) {
        const size_t nAt = kEntries + kEntrySize * k;
        m_mapActivityProgress[body.I16(nAt + kActivityId)] = {body.U8(nAt + kTimesDone), body.I16(nAt + kValue)};  // a later entry wins
    }
}

int CGrowthHelper::OnDrawDialog(void* pContext, IUIWindow*, intptr_t, intptr_t)
{
    const auto* pCell = static_cast<const stCellDrawCtx*>(pContext);
    CGrowthHelper* pHelper = Helper();
    if (pCell == nullptr || pHelper == nullptr)
        return 0;
    if (pCell->nWidgetId == kWidgetChart)
        pHelper->DrawChart(*pCell);
    else if (pCell->nWidgetId == kWidgetItems)
        pHelper->DrawItemCell(*pCell);
    else
        return 0;
    return 1;
}

// Ten days up to today: lines between the days' points, a marker on each
// point, the date and the value below.
void CGrowthHelper::DrawChart(const stCellDrawCtx& cell)
{
    if (m_pDisplay == nullptr)
        return;
    stDateTime date;
    date.SetToday();
    date.AddDaysAssign(1 - kChartDays);
    const int nStep = cell.rect.w / (kChartDays - 1);
    for (int i = 0; i < kChartDays; ++i) {
        const int nX = cell.rect.x + i * nStep;
        const int nY = ChartY(cell, m_aBattlePower[i]);
        if (i + 1 < kChartDays)
            m_pDisplay->DrawLine(nX, nY, nX + nStep, ChartY(cell, m_aBattlePower[i + 1]), kLineColor);
        DrawChartDay(nX, nStep, nY, cell, date, m_aBattlePower[i]);
        date.AddDaysAssign(1);
    }
}

void CGrowthHelper::DrawChartDay(int nX, int nStep, int nY, const stCellDrawCtx& cell, const stDateTime& date, int nValue)
{
    if (m_pMarkImage != nullptr)
        m_pMarkImage->Draw(nX - m_pMarkImage->GetWidth() / 2, nY - m_pMarkImage->GetHeight() / 2, 0);
    const int nBottom = cell.rect.y + cell.rect.h;
    char szText[kChartTextSize];
    std::snprintf(szText, sizeof(szText), "%d-%d", date.nMon, date.nDay);
    m_pDisplay->DrawText(nX - 10, nBottom + 10, nStep, 12, szText, 12, 0, kTextColor, 0);
    std::snprintf(szText, sizeof(szText), "%d", nValue);
    m_pDisplay->DrawText(nX - 10, nBottom + 33, nStep, 12, szText, 12, 0, kTextColor, 0);
}

// The value's height at the chart's scale (its height over its top); a top
// of 0 (all ten days 0) keeps every point on the bottom edge.
int CGrowthHelper::ChartY(const stCellDrawCtx& cell, int nValue) const
{
    const int64_t nBottom = int64_t{cell.rect.y} + cell.rect.h;
    return m_nChartMax != 0 ? ScaleExactly(nBottom, -int64_t{nValue}, cell.rect.h, m_nChartMax) : ClampToInt(nBottom);
}

IItemObject* CGrowthHelper::ItemInCell(int nCell) const
{
    if (nCell < 0 || nCell >= kActivityItemCount)
        return nullptr;
    return m_apItem[nCell];
}

void CGrowthHelper::DrawItemCell(const stCellDrawCtx& cell)
{
    IItemObject* pItem = ItemInCell(cell.nCellIndex);
    if (IItemIcon* pIcon = pItem ? pItem->GetIcon() : nullptr)
        pIcon->DrawIcon(&cell, 0, 0, 0, 0, 0, 0, 0);
}

int CGrowthHelper::HasSlotTip(void* pContext, IUIWindow*, intptr_t, intptr_t)
{
    auto* pTip = static_cast<stSlotTipCtx*>(pContext);
    CGrowthHelper* pHelper = Helper();
    if (pTip == nullptr || pHelper == nullptr || pTip->nWidgetId != kWidgetItems ||
        pHelper->ItemInCell(pTip->nCellIndex) == nullptr)
        return 0;
    pTip->bHasTip = 1;
    return 1;
}

int CGrowthHelper::GetSlotTip(void* pContext, IUIWindow*, intptr_t, intptr_t)
{
    auto* pTip = static_cast<stSlotTipCtx*>(pContext);
    CGrowthHelper* pHelper = Helper();
    if (pTip == nullptr || pHelper == nullptr)
        return 1;
    if (pTip->nWidgetId != kWidgetItems)
        return 0;
    IItemObject* pItem = pHelper->ItemInCell(pTip->nCellIndex);
    if (pItem == nullptr)
        return 0;
    IItemIcon* pIcon = pItem->GetIcon();
    if (const char* szText = pIcon ? pIcon->GetTipText(nullptr, 0, 0) : nullptr)
        SetSlotTipText(*pTip, szText, kItemTipChars);
    return 1;
}

void CGrowthHelper::ReleaseItems()
{
    for (IItemObject*& pItem : m_apItem) {
        if (pItem != nullptr)
            pItem->Release();
        pItem = nullptr;
    }
}
