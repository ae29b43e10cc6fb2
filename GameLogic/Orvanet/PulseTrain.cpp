#include "GameLogic/Orvanet/PulseTrain.h"

#include <algorithm>
#include <cstring>
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/MiscMessage.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IDataTable.h"
#include "IGameUI.h"
#include "IInfoSystem.h"
#include "IItemLogic.h"
#include "INetwork.h"
#include "IRemindSystem.h"
#include "IResourceMgr.h"

namespace {
constexpr int kMiscMsg = 15;
constexpr uint8_t kSubPulse = 58;
constexpr uint8_t kSubBatchCommit = 56;
constexpr int kUnActSendKind = 50;
constexpr int kEventCurPage = 333;
constexpr int kEventAccAttr = 334;
constexpr int kEventPlayEffect = 336;
constexpr int kEventSubmitDialog = 337;
constexpr int kPhaseMs[3] = {500, 1000, 500};
constexpr int kStarBPWeights[3] = {4, 2, 1};

enum PulseOp
{
    kOpQuery = 1,
    kOpActive = 2,
    kOpUnActive = 3,
    kOpOpenHole = 4,
    kOpHoleInfo = 5,
};

// Message 15 reply of sub-command 58 pulse training or 56 the batch commit,
// whose result (misc_msg::kResult) is all that 56 carries. Offsets count from
// body byte 0.
namespace misc_reply {
constexpr size_t kOp = 1;       // u8, sub-command 58: the PulseOp answered
constexpr size_t kPayload = 2;  // sub-command 58: the op's payload, below
}  // namespace misc_reply

// Payloads of the pulse ops, from the payload's first byte: ops 2, 3 and 4
// carry one page record; op 1 and op 5 as below; other ops nothing read.
namespace query_payload {  // op 1
constexpr size_t kRecordCount = 0;  // i8: page records, kPageRecordSize bytes each from kRecords
constexpr size_t kRecords = 1;
}  // namespace query_payload
namespace hole_payload {  // op 5
constexpr size_t kPageId = 0;     // i8: the page the value is for
constexpr size_t kHoleValue = 1;  // u16: the page's hole value
}  // namespace hole_payload

// A page record (stPulsePage, kPageRecordSize bytes); offsets in the record,
// or in an entry where said.
namespace page_record {
constexpr size_t kPageId = 0;      // i8: 1..10
constexpr size_t kLeftPoints = 1;  // u8: training points not yet spent
constexpr size_t kPulseCount = 2;  // i8: pulse entries, held to 0..kMaxPulses
constexpr size_t kEntries = 3;     // kEntrySize bytes each (stPulseStars), eight; those below kPulseCount read
constexpr size_t kEntrySize = 4;
constexpr size_t kPulseId = 0;     // in an entry, i8
constexpr size_t kStarCounts = 1;  // in an entry, i8 each, one byte apart: stars of grades 0, 1, 2
constexpr size_t kHoleFlag = 35;   // i8: non-zero when the page's hole is open
constexpr size_t kHoleValue = 36;  // u16: the hole's value, read only while kHoleFlag is non-zero
}  // namespace page_record

const char* const kOpNames[] = {
    nullptr,
    "PULSE_TRAIN_OP_QUERY",
    "PULSE_TRAIN_OP_ACTIVE",
    "PULSE_TRAIN_OP_UNACTIVE",
    "PULSE_TRAIN_OP_OPEN_HOLE",
    "PULSE_TRAIN_OP_HOLE_INFO_NOTIFY",
};

// A record's pulse count as far as the 38 bytes hold entries: a larger count
// would read the next record, a negative one means none.
int PulseCountOf(const BodyReader& record)
{
    return std::clamp<int>(record.I8(page_record::kPulseCount), 0, CPulseTrain::kMaxPulses);
}

CPulseTrain::stPulseStars EntryOf(const BodyReader& record, int k)
{
    CPulseTrain::stPulseStars entry;
    const size_t nOffset = page_record::kEntries + page_record::kEntrySize * static_cast<size_t>(k);
    entry.nPulseId = record.I8(nOffset + page_record::kPulseId);
    for (int g = 0; g < 3; ++g)
        entry.nCounts[g] = record.I8(nOffset + page_record::kStarCounts + static_cast<size_t>(g));
    return entry;
}

// The stored stars against the new record's, grade by grade in running sums.
bool FindGainInEntry(const CPulseTrain::stPulseStars& oldEntry, const CPulseTrain::stPulseStars& newEntry,
                     int& nGrade, int& nCount)
{
    int nOldSum = 0;
    int nNewSum = 0;
    for (int g = 0; g < 3; ++g) {
        nOldSum += oldEntry.nCounts[g];
        nNewSum += newEntry.nCounts[g];
        if (nOldSum < nNewSum) {
            nGrade = g;
            nCount = nNewSum;
            return true;
        }
    }
    return false;
}
}  // namespace

