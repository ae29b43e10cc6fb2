/*
 * Runs the milky-way dating activity. Script functions send bean queries and picks on message 112,
 * and each reply becomes one text string for UI event 591. While the activity is open on its map,
 * it shows a recurring star effect, an evening overlay and a twinkling star field. Update in the
 * header either only accumulates time or calls Step, which gates everything on CheckOpen. Step,
 * ResizeGame and RemoveEffects share the effect handles, where -1 means nothing is playing.
 * ResizeGame fills m_Stars, which OnDrawDialog draws and animates only while m_bOpen is set.
 */
#include "GameLogic/Orvanet/MilkyDating.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/DateTime.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IDisplay.h"
#include "IEffectMgr.h"
#include "IGameUI.h"
#include "IImage.h"
#include "IRemindSystem.h"
#include "IScreenInfo.h"
#include "platform/Platform.h"
#include "UITypes.h"

namespace {
constexpr int kActivityMsg = 112;
constexpr int kActivityId = 32;
constexpr int kOpQuery = 1;
constexpr int kOpPick = 2;
constexpr int kEventBeans = 591;
constexpr int kOpenMap = 3;
constexpr int kStarPlayMs = 2000;
constexpr int kStarPeriodMs = 5000;
constexpr uint32_t kStarTint = 0x96FFFFFF;
constexpr int kBands = 10;
constexpr int kGroups = 3;
constexpr int kBeansPerGroup = 7;

// Message 112, category 4, activity 32 reply; offsets in the body. Operations
// (activity_msg::kData) 1 query and 2 pick carry the same groups; others are not read.
namespace beans_reply {
constexpr size_t kFirstGroup = 6;  // kGroups groups of kGroupSize bytes
constexpr size_t kGroupSize = 11;
// In a group:
constexpr size_t kCount = 0;  // i32: the group's count
constexpr size_t kBeans = 4;  // i8 each, one byte apart: kBeansPerGroup bean values
}  // namespace beans_reply

const char* const kStarImagePaths[CMilkyDating::kStarKinds] = {
    "res\\uires\\Activities\\MilkyDating\\yellow.gsa",
    "res\\uires\\Activities\\MilkyDating\\pink.gsa",
    "res\\uires\\Activities\\MilkyDating\\blue.gsa",
    "res\\uires\\Activities\\MilkyDating\\purple.gsa",
};
const char* const kEveningImagePath = "res\\uires\\Activities\\MilkyDating\\Evening.gsa";
const char* const kMarkerFiles[] = {"#58026", "#40771"};

// Each script function acts only with exactly the argument count it tests for; any other count is
// ignored, and none of them returns values.
int lua_QueryMilkyDating(lua_State* L)
{
    CMilkyDating* pDating = CMilkyDating::GetSingletonPtr();
    if (pDating != nullptr && lua_gettop(L) == 0)
        pDating->QueryBeans();
    return 0;
}

int lua_QueryMilkyPick(lua_State* L)
{
    CMilkyDating* pDating = CMilkyDating::GetSingletonPtr();
    if (pDating != nullptr && lua_gettop(L) == 2)
        pDating->SendPick(LuaArgInt(L, 1), LuaArgInt(L, 2));
    return 0;
}

int lua_ResizeGame(lua_State* L)
{
    CMilkyDating* pDating = CMilkyDating::GetSingletonPtr();
    if (pDating != nullptr && lua_gettop(L) == 2)
        pDating->ResizeGame(LuaArgInt(L, 1), LuaArgInt(L, 2));
    return 0;
}

const LuaFunctionRow kLuaFunctions[] = {
    {"lua_QueryMilkyDating", lua_QueryMilkyDating},
    {"lua_QueryMilkyPick", lua_QueryMilkyPick},
    {"lua_ResizeGame", lua_ResizeGame},
};

// The dating evenings: 26 July and 12 to 18 August, 19:00 to 20:59.
bool IsDatingEvening(const stDateTime& now)
{
    const bool bDay = (now.nMon == 8 && now.nDay >= 12 && now.nDay <= 18) || (now.nMon == 7 && now.nDay == 26);
    return bDay && (now.nHour == 19 || now.nHour == 20);
}

// Both marker files must exist; if either is missing, the activity stays closed outside its
// evenings.
bool HasBothMarkers()
{
    for (const char* szMarker : kMarkerFiles)
        if (!platform::MarkerFileExists(szMarker))
            return false;
    return true;
}
}  // namespace

