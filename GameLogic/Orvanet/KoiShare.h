#pragma once
#include <cstdint>
#include "kernel.h"

class BodyReader;
class IEffect;
class IEffectMgr;
class IGameUI;
class IImage;
class IItemLogic;
class IUIWindow;
struct lua_State;
struct stItemClickCtx;

// The national-day activity (activity 40): a koi item clicked while another
// player is targeted is remembered and can be used and shared on the
// messenger; the koi the server reports as received reach the script; and on
// the two activity maps, while the player carries status 3320, the evening
// image lies over the screen. A member of the core, updated twice a frame.
// Registrations: kLuaFunctions, kUICallbacks (KoiShare.cpp); rows of kUICallbacks (OrvanetCallbacks.cpp).
// Messages: 112 category 4, activity 40: activity_msg (MessageRoute.h), then koi_received
//   (KoiShare.cpp), which has no operation byte.
class CKoiShare : public CSingleton<CKoiShare>
{
public:
    static constexpr int kActivityId = 40;

    CKoiShare() = default;
    ~CKoiShare();

    // Called by the core.
    // Takes its host modules, registers its script functions and item click, makes the evening image.
    void Init();
    // Tests the map now and then and keeps the overlay over the player.
    void Update(int nElapsedMs)
    {
        // off the event maps with no overlay, only the map check period runs
        if (!m_bOnEventMap && m_nOverlayHandle == -1 && m_nMapCheckMs + nElapsedMs < kMapCheckMs)
            m_nMapCheckMs += nElapsedMs;
        else
            Step(nElapsedMs);
    }
    // Message 112 replies of category 4 for activity 40.
    void OnActivityMsg(const BodyReader& body);
    // Tells the script a new day began (host event 2900, 21).
    void FireNationalNewDay();
    // A click on an item slot; 1 for a click without a context, else 0 so
    // that later handlers still see it.
    int OnItemClick(const stItemClickCtx* pClick);

    // What the script functions do.
    // Uses the remembered koi and, when asked, shares it on the messenger.
    void UseKoi(bool bShare);
    // The screen's size changed: the overlay, when shown, is built anew.
    void RebuildOverlay();

    bool IsOnEventMap() const { return m_bOnEventMap; }

private:
    static constexpr int kMapCheckMs = 5000;
    // The frame's work on the event maps or while the overlay shows.
    void Step(int nElapsedMs);
    // The koi item last clicked.
    struct stRememberedItem
    {
        int nContainer = 0;
        int nSlot = 0;
        int nTypeId = 0;
        int nTemplateWord = 0;
    };

    bool CheckEventMap(int nElapsedMs);
    void BuildOverlay();
    void RemoveOverlay();
    void FollowPlayer();
    bool IsTargetingPlayer() const;
    void TakeKoi(int nBagSlot, int nTypeId);
    void RememberItem(int nContainer, int nSlot);

    IGameUI* m_pGameUI = nullptr;
    IEffectMgr* m_pEffectMgr = nullptr;
    bool m_bOnEventMap = false;
    IImage* m_pEvening = nullptr;
    IItemLogic* m_pItemLogic = nullptr;
    stRememberedItem m_Remembered;
    int m_nOverlayHandle = -1;
    IEffect* m_pOverlay = nullptr;
    int m_nOverlayLayer = 0;
    // Starts full so that the first update tests the map at once.
    int64_t m_nMapCheckMs = 5000;
};
