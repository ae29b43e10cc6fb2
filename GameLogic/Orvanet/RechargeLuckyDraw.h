#pragma once
#include <cstdint>
#include <vector>
#include "GameLogic/Shared/DateTime.h"
#include "kernel.h"

class BodyReader;
class IDisplay;
class IEffectMgr;
class IGameUI;
class ILoginMgr;
class IRemindSystem;
struct stCellDrawCtx;

// The recharge lucky draw: a wheel that pays back a share of recharged gold.
// The server sends the draw history and the spin results; the dialog lists
// the history and loops two effects over the wheel. A member of the core.
// Registrations: kLuaFunctions (RechargeLuckyDraw.cpp); rows of kUICallbacks (OrvanetCallbacks.cpp).
// Messages: 15 sub-command 47: misc_msg (GameLogic/Shared/MiscMessage.h), then draw_reply and, by its
//   type byte, history_payload or result_payload (RechargeLuckyDraw.cpp).
class CRechargeLuckyDraw : public CSingleton<CRechargeLuckyDraw>
{
public:
    static constexpr int kWidgetDialog = 1682;
    static constexpr int kIdle = 1;
    static constexpr int kSpinning = 2;
    static constexpr int kShowingResult = 3;

    // One draw of the history as shown.
    struct stHistoryItem
    {
        int nTime = 0;       // seconds since 1970
        stDateTime local;    // nTime as local time
        int nGold = 0;
        int64_t nValue = 0;  // rounded share of the gold; past an int for large gold
        int nPercent = 0;
    };

    CRechargeLuckyDraw() = default;
    ~CRechargeLuckyDraw() = default;

    // Takes the host modules, starts both wheel effects, registers the script function.
    void Init();
    // Forgets the history.
    void Release();
    // Message 15 replies with sub-command 47.
    void OnMiscMsg(const BodyReader& body);
    // Widget 1682: the history rows and, in cell 1000, the wheel effects.
    void OnDrawDialog(const stCellDrawCtx* pDrawCtx);

    // The script's button: 1 spin, 2 ask the server to draw, 100 back to idle.
    void OnClickButton(int nButton);
    // Sub-command 47 with the operation; only bytes 0-1 of the buffer are written.
    void SendDrawOp(int nOp);
    // Accepts 1-3 and ignores other values; the previous state.
    int SetState(int nState);
    int GetState() const { return m_nState; }
    const std::vector<stHistoryItem>& History() const { return m_History; }

private:
    void ShowError(int nCode);
    void ReadHistory(const BodyReader& payload);
    void ReadResult(const BodyReader& payload);
    void SetCountProperty(int nCount);
    void OpenDialog(bool bClosed);
    void DrawHistoryRow(const stCellDrawCtx& cell, const stHistoryItem& item);
    void MoveWheelEffect(const stCellDrawCtx& cell);

    IGameUI* m_pGameUI = nullptr;
    IRemindSystem* m_pRemindSystem = nullptr;
    IDisplay* m_pDisplay = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    IEffectMgr* m_pEffectMgr = nullptr;
    int m_EffectHandles[2] = {-1, -1};
    int m_nState = kIdle;
    std::vector<stHistoryItem> m_History;
};
