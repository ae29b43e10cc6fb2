#include "GameLogic/Orvanet/NewYearPray.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/MiscMessage.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIEvent.h"
#include "GameLogic/Shared/UIContexts.h"
#include "IDataTable.h"
#include "IDisplay.h"
#include "IEffectMgr.h"
#include "IGameUI.h"
#include "IImage.h"
#include "IInfoSystem.h"
#include "IItemLogic.h"
#include "INetwork.h"
#include "IRemindSystem.h"
#include "IResourceMgr.h"
#include "StringDecoder.h"
#include "platform/Platform.h"

namespace {
constexpr int kMsgMisc = 15;
constexpr int kBuySendKind = 10;
constexpr int kOpBuy = 2;
constexpr int kOpFinished = 4;
constexpr int kReplyItemInfoOpen = 1;
constexpr int kReplyItemInfo = 2;
constexpr int kReplyPrize = 3;
constexpr int kCandidateTable = 78;
constexpr int kCandidateRecord = 705004;
// Only the item type id that begins each 5-byte entry is read.
constexpr size_t kCandidateEntries = 32;
constexpr size_t kCandidateRecordSize = 5 + 5 * (kCandidateEntries - 1) + 4;
constexpr int kPrayerItemKind = 58;
constexpr int kPrayerItemCode = 235;
constexpr int kBagContainer = 1;
// Item templates: a kind byte, a 16-bit function code and the number shown in digits.
constexpr size_t kTemplateSize = 596;
constexpr int kNumberedItemCode = 233;
constexpr size_t kTipChars = 1280;

// Message 15, sub-command 48 reply; offsets in the body (the sub-command at 0).
namespace pray_reply {
constexpr size_t kResult = 1;   // i16: 0 ok, else a tip id; a non-zero misc_msg::kResult is shown instead
constexpr size_t kType = 3;     // u8: 1 and 2 item info (1 also opens), 3 the prize; others ignored
constexpr size_t kValue1 = 4;   // i32: types 1, 2 the script's first value; type 3 the prize's item type id
constexpr size_t kValue2 = 8;   // i32: types 1, 2 the script's second value
constexpr size_t kValue3 = 12;  // i32: types 1, 2 the script's third value
constexpr size_t kFlag = 16;    // u8: types 1, 2 passed to the script as 1 when non-zero
}  // namespace pray_reply

// Message 112, category 12 reply: the prayer ranking, whose block from
// kRankBlock is kept as it came; its result is not looked at.
namespace rank_reply {
constexpr size_t kRankBlock = 3;  // in the body, kRankBlockSize bytes: the block below
// In the block:
constexpr size_t kRowCount = 0;  // u8: rows; the block holds kMaxRankRows, rows past them are not drawn
constexpr size_t kRows = 1;      // kRankRowSize bytes each
// In a row (bytes 0..7 not read):
constexpr size_t kName = 8;         // char[kNameWidth]
constexpr size_t kNameWidth = 32;
constexpr size_t kValue = 40;       // i32: shown as a number
constexpr size_t kSmallValue = 44;  // u8: shown as a number
constexpr size_t kCode = 45;        // i8: shown as the network module's text for it
}  // namespace rank_reply
}  // namespace

CNewYearPray::~CNewYearPray()
{
    ReleaseCells();
}

void CNewYearPray::Init()
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pCore == nullptr)
        return;
    m_pActorMgr = pCore->GetActorMgr();
    m_pGameUI = pCore->GetGameUI();
    m_pRemindSystem = pCore->GetRemindSystem();
    m_pItemLogic = pCore->GetItemLogic();
    m_pInfoSystem = pCore->GetInfoSystem();
    m_pDisplay = pCore->GetDisplay();
    m_pLoginMgr = pCore->GetLoginMgr();
    m_pResourceMgr = pCore->GetResourceMgr();
    m_pNetSender = pCore->GetNetSender();
    m_pEffectMgr = pCore->GetEffectMgr();
    if (m_pDisplay != nullptr) {
        const char* const kDigitImagePaths[4] = {
            DECODED("res\\uires\\Activities\\NewYearPray\\NumFrame.gsa"),
            DECODED("res\\uires\\Activities\\NewYearPray\\NumTens.gsa"),
            DECODED("res\\uires\\Activities\\NewYearPray\\NumOnes.gsa"),
            DECODED("res\\uires\\Activities\\NewYearPray\\NumMark.gsa"),
        };
        for (int i = 0; i < 4; ++i)
            m_DigitImages[i] = CreateIImageByPath(m_pDisplay, kDigitImagePaths[i], 0, 0, 0);
    }
    ReleaseCells();
    if (m_pEffectMgr != nullptr) {
        m_pHighlight = m_pEffectMgr->CreateEffect(DECODED("TX62_16800.eff"), 0, 1, 0, 0.0f, 100);
        if (m_pHighlight != nullptr)
            m_nHighlightHandle = m_pEffectMgr->PlayEffect(m_pHighlight, 0, 0, 0);
    }
    static const LuaFunctionRow kLuaFunctions[] = {
        {"lua_BuyPrayTimes", lua_BuyPrayTimes},
        {"lua_SetNewYearPrayLuckdrawState", lua_SetNewYearPrayLuckdrawState},
        {"lua_SetNewYearPrayLuckdrawParam", lua_SetNewYearPrayLuckdrawParam},
        {"lua_StopPrayTree", lua_StopPrayTree},
    };
    RegisterLuaFunctions(m_pGameUI, pCore->GetId(), kLuaFunctions, "CNewYearPray");
    LoadCandidates();
}