// The images come from CreateIImageByPath in LoadImages and are owned here, so each one that was
// made is released once.
CMilkyDating::~CMilkyDating()
{
    for (IImage*& pImage : m_StarImages)
        if (pImage != nullptr)
            pImage->Release();
    if (m_pEveningImage != nullptr)
        m_pEveningImage->Release();
}

// Images load even when registration yields no UI. The star field is sized from the focus window
// only when both the UI and a focus window exist; otherwise it stays empty until the script calls
// lua_ResizeGame.
void CMilkyDating::Init()
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pCore == nullptr)
        return;
    m_pGameUI = pCore->RegisterMemberLuaFunctions(kLuaFunctions, std::size(kLuaFunctions), "CMilkyDating");
    LoadImages();
    if (m_pGameUI == nullptr)
        return;
    if (IUIWindow* pWindow = m_pGameUI->GetFocusWindow()) {
        stUIRect bounds;
        pWindow->GetBounds(bounds);
        ResizeGame(bounds.w, bounds.h);
    }
}

// Only empty slots are filled, so a repeated call keeps the images already made. A failed load
// leaves nullptr, and OnDrawDialog skips the stars of that kind.
void CMilkyDating::LoadImages()
{
    IDisplay* pDisplay = COrvanet::GetSingletonPtr()->GetDisplay();
    for (int i = 0; i < kStarKinds; ++i)
        if (m_StarImages[i] == nullptr)
            m_StarImages[i] = CreateIImageByPath(pDisplay, kStarImagePaths[i], 0, 0, 0);
    if (m_pEveningImage == nullptr)
        m_pEveningImage = CreateIImageByPath(pDisplay, kEveningImagePath, 0, 0, 0);
}

// ---- Requests and replies ----

// Message 112 to activity 32: asks for the bean counts.
void CMilkyDating::QueryBeans()
{
    Request req(COrvanet::GetSingletonPtr()->GetLoginMgr(), Request::kClearAll);
    req.U8(2)              // 0, u8: category 2, a request
        .U16(kActivityId)  // 1, u16
        .U8(kOpQuery);     // 3, u8: operation
    req.Send(kActivityMsg);
}

// Message 112 to activity 32: the player's pick.
void CMilkyDating::SendPick(int nFirst, int nSecond)
{
    Request req(COrvanet::GetSingletonPtr()->GetLoginMgr(), Request::kClearAll);
    req.U8(2)                                // 0, u8: category 2, a request
        .U16(kActivityId)                    // 1, u16
        .U8(kOpPick)                         // 3, u8: operation
        .U8(static_cast<uint8_t>(nFirst))    // 4, u8: pick a
        .U8(static_cast<uint8_t>(nSecond));  // 5, u8: pick b
    req.Send(kActivityMsg);
}

