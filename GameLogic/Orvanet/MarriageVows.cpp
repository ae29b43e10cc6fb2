// The marriage component's vows: the exchange replies and the tokens the
// couple put into the exchange container.
#include "GameLogic/Orvanet/Marriage.h"

#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IItemLogic.h"
#include "IItemSystem.h"
#include "StringDecoder.h"

namespace {
constexpr int kMsgMarriage = 124;
constexpr int kEventWidget = 300;
constexpr int kExchangeContainer = 33;
constexpr int kBag = 1;
constexpr int16_t kTokenMark = 96;
constexpr size_t kTemplateTokenMark = 37;
constexpr size_t kNameWidth = 32;

// Payload of a message 124 reply of type 12, the vow exchange, from body byte
// marriage_reply::kPayload (Marriage.cpp).
namespace exchange_payload {
constexpr size_t kStep = 0;         // u8: 1 the exchange opens, 2 a token was placed, 0 it is done; others nothing
constexpr size_t kGender = 1;       // u8, step 2: the gender of who placed the token
constexpr size_t kTokenType = 2;    // i32, step 2: the token's item type
constexpr size_t kFirstName = 6;    // char[kNameWidth], step 0, read only while watching: one of the couple
constexpr size_t kSecondName = 38;  // char[kNameWidth], step 0, read only while watching: the other
}  // namespace exchange_payload

// The host's item-callback record of kinds 15 and 16.
struct stItemCallbackCtx
{
    int32_t nContainer;
    int32_t nSlot;
    int32_t nValue1;
    int32_t nValue2;
    int32_t nTargetContainer;
};
}  // namespace

void CMarriage::OnExchangeMsg(const BodyReader& payload)
{
    switch (payload.U8(exchange_payload::kStep)) {
    case 0:
        if (m_bObserver) {
            char szFirst[kNameWidth + 1];
            char szSecond[kNameWidth + 1];
            payload.CopyText(exchange_payload::kFirstName, kNameWidth, szFirst, sizeof(szFirst));
            payload.CopyText(exchange_payload::kSecondName, kNameWidth, szSecond, sizeof(szSecond));
            LoadEffect(DECODED("TX63_31108.eff"));
            FireUIEvent(m_pGameUI, kEventWidget, "%d, %d, '%s', '%s'", 13, 0, szFirst, szSecond);
        } else {
            LoadEffect(DECODED("TX61_31102.eff"));
            FireUIEvent(m_pGameUI, kEventWidget, "%d, %d", 6, 0);
        }
        break;
    case 1:
        FireUIEvent(m_pGameUI, kEventWidget, "%d, %d", m_bObserver ? 13 : 6, 1);
        break;
    case 2:
        PlaceToken(payload);
        break;
    default:
        break;
    }
}

// The token one of the couple placed, shown in the exchange. The gender
// comes from outside: only the two slots of the couple take a token.
void CMarriage::PlaceToken(const BodyReader& payload)
{
    const int nGender = payload.U8(exchange_payload::kGender);
    const int nOwnGender = GetMyGender();
    if (!m_bObserver && nGender == nOwnGender)
        return;
    const int nSlot = m_bObserver ? nGender - 1 : 2 - nOwnGender;
    IItemContainer* pContainer = ExchangeContainer();
    if ((nSlot != 0 && nSlot != 1) || pContainer == nullptr || m_pItemLogic == nullptr)
        return;
    IItemObject* pItem = m_pItemLogic->CreateItemObject(payload.I32(exchange_payload::kTokenType));
    if (pItem == nullptr)
        return;
    pContainer->ClearSlot(nSlot);
    pContainer->SetItem(nSlot, pItem, 1);
}

// ---- Token exchange ----

IItemContainer* CMarriage::ExchangeContainer() const
{
    return m_pItemSystem ? m_pItemSystem->GetContainer(kExchangeContainer, 0) : nullptr;
}

int CMarriage::OnItemClick(void* pContext, IUIWindow*, intptr_t, intptr_t)
{
    CMarriage* pMarriage = GetSingletonPtr();
    return pMarriage ? pMarriage->TakeExchangeItem(pContext, false) : 0;
}

int CMarriage::OnItemDrop(void* pContext, IUIWindow*, intptr_t, intptr_t)
{
    CMarriage* pMarriage = GetSingletonPtr();
    return pMarriage ? pMarriage->TakeExchangeItem(pContext, true) : 0;
}

int CMarriage::TakeExchangeItem(const void* pContext, bool bDrop)
{
    const auto* pItemCtx = static_cast<const stItemCallbackCtx*>(pContext);
    if (pItemCtx == nullptr || m_pItemLogic == nullptr)
        return 0;
    IItemObject* pItem = m_pItemLogic->GetItem(pItemCtx->nContainer, pItemCtx->nSlot);
    const void* pTemplate = pItem ? pItem->GetTemplateData() : nullptr;
    if (pTemplate == nullptr || pItemCtx->nContainer != kBag || (bDrop && pItemCtx->nTargetContainer != kExchangeContainer) ||
        !m_bExchanging || TemplateI16(pTemplate, kTemplateTokenMark) != kTokenMark)
        return 0;
    PutExchangeItem(pItemCtx->nContainer, pItemCtx->nSlot, GetMyGender() - 1);
    return 1;
}

// The player's own slot is gender - 1; a gender outside the couple's two places nothing.
void CMarriage::PutExchangeItem(int nContainer, int nSlot, int nDest)
{
    IItemObject* pBagItem = m_pItemLogic ? m_pItemLogic->GetItem(nContainer, nSlot) : nullptr;
    IItemContainer* pContainer = ExchangeContainer();
    if (pBagItem == nullptr || pContainer == nullptr || (nDest != 0 && nDest != 1))
        return;
    IItemObject* pToken = m_pItemLogic->GetItemTemplate(0, pBagItem->GetTypeId());
    if (pToken == nullptr)
        return;
    pContainer->ClearSlot(nDest);
    pContainer->SetItem(nDest, pToken, 1);
    if (IItemIcon* pView = pToken->GetIcon())
        pView->Bind(nContainer, nSlot);
    m_nExchangeSlot = nSlot;
}

void CMarriage::ClearPack(int nSlot)
{
    IItemContainer* pContainer = ExchangeContainer();
    if (pContainer == nullptr)
        return;
    if (nSlot == -1)
        pContainer->Clear();
    else if (int64_t{nSlot} + 1 == GetMyGender() && pContainer->GetItem(nSlot) != nullptr)
        pContainer->ClearSlot(nSlot);
}

// Message 124 {12, position}: the player's token goes into the exchange.
void CMarriage::SendExchange()
{
    if (m_nExchangeSlot < 0)
        return;
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(12)                                      // 0, u8: the exchange
        .U8(1)                                      // 1, u8: the token's position (stCSItemID): 1
        .U8(0)                                      // 2, u8: 0
        .U8(static_cast<uint8_t>(m_nExchangeSlot))  // 3, u8: its bag slot
        .U8(1)                                      // 4, u8: 1
        .Send(kMsgMarriage);
}

// ---- Script functions of the vows ----

int CMarriage::LuaSetExchangingState(lua_State* L)
{
    if (lua_gettop(L) == 1)
        m_bExchanging = LuaArgBool(L, 1);
    return 0;
}

int CMarriage::LuaClearPack(lua_State* L)
{
    ClearPack(LuaArgInt(L, 1));
    return 0;
}

int CMarriage::LuaExchange(lua_State*)
{
    SendExchange();
    return 0;
}