CPulseTrain::CPulseTrain() = default;

void CPulseTrain::Init()
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pCore == nullptr)
        return;
    TakeHostModules(*pCore);
    if (m_pGameUI != nullptr)
        RegisterPulseTrainLuaFunctions(m_pGameUI, pCore->GetId());
    if (m_pResourceMgr != nullptr) {
        m_pPulseTable = GetCheckedTable(m_pResourceMgr, 121, kPulseRecordSize);
        m_pPageTable = GetCheckedTable(m_pResourceMgr, 122, kPageRowSize);
        m_pGemTable = GetCheckedTable(m_pResourceMgr, 123, kGemRowSize);
        m_pUnActCostTable = GetCheckedTable(m_pResourceMgr, 124, kUndoCostRowSize);
        m_pCostTable = GetCheckedTable(m_pResourceMgr, 92, kCostRowSize);
    }
    ReadPulseTable();
    m_mapUnActSel.clear();
    SendQuery();
}

void CPulseTrain::TakeHostModules(COrvanet& core)
{
    m_pGameUI = core.GetGameUI();
    m_pRemindSystem = core.GetRemindSystem();
    m_pItemLogic = core.GetItemLogic();
    m_pInfoSystem = core.GetInfoSystem();
    m_pLoginMgr = core.GetLoginMgr();
    m_pResourceMgr = core.GetResourceMgr();
    m_pNetSender = core.GetNetSender();
}

// Pulse names by pulse id, and every attribute kind a pulse gives starts at 0.
void CPulseTrain::ReadPulseTable()
{
    if (m_pPulseTable == nullptr)
        return;
    const int nCount = m_pPulseTable->GetCount();
    for (int i = 0; i < nCount; ++i) {
        const BodyReader row(m_pPulseTable->GetByIndex(i), kPulseRecordSize);
        m_mapPulseName[row.I8(0)] = row.Text(1, 32);
        m_mapAccAttr.insert({row.I8(33), 0});
    }
}

const CPulseTrain::stPulsePageInfo* CPulseTrain::FindPage(int nPageId) const
{
    auto it = m_mapPage.find(nPageId);
    return it != m_mapPage.end() ? &it->second : nullptr;
}

const char* CPulseTrain::PulseName(int nPulseId) const
{
    auto it = m_mapPulseName.find(nPulseId);
    return it != m_mapPulseName.end() ? it->second.c_str() : "";
}

void CPulseTrain::Fire(int nEventId) const
{
    FireUIEvent(m_pGameUI, nEventId, "%s", "");
}

void CPulseTrain::Note(const char* szPrefix, const char* szName) const
{
    if (m_pInfoSystem != nullptr)
        m_pInfoSystem->Print("%s%s", szPrefix, szName);
}

// ---- requests: only their own bytes are written, the rest of the buffer stays

bool CPulseTrain::SendAndNote(Request& req, const char* szName)
{
    if (!req.Send(kMiscMsg))
        return false;
    Note("发包：", szName);
    return true;
}

// Message 15, sub-command 58: asks for the pages.
void CPulseTrain::SendQuery()
{
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(kSubPulse)   // 0, u8
        .U8(kOpQuery);  // 1, u8
    SendAndNote(req, kOpNames[kOpQuery]);
}

// Message 15, sub-command 58: a training step.
void CPulseTrain::SendActive(int nValue)
{
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(kSubPulse)                       // 0, u8
        .U8(kOpActive)                      // 1, u8
        .U8(static_cast<uint8_t>(nValue));  // 2, u8: the script's training value
    SendAndNote(req, kOpNames[kOpActive]);
}

// Message 15, sub-command 58: opens a page's hole.
void CPulseTrain::SendOpenHole(int nPageId)
{
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(kSubPulse)                        // 0, u8
        .U8(kOpOpenHole)                     // 1, u8
        .U8(static_cast<uint8_t>(nPageId));  // 2, u8: the page
    SendAndNote(req, kOpNames[kOpOpenHole]);
}

