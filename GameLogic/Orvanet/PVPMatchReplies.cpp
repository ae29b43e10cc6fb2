// The PVP matching's message-49 replies: server errors as tips, results as
// UI events for the battlefield dialogs.
#include <algorithm>
#include "GameLogic/Orvanet/PVPMatch.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IDevice.h"
#include "IDisplay.h"
#include "IEffectMgr.h"
#include "IRemindSystem.h"
#include "StringDecoder.h"

namespace {
constexpr int kEventMatchResponse = 560;
constexpr int kTipEnterCountdownBase = 54916;

// Message 49 replies: the head, then each subtype's data from byte 3. Offsets from body byte 0; the
// number before a field's type is the subtype it belongs to.
namespace pvp_reply {
// i16: 0, else an error: subtype 7 takes -1 as matching stopped and any other value as a tip string id;
// subtypes 6 and 8 to 13 show their own text whatever the value; others show nothing
constexpr size_t kResult = 0;
constexpr size_t kSubtype = 2;        // i8: the subtype, as the request's
constexpr size_t kInvitation = 3;     // 8: u64, handed to the script as text
constexpr size_t kEnterSeconds = 3;   // 9: i32, seconds to the map entry, held to 30..340
constexpr size_t kScore1 = 3;         // 11: i16, the first score value
constexpr size_t kScore2 = 5;         // 11: i16, the second score value
constexpr size_t kScore3 = 7;         // 11: i8, the third score value
constexpr size_t kScore4 = 8;         // 11: i8, the fourth score value
constexpr size_t kFightResult = 3;    // 12: the fight result, sizeof m_FightResult bytes
constexpr size_t kRankList = 3;       // 13: the rank list, kRankBlockSize bytes (pvp_rank)
constexpr size_t kResetWhich = 3;     // 14: i8, 1 or 2, else nothing is shown
constexpr size_t kResetValue = 4;     // 14: i32, handed to the script with it
constexpr size_t kRound = 3;          // 16: i8, the round the tip shows
constexpr size_t kTimerOutcome = 3;   // 17: i8, 1 and -1 each play their effect
}  // namespace pvp_reply

// The fight result of reply 12 (from body byte 3), as m_FightResult keeps it; offsets from its byte 0.
namespace fight_result {
constexpr size_t kResult = 0;   // i8: the result
constexpr size_t kValue1 = 1;   // i16
constexpr size_t kValue2 = 3;   // i16
constexpr size_t kValue3 = 5;   // i16
constexpr size_t kValue4 = 7;   // i16
constexpr size_t kValue5 = 9;   // i32
}  // namespace fight_result

// What an error reply tells the player, by subtype.
struct stErrorText
{
    int nSubtype;
    const char* szText;
};
const stErrorText kErrorTexts[] = {
    {6, "开始匹配出错"},
    {8, "邀请进入pvp战场出错"},
    {9, "请求进入pvp战场出错"},
    {10, "设置队伍分数出错"},
    {11, "PVP战斗分数出错"},
    {12, "PVP结算出错"},
    {13, "PVP排行榜出错"},
};
}  // namespace

const CPVPMatch::ReplyRoute CPVPMatch::kReplyRoutes[] = {
    {6, &CPVPMatch::OnMatchStarted},
    {7, &CPVPMatch::OnMatchLeft},
    {8, &CPVPMatch::OnInvited},
    {9, &CPVPMatch::OnEnterCountdown},
    {10, &CPVPMatch::OnScoreSet},
    {11, &CPVPMatch::OnScoreUpdate},
    {12, &CPVPMatch::OnFightResult},
    {13, &CPVPMatch::OnRankList},
    {14, &CPVPMatch::OnResultReset},
    {16, &CPVPMatch::OnRoundTip},
    {17, &CPVPMatch::OnTimerReset},
};

int CPVPMatch::OnPVPMessage(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty())
        return 0;
    const int nResult = body.I16(pvp_reply::kResult);
    const int nSubtype = body.I8(pvp_reply::kSubtype);
    if (nResult != 0) {
        OnErrorReply(nSubtype, nResult);
        return 0;
    }
    for (const ReplyRoute& route : kReplyRoutes) {
        if (route.nSubtype == nSubtype) {
            (this->*route.pfnHandle)(body);
            break;
        }
    }
    return 0;
}

