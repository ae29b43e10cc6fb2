// Server message 108 of the title tab, its holding while the host is busy,
// the title requests and the tab's per-frame work.
#include <algorithm>
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Velmark/TitleTab.h"
#include "GameLogic/Velmark/Velmark.h"
#include "IDataTable.h"
#include "IPopupHold.h"

namespace {
// Message 108 from the server.
constexpr int kSubtypeFullList = 1;
constexpr int kSubtypeCurTitle = 2;
constexpr int kSubtypeNewTitle = 3;
constexpr int kSubtypeTitleLost = 4;
constexpr int kSubtypeNoCurTitle = 5;
constexpr int kSubtypeOwnerRecords = 6;
constexpr int kSubtypeProgress = 8;
constexpr int kMaxListEntries = 505;  // the entries end before the level byte
constexpr int kMaxOwnerRecords = 100;  // 9 + 100 × 87 is the largest body
constexpr int kMaxProgressEntries = 200;
constexpr int kOwnerCountOneMore = -1;

// An entry of the full list and of the progress counters; offsets in an entry.
namespace id_entry {
constexpr size_t kTitleId = 0;  // u16: the title id
constexpr size_t kValue = 2;    // i32: subtype 1 the gain time (server seconds), subtype 8 the progress numerator
constexpr size_t kSize = 6;
}  // namespace id_entry

// Subtype 1: the full title list, from body byte 0.
namespace full_list {
constexpr size_t kCurTitleId = 6;  // u16: the worn title, 0 none
constexpr size_t kCount = 12;      // i32: owned titles, id_entry::kSize bytes each, at most kMaxListEntries read
constexpr size_t kEntries = 16;    // the entries (id_entry): title id and gain time
constexpr size_t kLevel = 3050;    // u8: the achievement level
}  // namespace full_list

// Subtypes 2, 3 and 4: the worn title set, a title gained, a title lost; from body byte 0.
namespace title_change {
constexpr size_t kTitleId = 6;    // i32: subtype 2 the title now worn, 3 the title gained, 4 the title lost
constexpr size_t kGainTime = 10;  // i32: subtype 3 only: server seconds at which it was gained
constexpr size_t kLevel = 14;     // u8: subtypes 3 and 4 only: the achievement level after the change
}  // namespace title_change

// Subtype 6: owner records, from body byte 0; "in a record" counts from the record's start.
namespace owner_records {
constexpr size_t kCount = 7;         // u16: records, kRecordSize bytes each, at most kMaxOwnerRecords read
constexpr size_t kRecords = 9;       // the first record
constexpr size_t kRecordSize = 87;
constexpr size_t kTitleId = 0;       // in a record: u16, the title id
constexpr size_t kOwners = 2;        // in a record: i32, players owning it; kOwnerCountOneMore one more than known
constexpr size_t kNameFlag = 6;      // in a record: u8, not 0 when kName is filled
constexpr size_t kName = 15;         // in a record: char[kNameWidth], read when kOwners is 1 and kNameFlag set: the owner's name
constexpr size_t kNameWidth = 32;
}  // namespace owner_records

// Subtype 8: progress counters, from body byte 0.
namespace progress {
constexpr size_t kCount = 6;     // i32: entries, id_entry::kSize bytes each, at most kMaxProgressEntries read
constexpr size_t kEntries = 10;  // the entries (id_entry): title id and progress numerator
}  // namespace progress

// Requests of message 108.
constexpr int32_t kRequestWear = 2;
constexpr int32_t kRequestWearNone = 5;
constexpr int32_t kRequestOwnerRecords = 6;
constexpr int32_t kRequestProgress = 8;

constexpr int kEventTitleGained = 4;
constexpr int kEventTitleLost = 5;

// The lists as they were before a gain and before a loss; the host reads them
// after the module may be gone, so they belong to the library.
stTitleAttrBlock::List g_GainCopies[2];
stTitleAttrBlock::List g_LossCopies[2];

int Clamp(int nCount, int nMax)
{
    return std::clamp(nCount, 0, nMax);
}

// Entries of a u16 title id and an i32 value, six bytes each; never more than nMax.
template <class Visit>
void ForEachIdEntry(const BodyReader& body, int nCount, int nMax, size_t nFirst, Visit visit)
{
    const int nRead = Clamp(nCount, nMax);
    for (int i = 0; i < nRead; ++i) {
        const size_t nAt = nFirst + id_entry::kSize * static_cast<size_t>(i);
        visit(body.U16(nAt + id_entry::kTitleId), body.I32(nAt + id_entry::kValue));
    }
}
}  // namespace