// Message 15, sub-command 58: the undo of stars. It goes only through the
// second sender.
void CPulseTrain::SendUnActive(const uint8_t (&unAct)[kUnActSize])
{
    if (m_pNetSender == nullptr)
        return;
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(kSubPulse)               // 0, u8
        .U8(kOpUnActive)            // 1, u8
        .Bytes(unAct, kUnActSize);  // 2, kUnActSize bytes: the undo record (stUnAct)
    if (req.SendVia(m_pNetSender, kUnActSendKind, kMiscMsg))
        Note("发包：", kOpNames[kOpUnActive]);
}

// Message 15, sub-command 56: the gems of a submission container.
void CPulseTrain::SendBatchCommit(const uint8_t (&commit)[kBatchCommitSize])
{
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(kSubBatchCommit)                // 0, u8
        .Bytes(commit, kBatchCommitSize);  // 1, kBatchCommitSize bytes: the commit record (stCommBatchCi)
    SendAndNote(req, "CS_MISC_REQ_COMM_BATCH_COMMIT");
}

// ---- replies

void CPulseTrain::OnMiscMsg(const BodyReader& body)
{
    const uint8_t uSub = body.U8(misc_msg::kSubCommand);
    const std::optional<int> result = MiscResult(body);
    if ((uSub != kSubPulse && uSub != kSubBatchCommit) || !result)
        return;
    if (*result != 0) {
        if (m_pRemindSystem != nullptr)
            m_pRemindSystem->ShowTip(*result, 0);
        return;
    }
    if (uSub == kSubPulse)
        OnPulseReply(body);
    else
        OnBatchCommitReply();
}

void CPulseTrain::OnPulseReply(const BodyReader& body)
{
    const uint8_t uOp = body.U8(misc_reply::kOp);
    if (uOp >= kOpQuery && uOp <= kOpHoleInfo)
        Note("收到回包：", kOpNames[uOp]);
    const BodyReader record = body.From(misc_reply::kPayload);
    switch (uOp) {
    case kOpQuery:
        ReadQuery(record);
        break;
    case kOpActive:
        ReadTraining(record);
        break;
    case kOpUnActive:
        StorePage(record);
        m_mapUnActSel.clear();
        break;
    case kOpOpenHole:
        StorePage(record);
        break;
    case kOpHoleInfo:
        ReadHoleNotice(record);
        break;
    default:
        break;
    }
    RecalcAccAttr();
    Fire(kEventCurPage);
}

void CPulseTrain::ReadQuery(const BodyReader& body)
{
    m_nActPageNum = body.I8(query_payload::kRecordCount);
    for (int i = 0; i < m_nActPageNum; ++i) {
        const BodyReader record = body.From(query_payload::kRecords + kPageRecordSize * static_cast<size_t>(i));
        StorePage(record);
        CheckOpenHole(record);
    }
}

// A training reply is stored only when its star has landed.
void CPulseTrain::ReadTraining(const BodyReader& record)
{
    CheckOpenHole(record);
    const stNewStar star = FindNewStar(record);
    if (star.nPulseId == -1)
        return;
    StartAnimation(record, star);
    FireUIEvent(m_pGameUI, kEventPlayEffect, "%d", -1);
}

void CPulseTrain::ReadHoleNotice(const BodyReader& body)
{
    Page(body.I8(hole_payload::kPageId)).uHoleValue = body.U16(hole_payload::kHoleValue);
    Fire(kEventSubmitDialog);
}

void CPulseTrain::OnBatchCommitReply()
{
    if (m_pItemLogic == nullptr)
        return;
    m_pItemLogic->ClearContainerSlot(36, -1);
    ShowSubmitPoints();
    m_pItemLogic->ClearContainerSlot(35, -1);
    Fire(kEventSubmitDialog);
}

// ---- pages and stars

