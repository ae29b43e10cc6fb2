/*
 * Runs a lucky draw that spends a ticket chosen from the bag and spins a strip of prize icons
 * until it stops on the prize the server names. The flow runs from the item selection, which
 * records and locks the ticket's slot, to the open check or the script draw, which fire the open
 * event. Script state 1 then starts the strip, which Step advances each frame. The prize reply
 * sets the target, and the first full-speed frame after it stops the strip and sends the prize
 * note. The ticket slot, the ticket and the strip fields are shared by these steps, and state 0
 * clears them again.
 */
#include "GameLogic/Orvanet/FirstDayLucky.h"

#include <cstdio>
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/UIContexts.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IDataTable.h"
#include "IGameUI.h"
#include "IItemLogic.h"
#include "IItemSystem.h"
#include "IRemindSystem.h"
#include "StringDecoder.h"

namespace {
constexpr int kPrizeTable = 78;
constexpr int32_t kPrizeRecordKey = 700607;
// The record size follows from the entry count: 5 + 5 * 31 + 4 = 164 bytes, so the last entry's
// i32 at offset 160 ends exactly at the record's end.
constexpr size_t kPrizeEntries = 32;
// Only the item type id that begins each 5-byte entry is read.
constexpr size_t kPrizeRecordSize = 5 + 5 * (kPrizeEntries - 1) + 4;
constexpr int kBag = 1;
constexpr int kNoDrawState = 18;
constexpr int kTipCannotDraw = 55161;
constexpr int kEventOpen = 510;
constexpr int kEventPrizeNote = 511;
constexpr size_t kTemplateSize = 620;
constexpr size_t kTemplateTicketKind = 616;
constexpr size_t kOpenRecordSize = 11;
// Step sets the speed to total ms / 10, so full speed is reached after 2000 ms, when the offset is
// 200 * 2000 / 2000 = 200 pixels.
constexpr uint32_t kTopSpeed = 200;
constexpr uint32_t kCellWidth = 34;
constexpr size_t kMaxTextChars = 1023;

// Message 117, type 5 (lucky_draw_msg::kType, byte 2; the core routes only these
// here): the prize; offsets in the body.
namespace prize_reply {
constexpr size_t kPrizeTypeId = 3;  // i32: the prize's item type id; one not in the prize list stops on the first cell
}  // namespace prize_reply

int lua_LuckyDraw(lua_State*)
{
    if (CFirstDayLucky* pLucky = CFirstDayLucky::GetSingletonPtr())
        pLucky->DoLuckyDraw();
    return 0;
}

int lua_FirstDayPrizeShow(lua_State* L)
{
    CFirstDayLucky* pLucky = CFirstDayLucky::GetSingletonPtr();
    // Only a call with exactly one argument has any effect; 1 starts the strip and any other value
    // resets it.
    if (pLucky != nullptr && lua_gettop(L) == 1)
        pLucky->SetStripState(LuaArgInt(L, 1));
    return 0;
}

const LuaFunctionRow kLuaFunctions[] = {
    {"lua_LuckyDraw", lua_LuckyDraw},
    {"lua_FirstDayPrizeShow", lua_FirstDayPrizeShow},
};
}  // namespace

void CFirstDayLucky::Init()
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pCore == nullptr)
        return;
    m_pGameUI = pCore->GetGameUI();
    m_pItemLogic = pCore->GetItemLogic();
    m_pItemSystem = pCore->GetItemSystem();
    m_pActorMgr = pCore->GetActorMgr();
    m_pRemindSystem = pCore->GetRemindSystem();
    // Clearing first keeps a repeated Init from appending the prize list a second time, since
    // LoadPrizeIds only pushes.
    m_PrizeIds.clear();
    if (m_pGameUI != nullptr)
        RegisterLuaFunctions(m_pGameUI, pCore->GetId(), kLuaFunctions, "CFirstDayLucky");
    LoadPrizeIds();
}