void CNewYearPray::Release()
{
    ReleaseCells();
    m_Candidates.clear();
    for (IImage*& pImage : m_DigitImages) {
        if (pImage != nullptr)
            pImage->Release();
        pImage = nullptr;
    }
    if (m_nHighlightHandle != -1 && m_pEffectMgr != nullptr)
        m_pEffectMgr->RemoveEffect(m_nHighlightHandle);
    m_nHighlightHandle = -1;
    if (m_pHighlight != nullptr)
        m_pHighlight->Release();
    m_pHighlight = nullptr;
}

void CNewYearPray::ReleaseCells()
{
    for (IItemObject* pItem : m_Cells)
        pItem->Release();
    m_Cells.clear();
}

// After a 5-byte head, 32 entries of 5 bytes each begin with an item type id.
void CNewYearPray::LoadCandidates()
{
    m_Candidates.clear();
    IDataTable* pTable = GetCheckedTable(m_pResourceMgr, kCandidateTable, kCandidateRecordSize);
    const int32_t nKey = kCandidateRecord;
    const void* pRecord = pTable ? pTable->Find(&nKey, sizeof(nKey)) : nullptr;
    const BodyReader record(pRecord, kCandidateRecordSize);
    for (size_t i = 0; i < kCandidateEntries; ++i)
        if (const int nId = record.I32(5 + 5 * i); nId != 0)
            m_Candidates.push_back(nId);
}

// ---- Script functions ----

int CNewYearPray::lua_BuyPrayTimes(lua_State* L)
{
    if (CNewYearPray* pPray = GetSingletonPtr())
        pPray->SendBuy(LuaArgInt(L, 1), 0);
    return 0;
}

int CNewYearPray::lua_SetNewYearPrayLuckdrawState(lua_State* L)
{
    if (CNewYearPray* pPray = GetSingletonPtr())
        pPray->SetState(LuaArgInt(L, 1));
    return 0;
}

int CNewYearPray::lua_SetNewYearPrayLuckdrawParam(lua_State* L)
{
    CNewYearPray* pPray = GetSingletonPtr();
    if (pPray == nullptr)
        return 0;
    for (int i = 0; i < 9; ++i)
        pPray->m_P[i] = LuaArgInt(L, i + 1);
    // a script number beyond the float range is held at its ends
    pPray->m_fP10 = static_cast<float>(std::clamp(LuaArgNumber(L, 10), -double{FLT_MAX}, double{FLT_MAX}));
    return 0;
}

int CNewYearPray::lua_StopPrayTree(lua_State* L)
{
    CNewYearPray* pPray = GetSingletonPtr();
    if (pPray == nullptr)
        return 0;
    if (LuaArgInt(L, 1) != 0)
        pPray->SendBuy(0, 1);
    else
        pPray->UsePrayerItem();
    return 0;
}

// ---- Requests ----

// Message 15, sub-command 48, operation 2: buys prayers (stRecharge). Paid
// prayers go through the second sender; the free request does not.
void CNewYearPray::SendBuy(int32_t nCount, uint8_t uFlag)
{
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(kMiscCommand)  // 0, u8
        .U8(kOpBuy)       // 1, u8
        .I32(nCount)      // 2, i32: prayer times to buy
        .U8(uFlag);       // 6, u8: 1 from lua_StopPrayTree, else 0
    if (nCount != 0)
        req.SendVia(m_pNetSender, kBuySendKind, kMsgMisc);
    else
        req.Send(kMsgMisc);
}

