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

// Bytes 0-1 the result, byte 2 the subtype, the data from byte 3.
int CPVPMatch::OnPVPMessage(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty())
        return 0;
    const int nResult = body.I16(0);
    const int nSubtype = body.I8(2);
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
    FireUIEvent(m_pGameUI, 561, "true, '%llu'", static_cast<unsigned long long>(body.U64(3)));
}

// The countdown is held to 30..340 seconds; each has its own tip string.
void CPVPMatch::OnEnterCountdown(const BodyReader& body)
{
    const int nSeconds = std::clamp(body.I32(3), 30, 340);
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
    FireUIEvent(m_pGameUI, 562, "%d, %d, %d, %d", body.I16(3), body.I16(5), body.I8(7), body.I8(8));
}

void CPVPMatch::OnFightResult(const BodyReader& body)
{
    if (m_pGameUI == nullptr)
        return;
    m_bResultShown = true;
    m_nResultTick = DeviceMs();
    body.Copy(3, m_FightResult, sizeof(m_FightResult));
    const BodyReader result(m_FightResult, sizeof(m_FightResult));
    FireUIEvent(m_pGameUI, 563, "true, %d,%d,%d,%d,%d,%d", result.I8(0), result.I16(1), result.I16(3), result.I16(5),
                result.I16(7), result.I32(9));
}

// A list nobody asked for is kept without telling the script.
void CPVPMatch::OnRankList(const BodyReader& body)
{
    body.Copy(3, m_RankBlock, sizeof(m_RankBlock));
    if (!m_bRankRequested)
        return;
    const BodyReader rank(m_RankBlock, sizeof(m_RankBlock));
    FireUIEvent(m_pGameUI, 564, "%d, %d", rank.U8(2), rank.I8(0));
    m_bRankRequested = false;
}

void CPVPMatch::OnResultReset(const BodyReader& body)
{
    const int nWhich = body.I8(3);
    if (nWhich == 1 || nWhich == 2)
        FireUIEvent(m_pGameUI, 568, "%d,%d", nWhich, body.I32(4));
}

void CPVPMatch::OnRoundTip(const BodyReader& body)
{
    FireUIEvent(m_pGameUI, 569, DECODED("%d"), body.I8(3));
}

void CPVPMatch::OnTimerReset(const BodyReader& body)
{
    const int nOutcome = body.I8(3);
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