bool CTitle::OnTitleMessage(const BodyReader& body)
{
    if (body.Empty() || body.U16(title_message::kResult) != 0)
        return false;
    switch (body.I32(title_message::kSubtype)) {
    case kSubtypeFullList: OnFullList(body); break;
    case kSubtypeCurTitle: OnCurTitle(body.I32(title_change::kTitleId)); break;
    case kSubtypeNewTitle:
        if (IsPopupHolding()) {
            // a new title may be far shorter than the copy: what was received, then zeros
            std::vector<uint8_t> copy(CVelmark::kNewTitleCopySize);
            body.Copy(0, copy.data(), copy.size());
            CVelmark* pModule = CVelmark::GetSingletonPtr();
            m_HeldMessagesCap.MakeRoom(m_HeldMessages, pModule ? pModule->GetKernel() : nullptr, "GameLogic/Velmark/TitleMessages", 84);
            m_HeldMessages.push_back(std::move(copy));
            return true;
        }
        return OnNewTitle(body);
    case kSubtypeTitleLost: OnTitleLost(body); break;
    case kSubtypeNoCurTitle: OnCurTitle(0); break;
    case kSubtypeOwnerRecords: OnOwnerRecords(body); break;
    case kSubtypeProgress: OnProgress(body); break;
    default: break;  // 7 carries nothing; other subtypes are not ours
    }
    return false;
}

bool CTitle::IsPopupHolding() const
{
    CVelmark* pModule = CVelmark::GetSingletonPtr();
    IPopupHold* pHold = pModule ? pModule->GetPopupHold() : nullptr;
    return pHold != nullptr && pHold->IsHolding();
}

template <class Change>
void CTitle::ChangeAllRecords(int nTitleId, Change change)
{
    for (stTitleRecord* pRecord : {m_Catalogue.FindRecord(-1, nTitleId), m_Owned.FindRecord(0, nTitleId),
                                   m_Owned.FindRecord(-1, nTitleId)})
        if (pRecord != nullptr)
            change(*pRecord);
}

const void* CTitle::GetLevelRecord(int nLevel) const
{
    if (m_pLevelTable == nullptr)
        return nullptr;
    const uint16_t uLevel = static_cast<uint16_t>(nLevel);
    return m_pLevelTable->Find(&uLevel, sizeof(uLevel));
}

// The goal shown beside the owned points: the threshold of the next level.
void CTitle::SetNextLevelThreshold(int nLevel)
{
    if (const void* pNext = GetLevelRecord(nLevel + 1))
        m_Catalogue.SetCount(0, BodyReader(pNext, title_level::kRecordSize).I32(title_level::kThreshold));  // refused below 0
}

void CTitle::AccumulateLevel(int nLevel, bool bSubtract)
{
    if (const void* pLevel = GetLevelRecord(nLevel))
        AccumulateAttrs(m_LevelAttr, static_cast<const uint8_t*>(pLevel) + title_level::kAttrEntries, bSubtract);
}

void CTitle::AccumulateTitle(int nTitleId, bool bSubtract)
{
    if (const void* pConfig = GetTitleRecord(nTitleId))
        AccumulateAttrs(m_OwnedAttr, static_cast<const uint8_t*>(pConfig) + title_config::kAttrEntries, bSubtract);
}