// Message 15, sub-command 48, an operation without data.
void CNewYearPray::SendOp(int nOp)
{
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(kMiscCommand)                 // 0, u8
        .U8(static_cast<uint8_t>(nOp));  // 1, u8: the operation
    req.Send(kMsgMisc);
}

void CNewYearPray::UsePrayerItem()
{
    if (m_pItemLogic == nullptr)
        return;
    std::vector<int> slots;
    std::vector<int> counts;
    m_pItemLogic->FindItems(kPrayerItemKind, kPrayerItemCode, slots, counts, 1, 2, 1);
    if (!slots.empty())
        m_pItemLogic->UseItemAt(kBagContainer, slots.front(), 0);
}

// ---- Replies ----

void CNewYearPray::OnMiscMsg(const BodyReader& body)
{
    const std::optional<int> channelError = MiscResult(body);
    if (body.U8(misc_msg::kSubCommand) != kMiscCommand || !channelError)
        return;
    const int nError = *channelError != 0 ? *channelError : body.I16(pray_reply::kResult);
    if (nError != 0) {
        if (m_pRemindSystem != nullptr)
            m_pRemindSystem->ShowTip(nError, 0);
        return;
    }
    switch (body.U8(pray_reply::kType)) {
    case kReplyItemInfoOpen:
        FireUIEvent(m_pGameUI, 544, "%d", 1);
        [[fallthrough]];
    case kReplyItemInfo:
        FireUIEvent(m_pGameUI, 545, "%d,%d,%d,%d", body.I32(pray_reply::kValue1), body.I32(pray_reply::kValue2),
                    body.I32(pray_reply::kValue3), body.U8(pray_reply::kFlag) != 0 ? 1 : 0);
        break;
    case kReplyPrize:
        ArrangeCells(body.I32(pray_reply::kValue1));
        OpenDialog();
        break;
    default:
        break;
    }
}

void CNewYearPray::OnActivityMsg(const BodyReader& body)
{
    if (body.U8(activity_msg::kCategory) != kCategoryRanking)
        return;
    body.Copy(rank_reply::kRankBlock, m_RankBlock, sizeof(m_RankBlock));
    FireUIEvent(m_pGameUI, 546, "%d,%d", 1, m_RankBlock[rank_reply::kRowCount]);
}

// ---- The cells ----

// The prize sits on a random target cell; every other cell shows a distinct
// candidate. When the distinct candidates run out the remaining cells stay
// empty rather than picking for ever.
void CNewYearPray::ArrangeCells(int nPrize)
{
    ReleaseCells();
    std::srand(static_cast<unsigned>(platform::GetWallTime()));
    if (m_Candidates.size() <= 15)
        return;
    m_uTarget = static_cast<uint32_t>(std::rand() % kCells);
    std::vector<int> placed;
    for (int i = 0; i < kCells; ++i) {
        int nId = nPrize;
        if (static_cast<uint32_t>(i) != m_uTarget && !PickCandidate(nPrize, placed, nId))
            continue;
        placed.push_back(nId);
        IItemObject* pItem = m_pItemLogic ? m_pItemLogic->CreateItemObject(nId) : nullptr;
        if (pItem != nullptr)
            m_Cells.push_back(pItem);
    }
}

bool CNewYearPray::PickCandidate(int nPrize, const std::vector<int>& placed, int& nId) const
{
    auto isTaken = [&](int nCandidate) {
        return nCandidate == nPrize || std::find(placed.begin(), placed.end(), nCandidate) != placed.end();
    };
    if (std::all_of(m_Candidates.begin(), m_Candidates.end(), isTaken))
        return false;
    const int nCount = static_cast<int>(m_Candidates.size());
    do
        nId = m_Candidates[static_cast<size_t>(std::rand() % nCount)];
    while (isTaken(nId));
    return true;
}

void CNewYearPray::OpenDialog()
{
    if (m_Cells.size() > 15)
        FireUIEvent(m_pGameUI, 540, "%d", 1);
    else if (m_pInfoSystem != nullptr)
        m_pInfoSystem->PrintF("%s", DECODED("祈福树奖品不足，无法打开"));
}

// ---- The wheel ----