// A failed cancel with -1 means the matching stopped anyway.
void CPVPMatch::OnErrorReply(int nSubtype, int nResult)
{
    if (nSubtype == 7) {
        if (nResult == -1)
            FireUIEvent(m_pGameUI, kEventMatchResponse, "false");
        else if (m_pRemindSystem != nullptr)
            m_pRemindSystem->ShowTip(nResult, 0);
        return;
    }
    for (const stErrorText& error : kErrorTexts)
        if (error.nSubtype == nSubtype)
            ShowText(error.szText);
}

void CPVPMatch::OnMatchStarted(const BodyReader&)
{
    FireUIEvent(m_pGameUI, kEventMatchResponse, "true");
}

void CPVPMatch::OnMatchLeft(const BodyReader&)
{
    FireUIEvent(m_pGameUI, kEventMatchResponse, "false");
    ShowText("退出匹配队列");
}

void CPVPMatch::OnInvited(const BodyReader& body)
{
    FireUIEvent(m_pGameUI, 561, "true, '%llu'", static_cast<unsigned long long>(body.U64(pvp_reply::kInvitation)));
}

// The countdown is held to 30..340 seconds; each has its own tip string.
void CPVPMatch::OnEnterCountdown(const BodyReader& body)
{
    const int nSeconds = std::clamp(body.I32(pvp_reply::kEnterSeconds), 30, 340);
    if (m_pRemindSystem != nullptr)
        m_pRemindSystem->ShowTipText(0, kTipEnterCountdownBase + nSeconds, "");
    FireUIEvent(m_pGameUI, 566, "%d", nSeconds);
}

void CPVPMatch::OnScoreSet(const BodyReader&)
{
    FireUIEvent(m_pGameUI, 565, "false");
}

void CPVPMatch::OnScoreUpdate(const BodyReader& body)
{
    FireUIEvent(m_pGameUI, 562, "%d, %d, %d, %d", body.I16(pvp_reply::kScore1), body.I16(pvp_reply::kScore2),
                body.I8(pvp_reply::kScore3), body.I8(pvp_reply::kScore4));
}

void CPVPMatch::OnFightResult(const BodyReader& body)
{
    if (m_pGameUI == nullptr)
        return;
    m_bResultShown = true;
    m_nResultTick = DeviceMs();
    body.Copy(pvp_reply::kFightResult, m_FightResult, sizeof(m_FightResult));
    const BodyReader result(m_FightResult, sizeof(m_FightResult));
    using namespace fight_result;
    FireUIEvent(m_pGameUI, 563, "true, %d,%d,%d,%d,%d,%d", result.I8(kResult), result.I16(kValue1), result.I16(kValue2),
                result.I16(kValue3), result.I16(kValue4), result.I32(kValue5));
}

// A list nobody asked for is kept without telling the script.
void CPVPMatch::OnRankList(const BodyReader& body)
{
    body.Copy(pvp_reply::kRankList, m_RankBlock, sizeof(m_RankBlock));
    if (!m_bRankRequested)
        return;
    const BodyReader rank(m_RankBlock, sizeof(m_RankBlock));
    FireUIEvent(m_pGameUI, 564, "%d, %d", rank.U8(pvp_rank::kCount), rank.I8(pvp_rank::kListValue));
    m_bRankRequested = false;
}

void CPVPMatch::OnResultReset(const BodyReader& body)
{
    const int nWhich = body.I8(pvp_reply::kResetWhich);
    if (nWhich == 1 || nWhich == 2)
        FireUIEvent(m_pGameUI, 568, "%d,%d", nWhich, body.I32(pvp_reply::kResetValue));
}

void CPVPMatch::OnRoundTip(const BodyReader& body)
{
    FireUIEvent(m_pGameUI, 569, DECODED("%d"), body.I8(pvp_reply::kRound));
}

void CPVPMatch::OnTimerReset(const BodyReader& body)
{
    const int nOutcome = body.I8(pvp_reply::kTimerOutcome);
    if (nOutcome == 1)
        PlayScreenEffect("TX63_31148.eff");
    else if (nOutcome == -1)
        PlayScreenEffect("TX64_31148.eff");
    FireUIEvent(m_pGameUI, 570, "%d", 300);
}

// Centred across, a quarter down the screen.
void CPVPMatch::PlayScreenEffect(const char* szFile)
{
    IEffect* pEffect = m_pEffectMgr ? m_pEffectMgr->CreateEffect(szFile, 0, -1, 0, 0, 80) : nullptr;
    if (pEffect == nullptr || m_pDisplay == nullptr)
        return;
    m_pEffectMgr->PlayEffect(pEffect, m_pDisplay->GetScreenWidth() >> 1, m_pDisplay->GetScreenHeight() >> 2, 1);
}
