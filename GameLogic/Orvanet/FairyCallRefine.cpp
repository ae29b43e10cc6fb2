// The fairy call's refining: materials used one at a time or ten in a row,
// each use answered by the server through a system tip.
#include "GameLogic/Orvanet/FairyCall.h"

#include <string>
#include <string_view>
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/TextNumbers.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IItemLogic.h"
#include "IRemindSystem.h"

namespace {
constexpr int kBagContainer = 1;
constexpr int kBatchSize = 10;
constexpr int kStepMs = 1000;
constexpr int kAnswerWaitMs = 6000;
constexpr int kShowResultMs = 1500;
constexpr int kCodeRunEnded = 24900;
constexpr int kTipTextId = 53000;

const char* const kBusyTip = "正在炼化中";
const char* const kShortTips[2] = {"神之魄不足，无法炼化", "仙之魂不足，无法炼化"};
const char* const kShortForBatchTips[2] = {"神之魄不足10个，无法炼化", "仙之魂不足10个，无法炼化"};
const char* const kRunOutTips[2] = {"神之魄不足，无法继续批量炼化", "仙之魂不足，无法继续批量炼化"};

// Message 8, as far as the refines read it.
namespace code_msg {
constexpr size_t kCode = 0;  // i16: the message's code; kCodeRunEnded ends a run, others are not ours
}  // namespace code_msg

bool IsKind(int nKind)
{
    return nKind == 0 || nKind == 1;
}
}  // namespace

void CFairyCall::ShowTipText(const char* szText) const
{
    if (m_pRemindSystem != nullptr)
        m_pRemindSystem->ShowTipText(0, kTipTextId, "%s", szText);
}

int CFairyCall::CountOfKind(int nKind) const
{
    return m_pItemLogic->CountItemsOfType(m_anMaterialId[2 * nKind]) +
           m_pItemLogic->CountItemsOfType(m_anMaterialId[2 * nKind + 1]);
}

void CFairyCall::CountRefineItems(int (&counts)[3]) const
{
    counts[0] = CountOfKind(0);
    counts[1] = CountOfKind(1);
    counts[2] = m_pItemLogic->CountItemsOfType(m_nThirdItemId);
}

void CFairyCall::FireCounts()
{
    int counts[3] = {};
    CountRefineItems(counts);
    FireUIEvent(m_pGameUI, 611, "%d, %d, %d, %d", 3, counts[0], counts[1], counts[2]);
}

void CFairyCall::RefreshCounts()
{
    if (m_pItemLogic != nullptr)
        FireCounts();
}

// Unset material ids (0) name no item.
bool CFairyCall::IsRefineItem(intptr_t nItemType) const
{
    for (int nId : m_anMaterialId)
        if (nId != 0 && nId == nItemType)
            return true;
    return false;
}

void CFairyCall::SingleRefine(int nKind)
{
    if (m_pItemLogic == nullptr || !IsKind(nKind))
        return;
    if (m_nRefineState != kIdle) {
        ShowTipText(kBusyTip);
        return;
    }
    int nSlot = 0;
    if (m_pItemLogic->FindItemOfType(m_anMaterialId[2 * nKind], 0, &nSlot) ||
        m_pItemLogic->FindItemOfType(m_anMaterialId[2 * nKind + 1], 0, &nSlot)) {
        m_anRefineLeft[nKind] = 1;
        StartRefine(nKind);
    } else {
        ShowTipText(kShortTips[nKind]);
    }
}

void CFairyCall::BatchRefine(int nKind)
{
    if (m_pItemLogic == nullptr || !IsKind(nKind))
        return;
    if (m_nRefineState != kIdle) {
        ShowTipText(kBusyTip);
        return;
    }
    if (CountOfKind(nKind) >= kBatchSize) {
        m_anRefineLeft[nKind] = kBatchSize;
        StartRefine(nKind);
    } else {
        ShowTipText(kShortForBatchTips[nKind]);
    }
}

void CFairyCall::StartRefine(int nKind)
{
    m_nRefineState = kRefining;
    if (m_anRefineLeft[nKind] <= 0)
        return;
    m_anRefineTime[nKind] = 0;
    PlayEffect(m_ahRefineEffect[nKind], m_apRefineEffect[nKind], "TX61_31160.eff", -1);
    FireUIEvent(m_pGameUI, 611, "%d, %d, %d, %d", 5, nKind, m_pItemLogic ? CountOfKind(nKind) : 0, m_anRefineLeft[nKind]);
}

void CFairyCall::EndRun(int nKind)
{
    m_anRefineLeft[nKind] = 0;
    m_anRefineTime[nKind] = 0;
    m_nRefineState = kIdle;
}

