#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include "kernel.h"

class BodyReader;
class IActorMgr;
class IDataTable;
class IDisplay;
class IEffect;
class IEffectMgr;
class IFileStream;
class IFileSystem;
class IGameUI;
class IImage;
class IItemLogic;
class IItemObject;
class IItemSystem;
class IRemindSystem;
class IResourceMgr;
class IScript;
class IUIWindow;
struct lua_State;
struct stCellDrawCtx;
struct stSlotTipCtx;

// The fairy call dialog: two scrolling lists of prize items, refining of
// two kinds of material by using them from the bag (one at a time or ten in
// a row, the server answering each with a system tip), and a bar that
// scrolls the other players' prize broadcasts, kept from one run to the next
// in "./Config/Original/Fairy.db". A member of the core.
// Registrations: kLuaFunctions (FairyCall.cpp); rows of kUICallbacks (OrvanetCallbacks.cpp).
// Messages: 32 kind 27, tips kTipCallResult and kTipBroadcast: system_tip (OrvanetMessages.cpp)
//   and system_tip_record (MessageRoute.h); the core hands over the text only, whose words
//   OnCallResult (FairyCallRefine.cpp) and OnBroadcastTip (FairyCallBroadcast.cpp) read;
//   8: code_msg (FairyCallRefine.cpp).
class CFairyCall : public CSingleton<CFairyCall>
{
public:
    // System tips of message 32: a refine result and a prize broadcast.
    static constexpr int kTipCallResult = 48103;
    static constexpr int kTipBroadcast = 31633;
    // Owner-drawn widgets: the two prize lists and the effects' anchor cells.
    static constexpr int kWidgetList1 = 1861;
    static constexpr int kWidgetList2 = 1862;
    static constexpr int kWidgetEffects = 1901;

    CFairyCall() = default;
    ~CFairyCall();

    // Called by the core.
    // Takes the host modules, registers the script functions, makes the cell
    // frame, reads the configuration and loads the broadcasts.
    void Init();
    // Scrolls the shown list and toggles while open; runs the refine steps
    // and the broadcast bar.
    void Update(int nElapsedMs)
    {
        if (m_bOpen || m_bBarRunning || m_nRefineState != kIdle || m_nWaitMs != 0 || m_anRefineLeft[0] > 0 || m_anRefineLeft[1] > 0)
            Step(nElapsedMs);
    }
    // Saves the broadcasts; gives the lists and effects back.
    void Release();
    // The text of system tip 48103: the item and count a refine gave.
    void OnCallResult(const BodyReader& text);
    // The text of system tip 31633: another player's prize.
    void OnBroadcastTip(const BodyReader& text);
    // Message 8: code 24900 ends a run of refines.
    void OnCodeMsg(const BodyReader& body);
    // Whether the item type of the event's third parameter is a material.
    bool IsRefineItem(intptr_t nItemType) const;
    // Tells the script the material counts (UI event 611 type 3).
    void RefreshCounts();
    // Tips of the prize lists; 1 for the list widgets.
    int HasSlotTip(stSlotTipCtx* pTip);
    int GetSlotTip(stSlotTipCtx* pTip);
    // Draws a prize cell or places the effects (widget 1901).
    void OnDrawDialog(const stCellDrawCtx* pCell, IUIWindow* pWindow);

private:
    // The frame's work while something runs.
    void Step(int nElapsedMs);
    static constexpr int kListSize = 32;
    static constexpr size_t kBroadcastChars = 127;
    static constexpr size_t kBarChars = 5015;
    static constexpr size_t kItemNameSize = 260;
    static constexpr int kVarLayout = 34;
    static constexpr int kLayoutX = 0;
    static constexpr int kLayoutWidth = 2;

    enum RefineState
    {
        kIdle = 1,
        kRefining = 2,
        kAwaitingAnswer = 3,
        kShowingResult = 4,
    };

