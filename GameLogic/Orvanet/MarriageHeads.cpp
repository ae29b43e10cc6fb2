// The marriage component's heads: the head lists, the gender and head change
// through the second sender, the lovers' vote ranking and the drawing of the
// marriage widgets.
#include "GameLogic/Orvanet/Marriage.h"

#include <cstdio>
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/HostAccess.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/ResourceNames.h"
#include "GameLogic/Shared/UIContexts.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IBosomBuddyUILogic.h"
#include "IDisplay.h"
#include "IEffectMgr.h"
#include "IGameLogic.h"
#include "IImage.h"
#include "IItemLogic.h"
#include "IRemindSystem.h"
#include "IResourceMgr.h"
#include "ITeamLogic.h"
#include "StringDecoder.h"

namespace {
constexpr int kMsgMisc = 15;
constexpr int kSendKindGender = 36;
constexpr int kSendKindHead = 48;
constexpr int kGenderChangeCode = 201;
constexpr int kHeadChangeCode = 258;
constexpr int kConfirmHeadChange = 55401;
constexpr int kTextTip = 53000;
constexpr int kSpecialHeadCost = 5000;
constexpr int kEventChangeHeadDlg = 349;
constexpr int kEventVoteRank = 498;
constexpr uint8_t kCategoryVoteRank = 13;
constexpr size_t kMaxPathChars = 1024;
constexpr int kLockTable = 9;
constexpr size_t kLockFlag = 40;

// A row of the head table: gender, head id, special flag and picture name,
// which runs to the record's end.
constexpr int kHeadTable = 5;
constexpr size_t kHeadGender = 33;
constexpr size_t kHeadId = 34;
constexpr size_t kHeadSpecial = 38;
constexpr size_t kHeadPicture = 47;
constexpr size_t kHeadRecordSize = kHeadPicture + 1;

// The worn-item list the actor fills: 19 entries of 257 bytes.
constexpr size_t kWearListSize = 4888;
constexpr int kWornEntries = 19;
constexpr size_t kWornEntrySize = 257;
constexpr size_t kWornItemId = 11;

// Message 112, category 13 reply: the lovers' vote ranking, whose block from
// body byte kBlock is kept as it came (m_VoteBlock). The other offsets count
// from the block's first byte, or in a row from the row's.
namespace vote_reply {
constexpr size_t kBlock = 3;         // kVoteBlockSize bytes: the block below
constexpr size_t kRowCount = 0;      // u8, in the block: rows, passed on as it comes; at most kVoteRows drawn
constexpr size_t kValueB = 1;        // i16, in the block: the script's third value
constexpr size_t kValueA = 3;        // i32, in the block: the script's second value
constexpr size_t kRows = 7;          // in the block: kRowSize bytes each, kVoteRows of them
constexpr size_t kRowSize = 36;
constexpr size_t kRowName = 0;       // char[kRowNameWidth], in a row
constexpr size_t kRowNameWidth = 32;
constexpr size_t kRowValue = 32;     // i32, in a row: shown as a number
}  // namespace vote_reply

enum Tip
{
    kTipInTeam = 55133,
    kTipLockText = 55134,
    kTipState = 55135,
    kTipScene = 55137,
    kTipFirstBond = 55138,
    kTipSecondBond = 55139,
    kTipLockedItem = 55140,
    kTipStateTen = 55141,
};

enum Widget
{
    kWidgetCeremonyA = 1656,
    kWidgetCeremonyB = 1657,
    kWidgetCeremonyC = 1658,
    kWidgetOtherHeads = 1670,
    kWidgetVoteRank = 1673,
    kWidgetOwnHeads = 1675,
    kWidgetSpecialHeads = 1676,
};
}  // namespace