void CPulseTrain::StorePage(const BodyReader& record)
{
    stPulsePageInfo& page = Page(record.I8(page_record::kPageId));
    page.uPageId = record.U8(page_record::kPageId);
    page.uLeftPoints = record.U8(page_record::kLeftPoints);
    page.uPulseCount = static_cast<uint8_t>(PulseCountOf(record));
    page.uHoleFlag = record.U8(page_record::kHoleFlag);
    page.uHoleValue = page.uHoleFlag != 0 ? record.U16(page_record::kHoleValue) : 0;
    page.pulses.clear();
    // star j of a pulse and grade goes under pulse x 100 + grade x 10 + j
    // by pulse, and grade x 100 + pulse x 10 + j by grade
    stStarRun byPulse[kMaxPulses * 3];
    stStarRun byGrade[kMaxPulses * 3];
    size_t nRuns = 0;
    const int nPulses = PulseCountOf(record);
    for (int k = 0; k < nPulses; ++k) {
        const stPulseStars entry = EntryOf(record, k);
        page.pulses[entry.nPulseId] = entry;
        const int8_t nPulseKey = entry.nPulseId;
        const void* pRow = m_pPulseTable ? m_pPulseTable->Find(&nPulseKey, 1) : nullptr;
        const BodyReader row(pRow, pRow ? kPulseRecordSize : 0);
        for (int g = 0; g < 3; ++g, ++nRuns) {
            stPulseStar star;
            star.uPageId = page.uPageId;
            star.uPulseId = static_cast<uint8_t>(entry.nPulseId);
            star.uGrade = static_cast<uint8_t>(g);
            star.nAttrKind = pRow ? row.I8(33) : 0;
            star.nAttrValue = pRow ? row.I32(35 + 4 * static_cast<size_t>(g)) : 0;
            byPulse[nRuns] = {entry.nPulseId * 100 + g * 10, entry.nCounts[g], star};
            byGrade[nRuns] = {g * 100 + entry.nPulseId * 10, entry.nCounts[g], star};
        }
    }
    page.starsByPulse.Assign({byPulse, nRuns});
    page.starsByGrade.Assign({byGrade, nRuns});
}

namespace {
// The last of the runs that covers nKey, or null.
const CPulseTrain::stStarRun* LatestRunAt(std::span<const CPulseTrain::stStarRun> runs, int nKey)
{
    for (auto it = runs.rbegin(); it != runs.rend(); ++it)
        if (it->nFirst <= nKey && nKey < it->nFirst + it->nCount)
            return &*it;
    return nullptr;
}
}  // namespace

// Between two keys where a run starts or ends the same runs cover every
// key, so each stretch takes the star of the latest of them.
void CPulseTrain::StarMap::Assign(std::span<const stStarRun> runs)
{
    m_stretches.clear();
    m_nStars = 0;
    constexpr size_t kMaxRuns = kMaxPulses * 3;
    runs = runs.first(std::min(runs.size(), kMaxRuns));
    int edges[kMaxRuns * 2];
    size_t nEdges = 0;
    for (const stStarRun& run : runs) {
        if (run.nCount <= 0)
            continue;
        edges[nEdges++] = run.nFirst;
        edges[nEdges++] = run.nFirst + run.nCount;
    }
    std::sort(edges, edges + nEdges);
    nEdges = static_cast<size_t>(std::unique(edges, edges + nEdges) - edges);
    m_stretches.reserve(nEdges);
    for (size_t e = 0; e + 1 < nEdges; ++e) {
        const stStarRun* pRun = LatestRunAt(runs, edges[e]);
        if (pRun == nullptr)
            continue;
        stStarRun& stretch = m_stretches.emplace_back(stStarRun{edges[e], edges[e + 1] - edges[e], pRun->star});
        stretch.star.nKey = stretch.nFirst;
        m_nStars += static_cast<size_t>(stretch.nCount);
    }
}

std::optional<CPulseTrain::stPulseStar> CPulseTrain::StarMap::At(size_t nPosition) const
{
    for (const stStarRun& stretch : m_stretches) {
        const size_t nCount = static_cast<size_t>(stretch.nCount);
        if (nPosition < nCount) {
            stPulseStar star = stretch.star;
            star.nKey += static_cast<int>(nPosition);
            return star;
        }
        nPosition -= nCount;
    }
    return std::nullopt;
}

// Repeats on every reply until the server reports the hole open.
void CPulseTrain::CheckOpenHole(const BodyReader& record)
{
    if (m_pPageTable == nullptr || record.I8(page_record::kHoleFlag) != 0)
        return;
    const int8_t nPageKey = record.I8(page_record::kPageId);
    const BodyReader row(m_pPageTable->Find(&nPageKey, 1), kPageRowSize);
    if (row.Empty())
        return;
    int nGradeZero = 0;
    const int nPulses = PulseCountOf(record);
    for (int k = 0; k < nPulses; ++k)
        nGradeZero += EntryOf(record, k).nCounts[0];
    if (nGradeZero >= row.U8(7))
        SendOpenHole(nPageKey);
}

