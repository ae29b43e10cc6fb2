#include "GameLogic/Orvanet/MidAutumn.h"

#include <iterator>
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IGameUI.h"
#include "IRemindSystem.h"
#include "lua.hpp"

namespace {
constexpr int kActivityMsg = 112;
constexpr int kCategoryCounter = 19;
constexpr int kChannelMidAutumn = 1;
constexpr int kScoreItem = 39;
constexpr int kEventScore = 619;
// A failed query still carries the score.
constexpr int kResultNoScore = -1;

// Message 112, category 19 reply whose counter kind is 1 (the core routes no
// other here): the mid-autumn score. A result of 0 or -1 carries the score.
// Offsets count from body byte 0.
namespace score_reply {
constexpr size_t kItem = 4;   // i16: 39, the score item; a reply for another item is dropped
constexpr size_t kScore = 8;  // i32: the player's score
}  // namespace score_reply

int lua_QueryMidAutumnInfo(lua_State* L)
{
    CMidAutumn* pMidAutumn = CMidAutumn::GetSingletonPtr();
    if (pMidAutumn != nullptr && lua_gettop(L) == 0)
        pMidAutumn->QueryScore();
    return 0;
}

const LuaFunctionRow kLuaFunctions[] = {
    {"lua_QueryMidAutumnInfo", lua_QueryMidAutumnInfo},
};
}  // namespace

void CMidAutumn::Init()
{
    if (COrvanet* pCore = COrvanet::GetSingletonPtr())
        m_pGameUI = pCore->RegisterMemberLuaFunctions(kLuaFunctions, std::size(kLuaFunctions), "CMidAutumn");
}

// Message 112, category 19: asks for the score. Only these ten bytes are
// written; the rest keeps the previous request.
void CMidAutumn::QueryScore()
{
    Request req(COrvanet::GetSingletonPtr()->GetLoginMgr(), Request::kKeepRest);
    req.U8(kCategoryCounter)    // 0, u8
        .U8(kChannelMidAutumn)  // 1, u8
        .U16(kScoreItem)        // 2, u16
        .U8(1)                  // 4, u8
        .U8(1)                  // 5, u8
        .I32(0);                // 6, i32
    req.Send(kActivityMsg);
}

void CMidAutumn::OnActivityMsg(const BodyReader& body)
{
    if (body.U8(activity_msg::kCounterKind) != kChannelMidAutumn || body.I16(score_reply::kItem) != kScoreItem)
        return;
    const int nResult = body.I16(activity_msg::kResult);
    if (nResult != 0 && nResult != kResultNoScore) {
        if (IRemindSystem* pRemind = COrvanet::GetSingletonPtr()->GetRemindSystem())
            pRemind->ShowTip(nResult, 0);
        return;
    }
    FireUIEvent(m_pGameUI, kEventScore, "%d", body.I32(score_reply::kScore));
}
