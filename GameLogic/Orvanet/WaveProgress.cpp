/*
 * Implements the reply checks, the request and the Lua info tables of a wave activity on top of a
 * CActCounter. Replies pass through AcceptReply before the owner stores their waves, and the push
 * methods read the current wave and each wave's experience back out of the counter.
 */
#include "GameLogic/Orvanet/WaveProgress.h"

#include <lua.hpp>
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/Request.h"
#include "IGameUI.h"
#include "IRemindSystem.h"
#include "StringDecoder.h"

namespace {
constexpr int kProgressMsg = 43;
constexpr int kRequestCategory = 2;

const char* const kKeyValid = DECODED("bValid");
const char* const kKeyLastXP = DECODED("nLastXP");
const char* const kKeyNowXP = DECODED("nNowXP");
const char* const kKeyExpectXp = DECODED("nExpectXp");
const char* const kKeyTotalXP = DECODED("nTotalXP");

void SetFields(lua_State* L, IScript* pScript, std::initializer_list<stWaveField> fields)
{
    for (const stWaveField& field : fields)
        pScript->SetNumberField(L, field.szKey, field.nValue, -1);
}
}  // namespace

const char* const CWaveProgress::kKeyCurWave = DECODED("nCurWave");
const char* const CWaveProgress::kKeyMaxWave = DECODED("nMaxWave");

void CWaveProgress::Reset()
{
    // Only the slot part of the counter is cleared; the maximum wave is then set back to the
    // constructor's default.
    m_stCounter.Clear(CActCounter::kSlot);
    SetSlot(CActCounter::kSlotMaxWave, m_nDefaultWaves);
}

int CWaveProgress::AcceptReply(const BodyReader& body, int nActivityByte, IRemindSystem* pRemind) const
{
    // A reply whose type byte is not this activity's byte gives -1 without a tip.
    if (body.Empty() || body.I8(pworld_msg::kType) != nActivityByte)
        return -1;
    if (const int nResult = body.I16(pworld_msg::kResult); nResult != 0) {
        if (pRemind != nullptr)
            pRemind->ShowTip(nResult, 0);
        return -1;
    }
    const int nWave = body.U8(wave_reply::kWave);
    // Equal waves pass: with current wave 3, wave 2 gives -1, while waves 3 or 4 are returned.
    return nWave < CurWave() ? -1 : nWave;
}

void CWaveProgress::SendRequest(ILoginMgr* pLoginMgr, int nActivityId)
{
    Request req(pLoginMgr, Request::kKeepRest);
    req.U8(kRequestCategory)                       // 0 u8: 2, a request
        .U16(static_cast<uint16_t>(nActivityId));  // 1 u16: the activity id
    req.Send(kProgressMsg);
}

int CWaveProgress::PushTable(lua_State* L, IScript* pScript, std::initializer_list<stWaveField> fields)
{
    // Reserves room for the fields plus the marker; the marker is set first, so a field with the
    // same key is set after it.
    lua_createtable(L, 0, static_cast<int>(fields.size()) + 1);
    SetFields(L, pScript, {{kKeyValid, 1}});
    SetFields(L, pScript, fields);
    return 1;
}

// Waves outside the counter read as 0, so wave 0 has no last wave.
int CWaveProgress::PushProgressTable(lua_State* L, IScript* pScript, std::initializer_list<stWaveField> fields) const
{
    const int nCurWave = CurWave();
    PushTable(L, pScript,
              {{kKeyCurWave, nCurWave},
               {kKeyMaxWave, MaxWave()},
               {kKeyLastXP, WaveExp(nCurWave - 1)},
               {kKeyNowXP, WaveExp(nCurWave)},
               {kKeyExpectXp, WaveExp(nCurWave + 1)},
               {kKeyTotalXP, m_stCounter.Get(CActCounter::kWaveSum, nCurWave - 1)}});
    // The caller's fields are set after the progress fields, on the same table.
    SetFields(L, pScript, fields);
    return 1;
}

int CWaveProgress::PushTotalTable(lua_State* L, IScript* pScript) const
{
    return PushTable(L, pScript, {{kKeyTotalXP, m_stCounter.Get(CActCounter::kWaveSum, CurWave())}});
}