    // The script functions.
    static int lua_GetFairyInfo(lua_State* L);
    static int lua_UseFairy(lua_State* L);
    static int lua_BatchUseItem(lua_State* L);
    static int lua_ShowFairyItemType(lua_State* L);
    static int lua_MakeBroadCast(lua_State* L);
    void StartMove(int nDir);
    void SpeedUpMove();
    void StopMove();
    void Close();

    // The dialog and its lists.
    int OpenDialog(lua_State* L);
    void FillList(int nList, IDataTable& prizes);
    void LoadConfig();
    void PlayEffect(int& nHandle, IEffect*& pEffect, const char* szFile, int nLoop);
    void RemoveEffect(int& nHandle, IEffect*& pEffect);
    void ScrollList(int nElapsedMs);
    void TickToggle(int nElapsedMs);
    void DrawEffects(const stCellDrawCtx& cell);
    IItemObject* ListItem(int nWidgetId, int nCell) const;
    static double ReadLayout(IUIWindow* pWindow, int nIndex);
    static void WriteLayout(IUIWindow* pWindow, int nIndex, double dValue);

    // Refining.
    void CountRefineItems(int (&counts)[3]) const;
    int CountOfKind(int nKind) const;
    void SingleRefine(int nKind);
    void BatchRefine(int nKind);
    void StartRefine(int nKind);
    void UseRefineItem(int nKind);
    bool CanUseItem(IItemObject* pItem) const;
    void EndRun(int nKind);
    void UpdateRefine(int nElapsedMs);
    void ShowTipText(const char* szText) const;
    void GetItemName(int nItemId, char (&szName)[kItemNameSize]) const;
    static bool ReadTipInt(const char*& pText, int& nValue);
    // A word of at most nMaxChars characters into szWord (nMaxChars + 1 bytes).
    static bool ReadTipWord(const char*& pText, char* szWord, size_t nMaxChars);
    void FireCounts();

    // Broadcasts and their file.
    void AddBroadcast(const std::string& strLine);
    const char* BuildBroadcastText();
    void ScrollBroadcast(int nElapsedMs);
    void FireBarText();
    void LoadFile();
    void ReadFile(IFileStream& stream);
    void SaveFile() const;

    IGameUI* m_pGameUI = nullptr;
    IItemLogic* m_pItemLogic = nullptr;
    IItemSystem* m_pItemSystem = nullptr;
    IResourceMgr* m_pResourceMgr = nullptr;
    IActorMgr* m_pActorMgr = nullptr;
    IRemindSystem* m_pRemindSystem = nullptr;
    IScript* m_pScript = nullptr;
    IDisplay* m_pDisplay = nullptr;
    IEffectMgr* m_pEffectMgr = nullptr;
    IFileSystem* m_pFileSystem = nullptr;
    IDataTable* m_pConfigTable = nullptr;
    IImage* m_pFrameImage = nullptr;

    int m_nMoveSpeed = 0;
    int m_nMoveDir = 0;
    bool m_bOpen = false;
    int m_nShowList = 0;
    int m_ahFairyEffect[2] = {-1, -1};
    int m_ahRefineEffect[2] = {-1, -1};
    IEffect* m_apFairyEffect[2] = {};
    IEffect* m_apRefineEffect[2] = {};

    int m_anMaterialId[4] = {};  // kind 0 first and second, kind 1 first and second
    int m_nThirdItemId = 0;
    int m_anListKey[2] = {};
    int m_anListCount[2] = {};
    IItemObject* m_apListItem[2][kListSize] = {};
    int m_anListOffset[2] = {};

    int m_anRefineLeft[2] = {};
    int m_anRefineTime[2] = {};
    int m_nRefineState = kIdle;

    int m_nStepMs = 0;      // the list scroll's
    int m_nToggleMs = 0;
    int m_nToggleCount = 0;
    int m_nWaitMs = 0;      // for the server's answer to a material used

    std::deque<std::string> m_BroadcastList;  // newest first
    int m_nBarTime = 0;
    bool m_bBarRunning = false;
    char m_szBarText[kBarChars + 1] = {};
};
