#include "GameLogic/Orvanet/Mon4Act.h"

#include <lua.hpp>
#include <cstdlib>
#include "IActorMgr.h"
#include "IDataTable.h"
#include "IExamNotifier.h"
#include "IInfoSystem.h"
#include "StringDecoder.h"
#include "GameLogic/Orvanet/Mon4ActCalendar.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/ScriptTable.h"
#include "GameLogic/Shared/UIEvent.h"

namespace {
constexpr int kExamUIEvent = 579;
constexpr int kExamMsg = 52;
constexpr int kExamTag = 95;
constexpr int kExamTagMode = 96;
constexpr int kFinished = 100;
constexpr int kMaxSubmissions = 10;
constexpr int kExamItemCode = 247;
constexpr int kStatus53 = 53;

// Message 52, the exam's replies, offsets from body byte 0.
namespace exam_reply {
constexpr size_t kOperation = 0;   // u8: with result 0, 5 started, 6 answered
constexpr size_t kResult = 1;      // i32: 0 ok, 22305 retry, 22304 nothing, else a tip id
constexpr size_t kQuestionId = 5;  // i32: operation 5 only, the new question
constexpr size_t kTag = 9;         // u16: kExamTag or kExamTagMode, else not ours
}  // namespace exam_reply

// Message 112, category 16, operation 1: an exam value, offsets from
// panel_reply::kData (body byte 4); read only when the result is 0.
namespace exam_value {
constexpr size_t kValueNo = 0;  // u8: 1 start time, 2 progress, 3 item submissions, 4 finished time
// i32, by kValueNo: 1 seconds since 1970; 2 0 to 100, 100 finished; 3 a count;
// 4 the seconds the exam took, shown instead of our own count while m_nExamMode is set
constexpr size_t kValue = 1;
}  // namespace exam_value

enum ExamEventType
{
    kExamAnswered = 1,
    kExamRetry = 2,
    kExamFinished = 3,
    kExamSessionEnded = 4,
    kExamStarted = 5,
    kExamRanking = 6,
};

// What the module last saw, for the whole load.
int s_nLastProgress = -1;
int s_nLastPhase = -1;
const int kStopMovingStatuses[] = {46, 33, 47, 18};

const char* const kQuestionKeys[kQuestionTexts] = {
    DECODED("szQuestion"), DECODED("szAnswer1"), DECODED("szAnswer2"), DECODED("szAnswer3"), DECODED("szAnswer4"),
};

stDateTime Date(int nYear, int nMon, int nDay, int nHour, int nMin, int nSec)
{
    return stDateTime().Set(nYear, nMon, nDay, nHour, nMin, nSec);
}
}  // namespace

void CMon4Act::ResetExamLoadState()
{
    s_nLastProgress = -1;
    s_nLastPhase = -1;
}

int CMon4Act::OnQuizMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    const int nTag = body.U16(exam_reply::kTag);
    if (body.Empty() || (nTag != kExamTag && nTag != kExamTagMode))
        return 0;
    const int nResult = body.I32(exam_reply::kResult);
    const int nOperation = body.U8(exam_reply::kOperation);
    if (nResult == 0 && nOperation == 5) {
        m_nQuestionId = body.I32(exam_reply::kQuestionId);
        for (int nValue = 1; nValue <= 3; ++nValue)
            SendExamValueReq(nValue);
        FireExamEvent(kExamStarted, 1, 0, 0, 0);
    } else if (nResult == 0 && nOperation == 6) {
        SendExamFollowUps();
        if (m_nExamProgress < kFinished)
            FireExamEvent(kExamAnswered, 0, 0, 0, 0);
    } else if (nResult == 22305) {
        SendExamFollowUps();
        FireExamEvent(kExamRetry, 0, 0, 0, 0);
    } else if (nResult != 0 && nResult != 22304) {
        ShowTip(nResult);
    }
    return 1;
}

void CMon4Act::SendExamFollowUps()
{
    SendRankListReq();
    for (int nValue = 1; nValue <= 4; ++nValue)
        SendExamValueReq(nValue);
}

void CMon4Act::OnExamReply(const BodyReader& body)
{
    const int nResult = body.I16(activity_msg::kResult);
    if (nResult != 0) {
        ShowTip(nResult);
        return;
    }
    const int nOperation = body.U8(panel_reply::kOperation);
    if (nOperation == 1) {
        const BodyReader value = body.From(panel_reply::kData);
        OnExamValue(value.U8(exam_value::kValueNo), value.I32(exam_value::kValue));
    } else if (nOperation == 3) {
        body.Copy(panel_reply::kData, m_RankBlock, kRankBlockSize);  // what arrived, zeros for the rest
        FireExamEvent(kExamRanking, 0, 0, 0, 0);
    }
}