void CFirstDayLucky::LoadPrizeIds()
{
    IDataTable* pTable = COrvanet::GetSingletonPtr()->GetRecordTable(kPrizeTable, kPrizeRecordSize);
    if (pTable == nullptr)
        return;
    // The key is laid out low byte first, the way Find compares its 4 bytes.
    const uint8_t key[4] = {static_cast<uint8_t>(kPrizeRecordKey), static_cast<uint8_t>(kPrizeRecordKey >> 8),
                            static_cast<uint8_t>(kPrizeRecordKey >> 16), static_cast<uint8_t>(kPrizeRecordKey >> 24)};
    const BodyReader record(pTable->Find(key, 4), kPrizeRecordSize);
    for (size_t i = 0; i < kPrizeEntries; ++i) {
        const int32_t nTypeId = record.I32(5 + 5 * i);
        // Zero entries are skipped, so list positions are compacted; the prize index and the prize
        // objects both use these compacted positions.
        if (nTypeId != 0)
            m_PrizeIds.push_back(nTypeId);
    }
}

void CFirstDayLucky::Release()
{
    for (IItemObject* pItem : m_PrizeItems)
        if (pItem != nullptr)
            pItem->Release();
    m_PrizeItems.clear();
    // Clearing the flag lets the next dialog draw create the prize objects again.
    m_bBuilt = false;
}

IItemContainer* CFirstDayLucky::Bag() const
{
    return m_pItemSystem ? m_pItemSystem->GetContainer(kBag, 0) : nullptr;
}

const void* CFirstDayLucky::TicketTemplate() const
{
    return m_pTicket ? m_pTicket->GetTemplateData() : nullptr;
}

void CFirstDayLucky::OnSelectItem(const stEvent* pEvent)
{
    if (pEvent == nullptr)
        return;
    // The slot is stored even when there is no bag; -1 means that no ticket is chosen.
    m_nTicketSlot = static_cast<int>(pEvent->nParam1);
    IItemContainer* pBag = Bag();
    if (pBag == nullptr || m_nTicketSlot == -1)
        return;
    m_pTicket = pBag->GetItem(m_nTicketSlot);
    // The lock stays until UnlockTicket, a failed use, or a reset through SetStripState.
    pBag->SetLocked(m_nTicketSlot, 1);
}

// The host's record comes by pointer; without one there is nothing to match.
void CFirstDayLucky::OnOpenCheck(const stEvent* pEvent)
{
    const void* pRecord = pEvent ? reinterpret_cast<const void*>(pEvent->nParam1) : nullptr;
    const void* pTemplate = TicketTemplate();
    if (pRecord == nullptr || pTemplate == nullptr || m_pGameUI == nullptr)
        return;
    const BodyReader ticket(pTemplate, kTemplateSize);
    // The open event fires only when the ticket kind at template offset 616 equals the i32 at
    // offset 7 of the host's 11-byte record.
    if (ticket.I32(kTemplateTicketKind) == BodyReader(pRecord, kOpenRecordSize).I32(7))
        FireOpen();
}

void CFirstDayLucky::FireOpen()
{
    FireUIEvent(m_pGameUI, kEventOpen, DECODED("%d"), 1);
}

void CFirstDayLucky::DoLuckyDraw()
{
    IActor* pActor = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
    IStatusList* pStatuses = pActor ? pActor->GetStatusList() : nullptr;
    // While the main actor is in state 18, the tip is shown and the open event still fires, but no
    // item is used and the slot stays locked.
    if (pStatuses != nullptr && pStatuses->HasState(kNoDrawState)) {
        if (m_pRemindSystem != nullptr)
            m_pRemindSystem->ShowTip(kTipCannotDraw, 0);
        FireOpen();
        return;
    }
    IItemContainer* pBag = Bag();
    const void* pTemplate = TicketTemplate();
    if (m_pItemLogic == nullptr || m_nTicketSlot == -1 || pBag == nullptr || pTemplate == nullptr)
        return;
    const BodyReader ticket(pTemplate, kTemplateSize);
    // The ticket is used by its kind and the id at template offset 0, one at a time, from the
    // chosen slot. A non-zero result unlocks the slot again.
    const int nResult = m_pItemLogic->UseItemOfType(ticket.I32(kTemplateTicketKind), ticket.I32(0), 1, m_nTicketSlot, 0, 0, 0);
    if (nResult != 0 || m_pGameUI == nullptr)
        pBag->SetLocked(m_nTicketSlot, 0);
    else
        FireOpen();
}

