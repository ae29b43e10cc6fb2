// Personal-world instance messages: the instance channel (43) and the
// countdown of a running personal world (118).
#include "GameLogic/Orvanet/Orvanet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include "GameLogic/Orvanet/Estimation.h"
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Orvanet/PWorldActivity.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IDataTable.h"
#include "IGameUI.h"
#include "IInfoSystem.h"
#include "IPWorldNotice.h"
#include "IRemindSystem.h"
#include "IResourceMgr.h"
#include "StringDecoder.h"
#include "platform/Platform.h"

namespace {
constexpr int kEvalTableId = 16;
constexpr size_t kEvalTableRecordSize = 68;
constexpr int kUIEventPostBoard = 240;
constexpr int kUIEventPWorldTimer = 424;
constexpr int kTipTypeText = 12;
constexpr size_t kCountdownTextSize = 260;

// Message 43 replies by type, with a zero result; offsets in the body, the
// envelope is pworld_msg (result 21380 of types 9 and 27 names the player who
// cannot enter at kFailedName).
// Type 12: the instance entries left today.
namespace entries_left {
constexpr size_t kCount = 3;  // i16: entries left
}  // namespace entries_left
// Type 17: the tower report's data.
namespace report_data {
constexpr size_t kValue = 3;  // i32: the report's experience, widened with its sign; 0 takes the map group's
constexpr size_t kData = 7;   // i32: the report's value
}  // namespace report_data
// Type 20: a notice for the personal-world notice module. Bytes 3 to 6 are not read.
namespace pworld_notice {
constexpr size_t kValue = 7;  // i32: the notice's value
constexpr size_t kFlag = 11;  // u8: the notice's flag, true when not 0
}  // namespace pworld_notice

// Replies of these types are the activity object's alone.
bool IsActivityObjectType(int nType)
{
    switch (nType) {
    case 14: case 16: case 21: case 24: case 25: case 26:
        return true;
    default:
        return false;
    }
}

// Asked every frame while the post board waits, so it is decoded once.
const char* PostBoardState()
{
    static const char* const s_szState = DECODED("gameui");
    return s_szState;
}
}  // namespace

int COrvanet::OnPWorldMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty())
        return 0;
    if (IsActivityObjectType(body.U8(pworld_msg::kType))) {
        if (m_pPWorldActivity != nullptr)
            m_pPWorldActivity->OnPWorldMsg(pEvent);
        return 0;
    }
    const int nResult = body.I16(pworld_msg::kResult);
    if (nResult != 0)
        ShowPWorldResult(nResult, body);
    else
        OnPWorldReply(body);
    if (m_pEstimation != nullptr)
        m_pEstimation->OnPWorldMessage(body);
    return 0;
}

// 21242 and 21324 are answers the player needs no tip for.
void COrvanet::ShowPWorldResult(int nResult, const BodyReader& body)
{
    if (nResult == 31309 && m_pPWorldActivity != nullptr)
        m_pPWorldActivity->OnActivity1End();
    if (nResult == 31553 && m_pPWorldActivity != nullptr)
        m_pPWorldActivity->OpenDiYanReport();
    if (m_pRemindSystem == nullptr)
        return;
    switch (nResult) {
    case 21343:
        m_pRemindSystem->ShowTipText(kTipTypeText, 21343, DECODED("副本冷却中，请%d分钟后再来"), 5);
        break;
    case 21380: {
        const int nType = body.U8(pworld_msg::kType);
        if (nType == 9 || nType == 27)
            m_pRemindSystem->ShowTipText(kTipTypeText, 21380, DECODED("%s暂时无法进入副本"),
                                         body.Text(pworld_msg::kFailedName, body.Size()).c_str());
        break;
    }
    case 21242:
    case 21324:
        break;
    default:
        m_pRemindSystem->ShowTip(nResult, 0);
        break;
    }
}

