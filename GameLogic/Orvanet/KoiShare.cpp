#include "GameLogic/Orvanet/KoiShare.h"

#include <cstdio>
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/UIContexts.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IDisplay.h"
#include "IEffectMgr.h"
#include "IGameUI.h"
#include "IImage.h"
#include "IItemLogic.h"
#include "IItemSystem.h"
#include "IScreenInfo.h"
#include "IZephTalkSystem.h"
#include "StringDecoder.h"
#include "platform/Platform.h"

namespace {
constexpr int kCategoryReply = 4;
// Message 112, category 4, activity 40 reply: a koi the player received.
// Its result (activity_msg::kResult) is not read, and it has no operation
// byte: the first number starts at activity_msg::kData. Offsets count from
// body byte 0.
namespace koi_received {
constexpr size_t kFirstNumber = 5;   // i32: first number shown with the text
constexpr size_t kSecondNumber = 9;  // i32: second number shown with the text
constexpr size_t kText = 13;         // text up to a zero byte, at most kTextChars of it taken
constexpr size_t kTextChars = 62;
}  // namespace koi_received
constexpr int kEventNewDay = 623;
constexpr int kEventKoiTrans = 624;
constexpr int kEventKoiReceived = 625;
constexpr int kEventMapA = 441079;
constexpr int kEventMapB = 661148;
constexpr int kEveningStatus = 3320;
constexpr int kPlayerKind = 2;
constexpr int kBag = 1;
constexpr int kCountProp = 14;
constexpr size_t kTemplateTypeOffset = 616;
constexpr const char* kEveningImage = "res\\uires\\Activities\\NationalDayActivity\\evening.gsa";
// What the messenger shares with a forwarded koi, unless WIN.INI's
// [Orvanet] KoiShareText gives other wording.
constexpr const char* kDefaultShareText = "我把一条锦鲤转发给了游戏里的好友。好运一起来，快来一起转吧！https://nimbra.example/";

// What UI event 624 tells the script of a koi: 1 for the three that travel
// on, 0 for the last; -1 for any item that is no koi.
int KoiKind(int nTypeId)
{
    switch (nTypeId) {
    case 20747701: return 0;
    case 20747698:
    case 20747699:
    case 20747700: return 1;
    default: return -1;
    }
}

int lua_KoiTrans(lua_State* L)
{
    if (CKoiShare* pKoi = CKoiShare::GetSingletonPtr())
        pKoi->UseKoi(LuaArgBool(L, 2));
    return 0;
}

// Only the host's call with the two sizes is a resize.
int lua_ResizeScreen(lua_State* L)
{
    CKoiShare* pKoi = CKoiShare::GetSingletonPtr();
    if (pKoi != nullptr && lua_gettop(L) == 2)
        pKoi->RebuildOverlay();
    return 0;
}

int OnItemClickCallback(void* pContext, IUIWindow*, intptr_t, intptr_t)
{
    CKoiShare* pKoi = CKoiShare::GetSingletonPtr();
    const auto* pClick = static_cast<const stItemClickCtx*>(pContext);
    if (pKoi == nullptr)
        return pClick == nullptr ? 1 : 0;
    return pKoi->OnItemClick(pClick);
}

const LuaFunctionRow kLuaFunctions[] = {
    {"lua_KoiTrans", lua_KoiTrans},
    {"lua_ResizeScreen", lua_ResizeScreen},
};

const UICallbackRow kUICallbacks[] = {
    {15, OnItemClickCallback, 0},
};
}  // namespace

CKoiShare::~CKoiShare()
{
    if (m_pEvening != nullptr)
        m_pEvening->Release();
}

void CKoiShare::Init()
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pCore == nullptr)
        return;
    m_pGameUI = pCore->GetGameUI();
    m_pEffectMgr = pCore->GetEffectMgr();
    m_pItemLogic = pCore->GetItemLogic();
    if (m_pGameUI != nullptr) {
        RegisterLuaFunctions(m_pGameUI, pCore->GetId(), kLuaFunctions, "CKoiShare");
        RegisterUICallbacks(m_pGameUI, pCore->GetId(), kUICallbacks, "CKoiShare");
    }
    // An image of an earlier init is given back rather than lost.
    if (m_pEvening != nullptr)
        m_pEvening->Release();
    m_pEvening = CreateIImageByPath(pCore->GetDisplay(), kEveningImage, 0, 0, 0);
}