void CFirstDayLucky::UnlockTicket()
{
    IItemContainer* pBag = Bag();
    if (pBag != nullptr && m_nTicketSlot != -1)
        pBag->SetLocked(m_nTicketSlot, 0);
}

void CFirstDayLucky::SetStripState(int nState)
{
    // Every motion field and the prize are reset here, so a new spin cannot stop until a fresh
    // prize reply arrives.
    m_uTotalMs = m_uFullSpeedAt = m_uSpeed = m_uOffset = m_uAdvance = 0;
    m_nPrizeId = -1;
    m_nPrizeIndex = -1;
    if (nState == 1) {
        m_nState = kAccelerating;
        if (m_pGameUI != nullptr)
            m_pGameUI->SetAlwaysUpdate(true);
        return;
    }
    // Leaving the draw unlocks the slot before the slot and the ticket are forgotten, and it stops
    // the UI's constant updates.
    UnlockTicket();
    m_nState = kIdle;
    if (m_pGameUI != nullptr)
        m_pGameUI->SetAlwaysUpdate(false);
    m_nTicketSlot = -1;
    m_pTicket = nullptr;
}

// A prize the list does not hold stops the strip on its first cell.
void CFirstDayLucky::OnPrizeResult(const BodyReader& body)
{
    // The prize id is kept even when it is not in the list, so the tip can still look up its icon
    // through index 0.
    m_nPrizeId = body.I32(prize_reply::kPrizeTypeId);
    m_nPrizeIndex = 0;
    for (size_t i = 0; i < m_PrizeIds.size(); ++i) {
        if (m_PrizeIds[i] == m_nPrizeId) {
            m_nPrizeIndex = static_cast<int>(i);
            break;
        }
    }
}

// One state step a frame: a prize that came while accelerating waits for full speed.
void CFirstDayLucky::Step(int nElapsedMs)
{
    // The time keeps adding up from the reset and drives both phases.
    m_uTotalMs += static_cast<uint32_t>(nElapsedMs);
    if (m_nState == kAccelerating) {
        m_uSpeed = m_uTotalMs / 10;
        m_uOffset = m_uSpeed * m_uTotalMs / 2000;
        m_uFullSpeedAt = m_uTotalMs;
        if (m_uSpeed >= kTopSpeed)
            m_nState = kFullSpeed;
    } else if (m_nState == kFullSpeed) {
        // For example, 500 ms after full speed at speed 200 the strip has moved on 500 * 200 /
        // 1000 = 100 pixels.
        m_uAdvance = (m_uTotalMs - m_uFullSpeedAt) * m_uSpeed / 1000;
        if (m_nPrizeId != -1)
            StopOnPrize();
    }
}

void CFirstDayLucky::StopOnPrize()
{
    m_nState = kStopped;
    if (m_pItemLogic == nullptr)
        return;
    // The note is "info,extra" for the prize type, sent quoted with event 511.
    std::snprintf(m_szNote, sizeof(m_szNote), DECODED("%d,%d"), m_pItemLogic->QueryTypeInfo(m_nPrizeId),
                  m_pItemLogic->QueryTypeExtra(m_nPrizeId));
    FireUIEvent(m_pGameUI, kEventPrizeNote, DECODED("'%s'"), m_szNote);
}

// The prize objects are made on the first draw; a null one keeps its place.
void CFirstDayLucky::BuildPrizeItems()
{
    if (m_bBuilt || m_pItemLogic == nullptr)
        return;
    m_PrizeItems.reserve(m_PrizeIds.size());
    for (int nTypeId : m_PrizeIds)
        m_PrizeItems.push_back(m_pItemLogic->CreateItemObject(nTypeId));
    m_bBuilt = true;
}