// Replies by their type byte; the chest types go to the evaluation screen and
// the successful team replies to the hero team's setup form.
void COrvanet::OnPWorldReply(const BodyReader& body)
{
    using Handler = void (*)(COrvanet& core, const BodyReader& body);
    static constexpr Handler toChest = [](COrvanet& core, const BodyReader& body) {
        if (core.m_pEstimation != nullptr)
            core.m_pEstimation->OnChestMessage(body);
    };
    static constexpr Handler toHeroTeam = [](COrvanet& core, const BodyReader& body) { core.m_HeroPWorldTeam.OnPWorldMessage(body); };
    static const MessageRoute<Handler> kReplyRoutes[] = {
        {0, [](COrvanet& core, const BodyReader&) {
             if (core.m_pInfoSystem != nullptr)
                 core.m_pInfoSystem->PrintText(DECODED("副本进度已重置"));
         }},
        {1, [](COrvanet& core, const BodyReader& body) { core.OnEvaluation(body); }},
        {10, toChest},
        {11, toChest},
        {13, toChest},
        {12, [](COrvanet& core, const BodyReader& body) {
             if (core.m_pRemindSystem != nullptr)
                 core.m_pRemindSystem->ShowTipText(kTipTypeText, 21392, DECODED("今日还可进入副本%d次"),
                                                   body.I16(entries_left::kCount));
         }},
        {17, [](COrvanet& core, const BodyReader& body) {
             if (core.m_pPWorldActivity != nullptr)
                 core.m_pPWorldActivity->SetReportData(body.I32(report_data::kValue), body.I32(report_data::kData));
         }},
        {20, [](COrvanet& core, const BodyReader& body) {
             if (core.m_pPWorldNoticeModule != nullptr)
                 static_cast<IPWorldNotice*>(core.m_pPWorldNoticeModule)
                     ->SetNotice(body.I32(pworld_notice::kValue), body.U8(pworld_notice::kFlag) != 0);
         }},
        {28, toHeroTeam},
        {29, toHeroTeam},
        {30, toHeroTeam},
        {31, toHeroTeam},
    };
    if (const auto* pRoute = FindMessageRoute(kReplyRoutes, body.U8(pworld_msg::kType)))
        pRoute->pfn(*this, body);
}

// The evaluation record starts at the type's data.
void COrvanet::OnEvaluation(const BodyReader& body)
{
    using namespace evaluation_record;
    const BodyReader eval = body.From(pworld_msg::kData);
    if (m_pEstimation != nullptr)
        m_pEstimation->SetPWorldSetting(eval.I8(kLevel), eval.I8(kOptionBits));
    int nArg4 = 0;
    int nArg7 = 0;
    ReadEvalTable(eval.I8(kLevel), eval.I16(kCriterion4First), eval.I16(kCriterion4Second), nArg4, nArg7);
    const int args[9] = {
        eval.I32(kClearTime), eval.I16(kCriterion2First), eval.I16(kCriterion2Second),
        nArg4,                eval.I32(kCriterion3First), eval.I16(kCriterion3Second),
        nArg7,                eval.I32(kGradeValue),      eval.I32(kCoreValue),
    };
    if (IsPostBoardState()) {
        FirePostBoard(args);
    } else {
        std::copy(std::begin(args), std::end(args), m_PendingUIEventArgs);
        m_bPendingUIEvent = true;
    }
    m_nLastEvalValue = eval.I32(kCoreValue);
}

// Every record of the current map group and level counts; the last one wins.
void COrvanet::ReadEvalTable(int nLevel, int nFactorA, int nFactorB, int& nArg4, int& nArg7)
{
    IDataTable* pTable = GetRecordTable(kEvalTableId, kEvalTableRecordSize);
    if (pTable == nullptr || m_pActorMgr == nullptr)
        return;
    const int nMapGroup = GetCurMapGroup();
    const int nCount = pTable->GetCount();
    for (int i = 0; i < nCount; ++i) {
        const BodyReader record(pTable->GetByIndex(i), kEvalTableRecordSize);
        if (record.U16(0) != nMapGroup || record.U16(2) != nLevel)
            continue;
        nArg4 = record.I32(44);
        nArg7 = record.I32(52);
        const int nCap = record.I32(64);
        m_nEvalCount = nFactorA * nFactorB;
        m_bEvalCountCapped = m_nEvalCount > nCap;
        if (m_bEvalCountCapped)
            m_nEvalCount = nCap;
    }
}