void CKoiShare::FireNationalNewDay()
{
    FireUIEvent(m_pGameUI, kEventNewDay, "%s", "");
}

// ---- The received koi ----

// The result code is not the script's business.
void CKoiShare::OnActivityMsg(const BodyReader& body)
{
    if (body.U8(activity_msg::kCategory) != kCategoryReply || body.U16(activity_msg::kActivityId) != kActivityId)
        return;
    char szText[koi_received::kTextChars + 1];
    body.CopyText(koi_received::kText, body.Size(), szText, sizeof(szText));
    char szNumbers[260];
    std::snprintf(szNumbers, sizeof(szNumbers), DECODED("%d/%d"), body.I32(koi_received::kFirstNumber),
                  body.I32(koi_received::kSecondNumber));
    FireUIEvent(m_pGameUI, kEventKoiReceived, "'%s', '%s'", szNumbers, szText);
}

// ---- Item clicks ----

bool CKoiShare::IsTargetingPlayer() const
{
    IActorMgr* pActorMgr = COrvanet::GetSingletonPtr()->GetActorMgr();
    IActor* pTarget = pActorMgr ? pActorMgr->GetActor(pActorMgr->GetTargetActorId()) : nullptr;
    return pTarget != nullptr && pTarget->GetKind() == kPlayerKind;
}

// A koi outside the bag counts only when the bag holds exactly that one item;
// the bag's slot is what gets remembered.
int CKoiShare::OnItemClick(const stItemClickCtx* pClick)
{
    if (pClick == nullptr)
        return 1;
    if (m_pItemLogic == nullptr || !IsTargetingPlayer())
        return 0;
    const int nContainer = pClick->nContainerId;
    if (nContainer == 2 || nContainer == 68) {
        IItemObject* pItem = m_pItemLogic->GetItem(nContainer, pClick->nSlot);
        if (pItem == nullptr)
            return 0;
        const int nTypeId = pItem->GetTypeId();
        int nCount = pItem->GetProp(kCountProp);
        if (nCount == 0)
            nCount = 1;
        int nFound = 0;
        int nBagSlot = -1;
        if (!m_pItemLogic->LocateItem(nTypeId, nCount, &nFound, &nBagSlot))
            nCount = -1;
        if (nFound != 0 && nBagSlot >= 0 && nCount == 1)
            TakeKoi(nBagSlot, nTypeId);
    } else if (nContainer == kBag) {
        IItemObject* pItem = m_pItemLogic->GetItem(kBag, pClick->nSlot);
        if (pItem == nullptr)
            return 0;
        TakeKoi(pClick->nSlot, pItem->GetTypeId());
    }
    return 0;
}

// The slot is kept as soon as it holds an item; the type and template word
// come from the item's template record.
void CKoiShare::RememberItem(int nContainer, int nSlot)
{
    IItemSystem* pItemSystem = COrvanet::GetSingletonPtr()->GetItemSystem();
    IItemSlot* pSlot = pItemSystem ? pItemSystem->GetSlot(nContainer, 0, nSlot) : nullptr;
    IItemObject* pItem = pSlot ? pSlot->GetItem() : nullptr;
    if (pItem == nullptr)
        return;
    m_Remembered.nContainer = nContainer;
    m_Remembered.nSlot = nSlot;
    const void* pTemplate = pItem->GetTemplateData();
    if (pTemplate == nullptr)
        return;
    const BodyReader record(pTemplate, kTemplateTypeOffset + 4);
    m_Remembered.nTypeId = record.I32(kTemplateTypeOffset);
    m_Remembered.nTemplateWord = record.I32(0);
}

// Only a koi replaces the remembered item: the transfer spends whatever is
// remembered, and another item must not be spent in its place.
void CKoiShare::TakeKoi(int nBagSlot, int nTypeId)
{
    const int nKind = KoiKind(nTypeId);
    if (nKind < 0)
        return;
    RememberItem(kBag, nBagSlot);
    FireUIEvent(m_pGameUI, kEventKoiTrans, "%d", nKind);
}

