#include "GameLogic/Velmark/AppearanceCache.h"

#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "IAvatar.h"
#include "IGameUI.h"
#include "IInfoSystem.h"
#include "IModuleManager.h"
#include "INetwork.h"
#include "IRemindSystem.h"
#include "StringDecoder.h"
#include "kernel.h"
#include "platform/Platform.h"

namespace {
constexpr int kAppearanceMsg = 163;
constexpr int kRepliedRecordsMax = 20;

// Message 163 reply: the appearance records asked for.
namespace appearance_reply {
constexpr size_t kResult = 0;   // i16: 0, else a tip id (the records are still read)
constexpr size_t kKind = 2;     // i32: 1 when records follow; any other kind, nothing more is read
constexpr size_t kCount = 6;    // u8: records that follow, at most kRepliedRecordsMax read
constexpr size_t kRecords = 7;  // the records (appearance_record), kAppearanceRecordSize bytes each
}  // namespace appearance_reply

// One appearance record, in the reply and as the cache keeps it; offsets from the
// record's start, "in an item" from the item's.
namespace appearance_record {
constexpr size_t kGid = 0;          // i64: the character; in the cache, until the record arrives, the request state
constexpr size_t kLook1 = 8;        // i8: first look value
constexpr size_t kLook2 = 9;        // i8: second look value
constexpr size_t kEquipCount = 10;  // i8: equipment items that follow, at most kEquipSlots read; negative none
constexpr size_t kEquips = 11;      // the items, kEquipSize bytes each
constexpr int kEquipSlots = 19;
constexpr size_t kEquipSize = 5;
constexpr size_t kItemId = 0;       // in an item: i32, the item template id
constexpr size_t kEquipArg = 4;     // in an item: i8, passed with it to the figure
}  // namespace appearance_record

constexpr int kSelectedGidVar = 502;
constexpr int kFigureFootRoom = 30;
constexpr int kActionWithIdle = 7;
constexpr uint32_t kFirstStepMs = 200;
constexpr float kFacing = 90.0f;

// The request state in the record's GID field.
constexpr uint64_t kStateWanted = 0;
constexpr uint64_t kStateAsked = 1;

uint64_t RequestState(const stAppearanceEntry& entry)
{
    return BodyReader(entry.record.data(), 8).U64(appearance_record::kGid);
}

void SetRequestState(stAppearanceEntry& entry, uint64_t uState)
{
    for (size_t i = 0; i < 8; ++i)
        entry.record[i] = static_cast<uint8_t>(uState >> (8 * i));
}
}  // namespace

CAppearanceCache::~CAppearanceCache()
{
    Purge();
}

void CAppearanceCache::Bind(IKernel* pKernel, ILoginMgr* pLoginMgr, IRemindSystem* pRemindSystem,
                            IInfoSystem* pInfoSystem)
{
    m_pKernel = pKernel;
    m_pLoginMgr = pLoginMgr;
    m_pRemindSystem = pRemindSystem;
    m_pInfoSystem = pInfoSystem;
}

template <class... Args>
void CAppearanceCache::Print(const char* szFormat, Args... args) const
{
    if (m_pInfoSystem != nullptr)
        m_pInfoSystem->Print(szFormat, args...);
}

void CAppearanceCache::Queue(int64_t nGid)
{
    if (m_Entries.size() > kMaxEntries)
        Purge();
    SetRequestState(m_Entries[static_cast<uint64_t>(nGid)], kStateWanted);
}

void CAppearanceCache::SendRequest()
{
    if (m_pLoginMgr == nullptr)
        return;
    Request request(m_pLoginMgr, Request::kClearAll);
    if (!request.IsValid())
        return;
    request.I32(1)  // 0, i32: always 1
        .U8(0);     // 4, u8: GIDs that follow, written below once counted
    int nCount = 0;
    for (auto& [uGid, entry] : m_Entries) {
        if (nCount == kBatchSize)
            break;
        if (RequestState(entry) != kStateWanted)
            continue;
        request.U64(uGid);  // 5 + 8n, i64: a GID wanted
        SetRequestState(entry, kStateAsked);
        ++nCount;
    }
    if (nCount == 0)
        return;
    Print(DECODED("拉取%d个角色形象数据"), nCount);
    request.At(4).U8(static_cast<uint8_t>(nCount));  // 4, u8: GIDs that follow
    request.Send(kAppearanceMsg);
}

int CAppearanceCache::OnReply(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty())
        return 0;
    const int nResult = body.I16(appearance_reply::kResult);
    if (nResult != 0 && m_pRemindSystem != nullptr)
        m_pRemindSystem->ShowTip(nResult, 0);
    if (body.I32(appearance_reply::kKind) != 1)
        return 0;
    const int nCount = std::min<int>(body.U8(appearance_reply::kCount), kRepliedRecordsMax);
    for (int i = 0; i < nCount; ++i)
        OnRecord(body.From(appearance_reply::kRecords + kAppearanceRecordSize * static_cast<size_t>(i)));
    return 0;
}

