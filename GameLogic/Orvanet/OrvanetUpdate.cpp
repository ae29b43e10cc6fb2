// The core's per-frame work: its own waits, countdowns and deferred event,
// in the fixed order the members' updates are placed around.
#include "GameLogic/Orvanet/Orvanet.h"

#include "GameLogic/Orvanet/Estimation.h"
#include "GameLogic/Orvanet/PWorldActivity.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "IActorMgr.h"
#include "IEffectMgr.h"
#include "IGameUI.h"
#include "IInfoSystem.h"
#include "IItemLogic.h"
#include "platform/Platform.h"

namespace {
constexpr int kAwaitedSceneState = 15;
constexpr uint32_t kActorWaitMs = 10000;
constexpr int kCountdownRefreshMs = 500;
constexpr int kWindowPlayFlag = 301;

// The countdown refresh keeps its last tick across core objects.
bool s_bCountdownRefreshed = false;
uint32_t s_uLastCountdownRefresh = 0;
}  // namespace

void COrvanet::ResetFileState()
{
    s_bCountdownRefreshed = false;
    s_uLastCountdownRefresh = 0;
}

// Members update in this order around the core's own work: estimation,
// milky-way dating and koi share before the deferred event; the activity
// object before the waits; then family battle, marriage, first-day lucky
// draw, hero team, New-Year prayer and climb, PVP matching, activity preview,
// carnival, mutual help, chaos battle, fairy call, anniversary, pulse
// training, brick dig and the koi share a second time, before the icons and
// named timers.
int COrvanet::Update(int nElapsedMs)
{
    if (m_pEstimation != nullptr)
        m_pEstimation->Update(static_cast<uint32_t>(nElapsedMs));
    m_MilkyDating.Update(nElapsedMs);
    m_KoiShare.Update(nElapsedMs);
    // every frame runs this: the steps with nothing to do cost one test here
    FireDeferredUIEvent();
    if (m_pPWorldActivity != nullptr)
        m_pPWorldActivity->Update(nElapsedMs);
    if (!m_PendingActors.empty())
        ScanPendingActors();
    EndActorWaitWhenDone();
    RefreshCountdownWhenDue();
    m_FamilyBattle.Update(nElapsedMs);
    m_Marriage.Update(nElapsedMs);
    m_FirstDayLucky.Update(nElapsedMs);
    m_HeroPWorldTeam.Update(nElapsedMs);
    m_NewYearPray.Update(nElapsedMs);
    m_NewYearClimb.Update(nElapsedMs);
    m_PVPMatch.Update();
    m_Carnival.Update(nElapsedMs);
    m_MutualHelp.Update(nElapsedMs);
    m_ChaosBattle.Update(nElapsedMs);
    m_FairyCall.Update(nElapsedMs);
    m_AnniversaryAct.Update(nElapsedMs);
    m_PulseTrain.Update(nElapsedMs);
    m_BrickDig.Update(nElapsedMs);
    m_KoiShare.Update(nElapsedMs);
    if (!m_IconItems.empty())
        CountDownIconItems(nElapsedMs);
    if (!m_NamedTimers.empty())
        CountDownNamedTimers(nElapsedMs);
    return 0;
}

void COrvanet::FireDeferredUIEvent()
{
    if (!m_bPendingUIEvent || !IsPostBoardState())
        return;
    FirePostBoard(m_PendingUIEventArgs);
    for (int& nArg : m_PendingUIEventArgs)
        nArg = 0;
    m_bPendingUIEvent = false;
}

// An entry stays while its actor is there and either has not reached the
// awaited state or its effect still plays.
bool COrvanet::IsPendingActorKept(int nActorId, int nHandle) const
{
    IActor* pActor = m_pActorMgr ? m_pActorMgr->GetActor(nActorId) : nullptr;
    ISceneObject* pSceneObject = pActor ? pActor->GetSceneObject() : nullptr;
    if (pSceneObject == nullptr)
        return false;
    if (!pSceneObject->IsInState(kAwaitedSceneState))
        return true;
    ISceneEffect* pEffect = nHandle != -1 ? pSceneObject->GetPlayingEffect(nHandle) : nullptr;
    return pEffect != nullptr && pEffect->IsPlaying();
}

