#pragma once
#include <cstdint>
#include <deque>
#include <vector>
#include "EventMap.h"
#include "GameLogic/Shared/QueueCap.h"
#include "GameLogic/Velmark/AchievePoints.h"
#include "GameLogic/Velmark/Profiler.h"
#include "GameLogic/Velmark/RankingLogic.h"
#include "GameLogic/Velmark/RepuTab.h"
#include "GameLogic/Velmark/TitleTab.h"
#include "IVelmark.h"
#include "ModuleHelper.h"
#include "kernel.h"

class IActorAttach;
class IActorMgr;
class IDataTable;
class IDisplay;
class IEffectMgr;
class IGameUI;
class ILoginMgr;
class IObjFactoryHost;
class IPopupHold;
class IRemindSystem;
class IRoleData;
class IScreen;
class IScript;
class ISync;
class IUIWindow;

// The achievement module: the title tab, the reputation tab, the achievement
// points and the ranking lists, new-title
// popups held until the UI script allows the next one, and IVelmark for the
// other modules.
// Messages: by its own event rows, each handed to the part named: 15 sub-command 20 with
//   result 0: misc_msg (GameLogic/Shared/MiscMessage.h), then CRepuTab reloads from the
//   character-data module; 3: no body read, CRepuTab reloads; 108: title_message (TitleTab.h),
//   whose subtype 3 waits for the popup allowance, then CTitle by its subtype full_list,
//   title_change, owner_records, progress (TitleMessages.cpp); 61: CAchievePoints, honor_block
//   (AchievePoints.cpp); 157: CRankingLogic, rank_reply, then by its subtype rank_block or
//   rank_texts (RankingLogic.cpp) with rows rank_row (RankingLogic.h); 32 kind 27: CRankingLogic,
//   text_command (RankingLogic.cpp); 163: CAppearanceCache, appearance_reply, appearance_record
//   (AppearanceCache.cpp); 49 result 0, subtype 13: zone_rank_head (Velmark.cpp), then
//   CFurtherRankLists, zone_ranks; 50: CFurtherRankLists, family_reply, then by group and type
//   family_time_lists, family_battle_ranks, family_list; 112 categories 8, 11 and 27:
//   CFurtherRankLists, activity_reply, then activity_time_lists, activity_scores, dragon_hall
//   (all three in FurtherRankLists.cpp).
class CVelmark : public TModuleHelper<IVelmark>, public CSingleton<CVelmark>
{
    DECLARE_EVENT_MAP(CVelmark)

public:
    // A held new-title message keeps this many bytes of its body.
    static constexpr size_t kNewTitleCopySize = 8709;

    CVelmark() = default;

    // Without the profiler the frame is the title tab's and the held popups' alone.
    int Update(int nElapsedMs) override
    {
        if (!m_Profiler.IsOff())
            return UpdateProfiled(nElapsedMs);
        UpdateParts(nElapsedMs);
        return 0;
    }

    int HasCurTitle() override;
    const char* GetCurTitleName() override;
    const char* GetTitleName(int nTitleId) override;
    const char* GetTitleDesc(int nTitleId) override;
    int PostTitleAttributes() override;
    const void* GetAchievePoints() override;
    int GetTitleOwnerData() override;
    bool HasTitle(int nTitleId) override;
    std::string GetTitleNameString(int nTitleId) override;
    std::string GetTitleDescText(int nTitleId, int nOwnerCount) override;
    bool IsTitleFieldEqual(int nTitleId, int nValue) override;
    bool IsTitleFlagSet(int nTitleId) override;
    void RequestAppearance(int nGidLow, int nGidHigh, bool bSend) override;
    std::string GetRankText(int nGidLow, int nGidHigh) override;

    IKernel* GetKernel() const { return m_pKernel; }
    IGameUI* GetGameUI() const { return m_pGameUI; }
    IActorMgr* GetActorMgr() const { return m_pActorMgr; }
    ILoginMgr* GetLoginMgr() const { return m_pLoginMgr; }
    IRoleData* GetRepuSource() const { return m_pRepuSource; }
    IDisplay* GetDisplay() const { return m_pDisplay; }
    IScript* GetScript() const { return m_pScript; }
    IObjFactoryHost* GetObjFactory() const { return m_pObjFactory; }
    IPopupHold* GetPopupHold() const { return m_pPopupHold; }
    IEffectMgr* GetEffectMgr() const { return m_pEffectMgr; }
    IActorAttach* GetActorAttach() const { return m_pActorAttach; }
    IScreen* GetScreen() const { return m_pScreen; }
    IRemindSystem* GetRemindSystem() const { return m_pRemindSystem; }
    ISync* GetSync() const { return m_pSync; }
    CTitle& GetTitleTab() { return m_TitleTab; }
    CRankingLogic& GetRankingLogic() { return m_RankingLogic; }
    CRepuTab& GetRepuTab() { return m_RepuTab; }
    CAchievePoints& AchievePoints() { return m_AchievePoints; }
    // The new-title messages waiting for the UI script, oldest first.
    const std::deque<std::vector<uint8_t>>& GetNewTitleQueue() const { return m_NewTitleQueue; }

