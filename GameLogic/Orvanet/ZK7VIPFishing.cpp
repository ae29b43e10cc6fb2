/*
 * Follows fishing through the host status kFishingStatus. Using a rod (sub-kind 249) from the bag
 * opens the fishing dialog and records a rod object and its slot; using bait is only acknowledged.
 * When the status starts, OnFishingBegan sets m_bFishing, and if the script has not shown the
 * dialog it finds the rod itself and chooses bait use from the status level. When the status ends,
 * OnFishingEnded casts again while m_bKeepFishing is set (ShowFishDlg sets it, EndFish clears it),
 * and otherwise closes the dialog. A cast uses the first bait when m_bAutoBait is set and bait
 * remains, and otherwise uses the rod in m_nRodSlot.
 */
#include "GameLogic/Orvanet/ZK7VIP.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IGameUI.h"
#include "IItemLogic.h"
#include "IRemindSystem.h"

// Fishing: the status the host starts when a rod or a bait is used from the
// bag, the fishing dialog with its clock and bait count, casting again after
// a catch, and ending it on request.
namespace {
constexpr int kFishingStatus = 3327;
constexpr int kRodSubKind = 249;
constexpr int kBaitSubKind = 250;
constexpr int kAutoBaitLevel = 5;  // the status level from which the catch is made with bait
constexpr int kEndFishing = 7;     // sub-command of message 15
}  // namespace

// Reads a signed field from the item's template record, 2 bytes when nBytes is 2 and 4 bytes for
// any other value. It returns nMissing when the item or its template data is null, so each caller
// picks what missing data means.
int CZK7VIP::ItemTemplateInt(IItemObject* pItem, size_t nOffset, size_t nBytes, int nMissing)
{
    const void* pTemplate = pItem ? pItem->GetTemplateData() : nullptr;
    if (pTemplate == nullptr)
        return nMissing;
    const BodyReader record(pTemplate, kItemTemplateSize);
    return nBytes == 2 ? record.I16(nOffset) : record.I32(nOffset);
}

// "OnOpenFishDlg" (1 open, 0 close) and "SetFishText" (kind and value, or the clock text).
void CZK7VIP::FireFishDlg(int nOpen)
{
    FireUIEvent(m_pGameUI, 477, "%d", nOpen);
}

void CZK7VIP::FireFishText(int nKind, int nValue)
{
    FireUIEvent(m_pGameUI, 478, "%d, %d", nKind, nValue);
}

int CZK7VIP::CountBait()
{
    // Without item logic the bait count is 0.
    return m_pItemLogic ? m_pItemLogic->CountItems(kBagContainer, 0, kBaitSubKind, 2, 0) : 0;
}

// nParam1 is the used item, and nParam2 is a use record whose i32 at byte 4 is the bag slot. Bait
// returns 1 with no other effect. A rod is taken only while no rod object is held, so using a
// second rod returns 0.
int CZK7VIP::OnItemUsed(const stEvent* pEvent)
{
    auto* pItem = pEvent ? reinterpret_cast<IItemObject*>(pEvent->nParam1) : nullptr;
    const void* pUse = pEvent ? reinterpret_cast<const void*>(pEvent->nParam2) : nullptr;
    if (pItem == nullptr || pUse == nullptr || pItem->GetKind() != 1)
        return 0;
    const int nSubKind = ItemTemplateInt(pItem, kItemSubKindOffset, 2, -1);
    if (nSubKind == kBaitSubKind)
        return 1;
    if (nSubKind != kRodSubKind || m_pRodItem != nullptr || m_pItemLogic == nullptr)
        return 0;
    m_pRodItem = m_pItemLogic->GetItemTemplate(0, pItem->GetTypeId());
    if (m_pRodItem == nullptr)
        return 0;
    // Without an icon the slot is not read, and m_nRodSlot keeps its previous value.
    if (IItemIcon* pView = m_pRodItem->GetIcon()) {
        m_nRodSlot = BodyReader(pUse, 8).I32(4);
        pView->Bind(kBagContainer, m_nRodSlot);
    }
    if (m_pGameUI != nullptr) {
        const int nBait = CountBait();
        FireFishDlg(1);
        FireFishText(1, nBait);
        // Text kind 3 is 1 when any bait is in the bag, and 0 otherwise.
        FireFishText(3, nBait > 0 ? 1 : 0);
    }
    return 1;
}

int CZK7VIP::OnBagChanged(const stEvent*)
{
    if (!m_bFishDlgShown || m_pGameUI == nullptr)
        return 0;
    const int nBait = CountBait();
    FireFishText(1, nBait);
    // While fishing, only the bait count is refreshed; kind 3 is left as it is.
    if (!m_bFishing)
        FireFishText(3, nBait > 0 ? 1 : 0);
    return 0;
}

int CZK7VIP::OnActorStatusEnded(const stEvent* pEvent)
{
    // nParam2 is the status id. The fishing status returns 1 for any actor, but only the main
    // player's end closes or continues fishing; other statuses go to the welfare handler and
    // return 0.
    const int nStatus = pEvent ? static_cast<int>(pEvent->nParam2) : 0;
    if (nStatus == kFishingStatus) {
        if (m_pGameUI != nullptr && EventMainPlayer(pEvent) != nullptr)
            OnFishingEnded();
        return 1;
    }
    if (EventMainPlayer(pEvent) != nullptr)
        OnWelfareStatusEnded(nStatus);
    return 0;
}

