#include "GameLogic/Orvanet/MidAutumn.h"

#include <iterator>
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
        m_pGameUI = pCore->RegisterMemberLuaFunctions(kLuaFunctions, std::size(kLuaFunctions));
}

void CMidAutumn::QueryScore()
{
    Request req(COrvanet::GetSingletonPtr()->GetLoginMgr(), Request::kKeepRest);
    req.U8(kCategoryCounter).U8(kChannelMidAutumn).U16(kScoreItem).U8(1).U8(1).I32(0);
    req.Send(kActivityMsg);
}

void CMidAutumn::OnActivityMsg(const BodyReader& body)
{
    if (body.U8(3) != kChannelMidAutumn || body.I16(4) != kScoreItem)
        return;
    const int nResult = body.I16(1);
    if (nResult != 0 && nResult != kResultNoScore) {
        if (IRemindSystem* pRemind = COrvanet::GetSingletonPtr()->GetRemindSystem())
            pRemind->ShowTip(nResult, 0);
        return;
    }
    FireUIEvent(m_pGameUI, kEventScore, "%d", body.I32(8));
}
