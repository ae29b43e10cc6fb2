#pragma once
#include <vector>
#include "kernel.h"

class BodyReader;
class IEffect;
class IGameUI;
class IImage;
class IUIWindow;
struct stCellDrawCtx;

// The milky-way dating (activity 32): open on map 3 on its evenings, it lays
// an evening image over the screen that follows the player, plays a
// recurring star effect and twinkles a star field in widget 1860; the script
// asks for the player's bean counts and sends picks. A member of the core.
// Registrations: kLuaFunctions (MilkyDating.cpp); rows of kUICallbacks (OrvanetCallbacks.cpp).
// Messages: 112 category 4, activity 32: activity_msg (MessageRoute.h), its operation byte at kData,
//   then beans_reply (MilkyDating.cpp).
class CMilkyDating : public CSingleton<CMilkyDating>
{
public:
    static constexpr int kWidgetStars = 1860;
    static constexpr int kStarKinds = 4;
    static constexpr int kStarFrames = 20;

    struct stMilkyStar
    {
        int x;
        int y;
        int kind;
        int frame;
    };

    CMilkyDating() = default;
    ~CMilkyDating();
    CMilkyDating(const CMilkyDating&) = delete;
    CMilkyDating& operator=(const CMilkyDating&) = delete;

    // Called by the core.
    // Registers the script functions, loads the images, sizes the star field.
    void Init();
    // On the dating map at its hours the star effects follow the player.
    void Update(int nElapsedMs)
    {
        // closed with nothing shown, only the check period runs
        if (!m_bOpen && m_nStarHandle == -1 && m_nOverlayHandle == -1 && m_nCheckElapsedMs + nElapsedMs < kCheckPeriodMs)
            m_nCheckElapsedMs += nElapsedMs;
        else
            Step(nElapsedMs);
    }
    // Message 112 replies for activity 32.
    void OnActivityMsg(const BodyReader& body);
    void OnDrawDialog(const stCellDrawCtx* pDrawCtx, IUIWindow* pWindow);

    // What the script functions do.
    void QueryBeans();
    void SendPick(int nFirst, int nSecond);
    // Scatters stars over the upper third of an area of that size.
    void ResizeGame(int nWidth, int nHeight);

    bool IsOpen() const { return m_bOpen; }
    const std::vector<stMilkyStar>& Stars() const { return m_Stars; }

private:
    // The frame's work while open or showing.
    void Step(int nElapsedMs);
    // Checked every 5,000 accumulated milliseconds; the first update checks at once.
    bool CheckOpen(int nElapsedMs);
    bool IsOpenNow() const;
    void RunStarEffect(int nElapsedMs);
    void FollowPlayer();
    void RemoveEffects();
    void BuildOverlay();
    void LoadImages();

    static constexpr int kCheckPeriodMs = 5000;

    IGameUI* m_pGameUI = nullptr;
    bool m_bOpen = false;
    IImage* m_StarImages[kStarKinds] = {};
    IImage* m_pEveningImage = nullptr;
    std::vector<stMilkyStar> m_Stars;

    int m_nCheckElapsedMs = kCheckPeriodMs;
    int m_nStarTimerMs = kCheckPeriodMs;
    int m_nStarAgeMs = 0;
    int m_nStarHandle = -1;
    int m_nOverlayHandle = -1;
    IEffect* m_pOverlay = nullptr;
    int m_nOverlayLayer = 0;
};
