#pragma once
#include <cstdint>
#include <vector>
#include "kernel.h"

class BodyReader;
class IActorMgr;
class IGameUI;
class IItemContainer;
class IItemLogic;
class IItemObject;
class IItemSystem;
class IRemindSystem;
struct stCellDrawCtx;
struct stEvent;
struct stSlotTipCtx;

// The first-day lucky draw: a ticket picked in the bag is used, a strip of
// prize icons scrolls ever faster until the server names the prize, and the
// strip stops on it. A member of the core.
// Registrations: kLuaFunctions (FirstDayLucky.cpp); rows of kUICallbacks (OrvanetCallbacks.cpp).
// Messages: 117 type 5: lucky_draw_msg (OrvanetEvents.cpp), then prize_reply (FirstDayLucky.cpp).
class CFirstDayLucky : public CSingleton<CFirstDayLucky>
{
public:
    static constexpr int kWidgetStrip = 1671;
    enum State
    {
        kIdle = 0,
        kAccelerating = 1,
        kFullSpeed = 2,
        kStopped = 3,
    };

    CFirstDayLucky() = default;
    ~CFirstDayLucky() = default;

    // Takes the host modules, registers the script functions, reads the prize ids.
    void Init();
    // Runs the strip.
    void Update(int nElapsedMs)
    {
        if (m_nState != kIdle)
            Step(nElapsedMs);
    }
    // Releases the prize objects.
    void Release();
    // (4300, 9): the bag slot of the picked ticket in parameter 1 (-1: none).
    void OnSelectItem(const stEvent* pEvent);
    // (2600, 1815): a host record in parameter 1; opens the dialog for a matching ticket.
    void OnOpenCheck(const stEvent* pEvent);
    // Message 117 of sub-type 5: the prize's item type id at byte 3.
    void OnPrizeResult(const BodyReader& body);
    // Kind 10: 1 (and the flags set) for the strip; 1 for a null context.
    int HasSlotTip(stSlotTipCtx* pTip) const;
    // Kind 31: the prize's tip text once the prize is known; 1 for the strip.
    int GetSlotTip(stSlotTipCtx* pTip) const;
    // Widget 1671: the scrolling strip or the prize it stopped on.
    void OnDrawDialog(const stCellDrawCtx* pDrawCtx);

    // The script's draw button: uses the ticket unless the actor may not draw.
    void DoLuckyDraw();
    // 1 starts the strip; anything else stops it and lets the ticket go.
    void SetStripState(int nState);

    int GetState() const { return m_nState; }
    uint32_t GetSpeed() const { return m_uSpeed; }
    uint32_t GetOffset() const { return m_uOffset; }
    int GetPrizeIndex() const { return m_nPrizeIndex; }
    int GetTicketSlot() const { return m_nTicketSlot; }

private:
    // The frame's work while something runs.
    void Step(int nElapsedMs);
    void LoadPrizeIds();
    void BuildPrizeItems();
    IItemContainer* Bag() const;
    const void* TicketTemplate() const;
    void UnlockTicket();
    void FireOpen();
    void StopOnPrize();
    void DrawStrip(const stCellDrawCtx& cell);
    // The prize's object, or null while it is unknown, not built or empty.
    IItemObject* PrizeItem() const;

    IGameUI* m_pGameUI = nullptr;
    IItemLogic* m_pItemLogic = nullptr;
    IItemSystem* m_pItemSystem = nullptr;
    IActorMgr* m_pActorMgr = nullptr;
    IRemindSystem* m_pRemindSystem = nullptr;
    std::vector<IItemObject*> m_PrizeItems;  // owned; null entries keep their place
    IItemObject* m_pTicket = nullptr;        // the bag's
    int m_nTicketSlot = -1;
    bool m_bBuilt = false;
    int m_nState = kIdle;
    int m_nPrizeId = -1;
    int m_nPrizeIndex = -1;
    std::vector<int> m_PrizeIds;
    uint32_t m_uTotalMs = 0;
    uint32_t m_uFullSpeedAt = 0;
    uint32_t m_uSpeed = 0;
    uint32_t m_uOffset = 0;
    uint32_t m_uAdvance = 0;
    char m_szNote[1024] = {};
};