void CMon4Act::OnExamValue(int nValueNo, int nValue)
{
    switch (nValueNo) {
    case 1: m_nExamStartTime = nValue; break;
    case 3: m_nItemSubmitCount = nValue; break;
    case 4: m_nExamValue4 = nValue; break;
    case 2:
        m_nExamProgress = nValue;
        if (s_nLastProgress != -1 && s_nLastProgress < nValue && nValue == kFinished) {
            FireExamEvent(kExamFinished, 0, 0, 0, 0);
            m_stExamFinish.SetNow();
        } else if (nValue == kFinished && m_stExamFinish.nYear == 0) {
            // Finished before we saw it rise: its first 100 is the nearest finish we know.
            m_stExamFinish.SetNow();
        }
        s_nLastProgress = nValue;
        if (m_bSessionQueried) {
            m_bSessionQueried = false;
            if (m_nExamProgress < kFinished && m_pExamNotifier != nullptr)
                m_pExamNotifier->Notify(12, 1);
        }
        break;
    default: break;
    }
}

// Message 52: start the exam; bytes 1 to 8 keep what the buffer held.
void CMon4Act::SendExamStart()
{
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(5)                                            // 0 u8: 5, start
        .At(9)
        .U16(m_nExamMode != 0 ? kExamTagMode : kExamTag);  // 9 u16: the exam tag
    req.Send(kExamMsg);
}

// Message 52: the answer to the current question.
void CMon4Act::SendExamAnswer(int nAnswer)
{
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(6)                                            // 0 u8: 6, answer
        .I32(m_nQuestionId)                              // 1 i32: the question
        .I32(nAnswer)                                    // 5 i32: the answer
        .U16(m_nExamMode != 0 ? kExamTagMode : kExamTag);  // 9 u16: the exam tag
    req.Send(kExamMsg);
}

void CMon4Act::SendExamValueReq(int nValue)
{
    SendPanelRequest({16, 1, static_cast<uint8_t>(nValue)});  // exam, operation 1 (a value), the value number
}

void CMon4Act::SendRankListReq()
{
    SendPanelRequest({16, 3});  // exam, operation 3: the ranking list
}

void CMon4Act::SendExamReq4()
{
    SendPanelRequest({16, 4});  // exam, operation 4
}

void CMon4Act::SubmitExamItem()
{
    if (m_pLoginMgr == nullptr)
        return;
    if (m_nItemSubmitCount >= kMaxSubmissions) {
        ShowTip(55320);
        return;
    }
    int nPosition = 0;
    int nCount = 0;
    if (!FindFirstItem(kExamItemCode, nPosition, nCount)) {
        ShowTip(55321);
        return;
    }
    // Message 112: hand in the first exam item.
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(16)                                 // 0 u8: category 16, the exam
        .U8(2)                                 // 1 u8: operation 2, item submission
        .I32(m_nQuestionId)                    // 2 i32: the current question
        .U8(1)                                 // 6 u8: 1
        .U8(255)                               // 7 u8: 255
        .U8(static_cast<uint8_t>(nPosition))   // 8 u8: the item's position
        .U8(static_cast<uint8_t>(nCount));     // 9 u8: the item count
    req.Send(112);
}

void CMon4Act::FireExamEvent(int nType, int a, int b, int c, int d)
{
    if (nType >= kExamAnswered && nType <= kExamRanking)
        FireUIEvent(m_pGameUI, kExamUIEvent, "%d,%d,%d,%d,%d", nType, a, b, c, d);
}

void CMon4Act::WatchExamPhase()
{
    const int nPhase = GetExamPhase();
    if (s_nLastPhase == 2 && nPhase != 2)
        FireExamEvent(kExamSessionEnded, 0, 0, 0, 0);
    if (s_nLastPhase == 1 && nPhase == 2 && m_pExamNotifier != nullptr)
        m_pExamNotifier->Notify(12, 1);
    s_nLastPhase = nPhase;
}