void CAppearanceCache::OnRecord(const BodyReader& record)
{
    IModuleManager* pManager = m_pKernel ? m_pKernel->GetModuleManager() : nullptr;
    if (pManager == nullptr)
        return;
    auto it = m_Entries.find(record.U64(appearance_record::kGid));
    if (it == m_Entries.end())
        return;
    stAppearanceEntry& entry = it->second;
    IAvatar* pFigure = entry.nAvatarId > 0 ? m_pKernel->GetAvatar(entry.nAvatarId) : nullptr;
    record.Copy(0, entry.record.data(), entry.record.size());
    entry.nLastTick = 0;
    if (pFigure == nullptr) {
        pFigure = pManager->CreateObject(DECODED("ActorSystem.Avatar"));
        if (pFigure == nullptr) {
            entry.nAvatarId = -1;
            LogAssert(m_pKernel, "GameLogic/Velmark/RankingLogic", 167);
            return;
        }
        entry.nAvatarId = pFigure->GetId();
    }
    DressFigure(*pFigure, BodyReader(entry.record.data(), entry.record.size()));
}

void CAppearanceCache::DressFigure(IAvatar& figure, const BodyReader& record)
{
    using namespace appearance_record;
    const int nLook1 = record.I8(kLook1);
    const int nLook2 = record.I8(kLook2);
    const int nEquipCount = record.I8(kEquipCount);
    figure.ResetLook();
    figure.SetState(0);
    figure.SetLook(nLook1, nLook2);
    Print(DECODED("收到角色%lld形象数据，装备总数为：%d"), static_cast<long long>(record.I64(kGid)), nEquipCount);
    for (int i = 0; i < nEquipCount && i < kEquipSlots; ++i) {
        const size_t nEquip = kEquips + kEquipSize * static_cast<size_t>(i);
        const int nItemId = record.I32(nEquip + kItemId);
        Print(DECODED("装备：%d"), nItemId);
        const int nModel = m_pLoginMgr ? m_pLoginMgr->GetItemModel(nItemId) : 0;
        figure.AddEquip(nModel, nLook2, nLook1, record.I8(nEquip + kEquipArg));
    }
    figure.SetShowFlags(1, 0, 1);
    figure.SetDirection(kFacing);
}

void CAppearanceCache::Purge()
{
    IModuleManager* pManager = m_pKernel ? m_pKernel->GetModuleManager() : nullptr;
    for (auto& [uGid, entry] : m_Entries) {
        if (entry.nAvatarId > 0 && pManager != nullptr) {
            pManager->DestroyObject(entry.nAvatarId);
            entry.nAvatarId = -1;
        }
    }
    m_Entries.clear();
}

const stAppearanceEntry* CAppearanceCache::Find(int64_t nGid) const
{
    auto it = m_Entries.find(static_cast<uint64_t>(nGid));
    return it == m_Entries.end() ? nullptr : &it->second;
}

int CAppearanceCache::DrawCustomBuffer(IUIWindow* pWindow, const stCustomBufferItem* pItem)
{
    if (pWindow == nullptr || pItem == nullptr)
        return 1;
    if (pItem->nCtrlId != kFigureWidget)
        return 0;
    stUIVar var;
    var.nVarId = kSelectedGidVar;
    pWindow->GetVar(var);
    if (var.strValue.empty())
        return 1;
    auto it = m_Entries.find(static_cast<uint64_t>(StrToInt64(var.strValue)));
    IAvatar* pFigure = (it != m_Entries.end() && m_pKernel) ? m_pKernel->GetAvatar(it->second.nAvatarId) : nullptr;
    if (pFigure == nullptr)
        return 1;
    stAppearanceEntry& entry = it->second;
    int nLeft = 0, nTop = 0, nWidth = 0, nHeight = 0;
    pWindow->GetArea(nLeft, nTop, nWidth, nHeight);
    const int nAction = pFigure->HasAction(kActionWithIdle) ? pFigure->GetIdleAction() : 0;
    if (!m_bBaseTickSet) {
        m_uAvatarBaseTick = platform::GetTickCount();
        m_bBaseTickSet = true;
    }
    if (entry.nLastTick == 0)
        entry.nLastTick = platform::GetTickCount() - kFirstStepMs;
    const uint32_t uNow = platform::GetTickCount();
    // the step is an operation of the figure, never a poke into its object
    pFigure->Tick(uNow - entry.nLastTick);
    entry.nLastTick = uNow;
    const int32_t nElapsed = static_cast<int32_t>(uNow - m_uAvatarBaseTick);
    pFigure->SetPosition(nLeft + nWidth / 2, nTop + nHeight - kFigureFootRoom);
    pFigure->SetDirection(kFacing);
    if (nElapsed < 0)
        return 1;
    pFigure->DrawFrame(0, -1, nAction, PickFrame(*pFigure, nAction, uNow, nElapsed), kFacing);
    return 1;
}

int CAppearanceCache::PickFrame(IAvatar& figure, int nAction, uint32_t uNow, int32_t nElapsed)
{
    IActionFrames* pFrames = figure.GetActionFrames(nAction, 0);
    if (pFrames == nullptr)
        return -1;
    pFrames->Reset();
    int64_t nSum = 0;
    for (int i = 0; i < pFrames->GetCount(); ++i) {
        nSum += pFrames->GetFrameTime(i);
        if (nSum > nElapsed)
            return i;
    }
    // the cycle is over: it starts again from now for every figure
    m_uAvatarBaseTick = uNow;
    return 0;
}