const CMarriage::DrawRoute CMarriage::kDrawRoutes[] = {
    {kWidgetCeremonyA, &CMarriage::DrawCeremonyEffect},
    {kWidgetCeremonyB, &CMarriage::DrawCeremonyEffect},
    {kWidgetCeremonyC, &CMarriage::DrawCeremonyEffect},
    {kWidgetOtherHeads, &CMarriage::DrawHeadCell},
    {kWidgetVoteRank, &CMarriage::DrawVoteRow},
    {kWidgetOwnHeads, &CMarriage::DrawHeadCell},
    {kWidgetSpecialHeads, &CMarriage::DrawHeadCell},
};

// Gender 1 or 2; the lists of any other gender are not kept.
std::vector<CMarriage::stHeadImage>& CMarriage::HeadList(int nGender, bool bSpecial)
{
    return m_Heads[nGender == 2 ? 1 : 0][bSpecial ? 1 : 0];
}

void CMarriage::LoadHeads()
{
    m_pHeadTable = GetCheckedTable(m_pResourceMgr, kHeadTable, kHeadRecordSize);
    if (m_pHeadTable == nullptr || m_pDisplay == nullptr)
        return;
    for (auto& lists : m_Heads)
        for (auto& list : lists)
            list.reserve(12);
    ForEachRecord(m_pHeadTable, [this](const void* pRecord) {
        const BodyReader row = ReadRecord(m_pHeadTable, pRecord);
        const int nGender = row.U8(kHeadGender);
        if (nGender != 1 && nGender != 2)
            return;
        stHeadImage head;
        head.nHeadId = row.I32(kHeadId);
        // a picture name that leaves the head folder gets no picture
        const std::string strPicture = row.Text(kHeadPicture, kUpToRecordEnd);
        if (IsPlainFileName(strPicture)) {
            char szPath[kMaxPathChars + 1];
            std::snprintf(szPath, sizeof(szPath), DECODED("Res\\UIRes\\Marriage\\Head\\%s.gsa"), strPicture.c_str());
            head.strPath = szPath;
            head.pImage = CreateIImageByPath(m_pDisplay, szPath, 0, 0, 0);
        }
        HeadList(nGender, row.U8(kHeadSpecial) != 0).push_back(head);
    });
    if (m_pSelectFrame == nullptr)
        m_pSelectFrame = CreateIImageByPath(m_pDisplay, DECODED("Res\\UIRes\\Marriage\\HeadSelected.gsa"), 0, 0, 0);
    if (m_pCellFrame == nullptr)
        m_pCellFrame = CreateIImageByPath(m_pDisplay, DECODED("Res\\UIRes\\Marriage\\HeadFrame.gsa"), 0, 0, 0);
}

void CMarriage::Release()
{
    StopEffect();
    if (m_pEffect != nullptr) {
        m_pEffect->Release();
        m_pEffect = nullptr;
    }
    for (IImage** ppFrame : {&m_pSelectFrame, &m_pCellFrame}) {
        if (*ppFrame != nullptr)
            (*ppFrame)->Release();
        *ppFrame = nullptr;
    }
    for (auto& lists : m_Heads) {
        for (auto& list : lists) {
            for (stHeadImage& head : list) {
                if (head.pImage != nullptr)
                    head.pImage->Release();
                head.pImage = nullptr;
            }
        }
    }
}

// 0 outside the list or without a player of gender 1 or 2.
int CMarriage::GetHeadId(int nList, int nIndex)
{
    const int nGender = GetMainActor() ? GetMainActor()->GetGender() : 0;
    if (nGender != 1 && nGender != 2)
        return 0;
    const std::vector<stHeadImage>& list = HeadList(nGender, nList != 0);
    return nIndex >= 0 && nIndex < static_cast<int>(list.size()) ? list[static_cast<size_t>(nIndex)].nHeadId : 0;
}

// ---- Gender change ----