// Asked every two seconds: now is converted once, not once per comparison,
// and not at all in a year after the exam's.
int CMon4Act::GetExamPhase()
{
    stDateTime now;
    now.SetNow();
    if (now.nYear > stExamOverDay.nYear)
        return 4;
    const uint32_t uNow = now.ToTime();
    const auto isBefore = [uNow](const stDateTime& when) { return uNow < when.ToTime(); };
    const auto isNotAfter = [uNow](const stDateTime& when) { return !(when.ToTime() < uNow); };
    if (isBefore(stExamFirstDay))
        return 0;
    if (!isBefore(stExamOverDay))
        return 4;
    for (const stExamSession& session : stExamSessions) {
        if (isBefore(session.stStart))
            return 1;
        if (isNotAfter(session.stEnd))
            return 2;
        const stDateTime dayEnd = Date(session.stStart.nYear, session.stStart.nMon, session.stStart.nDay, 23, 59, 59);
        if (isNotAfter(dayEnd))
            return 3;
    }
    return 3;
}

bool CMon4Act::IsInExamSession(const stDateTime& now)
{
    for (const stExamSession& session : stExamSessions)
        if (now.IsNotEarlierThan(session.stStart) && now.IsEarlierThan(session.stEnd))
            return true;
    return false;
}

int CMon4Act::GetExamValue(int nType)
{
    switch (nType) {
    case 1: {
        stDateTime start;
        start.FromTime(m_nExamStartTime);
        if (m_nExamProgress == kFinished)
            return m_nExamMode != 0 ? m_nExamValue4 : static_cast<int>(m_stExamFinish.DiffSeconds(start));
        stDateTime now;
        now.SetNow();
        return static_cast<int>(now.DiffSeconds(start));
    }
    case 2: return m_nExamProgress;
    case 3: return m_nItemSubmitCount;
    case 4: {
        IActor* pActor = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
        if (pActor == nullptr)
            return -1;
        const int64_t nGid = pActor->GetGid();
        const BodyReader block(m_RankBlock, kRankBlockSize);
        const int nCount = block.U8(kRankCountOffset);
        for (int i = 0; i < nCount && i < kRankEntries; ++i)
            if (block.I64(kRankEntryOffset + kRankEntrySize * size_t(i) + kRankEntryGid) == nGid)
                return i + 1;
        return -1;
    }
    default: return -1;
    }
}

int CMon4Act::BuildQuestionTable(lua_State* L)
{
    const int32_t nKey = m_nQuestionId;
    const void* pRecord = m_pQuestionTable ? m_pQuestionTable->Find(&nKey, 4) : nullptr;
    if (pRecord == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    ScriptTable table(m_pGameUI, L);
    const BodyReader record(pRecord, kQuestionRecordSize);
    for (int i = 0; i < kQuestionTexts; ++i) {
        const auto* szText = reinterpret_cast<const char*>(static_cast<uintptr_t>(record.U64(kQuestionTextsOffset + 8 * size_t(i))));
        table.Text(szText, "%s", kQuestionKeys[i]);
    }
    return table.Result();
}

int CMon4Act::BuildRankList(lua_State* L)
{
    ScriptTable table(m_pGameUI, L);
    if (!table.IsOpen())
        return table.Result();
    const BodyReader block(m_RankBlock, kRankBlockSize);
    const int nCount = block.U8(kRankCountOffset);
    table.Number(nCount, "nNum");
    for (int i = 0; i < nCount && i < kRankEntries; ++i) {
        const size_t nEntry = kRankEntryOffset + kRankEntrySize * size_t(i);
        // A name may fill its 32 bytes without a terminator.
        table.Text(block.Text(nEntry + kRankEntryName, kRankNameSize).c_str(), "szName_%d", i);
        table.Number(block.I16(nEntry + kRankEntryLevel), "nLevel_%d", i);
        table.Number(block.I32(nEntry + kRankEntryTime), "nTime_%d", i);
    }
    return table.Result();
}

IStatusList* CMon4Act::MainStatusList()
{
    IActor* pActor = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
    return pActor ? pActor->GetStatusList() : nullptr;
}

int CMon4Act::HasStatus53()
{
    IStatusList* pStatuses = MainStatusList();
    return pStatuses && pStatuses->TestStatus(kStatus53) ? 1 : -1;
}

int CMon4Act::RemoveStatus53()
{
    IStatusList* pStatuses = MainStatusList();
    return pStatuses && pStatuses->HasState(kStatus53) ? pStatuses->RemoveStatus(kStatus53) : -1;
}

int CMon4Act::StopMoving()
{
    IStatusList* pStatuses = MainStatusList();
    if (pStatuses == nullptr)
        return -1;
    for (const int nStatus : kStopMovingStatuses)
        if (pStatuses->HasState(nStatus))
            pStatuses->RemoveStatus(nStatus);
    if (m_pInfoSystem != nullptr)
        m_pInfoSystem->Print("%s", "停止移动");
    return pStatuses->TestStatus(kStatus53) ? pStatuses->AddStatus(kStatus53, 0, 0, 0, 0) : -1;
}