IItemObject* CFirstDayLucky::PrizeItem() const
{
    if (m_nPrizeIndex < 0 || static_cast<size_t>(m_nPrizeIndex) >= m_PrizeItems.size())
        return nullptr;
    return m_PrizeItems[static_cast<size_t>(m_nPrizeIndex)];
}

void CFirstDayLucky::OnDrawDialog(const stCellDrawCtx* pDrawCtx)
{
    if (pDrawCtx == nullptr)
        return;
    BuildPrizeItems();
    // The objects are built before the widget check, so a draw of any widget of the dialog creates
    // them.
    if (pDrawCtx->nWidgetId != kWidgetStrip)
        return;
    if (m_nState == kAccelerating || m_nState == kFullSpeed) {
        DrawStrip(*pDrawCtx);
    } else if (m_nState == kStopped) {
        IItemObject* pPrize = PrizeItem();
        if (IItemIcon* pView = pPrize ? pPrize->GetIcon() : nullptr)
            pView->DrawIcon(pDrawCtx, 0, 0, 0, 0, 0, 0, 0);
    }
}

// Two neighbouring prizes shifted left by the strip's position within a cell.
void CFirstDayLucky::DrawStrip(const stCellDrawCtx& cell)
{
    const uint32_t uCount = static_cast<uint32_t>(m_PrizeItems.size());
    if (uCount == 0)
        return;
    const uint32_t uPos = m_uOffset + m_uAdvance;
    // For example, at position 100 with 32 prizes the first icon is 100 / 34 = 2 and the pair is
    // shifted left by 100 % 34 = 32 pixels, so the second icon starts 2 pixels right of the cell.
    const uint32_t uFirst = uPos / kCellWidth % uCount;
    IItemObject* pFirst = m_PrizeItems[uFirst];
    IItemObject* pSecond = m_PrizeItems[(uFirst + 1) % uCount];
    stCellDrawCtx left = cell;
    left.rect.x = cell.rect.x - static_cast<int>(uPos % kCellWidth);
    stCellDrawCtx right = left;
    right.rect.x = left.rect.x + static_cast<int>(kCellWidth);
    IItemIcon* pFirstView = pFirst ? pFirst->GetIcon() : nullptr;
    IItemIcon* pSecondView = pSecond ? pSecond->GetIcon() : nullptr;
    // Unless both neighbours have icons, neither icon is drawn in that frame.
    if (pFirstView == nullptr || pSecondView == nullptr)
        return;
    pFirstView->DrawIcon(&left, 0, 0, 0, 0, 0, 0, 0);
    pSecondView->DrawIcon(&right, 0, 0, 0, 0, 0, 0, 0);
}

int CFirstDayLucky::HasSlotTip(stSlotTipCtx* pTip) const
{
    // A null context reports a tip without setting anything. For the strip, a tip is marked
    // present with empty text, which GetSlotTip fills in.
    if (pTip == nullptr)
        return 1;
    if (pTip->nWidgetId != kWidgetStrip)
        return 0;
    pTip->bHasTip = 1;
    pTip->bFlag26 = 0;
    pTip->szTip[0] = 0;
    return 1;
}

int CFirstDayLucky::GetSlotTip(stSlotTipCtx* pTip) const
{
    if (pTip == nullptr || pTip->nWidgetId != kWidgetStrip)
        return 0;
    // The text is set only once a prize id is known; before that the call still returns 1 and
    // leaves the tip text empty.
    IItemObject* pPrize = m_nPrizeId != -1 ? PrizeItem() : nullptr;
    if (IItemIcon* pView = pPrize ? pPrize->GetIcon() : nullptr)
        SetSlotTipText(*pTip, pView->GetTipText(nullptr, 0, 0), kMaxTextChars);
    return 1;
}
