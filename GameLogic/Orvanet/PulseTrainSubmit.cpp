// The pulse training's gems: bag items placed into the two submission
// containers, their batch commit, the item clicks and the pulse cells' tips.
#include <cstdio>
#include <cstring>
#include "GameLogic/Orvanet/PulseTrain.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/UIContexts.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IDataTable.h"
#include "IGameUI.h"
#include "IInfoSystem.h"
#include "IItemLogic.h"
#include "IRemindSystem.h"

namespace {
constexpr int kBag = 1;
constexpr int kHoleContainer = 35;
constexpr int kPointsContainer = 36;
constexpr int kPropCount = 2;
constexpr int kPropLocked = 3;
constexpr int kPropPlaced = 4;
constexpr int kTipEmptySlot = 21053;
constexpr int kTipNotAccepted = 21052;
constexpr int kTipTextId = 53000;
constexpr int kEventSubmitDialog = 337;
constexpr uint32_t kWindowShown = 0x80;
constexpr uint32_t kTabSelected = 0x10;
constexpr const char* kTrainWindow = "UI.gameui.PulseTrain";
constexpr const char* kSubmitTab = "UI.gameui.PulseTrain.tabSubmit";
constexpr const char* kSubmitWindow = "UI.gameui.PulseTrainSubmit";
constexpr const char* kNothingToSubmit = "请放入宝石材料后再提交";

// What one piece of a gem type is worth in the container: points in 36,
// hole value in 35; 0 for a type the container refuses.
int GemValue(const BodyReader& row, int nContainer)
{
    return nContainer == kPointsContainer ? row.U16(5) : row.U8(4);
}

BodyReader GemRow(IDataTable* pGemTable, int nTypeId)
{
    const void* pRow = pGemTable ? pGemTable->Find(&nTypeId, 4) : nullptr;
    return BodyReader(pRow, pRow ? CPulseTrain::kGemRowSize : 0);
}

// The batch-commit record (stCommBatchCi, kBatchCommitSize bytes) the commit
// request carries.
namespace batch_commit {
constexpr size_t kKind = 0;          // u8: 2 the points tab (36), 3 the hole window (35)
constexpr size_t kEntryCount = 1;    // u8: entries, kEntrySize bytes each from kEntries, kMaxCommitEntries at most
constexpr size_t kEntries = 2;
constexpr size_t kEntrySize = 4;
constexpr size_t kPositionKind = 0;  // in an entry, u8: 1
constexpr size_t kPositionFill = 1;  // in an entry, u8: 0xFF
constexpr size_t kBagSlot = 2;       // in an entry, u8: the bag slot the submitted copy is bound to
constexpr size_t kCount = 3;         // in an entry, u8: the stack count
constexpr size_t kPage = 122;        // u8: kind 3 the current page, kind 2 0
}  // namespace batch_commit
}  // namespace

const char* CPulseTrain::AttrName(int nKind, const char* szFallback) const
{
    if (m_pItemLogic == nullptr)
        return szFallback;
    const char* szName = m_pItemLogic->GetAttrName(nKind);
    return szName ? szName : "";
}

void CPulseTrain::ShowTipText(const char* szText) const
{
    if (m_pRemindSystem != nullptr)
        m_pRemindSystem->ShowTipText(0, kTipTextId, "%s", szText);
}

int CPulseTrain::SumSubmitValue(bool bPointsTab) const
{
    if (m_pGameUI == nullptr || m_pItemLogic == nullptr || m_pGemTable == nullptr)
        return 0;
    const int nContainer = bPointsTab ? kPointsContainer : kHoleContainer;
    IItemContainer* pContainer = m_pItemLogic->GetContainer(nContainer);
    const int nSlots = pContainer ? pContainer->GetCount() : 0;
    int nSum = 0;
    for (int nSlot = 0; nSlot < nSlots; ++nSlot) {
        IItemObject* pItem = m_pItemLogic->GetItem(nContainer, nSlot);
        const BodyReader row = GemRow(m_pGemTable, pItem ? pItem->GetTypeId() : 0);
        if (pItem != nullptr && !row.Empty())
            nSum += GemValue(row, nContainer) * pItem->GetProp(kPropCount);
    }
    return nSum;
}