void COrvanet::ScanPendingActors()
{
    for (auto it = m_PendingActors.begin(); it != m_PendingActors.end();) {
        if (IsPendingActorKept(it->first, it->second))
            ++it;
        else
            it = m_PendingActors.erase(it);
    }
}

// The unsigned difference stays right when the clock wraps past 2^32.
void COrvanet::EndActorWaitWhenDone()
{
    if (!m_bWaitingForActors)
        return;
    if (!m_PendingActors.empty() && ClockMs() - m_uPendingSince <= kActorWaitMs)
        return;
    m_bWaitingForActors = false;
    m_uPendingSince = 0;
    PostEvent(3500, 5, 1, 0, 0, 0);
}

void COrvanet::RefreshCountdownWhenDue()
{
    if (m_PWorldTimer[pworld_timer::kShown] == 0)
        return;
    const uint32_t uNow = platform::GetTickCount();
    if (!s_bCountdownRefreshed) {
        s_bCountdownRefreshed = true;
        s_uLastCountdownRefresh = uNow;
    }
    if (static_cast<int32_t>(uNow - s_uLastCountdownRefresh) > kCountdownRefreshMs) {
        UpdateCountdownTexts();
        s_uLastCountdownRefresh = uNow;
    }
}

void COrvanet::CountDownIconItems(int nElapsedMs)
{
    const uint32_t uElapsed = static_cast<uint32_t>(nElapsedMs);
    for (auto it = m_IconItems.begin(); it != m_IconItems.end();) {
        if (it->second.uRemainingMs > uElapsed) {
            it->second.uRemainingMs -= uElapsed;
            ++it;
            continue;
        }
        if (m_pInfoSystem != nullptr)
            m_pInfoSystem->Print("自动释放通用绘制图标物品数据：%d", it->first);
        if (it->second.pObject != nullptr)
            it->second.pObject->Release();
        it = m_IconItems.erase(it);
    }
}

void COrvanet::StopNamedEffect(stEffectTimer& timer)
{
    if (timer.nHandle != -1 && m_pEffectMgr != nullptr)
        m_pEffectMgr->RemoveEffect(timer.nHandle);
    timer.nHandle = -1;
    if (timer.pEffect != nullptr)
        timer.pEffect->Release();
    timer.pEffect = nullptr;
}

// Ended effects tell their window (play flag 0); entries stay for the next play.
void COrvanet::CountDownNamedTimers(int nElapsedMs)
{
    for (auto& [strWindow, timer] : m_NamedTimers) {
        if (!timer.bActive)
            continue;
        const bool bTimeUp = timer.nMode == 1 && timer.nRemainingMs - nElapsedMs <= 0;
        const bool bEffectEnded = timer.pEffect != nullptr && timer.nMode == -1 && timer.pEffect->IsFinished();
        if (!bTimeUp && !bEffectEnded) {
            timer.nRemainingMs -= nElapsedMs;
            continue;
        }
        StopNamedEffect(timer);
        timer.bActive = false;
        IUIWindow* pWindow = m_pGameUI ? m_pGameUI->FindWindow(strWindow.c_str()) : nullptr;
        if (pWindow != nullptr) {
            stUIVar var;
            var.nVarId = kWindowPlayFlag;
            var.dValue = 0.0;
            pWindow->SetVar(var);
        }
    }
}

// The release handler's part: host objects go back to the host before the maps empty.
void COrvanet::ReleaseHostObjects()
{
    for (auto& [nItemId, item] : m_IconItems) {
        if (item.pObject != nullptr)
            item.pObject->Release();
        item.pObject = nullptr;
    }
    m_IconItems.clear();
    for (auto& [strWindow, timer] : m_NamedTimers)
        StopNamedEffect(timer);
    m_NamedTimers.clear();
}