int CNewYearPray::SetState(int nState)
{
    const int nPrevious = m_nState;
    if (nState < kStateIdle || nState > kStateFinished)
        return nPrevious;
    m_nState = nState;
    switch (nState) {
    case kStateIdle:
        m_uHighlighted = 0;
        break;
    case kStateSpeedingUp:
        m_uInterval = Param(1);
        m_uAccumulated = 0;
        break;
    case kStateFullSpeed:
        m_uInterval = Param(2);
        break;
    case kStateFinished:
        SendOp(kOpFinished);
        break;
    default:
        break;
    }
    return nPrevious;
}

// A = P3 - (P3 - P4) x (P1 - interval) / (P1 - P2)
bool CNewYearPray::SpeedUpAmount(uint32_t& uAmount) const
{
    const uint32_t uDivisor = Param(1) - Param(2);
    if (uDivisor == 0)
        return false;
    uAmount = Param(3) - (Param(3) - Param(4)) * (Param(1) - m_uInterval) / uDivisor;
    return true;
}

// B = P5 - (P5 - P6) x (P7 - interval) / (P7 - P2)
bool CNewYearPray::SlowDownAmount(uint32_t& uAmount) const
{
    const uint32_t uDivisor = Param(7) - Param(2);
    if (uDivisor == 0)
        return false;
    uAmount = Param(5) - (Param(5) - Param(6)) * (Param(7) - m_uInterval) / uDivisor;
    return true;
}

// The target lies within the distance window the script set (P8, P9).
bool CNewYearPray::EntersSlowDownWindow() const
{
    const uint32_t uDistance = (m_uTarget - m_uHighlighted + kCells) % kCells;
    return uDistance < static_cast<uint32_t>(m_P[7] % kCells) && uDistance > static_cast<uint32_t>(m_P[8] % kCells);
}

bool CNewYearPray::StopsOnTarget() const
{
    return (m_uHighlighted + 1) % kCells == m_uTarget && m_P[8] < kCells && m_uAccumulated >= m_uInterval &&
           static_cast<double>(m_uInterval) > static_cast<double>(m_P[6]) * static_cast<double>(m_fP10);
}

void CNewYearPray::AdvanceHighlight()
{
    m_uHighlighted = (m_uHighlighted + 1) % kCells;
    FireUIEvent(m_pGameUI, 541, DECODED("%d,%d"), static_cast<int>(m_uHighlighted), m_nState);
}

// Parameters that would divide by zero skip the step.
void CNewYearPray::Step(int nElapsedMs)
{
    m_uAccumulated += static_cast<uint32_t>(nElapsedMs);
    uint32_t uSpeedUp = 0;
    if (m_nState == kStateSpeedingUp) {
        if (!SpeedUpAmount(uSpeedUp))
            return;
        if (m_uInterval - uSpeedUp <= Param(2))
            SetState(kStateFullSpeed);
    }
    if (m_nState == kStateAwaitWindow && EntersSlowDownWindow())
        SetState(kStateSlowingDown);
    if (m_nState == kStateSlowingDown && StopsOnTarget()) {
        SetState(kStateStopped);
        AdvanceHighlight();
        return;
    }
    if (m_uAccumulated < m_uInterval)
        return;
    if (m_uInterval == 0)
        m_uInterval = Param(2);
    if (m_uInterval == 0)
        return;
    m_uAccumulated %= m_uInterval;
    if (m_nState == kStateSlowingDown) {
        uint32_t uSlowDown = 0;
        if (!SlowDownAmount(uSlowDown))
            return;
        if (m_uInterval + uSlowDown < Param(7)) {
            m_uInterval += uSlowDown;
            // the script's values may sit at the int range's end
            m_P[8] = static_cast<int>(static_cast<uint32_t>(m_P[8]) - 1u);
            m_P[7] = static_cast<int>(static_cast<uint32_t>(m_P[7]) - 1u);
        }
    } else if (m_nState == kStateSpeedingUp && m_uInterval - uSpeedUp > Param(2)) {
        m_uInterval -= uSpeedUp;
    }
    if (m_pGameUI != nullptr)
        AdvanceHighlight();
}

// ---- Drawing and tips ----

IItemObject* CNewYearPray::ItemOfCell(int nIndex) const
{
    if (nIndex < 0)
        return nullptr;
    if (static_cast<size_t>(nIndex) < m_Cells.size())
        return m_Cells[static_cast<size_t>(nIndex)];
    if (nIndex == kCells && m_nState == kStateStopped && m_uTarget < m_Cells.size())
        return m_Cells[m_uTarget];
    return nullptr;
}