void CPulseTrain::ShowSubmitPoints() const
{
    FireUIEvent(m_pGameUI, kEventSubmitPoints, "%d,%d", 2, SumSubmitValue(true));
}

IUIWindow* CPulseTrain::ShownWindow(const char* szPath, uint32_t uFlag) const
{
    IUIWindow* pWindow = m_pGameUI->FindWindow(szPath);
    return pWindow && (pWindow->GetFlags() & uFlag) != 0 ? pWindow : nullptr;
}

// The submission the open window shows: the training window's submit tab
// first, then the separate submission window; 0 for none.
int CPulseTrain::SubmissionTarget() const
{
    if (ShownWindow(kTrainWindow, kWindowShown) && ShownWindow(kSubmitTab, kTabSelected))
        return kPointsContainer;
    return ShownWindow(kSubmitWindow, kWindowShown) ? kHoleContainer : 0;
}

int CPulseTrain::OnItemClick(const stItemClickCtx* pClick)
{
    if (pClick == nullptr || m_pGameUI == nullptr || m_pItemLogic == nullptr)
        return 1;
    const int nContainer = pClick->nContainerId;
    if (nContainer == kHoleContainer || nContainer == kPointsContainer) {
        m_pItemLogic->ClearContainerSlot(nContainer, pClick->nSlot);
        if (nContainer == kPointsContainer)
            ShowSubmitPoints();
        else
            Fire(kEventSubmitDialog);
        return 1;
    }
    if (nContainer != kBag)
        return 0;
    const int nTarget = SubmissionTarget();
    if (nTarget == 0 || m_pRemindSystem == nullptr)
        return 0;
    PutIntoSubmit(kBag, pClick->nSlot, nTarget, -1, true);
    return 1;
}

// The bag item stays in the bag, marked with its count; a copy of its type
// bound to the bag slot stands in the submission slot.
bool CPulseTrain::PutIntoSubmit(int nSourceContainer, int nSourceSlot, int nTarget, int nTargetSlot, bool bShowTips)
{
    if (nSourceContainer != kBag || m_pRemindSystem == nullptr || m_pItemLogic == nullptr)
        return false;
    IItemObject* pItem = m_pItemLogic->GetItem(kBag, nSourceSlot);
    if (pItem == nullptr) {
        if (bShowTips)
            m_pRemindSystem->ShowTip(kTipEmptySlot, 0);
        return false;
    }
    if (pItem->GetProp(kPropPlaced) > 0 || pItem->GetProp(kPropLocked) > 0)
        return false;
    const BodyReader templateData(pItem->GetTemplateData(), 4);
    const int nTypeId = templateData.I32(0);
    if (GemValue(GemRow(m_pGemTable, nTypeId), nTarget) == 0) {
        if (bShowTips)
            m_pRemindSystem->ShowTip(kTipNotAccepted, 0);
        return false;
    }
    IItemContainer* pContainer = m_pItemLogic->GetContainer(nTarget);
    if (pContainer == nullptr)
        return false;
    const int nSlot = nTargetSlot >= 0 ? nTargetSlot : pContainer->FindFreeSlot(0, -1);
    if (nSlot < 0)
        return false;
    IItemObject* pCopy = m_pItemLogic->GetItemTemplate(0, nTypeId);
    if (pCopy == nullptr)
        return true;
    const int nCount = pItem->GetProp(kPropCount);
    pContainer->SetItem(nSlot, pCopy, nCount);
    if (IItemIcon* pView = pCopy->GetIcon())
        pView->Bind(kBag, nSourceSlot);
    pItem->SetProp(kPropPlaced, nCount);
    if (nTarget == kPointsContainer)
        ShowSubmitPoints();
    else
        Fire(kEventSubmitDialog);
    return true;
}