// Message 15 through the second sender, kind 36: the gender change. The new
// head is one of the other gender's ordinary heads; an index outside that
// list sends nothing.
void CMarriage::ChangeGender(int nIndex)
{
    if (!CanChangeGender() || m_pLoginMgr == nullptr || m_pNetSender == nullptr)
        return;
    const stCSItemID item = FindBagItem(kGenderChangeCode);
    if (!item.IsFound())
        return;
    int nHeadId = 0;
    if (IActor* pActor = GetMainActor()) {
        const std::vector<stHeadImage>& list = HeadList(pActor->GetGender() == 1 ? 2 : 1, false);
        if (nIndex < 0 || nIndex >= static_cast<int>(list.size()))
            return;
        nHeadId = list[static_cast<size_t>(nIndex)].nHeadId;
    }
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(41)                                  // 0, u8: a gender change
        .Bytes(item.bytes, sizeof(item.bytes))  // 1, 4 bytes: the change item's bag position (stChangeGender)
        .I32(nHeadId);                          // 5, i32: the new head
    req.SendVia(m_pNetSender, kSendKindGender, kMsgMisc);
}

bool CMarriage::CanChangeGender()
{
    const int nTip = FirstGenderChangeTip();
    if (nTip != 0 && m_pRemindSystem != nullptr)
        m_pRemindSystem->ShowTip(nTip, 0);
    return nTip == 0;
}

// The tip of the last failing check (a team ends the checks at once); 0 when all pass.
int CMarriage::FirstGenderChangeTip()
{
    if (m_pTeamLogic != nullptr && m_pTeamLogic->GetTeamState() != nullptr)
        return kTipInTeam;
    IActor* pActor = GetMainActor();
    if (pActor == nullptr)
        return 0;
    int nTip = 0;
    if (IStatusList* pStatus = pActor->GetStatusList()) {
        if (pStatus->HasState(7) || pStatus->HasState(1) || pStatus->HasState(2))
            nTip = kTipState;
        if (pStatus->HasState(10))
            nTip = kTipStateTen;
    }
    if (m_pActorMgr != nullptr && (!m_pActorMgr->IsInNormalScene() || m_pActorMgr->GetCurMapId() / 10000 > 0))
        nTip = kTipScene;
    if (WearsLockedItem())
        nTip = kTipLockedItem;
    const char* szLockText = pActor->GetGenderLockText();
    if (szLockText != nullptr && szLockText[0] != '\0')
        nTip = kTipLockText;
    if (m_pBosomBuddy != nullptr) {
        if (m_pBosomBuddy->GetFirstCount() > 0)
            nTip = kTipFirstBond;
        if (m_pBosomBuddy->GetSecondCount() > 0)
            nTip = kTipSecondBond;
    }
    return nTip;
}

bool CMarriage::WearsLockedItem()
{
    IActor* pActor = GetMainActor();
    if (pActor == nullptr || m_pResourceMgr == nullptr)
        return false;
    uint8_t wearList[kWearListSize] = {};
    pActor->GetWearList(wearList);
    const BodyReader worn(wearList, sizeof(wearList));
    for (int i = 0; i < kWornEntries; ++i) {
        const int32_t nItemId = worn.I32(kWornItemId + kWornEntrySize * static_cast<size_t>(i));
        if (nItemId == 0)
            continue;
        if (GetCheckedRecord(m_pResourceMgr, kLockTable, nItemId, 4, kLockFlag + 1).U8(kLockFlag) != 0)
            return true;
    }
    return false;
}

// ---- Head change ----

void CMarriage::ChangeHead(int nList, int nIndex)
{
    IActor* pActor = GetMainActor();
    if (m_pRemindSystem == nullptr || pActor == nullptr)
        return;
    if (GetHeadId(nList, nIndex) == pActor->GetHeadId()) {
        m_pRemindSystem->ShowTipText(0, kTextTip, "%s", DECODED("请选择新的头像"));
        return;
    }
    m_pRemindSystem->ShowConfirm(12, kConfirmHeadChange, nullptr, &CMarriage::OnChangeHeadConfirm, nList, nIndex,
                                 pActor->GetFreeHeadChange(), 0, nullptr);
}

