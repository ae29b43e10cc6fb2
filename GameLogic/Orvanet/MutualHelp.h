#pragma once
#include "kernel.h"

class BodyReader;
class IDisplay;
class IGameUI;
class IItemLogic;
class IItemObject;
class ILoginMgr;
class INetSender;
class IRemindSystem;
class IResourceMgr;
class IUIWindow;
struct lua_State;
struct stCellDrawCtx;
struct stSlotTipCtx;

// The mutual-help board: up to ten tasks from host table 92 that a player
// issues to others or takes, each with gold, experience scaled by the
// player's level and an icon in widget 1583. The server tells the tasks'
// states with category-23 replies. A member of the core; the core
// registers its script functions.
// Registrations: rows of kLuaFunctions (OrvanetLua.cpp) and of kUICallbacks (OrvanetCallbacks.cpp).
// Messages: 112 category 23: activity_msg (MessageRoute.h), then task_states (MutualHelp.cpp).
class CMutualHelp : public CSingleton<CMutualHelp>
{
public:
    static constexpr int kWidgetIcons = 1583;
    static constexpr int kMaxTasks = 10;

    CMutualHelp() = default;
    ~CMutualHelp() = default;

    // Called by the core.
    // Takes the host modules it uses.
    void Init();
    // Nothing to do per frame.
    void Update(int) {}
    // Gives the icons back and forgets the tasks.
    void Release();
    // Message 112 replies of category 23.
    void OnActivityMsg(const BodyReader& body);
    // Tip and drawing of widget 1583.
    int GetSlotTip(stSlotTipCtx* pTip) const;
    void OnDrawDialog(const stCellDrawCtx* pCell, IUIWindow* pWindow);

    // Script functions, registered by the core.
    int ScriptGetItemInfo(lua_State* L);
    int ScriptIssueTask(lua_State* L);
    int ScriptRefreshTaskInfo(lua_State* L);
    int ScriptTakeTask(lua_State* L);

    int GetTaskCount() const { return m_nTaskCount; }
    // The experience factor of the player's level; 1 where the table has none.
    int GetXpMultiplier() const;

private:
    struct stMutualHelpTask
    {
        char szName[32];
        int nId;
        int nGold;
        int nXp;
        int nState;
        IItemObject* pItem;
    };

    void BuildTaskRows();
    void AddTaskRow(int nId, int nGold, int nXp, int nItemType);
    // The task of a script's row index; null for an index outside the rows.
    const stMutualHelpTask* TaskAt(lua_State* L) const;
    const stMutualHelpTask* TaskAt(int nIndex) const;
    void IssueTask(int nId);
    void SendRequest(int nRequest);
    void ReadTaskStates(const BodyReader& body);

    IGameUI* m_pGameUI = nullptr;
    IDisplay* m_pDisplay = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    IRemindSystem* m_pRemindSystem = nullptr;
    IResourceMgr* m_pResourceMgr = nullptr;
    IItemLogic* m_pItemLogic = nullptr;
    INetSender* m_pNetSender = nullptr;
    stMutualHelpTask m_Tasks[kMaxTasks] = {};
    int m_nTaskCount = 0;
};