// The record holds 30 entries; further filled slots wait for the next commit.
void CPulseTrain::FillBatchCommit(int nContainer, uint8_t (&commit)[kBatchCommitSize]) const
{
    IItemContainer* pContainer = m_pItemLogic->GetContainer(nContainer);
    const int nSlots = pContainer->GetCount();
    int nEntries = 0;
    for (int nSlot = 0; nSlot < nSlots && nEntries < kMaxCommitEntries; ++nSlot) {
        IItemObject* pItem = pContainer->GetItem(nSlot);
        IItemIcon* pView = pItem ? pItem->GetIcon() : nullptr;
        IItemObject* pBound = pView ? pView->GetBoundItem() : nullptr;
        if (pBound == nullptr || pBound->GetTemplateData() == nullptr)
            continue;
        uint8_t* pEntry = commit + batch_commit::kEntries + batch_commit::kEntrySize * static_cast<size_t>(nEntries);
        pEntry[batch_commit::kPositionKind] = 1;
        pEntry[batch_commit::kPositionFill] = 0xFF;
        pEntry[batch_commit::kBagSlot] = static_cast<uint8_t>(pView->GetBoundSlot());
        pEntry[batch_commit::kCount] = static_cast<uint8_t>(pItem->GetProp(kPropCount));
        ++nEntries;
    }
    commit[batch_commit::kEntryCount] = static_cast<uint8_t>(nEntries);
}

void CPulseTrain::SubmitGems(int nMode)
{
    if (m_pItemLogic == nullptr || m_pGemTable == nullptr || m_pLoginMgr == nullptr)
        return;
    const bool bPoints = nMode == 0;
    const int nContainer = bPoints ? kPointsContainer : kHoleContainer;
    if (m_pItemLogic->GetContainer(nContainer) == nullptr)
        return;
    uint8_t commit[kBatchCommitSize] = {};
    commit[batch_commit::kKind] = bPoints ? 2 : 3;
    if (!bPoints)
        commit[batch_commit::kPage] = static_cast<uint8_t>(m_nCurPage);
    FillBatchCommit(nContainer, commit);
    if (commit[batch_commit::kEntryCount] == 0) {
        ShowTipText(kNothingToSubmit);
        return;
    }
    if (m_pInfoSystem != nullptr)
        m_pInfoSystem->Print("提交宝石：%d格", commit[batch_commit::kEntryCount]);
    SendBatchCommit(commit);
}

void CPulseTrain::CloseSubmission(int nMode)
{
    if (m_pItemLogic == nullptr)
        return;
    if (nMode != 0) {
        m_pItemLogic->ClearContainerSlot(kHoleContainer, -1);
        Fire(kEventSubmitDialog);
        return;
    }
    m_pItemLogic->ClearContainerSlot(kPointsContainer, -1);
    ShowSubmitPoints();
    m_mapUnActSel.clear();
}

// Widget 1688's eight pulse cells: the pulse's name and attribute and its
// value for each grade.
int CPulseTrain::GetSlotTip(stSlotTipCtx* pTip)
{
    if (pTip == nullptr || pTip->nWidgetId != kTipWidget)
        return 0;
    const int nSlot = pTip->nCellIndex;
    if (nSlot < 0 || nSlot >= kMaxPulses)
        return 1;
    const int nPulseId = nSlot + 1;
    const void* pRow = m_pPulseTable ? m_pPulseTable->Find(&nPulseId, 1) : nullptr;
    if (pRow == nullptr)
        return 1;
    const BodyReader row(pRow, kPulseRecordSize);
    char szText[256];
    int nLength = FormatGbkText(szText, "%s:%s", PulseName(nPulseId), m_pItemLogic ? AttrName(row.I8(33), "") : "");
    for (int g = 0; g < 3 && nLength >= 0 && static_cast<size_t>(nLength) < sizeof(szText); ++g)
        nLength += std::snprintf(szText + nLength, sizeof(szText) - static_cast<size_t>(nLength),
                                 "\n/P%.3d    +/C31%d/C00", kStarPicture + g, row.I32(35 + 4 * static_cast<size_t>(g)));
    std::snprintf(pTip->szTip, sizeof(pTip->szTip), "%s", szText);
    return 1;
}