// Groups start at body bytes 6, 17 and 28. For example, group 2's count is the i32 at byte 28 and
// its beans are bytes 32 to 38. Each piece is appended as ' name = value ', so the script receives
// one quoted string such as ' nCount0 = 4  Bean0_0 = 1 ...'.
void CMilkyDating::OnActivityMsg(const BodyReader& body)
{
    if (body.U8(activity_msg::kCategory) != 4)
        return;
    const int nResult = body.I16(activity_msg::kResult);
    // When a reminder system exists, a non-zero result is shown as a tip and nothing else is read.
    if (IRemindSystem* pRemind = COrvanet::GetSingletonPtr()->GetRemindSystem(); pRemind != nullptr && nResult != 0) {
        pRemind->ShowTip(nResult, 0);
        return;
    }
    const int nOp = body.U8(activity_msg::kData);
    if (nOp != kOpQuery && nOp != kOpPick)
        return;
    std::string strBeans;
    char szPiece[48];
    for (int i = 0; i < kGroups; ++i) {
        const size_t nGroup = beans_reply::kFirstGroup + beans_reply::kGroupSize * static_cast<size_t>(i);
        std::snprintf(szPiece, sizeof(szPiece), " nCount%d = %d ", i, body.I32(nGroup + beans_reply::kCount));
        strBeans += szPiece;
        for (int j = 0; j < kBeansPerGroup; ++j) {
            std::snprintf(szPiece, sizeof(szPiece), " Bean%d_%d = %d ", i, j,
                          body.I8(nGroup + beans_reply::kBeans + static_cast<size_t>(j)));
            strBeans += szPiece;
        }
    }
    FireUIEvent(m_pGameUI, kEventBeans, "'%s'", strBeans.c_str());
}

// ---- The evening on the screen ----

bool CMilkyDating::CheckOpen(int nElapsedMs)
{
    m_nCheckElapsedMs += nElapsedMs;
    if (m_nCheckElapsedMs < kCheckPeriodMs)
        return m_bOpen;
    m_nCheckElapsedMs = 0;
    m_bOpen = IsOpenNow();
    return m_bOpen;
}

// Only map kOpenMap counts. There the clock decides first; if SetNow fails or it is not a dating
// evening, the marker files alone can still open it.
bool CMilkyDating::IsOpenNow() const
{
    IActorMgr* pActors = COrvanet::GetSingletonPtr()->GetActorMgr();
    if (pActors == nullptr || pActors->GetCurMapId() != kOpenMap)
        return false;
    stDateTime now;
    if (now.SetNow() && IsDatingEvening(now))
        return true;
    return HasBothMarkers();
}

// When closed, everything shown is removed. When open, the star timer runs and the overlay layer
// is moved to the player. The overlay handle stays -1 until BuildOverlay succeeds, so a failed
// build is retried on the next frame.
void CMilkyDating::Step(int nElapsedMs)
{
    if (!CheckOpen(nElapsedMs)) {
        RemoveEffects();
        return;
    }
    RunStarEffect(nElapsedMs);
    if (m_nOverlayHandle == -1)
        BuildOverlay();
    FollowPlayer();
}

// On for a little over 2,000 ms, then again 5,000 ms later.
void CMilkyDating::RunStarEffect(int nElapsedMs)
{
    m_nStarTimerMs += nElapsedMs;
    m_nStarAgeMs += nElapsedMs;
    IEffectMgr* pEffects = COrvanet::GetSingletonPtr()->GetEffectMgr();
    if (m_nStarHandle != -1 && m_nStarAgeMs > kStarPlayMs) {
        if (pEffects != nullptr)
            pEffects->RemoveEffect(m_nStarHandle);
        m_nStarHandle = -1;
        m_nStarTimerMs = m_nStarAgeMs = 0;
    }
    if (m_nStarTimerMs < kStarPeriodMs)
        return;
    if (IEffect* pStar = pEffects ? pEffects->NewDefaultEffect() : nullptr)
        m_nStarHandle = pEffects->PlayEffect(pStar, 0, 0, 1);
    m_nStarTimerMs = m_nStarAgeMs = 0;
}

void CMilkyDating::FollowPlayer()
{
    IActorMgr* pActors = COrvanet::GetSingletonPtr()->GetActorMgr();
    IActor* pPlayer = pActors ? pActors->GetMainActor() : nullptr;
    if (m_pOverlay == nullptr || pPlayer == nullptr)
        return;
    int nX = 0, nY = 0;
    pPlayer->GetPosition(nX, nY);
    m_pOverlay->SetLayerPos(m_nOverlayLayer, nX, nY);
}