void CMarriage::OnChangeHeadConfirm(void*, unsigned char cAnswer, int nStringId, int nList, int nIndex, int nFree, int)
{
    CMarriage* pMarriage = GetSingletonPtr();
    if (pMarriage != nullptr && cAnswer != 0 && nStringId == kConfirmHeadChange)
        pMarriage->ConfirmChangeHead(nList, nIndex, nFree);
}

// A special head, or an ordinary one without a free change, costs gold.
void CMarriage::ConfirmChangeHead(int nList, int nIndex, int nFree)
{
    const uint32_t uCost = nList != 0 || nFree == 0 ? kSpecialHeadCost : 0;
    if (m_pItemLogic != nullptr && m_pItemLogic->GetGold() < uCost) {
        if (m_pRemindSystem != nullptr)
            m_pRemindSystem->ShowTipText(0, kTextTip, "%s", DECODED("金子不足"));
        return;
    }
    SendChangeHead(nList, nIndex);
    FireUIEvent(m_pGameUI, kEventChangeHeadDlg, DECODED("%d"), 0);
}

// Message 15 through the second sender, kind 48: the head change.
void CMarriage::SendChangeHead(int nList, int nIndex)
{
    const stCSItemID item = FindBagItem(kHeadChangeCode);
    if (!item.IsFound() || nIndex < 0 || m_pLoginMgr == nullptr || m_pNetSender == nullptr)
        return;
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(54)                                   // 0, u8: a head change
        .I32(GetHeadId(nList, nIndex))           // 1, i32: the new head
        .Bytes(item.bytes, sizeof(item.bytes));  // 5, 4 bytes: the change item's bag position (stChangeHead)
    req.SendVia(m_pNetSender, kSendKindHead, kMsgMisc);
}

// ---- Vote ranking ----

void CMarriage::OnActivityMsg(const BodyReader& body)
{
    if (body.U8(activity_msg::kCategory) != kCategoryVoteRank || m_pGameUI == nullptr)
        return;
    body.Copy(vote_reply::kBlock, m_VoteBlock, sizeof(m_VoteBlock));
    const BodyReader block(m_VoteBlock, sizeof(m_VoteBlock));
    FireUIEvent(m_pGameUI, kEventVoteRank, DECODED("%d,%d,%d,%d"), 1, block.U8(vote_reply::kRowCount),
                block.I32(vote_reply::kValueA), block.I16(vote_reply::kValueB));
}

// ---- Drawing ----

void CMarriage::OnDrawDialog(const stCellDrawCtx* pCell, IUIWindow*)
{
    if (pCell == nullptr)
        return;
    for (const DrawRoute& route : kDrawRoutes) {
        if (route.nWidgetId == pCell->nWidgetId) {
            (this->*route.pfn)(*pCell);
            return;
        }
    }
}

void CMarriage::DrawCeremonyEffect(const stCellDrawCtx& cell)
{
    if (m_pGameLogic == nullptr)
        return;
    int nWidth = 0;
    int nHeight = 0;
    m_pGameLogic->GetClientSize(nWidth, nHeight);
    const int nHalfW = nWidth / 2;
    const int nHalfH = nHeight / 2;
    if (cell.nWidgetId == kWidgetCeremonyB)
        PlaceEffect(nHalfW, nHalfH);
    else if (cell.nWidgetId == kWidgetCeremonyA)
        PlaceEffect(nHalfW - 7, nHalfH + 117);
    else
        PlaceEffect(nHalfW - 20, nHalfH + 1);
}