void CTitle::OnFullList(const BodyReader& body)
{
    m_Owned.Clear();
    m_LevelAttr.Clear();
    m_OwnedAttr.Clear();
    m_bLoaded = true;
    ForEachIdEntry(body, body.I32(full_list::kCount), kMaxListEntries, full_list::kEntries, [this](int nId, int nGainTime) {
        const int nCategory = m_Catalogue.FindCategory(nId);
        const int nPoints = nCategory >= 0 ? m_Catalogue.PointsIn(nId, nCategory) : 0;
        if (m_Catalogue.IsInvalidIn(nCategory, nId))
            AddRecord(m_Catalogue, nCategory, nId, 0, nPoints, 0);
        AddRecord(m_Owned, nCategory, nId, nGainTime, nPoints, 0);
    });
    m_nLevel = body.U8(full_list::kLevel);
    m_nCurTitleId = body.U16(full_list::kCurTitleId);
    m_Owned.SortOwned(m_nCurTitleId);

    SetNextLevelThreshold(m_nLevel);
    for (int nLevel = 1; nLevel <= m_nLevel; ++nLevel)
        AccumulateLevel(nLevel, false);
    for (int i = 0; i < m_Owned.ListSize(0); ++i)
        AccumulateTitle(m_Owned.IdAt(0, i), false);

    ShowAchievePoints();
    m_Display.ShowAttrTotals(m_OwnedAttr, m_LevelAttr);
    PostList(2, m_OwnedAttr.list, nullptr);
    PostList(2, m_LevelAttr.list, nullptr);
    if (CVelmark* pModule = CVelmark::GetSingletonPtr())
        pModule->ApplyCurTitleToActor();
}

void CTitle::OnCurTitle(int nTitleId)
{
    m_nCurTitleId = nTitleId;
    m_Owned.SortOwned(nTitleId);
    ShowCategory(m_nCurCategory);
    if (CVelmark* pModule = CVelmark::GetSingletonPtr())
        pModule->ApplyCurTitleToActor();
}

bool CTitle::OnNewTitle(const BodyReader& body)
{
    const bool bFirstTitle = m_Owned.ListSize(0) == 0;
    g_GainCopies[0] = m_OwnedAttr.list;
    g_GainCopies[1] = m_LevelAttr.list;
    const int nId = body.I32(title_change::kTitleId);
    const int nLevel = body.U8(title_change::kLevel);
    const int nCategory = m_Catalogue.FindCategory(nId);
    if (m_Catalogue.IsInvalidIn(nCategory, nId))
        AddRecord(m_Catalogue, nCategory, nId, 0, m_Catalogue.PointsIn(nId, nCategory), 0);
    m_nNewestTitleId = nId;
    AddRecord(m_Owned, nCategory, nId, body.I32(title_change::kGainTime), FirstPoints(nId), m_Catalogue.OwnerCountIn(nId, 0));
    m_Owned.SortOwned(m_nCurTitleId);
    bool bPopup = false;
    if (const void* pConfig = GetTitleRecord(nId)) {
        AccumulateTitle(nId, false);
        bPopup = m_Display.OnNewTitle(pConfig);
    }
    ChangeAllRecords(nId, [](stTitleRecord& record) { ++record.nOwnerCount; });
    if (nLevel > m_nLevel && m_pLevelTable != nullptr) {
        // only the new level's bonus, also when more than one level was gained
        SetNextLevelThreshold(nLevel);
        AccumulateLevel(nLevel, false);
        PlayLevelUpEffects();
        m_nLevel = nLevel;
    }
    AnnounceChange(kEventTitleGained, g_GainCopies);
    ShowCategory(m_nCurCategory);
    if (bFirstTitle) {
        m_Display.ShowFirstTitlePop();
        SetCurTitle(nCategory, nId);
    }
    return bPopup;
}

void CTitle::OnTitleLost(const BodyReader& body)
{
    g_LossCopies[0] = m_OwnedAttr.list;
    g_LossCopies[1] = m_LevelAttr.list;
    const int nId = body.I32(title_change::kTitleId);
    const int nLevel = body.U8(title_change::kLevel);
    if (nLevel < m_nLevel && m_pLevelTable != nullptr) {
        // only the old level's bonus goes
        SetNextLevelThreshold(nLevel);
        AccumulateLevel(m_nLevel, true);
        m_nLevel = nLevel;
    }
    const int nPoints = FirstPoints(nId);
    RemoveRecord(m_Owned, m_Catalogue.FindCategory(nId), nId, nPoints);
    AccumulateTitle(nId, true);
    const int nCategory = m_Catalogue.FindCategory(nId);
    // a title that is not valid leaves the view with its loss
    if (m_Catalogue.IsInvalidIn(nCategory, nId))
        RemoveRecord(m_Catalogue, nCategory, nId, nPoints);
    if (m_nNewestTitleId == nId)
        m_nNewestTitleId = -1;
    AnnounceChange(kEventTitleLost, g_LossCopies);
    ShowCategory(m_nCurCategory);
}