    // The title tab's two host tables, from the host's record loader; null when
    // missing or when their records are shorter than the tab reads.
    IDataTable* LoadTitleTable();
    IDataTable* LoadTitleLevelTable();
    // The UI script is ready for the next new-title popup.
    void AllowNewTitlePopup() { m_bAllowPopup = true; }
    // Shows the worn title with the player's character.
    void ApplyCurTitleToActor();

    // Kind 17: the owner-drawn cells of the module's widgets; always 0.
    static int OnDrawItem(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2);
    // Kind 22: the selected ranked character's figure in custom buffer 109.
    static int DrawCustomBuffer(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2);
    // Kinds 10 and 31: whether a cell of the reputation list has a tip, and its text.
    static int HasSlotTip(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2);
    static int GetSlotTip(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2);

private:
    // Event (2, 1): finds the host modules, registers the functions, starts the tabs.
    int OnInit(const stEvent* pEvent);
    // Event (2, 4): unregisters the UI functions and releases the title tab.
    int OnRelease(const stEvent* pEvent);
    // Message 15: a successful reputation change (sub-command 20) reloads the tab.
    int OnRepuUpdate(const stEvent* pEvent);
    // Message 3: the role data is ready; the reputation tab reloads.
    int OnRepuRefresh(const stEvent* pEvent);
    // Message 108: title messages; a new title (subtype 3) waits for the script's allowance.
    int OnTitleMessage(const stEvent* pEvent);
    // Message 61: the achievement points block.
    int OnHonorMessage(const stEvent* pEvent);
    // Message 157: the ranking list block or the rank texts.
    int OnRankListMessage(const stEvent* pEvent);
    // Message 163: appearance records.
    int OnAppearanceMessage(const stEvent* pEvent);
    // Message 32: first-place news.
    int OnTextCommand(const stEvent* pEvent);
    // Message 112: the ranking lists of the activity channel.
    int OnActivityMessage(const stEvent* pEvent);
    // Message 49: zone ranks (result 0, subtype 13) go to the lists.
    int OnZoneRankMessage(const stEvent* pEvent);
    // Message 50: the family ranking replies.
    int OnFamilyMessage(const stEvent* pEvent);

    int UpdateProfiled(int nElapsedMs);
    void UpdateParts(int nElapsedMs)
    {
        m_TitleTab.Update(nElapsedMs);
        // one held popup per frame, and only once the script allowed it
        if (m_bAllowPopup && !m_NewTitleQueue.empty())
            ShowOldestHeldTitle();
    }
    void ShowOldestHeldTitle();
    void LookUpHostModules(IModuleManager* pManager);
    IDataTable* LoadTable(const char* szName, size_t nReadSize);
    void ShowTitleMessage(const BodyReader& body);
    // A new title takes the script's allowance while its popup is shown or still to come.
    void ShowNewTitle(const BodyReader& body);

    IGameUI* m_pGameUI = nullptr;
    IActorMgr* m_pActorMgr = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    IRoleData* m_pRepuSource = nullptr;
    IDisplay* m_pDisplay = nullptr;
    IScript* m_pScript = nullptr;
    IObjFactoryHost* m_pObjFactory = nullptr;
    IPopupHold* m_pPopupHold = nullptr;
    IEffectMgr* m_pEffectMgr = nullptr;
    IActorAttach* m_pActorAttach = nullptr;
    IScreen* m_pScreen = nullptr;
    IRemindSystem* m_pRemindSystem = nullptr;
    ISync* m_pSync = nullptr;
    bool m_bAllowPopup = true;
    stProfilerState m_Profiler;
    CRankingLogic m_RankingLogic;
    CRepuTab m_RepuTab;
    CTitle m_TitleTab;
    CAchievePoints m_AchievePoints;
    std::deque<std::vector<uint8_t>> m_NewTitleQueue;
    QueueCap m_NewTitleQueueCap;
};

MODULE_FACTORY IVelmark* CreateVelmark(IKernel* pKernel, IModuleManager* pOwner, const char* szName);
