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
constexpr size_t kEvalRecordSize = 68;
constexpr int kUIEventPostBoard = 240;
constexpr int kUIEventPWorldTimer = 424;
constexpr int kTipTypeText = 12;
constexpr size_t kTimerRecordSize = 81;
constexpr size_t kTimerStart = 4;    // start and end value, then the title
constexpr size_t kTimerTitle = 12;
constexpr size_t kTimerLabel = 49;
constexpr size_t kTimerTextWidth = 32;
constexpr size_t kCountdownTextSize = 260;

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
    if (IsActivityObjectType(body.U8(2))) {
        if (m_pPWorldActivity != nullptr)
            m_pPWorldActivity->OnPWorldMsg(pEvent);
        return 0;
    }
    const int nResult = body.I16(0);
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
        const int nType = body.U8(2);
        if (nType == 9 || nType == 27)
            m_pRemindSystem->ShowTipText(kTipTypeText, 21380, DECODED("%s暂时无法进入副本"),
                                         body.Text(11, body.Size()).c_str());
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
                 core.m_pRemindSystem->ShowTipText(kTipTypeText, 21392, DECODED("今日还可进入副本%d次"), body.I16(3));
         }},
        {17, [](COrvanet& core, const BodyReader& body) {
             if (core.m_pPWorldActivity != nullptr)
                 core.m_pPWorldActivity->SetReportData(body.I32(3), body.I32(7));
         }},
        {20, [](COrvanet& core, const BodyReader& body) {
             if (core.m_pPWorldNoticeModule != nullptr)
                 static_cast<IPWorldNotice*>(core.m_pPWorldNoticeModule)->SetNotice(body.I32(7), body.U8(11) != 0);
         }},
        {28, toHeroTeam},
        {29, toHeroTeam},
        {30, toHeroTeam},
        {31, toHeroTeam},
    };
    if (const auto* pRoute = FindMessageRoute(kReplyRoutes, body.U8(2)))
        pRoute->pfn(*this, body);
}

void COrvanet::OnEvaluation(const BodyReader& body)
{
    if (m_pEstimation != nullptr)
        m_pEstimation->SetPWorldSetting(body.I8(12), body.I8(13));
    int nArg4 = 0;
    int nArg7 = 0;
    ReadEvalTable(body.I8(12), body.I16(18), body.I16(20), nArg4, nArg7);
    const int args[9] = {
        body.I32(8), body.I16(22), body.I16(24), nArg4, body.I32(26), body.I16(30), nArg7, body.I32(14), body.I32(32),
    };
    if (IsPostBoardState()) {
        FirePostBoard(args);
    } else {
        std::copy(std::begin(args), std::end(args), m_PendingUIEventArgs);
        m_bPendingUIEvent = true;
    }
    m_nLastEvalValue = body.I32(32);
}

// Every record of the current map group and level counts; the last one wins.
void COrvanet::ReadEvalTable(int nLevel, int nFactorA, int nFactorB, int& nArg4, int& nArg7)
{
    IDataTable* pTable = GetRecordTable(kEvalTableId, kEvalRecordSize);
    if (pTable == nullptr || m_pActorMgr == nullptr)
        return;
    const int nMapGroup = GetCurMapGroup();
    const int nCount = pTable->GetCount();
    for (int i = 0; i < nCount; ++i) {
        const BodyReader record(pTable->GetByIndex(i), kEvalRecordSize);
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
    if (body.U8(2) == 0) {
        ResetPWorldTimer();
        return 0;
    }
    uint8_t kept[kTimerTitle + kTimerTextWidth - kTimerStart];
    std::memcpy(kept, m_PWorldTimer + kTimerStart, sizeof(kept));
    body.Copy(0, m_PWorldTimer, kTimerRecordSize);
    if (body.U8(3) == 1)
        m_dwPWorldTimerStart = platform::GetTickCount();
    else
        std::memcpy(m_PWorldTimer + kTimerStart, kept, sizeof(kept));
    UpdateCountdownTexts();
    return 0;
}

void COrvanet::UpdateCountdownTexts()
{
    const BodyReader timer(m_PWorldTimer, kTimerRecordSize);
    const bool bShown = timer.U8(2) != 0;
    char szTime[kCountdownTextSize] = "";
    char szExtra[kCountdownTextSize] = "";
    if (bShown) {
        const int64_t nStart = timer.I32(4);
        const int64_t nEnd = timer.I32(8);
        const bool bHours = nStart > 3599 || nEnd > 3599;
        const int64_t nPassed = (platform::GetTickCount() - m_dwPWorldTimerStart) / 1000;
        const int64_t nValue = nStart < nEnd ? std::min(nStart + nPassed, nEnd) : std::max(nStart - nPassed, nEnd);
        const int h = static_cast<int>(nValue / 3600);
        const int m = static_cast<int>(nValue % 3600 / 60);
        const int s = static_cast<int>(nValue % 60);
        // The title may fill its field without a terminator.
        char szTitle[kTimerTextWidth + 1];
        timer.CopyText(kTimerTitle, kTimerTextWidth, szTitle, sizeof(szTitle));
        if (szTitle[0] != '\0' && bHours)
            std::snprintf(szTime, sizeof(szTime), "%s：%02d:%02d:%02d", szTitle, h, m, s);
        else if (szTitle[0] != '\0')
            std::snprintf(szTime, sizeof(szTime), "%s：%02d:%02d", szTitle, m, s);
        else if (bHours)
            std::snprintf(szTime, sizeof(szTime), "%02d:%02d:%02d", h, m, s);
        else
            std::snprintf(szTime, sizeof(szTime), "%02d:%02d", m, s);
        char szLabel[kTimerTextWidth + 1];
        timer.CopyText(kTimerLabel, kTimerTextWidth, szLabel, sizeof(szLabel));
        if (timer.U8(44) != 0 && szLabel[0] != '\0')
            std::snprintf(szExtra, sizeof(szExtra), "%s：%d", szLabel, timer.I32(45));
    }
    FireUIEvent(m_pGameUI, kUIEventPWorldTimer, "%d, '%s', '%s'", bShown ? 1 : 0, szTime, szExtra);
}
