#pragma once
#include <cstdint>
#include <span>
#include "EventMap.h"
#include "GameLogic/Shared/DateTime.h"
#include "GameLogic/Shared/HostAccess.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "IGameUI.h"
#include "INetwork.h"
#include "IReportGate.h"
#include "ISync.h"
#include "ModuleHelper.h"
#include "StringDecoder.h"
#include "kernel.h"

// The names of the host modules every gain module looks up.
const char* GainClockName();
const char* GainReportGateName();

// A module that follows the player through one map group and adds up the
// experience gained during the stay there. C is the module class; it gives
//   kMapGroup          the group it follows,
//   kLeaveEndsStay     whether leaving the group ends the stay,
//   LuaFunctions()     its Lua C functions,
//   OnStayStarted()    its work on entering (fires its show event, clears its own totals),
//   OnStayLeft()       its work on leaving (fires its leave events),
// and handles events (2, 1), (2, 4), (2200, 14), (2200, 12) and (2600, 1144)
// through the handlers here.
// Messages: none; each module reads its own (CSiZiLianZhu 43 and 155,
//   CShiTuTongLe 43, CHuShenTai none), as its header says.
template <class I, class C>
class TMapGroupGain : public TModuleHelper<I>, public CSingleton<C>
{
public:
    int Update(int) override { return 0; }

    bool IsActive() const { return m_bActive; }
    // The experience gained during the stay.
    int64_t Gain() const { return m_nGain; }
    // Server seconds at the start of the stay.
    int StartTime() const { return m_nStartTime; }
    int ServerSeconds() const { return ::ServerSeconds(m_pSync); }

protected:
    int OnInit(const stEvent*)
    {
        IKernel* pKernel = this->m_pKernel;
        if (!HasModuleManager(pKernel))
            return 0;
        m_pGameUI = LookUpHost<IGameUI>(pKernel, DECODED("GameUI"));
        m_pLoginMgr = LookUpHost<ILoginMgr>(pKernel, DECODED("LoginMgr"));
        m_pSync = LookUpHost<ISync>(pKernel, GainClockName());
        m_pReportGate = LookUpHost<IReportGate>(pKernel, GainReportGateName());
        const std::span<const LuaFunctionRow> rows = C::LuaFunctions();
        RegisterLuaFunctions(m_pGameUI, this->GetId(), rows.data(), rows.size());
        return 0;
    }

    int OnRelease(const stEvent*)
    {
        if (m_pGameUI != nullptr)
            m_pGameUI->UnregisterAll(this->GetId());
        return 0;
    }

    int OnEnterMap(const stEvent* pEvent)
    {
        if (pEvent == nullptr)
            return 1;
        if (!IsOwnGroup(pEvent) || m_pGameUI == nullptr)
            return 0;
        Self().OnStayStarted();
        m_nGain = 0;
        if (m_pSync != nullptr)
            m_nStartTime = ServerSeconds();
        m_bActive = true;
        return 0;
    }

    int OnLeaveMap(const stEvent* pEvent)
    {
        if (pEvent == nullptr)
            return 1;
        if (!IsOwnGroup(pEvent) || m_pGameUI == nullptr)
            return 0;
        Self().OnStayLeft();
        if (C::kLeaveEndsStay)
            m_bActive = false;
        return 0;
    }

    int OnExpGain(const stEvent* pEvent)
    {
        if (pEvent == nullptr)
            return 1;
        const int64_t nExp = pEvent->nParam1;
        if (m_bActive && nExp > 0)
            m_nGain = static_cast<int64_t>(static_cast<uint64_t>(m_nGain) + static_cast<uint64_t>(nExp));  // wraps, never traps
        return 0;
    }

    IGameUI* m_pGameUI = nullptr;
    ISync* m_pSync = nullptr;
    IReportGate* m_pReportGate = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    bool m_bActive = false;
    int64_t m_nGain = 0;
    int m_nStartTime = 0;

private:
    C& Self() { return static_cast<C&>(*this); }
    static bool IsOwnGroup(const stEvent* pEvent) { return MapGroupOf(static_cast<int>(pEvent->nParam1)) == C::kMapGroup; }
};