// Against the snapshots of the stars still flying first, so a second reply
// within the animation finds its own star; then against the stored page.
CPulseTrain::stNewStar CPulseTrain::FindNewStar(const BodyReader& record)
{
    stNewStar star;
    const int nPulses = PulseCountOf(record);
    auto searchIn = [&](std::map<int, stPulseStars>& known) {
        for (int k = 0; k < nPulses; ++k) {
            const stPulseStars entry = EntryOf(record, k);
            auto it = known.try_emplace(entry.nPulseId).first;
            if (FindGainInEntry(it->second, entry, star.nGrade, star.nCount)) {
                star.nPulseId = entry.nPulseId;
                return true;
            }
        }
        return false;
    };
    for (auto& [uKey, anim] : m_mapAnim)
        if (anim.bActive && searchIn(anim.pulses))
            return star;
    searchIn(Page(record.I8(page_record::kPageId)).pulses);
    return star;
}

void CPulseTrain::StartAnimation(const BodyReader& record, const stNewStar& star)
{
    stPulseAnim& anim = m_mapAnim[m_uAnimSeq++];
    anim.bActive = true;
    anim.nPageId = record.I8(page_record::kPageId);
    anim.nPulseId = star.nPulseId;
    anim.nGrade = star.nGrade;
    anim.nCount = star.nCount;
    std::copy(std::begin(kPhaseMs), std::end(kPhaseMs), anim.nTimers);
    record.Copy(0, anim.record, kPageRecordSize);
    const BodyReader copy(anim.record, kPageRecordSize);
    const int nPulses = PulseCountOf(copy);
    for (int k = 0; k < nPulses; ++k) {
        const stPulseStars entry = EntryOf(copy, k);
        anim.pulses[entry.nPulseId] = entry;
    }
}

// A star shows after 500 ms, flies for 1000 ms and lands after 500 more; each
// animation spends the frame's time on its own phases.
void CPulseTrain::Step(int nElapsedMs)
{
    const int nElapsed = static_cast<int>(nElapsedMs * 1.0);
    for (auto it = m_mapAnim.begin(); it != m_mapAnim.end();) {
        if (!it->second.bActive) {
            it = m_mapAnim.erase(it);
            continue;
        }
        AdvanceAnimation(it->second, nElapsed);
        ++it;
    }
}

void CPulseTrain::AdvanceAnimation(stPulseAnim& anim, int nBudget)
{
    int* nTimers = anim.nTimers;
    const int nPulseIndex = anim.nPulseId - 1;
    for (int nPhase = 0; nPhase < 2; ++nPhase) {
        if (nTimers[nPhase] <= 0)
            continue;
        if (nTimers[nPhase] - nBudget > 0) {
            nTimers[nPhase] -= nBudget;
            return;
        }
        nBudget -= nTimers[nPhase];
        nTimers[nPhase] = 0;
        if (nPhase == 0)
            FireUIEvent(m_pGameUI, kEventPlayEffect, "%d", nPulseIndex);
        else
            FireUIEvent(m_pGameUI, kEventPlayEffect, "%d,%d,%d", -2, nPulseIndex, anim.nCount);
    }
    if (nTimers[2] <= 0)
        return;
    if (nTimers[2] - nBudget > 0) {
        nTimers[2] -= nBudget;
        return;
    }
    nTimers[2] = 0;
    anim.bActive = false;
    StorePage(BodyReader(anim.record, kPageRecordSize));
    RecalcAccAttr();
    Fire(kEventCurPage);
}

void CPulseTrain::RecalcAccAttr()
{
    for (auto& [nKind, nValue] : m_mapAccAttr)
        nValue = 0;
    for (const auto& [nPageId, page] : m_mapPage)
        for (const stStarRun& stretch : page.starsByPulse.Stretches())
            m_mapAccAttr[stretch.star.nAttrKind] += stretch.star.nAttrValue * stretch.nCount;
    CalcStarBP();
    Fire(kEventAccAttr);
}

void CPulseTrain::CalcStarBP()
{
    int nStarNum[3] = {};
    for (const auto& [nPageId, page] : m_mapPage)
        for (const auto& [nPulseId, entry] : page.pulses)
            for (int g = 0; g < 3; ++g)
                nStarNum[g] += entry.nCounts[g];
    m_nStarBP = 0;
    for (int g = 0; g < 3; ++g)
        m_nStarBP += kStarBPWeights[g] * nStarNum[g];
}