bool COrvanet::IsPostBoardState() const
{
    const char* szState = m_pGameUI ? m_pGameUI->GetStateName() : nullptr;
    return szState != nullptr && std::strcmp(szState, PostBoardState()) == 0;
}

void COrvanet::FirePostBoard(const int (&args)[9])
{
    FireUIEvent(m_pGameUI, kUIEventPostBoard, DECODED("%d,%d,%d,%d,%d,%d,%d,%d,%d"),
                args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7], args[8]);
}

// A message without restart changes only the flags and the extra line of a
// running countdown.
int COrvanet::OnPWorldTimerMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty())
        return 0;
    using namespace pworld_timer;
    if (body.U8(kShown) == 0) {
        ResetPWorldTimer();
        return 0;
    }
    uint8_t kept[kTitle + kTextWidth - kStartValue];
    std::memcpy(kept, m_PWorldTimer + kStartValue, sizeof(kept));
    body.Copy(0, m_PWorldTimer, kSize);
    if (body.U8(kRestart) == 1)
        m_dwPWorldTimerStart = platform::GetTickCount();
    else
        std::memcpy(m_PWorldTimer + kStartValue, kept, sizeof(kept));
    UpdateCountdownTexts();
    return 0;
}

void COrvanet::UpdateCountdownTexts()
{
    using namespace pworld_timer;
    const BodyReader timer(m_PWorldTimer, kSize);
    const bool bShown = timer.U8(kShown) != 0;
    char szTime[kCountdownTextSize] = "";
    char szExtra[kCountdownTextSize] = "";
    if (bShown) {
        const int64_t nStart = timer.I32(kStartValue);
        const int64_t nEnd = timer.I32(kEndValue);
        const bool bHours = nStart > 3599 || nEnd > 3599;
        const int64_t nPassed = (platform::GetTickCount() - m_dwPWorldTimerStart) / 1000;
        const int64_t nValue = nStart < nEnd ? std::min(nStart + nPassed, nEnd) : std::max(nStart - nPassed, nEnd);
        const int h = static_cast<int>(nValue / 3600);
        const int m = static_cast<int>(nValue % 3600 / 60);
        const int s = static_cast<int>(nValue % 60);
        // The title may fill its field without a terminator.
        char szTitle[kTextWidth + 1];
        timer.CopyText(kTitle, kTextWidth, szTitle, sizeof(szTitle));
        if (szTitle[0] != '\0' && bHours)
            std::snprintf(szTime, sizeof(szTime), "%s：%02d:%02d:%02d", szTitle, h, m, s);
        else if (szTitle[0] != '\0')
            std::snprintf(szTime, sizeof(szTime), "%s：%02d:%02d", szTitle, m, s);
        else if (bHours)
            std::snprintf(szTime, sizeof(szTime), "%02d:%02d:%02d", h, m, s);
        else
            std::snprintf(szTime, sizeof(szTime), "%02d:%02d", m, s);
        char szLabel[kTextWidth + 1];
        timer.CopyText(kExtraLabel, kTextWidth, szLabel, sizeof(szLabel));
        if (timer.U8(kExtraLine) != 0 && szLabel[0] != '\0')
            std::snprintf(szExtra, sizeof(szExtra), "%s：%d", szLabel, timer.I32(kExtraValue));
    }
    FireUIEvent(m_pGameUI, kUIEventPWorldTimer, "%d, '%s', '%s'", bShown ? 1 : 0, szTime, szExtra);
}