int CZK7VIP::OnActorStatusChanged(const stEvent* pEvent)
{
    IActor* pActor = EventMainPlayer(pEvent);
    if (pActor == nullptr || m_pGameUI == nullptr || m_pItemLogic == nullptr)
        return 0;
    const int nStatus = static_cast<int>(pEvent->nParam2);
    if (nStatus == kFishingStatus)
        OnFishingBegan(pEvent);
    else
        OnWelfareStatusChanged(pActor, nStatus);
    return 1;
}

void CZK7VIP::OnFishingBegan(const stEvent* pEvent)
{
    // The rod lookup and the choice of bait use happen only when the status starts before the
    // script has shown the dialog. With nParam3 at 5 or more bait is used; a level of 4 gives 0.
    if (!m_bFishDlgShown) {
        m_nRodSlot = m_pItemLogic->FindItem(kBagContainer, 0, kRodSubKind, 1);
        MakeRodItem(m_nRodSlot);
        FireFishDlg(1);
        m_bAutoBait = pEvent->nParam3 >= kAutoBaitLevel ? 1 : 0;
        FireFishText(4, m_bAutoBait);
    }
    m_bFishing = 1;
    FireFishText(2, 0);
}

void CZK7VIP::MakeRodItem(int nSlot)
{
    // An empty slot leaves the current rod object in place.
    IItemObject* pBagItem = m_pItemLogic->GetItem(kBagContainer, nSlot);
    if (pBagItem == nullptr)
        return;
    // A rod object made when the rod was used is replaced, not lost.
    if (m_pRodItem != nullptr)
        m_pRodItem->Release();
    m_pRodItem = m_pItemLogic->GetItemTemplate(0, pBagItem->GetTypeId());
    if (IItemIcon* pView = m_pRodItem ? m_pRodItem->GetIcon() : nullptr)
        pView->Bind(kBagContainer, nSlot);
}

void CZK7VIP::OnFishingEnded()
{
    // While m_bKeepFishing is set, the end of one catch starts the next cast, and m_bFishing and
    // the dialog stay as they are.
    if (m_bKeepFishing) {
        ContinueFishing();
        return;
    }
    m_bFishing = 0;
    m_nFishingMs = 0;
    FireFishDlg(0);
}

void CZK7VIP::ContinueFishing()
{
    if (m_pItemLogic == nullptr || m_pGameUI == nullptr)
        return;
    // With no bait left, bait use is switched off and the dialog is told, so this cast and later
    // ones use the rod.
    if (CountBait() < 1) {
        m_bAutoBait = 0;
        FireFishText(4, 0);
    }
    if (m_bAutoBait)
        UseFirstBait();
    else
        m_pItemLogic->UseItem(kBagContainer, m_nRodSlot, 0, 0);
}

// Uses the first bait in the bag; false when there is none.
bool CZK7VIP::UseFirstBait()
{
    const int nSlot = m_pItemLogic->FindItem(kBagContainer, 0, kBaitSubKind, 1);
    if (nSlot < 0)
        return false;
    m_pItemLogic->UseItem(kBagContainer, nSlot, 0, 0);
    return true;
}

void CZK7VIP::StartFish(bool bAutoBait)
{
    // The choice is stored even when item logic is missing and nothing is used.
    m_bAutoBait = bAutoBait ? 1 : 0;
    if (m_pItemLogic == nullptr)
        return;
    if (!bAutoBait)
        m_pItemLogic->UseItem(kBagContainer, m_nRodSlot, 0, 0);
    else if (!UseFirstBait())
        ShowTipText("背包内没有鱼饵");
}

void CZK7VIP::EndFish()
{
    // Without a rod object nothing is sent. The rod object is released even without a login
    // manager, but m_bKeepFishing is cleared only when the request is sent.
    if (m_pRodItem == nullptr)
        return;
    if (m_pLoginMgr != nullptr) {
        // Message 15: end fishing.
        Request req(m_pLoginMgr, Request::kKeepRest);
        req.U8(kEndFishing)        // 0 u8: sub-command 7, end fishing
            .I16(kFishingStatus);  // 1 i16: the fishing status
        req.Send(15);
        m_bKeepFishing = 0;
    }
    m_pRodItem->Release();
    m_pRodItem = nullptr;
}

void CZK7VIP::ShowFishDlg(bool bShown)
{
    m_bFishDlgShown = bShown ? 1 : 0;
    if (bShown)
        m_bKeepFishing = 1;
}

void CZK7VIP::UpdateFishingClock(int nElapsedMs)
{
    if (!m_bFishing)
        return;
    // Passes the negated elapsed time, the opposite sign to the proxy countdown, with m_nFishingMs
    // starting from the 0 that OnFishingEnded sets. A null text sends nothing.
    const char* szText = CountDownText(m_nFishingMs, -nElapsedMs);
    if (szText != nullptr)
        FireUIEvent(m_pGameUI, 478, "%d, '%s'", 0, szText);
}