void CKoiShare::UseKoi(bool bShare)
{
    if (m_pItemLogic != nullptr)
        m_pItemLogic->UseItemOfType(m_Remembered.nTypeId, m_Remembered.nTemplateWord, m_Remembered.nContainer,
                                    m_Remembered.nSlot, 0, 0, 0);
    IZephTalkSystem* pMessenger = COrvanet::GetSingletonPtr()->GetZephTalkSystem();
    if (bShare && pMessenger != nullptr)
        pMessenger->ShareText(0, platform::GetProfileString("Orvanet", "KoiShareText", kDefaultShareText).c_str(), 200,
                              "logo.png", 10);
}

// ---- The evening overlay ----

bool CKoiShare::CheckEventMap(int nElapsedMs)
{
    m_nMapCheckMs += nElapsedMs;
    if (m_nMapCheckMs < kMapCheckMs)
        return m_bOnEventMap;
    m_nMapCheckMs = 0;
    IActorMgr* pActorMgr = COrvanet::GetSingletonPtr()->GetActorMgr();
    const int nMapId = pActorMgr ? pActorMgr->GetCurMapId() : 0;
    m_bOnEventMap = nMapId == kEventMapA || nMapId == kEventMapB;
    return m_bOnEventMap;
}

void CKoiShare::Step(int nElapsedMs)
{
    CheckEventMap(nElapsedMs);
    IActorMgr* pActorMgr = COrvanet::GetSingletonPtr()->GetActorMgr();
    IActor* pMain = pActorMgr ? pActorMgr->GetMainActor() : nullptr;
    IStatusList* pStatuses = pMain ? pMain->GetStatusList() : nullptr;
    if (m_bOnEventMap && m_pEffectMgr != nullptr && pStatuses != nullptr && pStatuses->TestStatus(kEveningStatus)) {
        if (m_nOverlayHandle == -1)
            BuildOverlay();
        FollowPlayer();
    } else if (m_nOverlayHandle != -1) {
        RemoveOverlay();
    }
}

void CKoiShare::FollowPlayer()
{
    IActor* pMain = m_pOverlay ? COrvanet::GetSingletonPtr()->GetActorMgr()->GetMainActor() : nullptr;
    if (pMain == nullptr)
        return;
    int nX = 0;
    int nY = 0;
    pMain->GetPosition(nX, nY);
    m_pOverlay->SetLayerPos(m_nOverlayLayer, nX, nY);
}

// The image is scaled to twice the screen's width over 256 and centred.
void CKoiShare::BuildOverlay()
{
    if (m_pEffectMgr == nullptr)
        return;
    IEffect* pEffect = m_pEffectMgr->CreateEmptyEffect();
    if (pEffect == nullptr)
        return;
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    const uint16_t uScreenWidth = pCore->GetDisplay() ? pCore->GetDisplay()->GetScreenWidth() : 0;
    const float fScale = 2.0f * uScreenWidth / 256;
    m_pOverlay = pEffect;
    pEffect->Begin();
    IScreenInfo* pScreen = pCore->GetScreenInfoModule();
    const stUIRect* pRect = pScreen ? pScreen->GetScreenRect() : nullptr;
    const int nCentreX = pRect ? pRect->w / 2 : 0;
    const int nCentreY = pRect ? pRect->h / 2 : 0;
    m_nOverlayLayer = pEffect->AddImageLayer(0, nCentreX, nCentreY, fScale, fScale, m_pEvening);
    m_nOverlayHandle = m_pEffectMgr->PlayEffect(pEffect, 0, 0, 1);
}

// A removed overlay's effect is forgotten with it: it must not be moved again.
void CKoiShare::RemoveOverlay()
{
    if (m_pEffectMgr != nullptr)
        m_pEffectMgr->RemoveEffect(m_nOverlayHandle);
    m_nOverlayHandle = -1;
    m_pOverlay = nullptr;
}

void CKoiShare::RebuildOverlay()
{
    if (m_nOverlayHandle == -1)
        return;
    RemoveOverlay();
    BuildOverlay();
}