void CTitle::AnnounceChange(int nLastEventId, const stTitleAttrBlock::List* pCopies)
{
    ShowAchievePoints();
    m_Display.ShowAttrTotals(m_OwnedAttr, m_LevelAttr);
    PostList(2, m_OwnedAttr.list, pCopies[0].data());
    PostList(2, m_LevelAttr.list, pCopies[1].data());
    if (CVelmark* pModule = CVelmark::GetSingletonPtr())
        pModule->PostEvent(5100, nLastEventId, 0, 0, 0, 0);
}

void CTitle::OnOwnerRecords(const BodyReader& body)
{
    using namespace owner_records;
    const int nCount = Clamp(body.U16(kCount), kMaxOwnerRecords);
    for (int i = 0; i < nCount; ++i) {
        const BodyReader record = body.From(kRecords + kRecordSize * static_cast<size_t>(i));
        const int nId = record.U16(kTitleId);
        const int nOwners = record.I32(kOwners);
        ChangeAllRecords(nId, [nOwners](stTitleRecord& title) {
            title.nOwnerCount = nOwners == kOwnerCountOneMore ? title.nOwnerCount + 1 : nOwners;
        });
        const std::string strName = record.Text(kName, kNameWidth);
        if (nOwners != 1 || record.U8(kNameFlag) == 0 || strName.empty())
            continue;
        ChangeAllRecords(nId, [&strName](stTitleRecord& title) { title.SetOwnerName(strName); });
    }
    ShowCategory(m_nCurCategory);
}

void CTitle::OnProgress(const BodyReader& body)
{
    if (m_pTitleTable != nullptr) {
        ForEachIdEntry(body, body.I32(progress::kCount), kMaxProgressEntries, progress::kEntries, [this](int nId, int nValue) {
            const void* pConfig = GetTitleRecord(nId);
            if (pConfig != nullptr && BodyReader(pConfig, title_config::kRecordSize).U8(title_config::kShowProgress) != 0)
                ChangeAllRecords(nId, [nValue](stTitleRecord& record) { record.nProgress = nValue; });
        });
    }
    ShowCategory(m_nCurCategory);
}

// Message 108 request 2, 5, 6 or 8. Every title request clears the whole send
// buffer first, as the module's other requests do.
void CTitle::SendRequest(int32_t nCode, int32_t nTitleId, bool bWithId)
{
    CVelmark* pModule = CVelmark::GetSingletonPtr();
    Request request(pModule ? pModule->GetLoginMgr() : nullptr, Request::kClearAll);
    request.I32(nCode);  // 0, i32: the request code
    if (bWithId)
        request.I32(nTitleId);  // 4, i32: the title to wear (request 2)
    request.Send(108);
}

void CTitle::SetCurTitle(int nCategory, int nTitleId)
{
    if (m_Owned.Contains(nCategory, nTitleId))
        SendRequest(kRequestWear, nTitleId, true);
    else if (nCategory == 0 && nTitleId == 0)
        SendRequest(kRequestWearNone);
}

void CTitle::RequestOwnerRecords()
{
    SendRequest(kRequestOwnerRecords);
}

void CTitle::RequestProgress()
{
    SendRequest(kRequestProgress);
}

void CTitle::StepPending(int nElapsedMs)
{
    if (!m_HeldMessages.empty() && !IsPopupHolding())
        ReleaseHeldMessage();
    EndFinishedLevelUpEffect();
    StepCountUp(nElapsedMs);
}

void CTitle::ReleaseHeldMessage()
{
    const std::vector<uint8_t> oldest = std::move(m_HeldMessages.front());
    m_HeldMessages.erase(m_HeldMessages.begin());
    // it took the script's allowance; without a popup the script will not give it back
    CVelmark* pModule = CVelmark::GetSingletonPtr();
    if (!OnTitleMessage(BodyReader(oldest.data(), oldest.size())) && pModule != nullptr)
        pModule->AllowNewTitlePopup();
}

void CTitle::RequestProgressIfTabOpen(uint32_t uNow)
{
    if (!IsTitleTabOpen())
        return;
    RequestProgress();
    m_uLastProgressTick = uNow;
}