// The server may count up to 255 rows; the block holds 100.
void CMarriage::DrawVoteRow(const stCellDrawCtx& cell)
{
    const BodyReader block(m_VoteBlock, sizeof(m_VoteBlock));
    const int nRows = block.U8(vote_reply::kRowCount) < kVoteRows ? block.U8(vote_reply::kRowCount) : kVoteRows;
    const int nRow = cell.nCellIndex;
    if (m_pDisplay == nullptr || nRow < 0 || nRow >= nRows)
        return;
    const size_t nRowStart = vote_reply::kRows + vote_reply::kRowSize * static_cast<size_t>(nRow);
    char szName[vote_reply::kRowNameWidth + 1];
    block.CopyText(nRowStart + vote_reply::kRowName, vote_reply::kRowNameWidth, szName, sizeof(szName));
    char szText[100];
    std::snprintf(szText, sizeof(szText), "%d", nRow + 1);
    m_pDisplay->DrawText(cell.rect.x, cell.rect.y, 50, 22, szText, 12, 0, 0xFFFFFFFF, 5);
    std::snprintf(szText, sizeof(szText), "%s", szName);
    m_pDisplay->DrawText(cell.rect.x + 80, cell.rect.y, 90, 22, szText, 12, 0, 0xFFFFFFFF, 5);
    std::snprintf(szText, sizeof(szText), "%d", block.I32(nRowStart + vote_reply::kRowValue));
    m_pDisplay->DrawText(cell.rect.x + 192, cell.rect.y, 90, 22, szText, 12, 0, 0xFFFFFFFF, 5);
}

// 1670 shows the other gender's heads (for the gender change), 1675 and 1676
// the player's own ordinary and special heads.
const std::vector<CMarriage::stHeadImage>* CMarriage::HeadsOfWidget(int nWidgetId)
{
    IActor* pActor = GetMainActor();
    if (pActor == nullptr)
        return nullptr;
    const int nOwn = pActor->GetGender() == 1 ? 1 : 2;
    if (nWidgetId == kWidgetOtherHeads)
        return &HeadList(nOwn == 1 ? 2 : 1, false);
    return &HeadList(nOwn, nWidgetId == kWidgetSpecialHeads);
}

void CMarriage::DrawHeadCell(const stCellDrawCtx& cell)
{
    const std::vector<stHeadImage>* pList = HeadsOfWidget(cell.nWidgetId);
    const int nCell = cell.nCellIndex;
    if (pList == nullptr || nCell < 0 || nCell >= static_cast<int>(pList->size()))
        return;
    IImage* pHead = (*pList)[static_cast<size_t>(nCell)].pImage;
    const stUIRect& r = cell.rect;
    if (pHead != nullptr)
        pHead->Draw(r.x + (r.w - pHead->GetWidth()) / 2 - 4, r.y + (r.h - pHead->GetHeight()) / 2 + 4, 0);
    if (m_pCellFrame != nullptr && pHead != nullptr)
        m_pCellFrame->Draw(r.x + (r.w - m_pCellFrame->GetWidth()) / 2 - 2, r.y + (r.h - m_pCellFrame->GetHeight()) / 2 + 5, 0);
    if ((cell.uState & stCellDrawCtx::kStateSelected) != 0 && m_pSelectFrame != nullptr)
        m_pSelectFrame->Draw(r.x + (r.w - m_pSelectFrame->GetWidth()) / 2 - 2, r.y + (r.h - m_pSelectFrame->GetHeight()) / 2 + 5, 0);
}

// ---- Script functions ----

int CMarriage::LuaChangeGender(lua_State* L)
{
    if (lua_gettop(L) == 1)
        ChangeGender(LuaArgInt(L, 1));
    return 0;
}

int CMarriage::LuaChangeHead(lua_State* L)
{
    if (lua_gettop(L) == 2)
        ChangeHead(LuaArgInt(L, 1), LuaArgInt(L, 2));
    return 0;
}

// The gender-2 special heads, whatever the player's gender.
int CMarriage::LuaGetSpecialHeadNum(lua_State* L)
{
    lua_pushinteger(L, static_cast<int>(HeadList(2, true).size()));
    return 1;
}