// Handles are reset to -1 and m_pOverlay is cleared even without an effect manager. As a result,
// Step rebuilds the overlay and FollowPlayer stops moving the old one.
void CMilkyDating::RemoveEffects()
{
    if (m_nStarHandle == -1 && m_nOverlayHandle == -1)
        return;
    if (IEffectMgr* pEffects = COrvanet::GetSingletonPtr()->GetEffectMgr()) {
        if (m_nStarHandle != -1)
            pEffects->RemoveEffect(m_nStarHandle);
        if (m_nOverlayHandle != -1)
            pEffects->RemoveEffect(m_nOverlayHandle);
    }
    m_nStarHandle = m_nOverlayHandle = -1;
    m_pOverlay = nullptr;
}

// The evening image, one and a half screens wide per 256 pixels of width, centred on the screen.
void CMilkyDating::BuildOverlay()
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    IEffectMgr* pEffects = pCore->GetEffectMgr();
    IEffect* pOverlay = pEffects ? pEffects->CreateEmptyEffect() : nullptr;
    if (pOverlay == nullptr)
        return;
    IDisplay* pDisplay = pCore->GetDisplay();
    const float fScale = pDisplay ? static_cast<float>(pDisplay->GetScreenWidth()) / 256.0f * 1.5f : 0.0f;
    m_pOverlay = pOverlay;
    pOverlay->Begin();
    int nCentreX = 0, nCentreY = 0;
    if (IScreenInfo* pScreen = pCore->GetScreenInfoModule())
        if (const stUIRect* pRect = pScreen->GetScreenRect()) {
            nCentreX = pRect->w / 2;
            nCentreY = pRect->h / 2;
        }
    m_nOverlayLayer = pOverlay->AddImageLayer(0, nCentreX, nCentreY, fScale, fScale, m_pEveningImage);
    // Step tests this handle so that the overlay is built only once, and RemoveEffects and
    // ResizeGame remove the effect through it.
    m_nOverlayHandle = pEffects->PlayEffect(pOverlay, 0, 0, 1);
}

// ---- The star field ----

void CMilkyDating::ResizeGame(int nWidth, int nHeight)
{
    m_Stars.clear();
    const int nStep = nWidth / 15;
    const int nBandHeight = nHeight / 3 / kBands;
    if (nStep > 0 && nBandHeight > 0) {
        for (int i = 0; i < kBands; ++i) {
            // Wide enough that the last step past a width near INT_MAX cannot overflow.
            int64_t x = 0;
            do {
                // A step of 1 would never advance by rand() % 1.
                x += nStep == 1 ? 1 : std::rand() % nStep;
                const int y = i * nBandHeight + std::rand() % nBandHeight;
                const int nKind = std::rand() % kStarKinds;
                m_Stars.push_back({static_cast<int>(std::min<int64_t>(x, INT_MAX)), y, nKind, std::rand() % kStarFrames});
            } while (x <= nWidth);
        }
    }
    // A playing overlay is rebuilt so that its scale and centre follow the new screen.
    if (m_nOverlayHandle != -1) {
        if (IEffectMgr* pEffects = COrvanet::GetSingletonPtr()->GetEffectMgr())
            pEffects->RemoveEffect(m_nOverlayHandle);
        m_nOverlayHandle = -1;
        m_pOverlay = nullptr;
        BuildOverlay();
    }
}

// Every draw advances each drawn star's frame, wrapping from 19 back to 0, so the twinkle speed
// follows the draw rate. A star whose image failed to load keeps its frame.
void CMilkyDating::OnDrawDialog(const stCellDrawCtx* pDrawCtx, IUIWindow*)
{
    if (!m_bOpen || pDrawCtx == nullptr)
        return;
    for (stMilkyStar& star : m_Stars) {
        IImage* pImage = m_StarImages[star.kind];
        if (pImage == nullptr)
            continue;
        if (star.frame >= 0 && star.frame < kStarFrames)
            pImage->DrawTinted(star.x, star.y, kStarTint, star.frame);
        star.frame = (star.frame + 1) % kStarFrames;
    }
}