// The first of the kind's two materials the bag holds is used; one that may
// not be used ends the run.
void CFairyCall::UseRefineItem(int nKind)
{
    if (m_pItemLogic == nullptr)
        return;
    m_nRefineState = kAwaitingAnswer;
    for (int nId : {m_anMaterialId[2 * nKind], m_anMaterialId[2 * nKind + 1]}) {
        int nSlot = 0;
        if (!m_pItemLogic->FindItemOfType(nId, 0, &nSlot))
            continue;
        IItemObject* pItem = m_pItemLogic->GetItem(kBagContainer, nSlot);
        if (pItem != nullptr && CanUseItem(pItem)) {
            m_pItemLogic->UseItemAt(kBagContainer, nSlot, -1);
            --m_anRefineLeft[nKind];
            m_anRefineTime[nKind] = 0;
        } else {
            EndRun(nKind);
            FireCounts();
        }
        return;
    }
    EndRun(nKind);
    ShowTipText(kRunOutTips[nKind]);
}

bool CFairyCall::CanUseItem(IItemObject* pItem) const
{
    if (m_pItemLogic == nullptr || m_pActorMgr == nullptr)
        return false;
    return m_pItemLogic->CheckItemState(pItem->GetIcon(), 0) &&
           m_pItemLogic->CanUse(m_pItemLogic->GetUseInfo(pItem, 0));
}

// One refine: 1000 ms of effect, the server's answer (waited for at most
// 6000 ms) and 1500 ms of its result before the next of a run.
void CFairyCall::UpdateRefine(int nElapsedMs)
{
    if (m_nRefineState == kAwaitingAnswer) {
        m_nWaitMs += nElapsedMs;
        if (m_nWaitMs > kAnswerWaitMs) {
            m_nRefineState = kIdle;
            m_nWaitMs = 0;
        }
        return;
    }
    m_nWaitMs = 0;
    for (int nKind = 0; nKind < 2; ++nKind) {
        if (m_anRefineLeft[nKind] > 0) {
            if (m_nRefineState == kRefining) {
                m_anRefineTime[nKind] += nElapsedMs;
                if (m_anRefineTime[nKind] >= kStepMs) {
                    UseRefineItem(nKind);
                    return;
                }
            } else if (m_nRefineState == kIdle) {
                StartRefine(nKind);
            }
        }
        if (m_nRefineState == kShowingResult) {
            m_anRefineTime[nKind] += nElapsedMs;
            if (m_anRefineTime[nKind] >= kShowResultMs) {
                if (m_anRefineLeft[nKind] > 0)
                    StartRefine(nKind);
                else
                    m_nRefineState = kIdle;
            }
        }
    }
}

// "<item id> <count>": the text ends in one character that is not part of the
// numbers; an empty text has none to drop.
void CFairyCall::OnCallResult(const BodyReader& text)
{
    if (m_pGameUI == nullptr)
        return;
    std::string strText = text.Text(0, text.Size());
    if (!strText.empty())
        strText.pop_back();
    const char* pText = strText.c_str();
    int nItemId = 0;
    int nCount = 0;
    if (ReadTipInt(pText, nItemId))
        ReadTipInt(pText, nCount);
    char szItemName[kItemNameSize];
    GetItemName(nItemId, szItemName);
    FireUIEvent(m_pGameUI, 611, "%d, '%s', %d", 2, szItemName, nCount < 1 ? 1 : nCount);
    m_nRefineState = kShowingResult;
    m_anRefineTime[0] = 0;
    m_anRefineTime[1] = 0;
}

void CFairyCall::OnCodeMsg(const BodyReader& body)
{
    if (body.I16(code_msg::kCode) != kCodeRunEnded)
        return;
    m_anRefineLeft[0] = 0;
    m_anRefineLeft[1] = 0;
    m_nRefineState = kIdle;
}

void CFairyCall::GetItemName(int nItemId, char (&szName)[kItemNameSize]) const
{
    const char* szHostName = m_pItemLogic ? m_pItemLogic->GetItemName(nItemId) : nullptr;
    CopyGbkText(szName, sizeof(szName), szHostName ? szHostName : "");
}

// Tip texts are words separated by white space; numbers beyond the int range
// are held at its ends.
bool CFairyCall::ReadTipInt(const char*& pText, int& nValue)
{
    const char* pEnd = nullptr;
    const int nRead = TextToInt(pText, &pEnd);
    if (pEnd == pText)
        return false;
    nValue = nRead;
    pText = pEnd;
    return true;
}

bool CFairyCall::ReadTipWord(const char*& pText, char* szWord, size_t nMaxChars)
{
    while (*pText == ' ' || (*pText >= '\t' && *pText <= '\r'))
        ++pText;
    size_t nLen = 0;
    while (pText[nLen] != '\0' && pText[nLen] != ' ' && !(pText[nLen] >= '\t' && pText[nLen] <= '\r'))
        ++nLen;
    if (nLen == 0)
        return false;
    CopyGbkText(szWord, nMaxChars + 1, std::string_view(pText, nLen));
    pText += nLen;
    return true;
}
