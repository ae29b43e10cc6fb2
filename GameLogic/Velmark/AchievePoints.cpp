#include "GameLogic/Velmark/AchievePoints.h"

#include <lua.hpp>
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIEvent.h"
#include "GameLogic/Velmark/Velmark.h"
#include "IGameUI.h"
#include "IRemindSystem.h"
#include "StringDecoder.h"

namespace {
// Message 61: the achievement points block from body byte 0, kept byte for byte (21 i32 values).
namespace honor_block {
constexpr size_t kCounterA = 0;              // i32: counter A, its growth shown as tip 55216
constexpr size_t kValueA2 = 4;               // i32: value A2
constexpr size_t kCounterB = 8;              // i32: counter B, its growth shown as tip 55217
constexpr size_t kValueB2 = 12;              // i32: value B2 (byte 16, an i32, is reserved)
constexpr size_t kGroupStart[2] = {20, 52};  // group 1, group 2: eight i32 each, at kGroupValueAt
// Where each group key's value lies within its group, in key order.
constexpr size_t kGroupValueAt[8] = {0, 4, 12, 8, 16, 20, 28, 24};
}  // namespace honor_block

constexpr int kTipGrowthA = 55216;
constexpr int kTipGrowthB = 55217;
constexpr int kUIEventHonorData = 343;
}  // namespace

int CAchievePoints::OnHonorMessage(CVelmark& module, const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty())
        return 0;
    const BodyReader stored(m_block, sizeof(m_block));
    const int64_t nGrowthA = static_cast<int64_t>(body.I32(honor_block::kCounterA)) - stored.I32(honor_block::kCounterA);
    const int64_t nGrowthB = static_cast<int64_t>(body.I32(honor_block::kCounterB)) - stored.I32(honor_block::kCounterB);
    if (IRemindSystem* pRemind = module.GetRemindSystem()) {
        // a counter may jump across the whole int range: the tip shows at most the largest int
        if (nGrowthA > 0)
            pRemind->ShowTipText(0, kTipGrowthA, "%d", ClampToInt(nGrowthA));
        else if (nGrowthB > 0)
            pRemind->ShowTipText(0, kTipGrowthB, "%d", ClampToInt(nGrowthB));
    }
    // A short body leaves the rest of the block zero, not last message's values.
    body.Copy(0, m_block, sizeof(m_block));
    FireUIEvent(module.GetGameUI(), kUIEventHonorData, "%s", "");
    return 0;
}

void CAchievePoints::PushHonorData(lua_State* L, IScript& script, int nGroup) const
{
    const BodyReader block(m_block, sizeof(m_block));
    lua_createtable(L, 0, 0);
    script.SetNumberField(L, DECODED("nPointA"), block.I32(honor_block::kCounterA), -1);
    script.SetNumberField(L, DECODED("nPointB"), block.I32(honor_block::kCounterB), -1);
    script.SetNumberField(L, DECODED("nPointA2"), block.I32(honor_block::kValueA2), -1);
    script.SetNumberField(L, DECODED("nPointB2"), block.I32(honor_block::kValueB2), -1);
    script.SetNumberField(L, DECODED("nStepA"), 10, -1);
    script.SetNumberField(L, DECODED("nStepB"), 1, -1);
    script.SetNumberField(L, DECODED("nStepC"), 3, -1);
    if (nGroup != 1 && nGroup != 2)
        return;
    const char* const kGroupKeys[8] = {
        DECODED("nItem1"), DECODED("nItem2"), DECODED("nItem3"), DECODED("nItem4"),
        DECODED("nItem5"), DECODED("nItem6"), DECODED("nItem7"), DECODED("nItem8"),
    };
    const size_t nStart = honor_block::kGroupStart[nGroup - 1];
    for (size_t i = 0; i < 8; ++i)
        script.SetNumberField(L, kGroupKeys[i], block.I32(nStart + honor_block::kGroupValueAt[i]), -1);
}

int lua_Achieve_GetHonorData(lua_State* L)
{
    const int nGroup = LuaArgInt(L, 1);
    CVelmark* pModule = CVelmark::GetSingletonPtr();
    IScript* pScript = pModule ? pModule->GetScript() : nullptr;
    if (pScript == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    pModule->AchievePoints().PushHonorData(L, *pScript, nGroup);
    return 1;
}