void CNewYearPray::OnDrawDialog(const stCellDrawCtx* pCell, IUIWindow*)
{
    if (pCell == nullptr)
        return;
    if (pCell->nWidgetId == kWidgetWheel)
        DrawWheelCell(*pCell);
    else if (pCell->nWidgetId == kWidgetRanking)
        DrawRankRow(*pCell);
}

void CNewYearPray::DrawWheelCell(const stCellDrawCtx& cell)
{
    IItemObject* pItem = ItemOfCell(cell.nCellIndex);
    if (pItem == nullptr)
        return;
    if (IItemIcon* pView = pItem->GetIcon())
        pView->DrawIcon(&cell, 0, 0, 0, 0, 0, 0, 0);
    if (static_cast<uint32_t>(cell.nCellIndex) == m_uHighlighted && m_pEffectMgr != nullptr && m_nHighlightHandle != -1)
        m_pEffectMgr->MoveEffect(m_nHighlightHandle, cell.rect.x + cell.rect.w / 2, cell.rect.y + cell.rect.h / 2);
    DrawDigits(cell, *pItem);
}

// Numbered prayer items show their number in two digits over the icon.
void CNewYearPray::DrawDigits(const stCellDrawCtx& cell, IItemObject& item)
{
    const BodyReader tmpl(item.GetTemplateData(), kTemplateSize);
    if (tmpl.U8(572) != kPrayerItemKind || tmpl.I16(573) != kNumberedItemCode)
        return;
    if (std::find(std::begin(m_DigitImages), std::end(m_DigitImages), nullptr) != std::end(m_DigitImages))
        return;
    const int nNumber = tmpl.I32(592);
    const int nX = cell.rect.x;
    const int nY = cell.rect.y;
    m_DigitImages[0]->Draw(nX + 1, nY + 1, 0);
    m_DigitImages[1]->Draw(nX, nY + 8, nNumber / 10);
    m_DigitImages[2]->Draw(nX + 7, nY + 1, nNumber % 10);
    m_DigitImages[3]->Draw(nX + 10, nY + 10, 0);
}

// The server may name up to 255 rows; the block holds 50.
void CNewYearPray::DrawRankRow(const stCellDrawCtx& cell)
{
    const int nRow = cell.nCellIndex;
    if (m_pDisplay == nullptr || nRow < 0 || nRow >= std::min<int>(m_RankBlock[rank_reply::kRowCount], kMaxRankRows))
        return;
    const BodyReader block(m_RankBlock, sizeof(m_RankBlock));
    const size_t nAt = rank_reply::kRows + kRankRowSize * static_cast<size_t>(nRow);
    char szName[rank_reply::kNameWidth + 1];
    block.CopyText(nAt + rank_reply::kName, rank_reply::kNameWidth, szName, sizeof(szName));
    const char* szCode = m_pLoginMgr ? m_pLoginMgr->GetKindName(block.I8(nAt + rank_reply::kCode)) : nullptr;
    char szText[5][100];
    std::snprintf(szText[0], sizeof(szText[0]), "%d", nRow + 1);
    std::snprintf(szText[1], sizeof(szText[1]), "%s", szName);
    std::snprintf(szText[2], sizeof(szText[2]), "%d", block.I32(nAt + rank_reply::kValue));
    std::snprintf(szText[3], sizeof(szText[3]), "%d", block.U8(nAt + rank_reply::kSmallValue));
    CopyGbkText(szText[4], sizeof(szText[4]), szCode ? szCode : "");
    const struct { int nLeft, nWidth; } kColumns[5] = {{0, 50}, {47, 90}, {134, 90}, {210, 60}, {272, 60}};
    for (int i = 0; i < 5; ++i)
        m_pDisplay->DrawText(cell.rect.x + kColumns[i].nLeft, cell.rect.y, kColumns[i].nWidth, 22, szText[i], 12, 0,
                             0xFFFFFFFF, 5);
}

int CNewYearPray::GetSlotTip(stSlotTipCtx* pTip)
{
    if (pTip == nullptr || pTip->nWidgetId != kWidgetWheel)
        return 0;
    IItemObject* pItem = ItemOfCell(pTip->nCellIndex);
    IItemIcon* pView = pItem ? pItem->GetIcon() : nullptr;
    if (pView != nullptr)
        SetSlotTipText(*pTip, pView->GetTipText(nullptr, 0, 0), kTipChars);
    return 1;
}
