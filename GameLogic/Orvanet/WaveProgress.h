#pragma once
#include <cstddef>
#include <initializer_list>
#include "GameLogic/Orvanet/ActCounter.h"
#include "GameLogic/Orvanet/MessageRoute.h"

struct lua_State;
class BodyReader;
class ILoginMgr;
class IRemindSystem;
class IScript;

// Message 43 replies of a wave activity, offsets from body byte 0, inside the
// pworld_msg envelope (MessageRoute.h): its kType is the activity byte, else
// the reply is not this activity's. The wave opens the type's data; the fields
// after it, and what they mean at each wave, are laid out by the owner:
// race_reply (PHorseRace.cpp), demons_reply (PChallengeDemons.cpp).
namespace wave_reply {
constexpr size_t kWave = 3;  // u8: the wave; one below the current wave is dropped
}  // namespace wave_reply

// One number field of an info table.
struct stWaveField
{
    const char* szKey;
    int nValue;
};

// The wave progress of an activity that the server reports in message 43:
// the counter, the checks every reply passes, the request and the info
// tables the scripts read.
// Messages: none routed to it; AcceptReply reads, for CPHorseRace and
//   CPChallengeDemons, the 43 bodies they hand it: pworld_msg (MessageRoute.h)
//   result and activity byte, then wave_reply (above).
class CWaveProgress
{
public:
    // Keys shared by the info tables of every wave activity.
    static const char* const kKeyCurWave;
    static const char* const kKeyMaxWave;

    explicit CWaveProgress(int nDefaultWaves) : m_nDefaultWaves(nDefaultWaves) { Reset(); }

    const CActCounter& Counter() const { return m_stCounter; }
    // Clears the counter; the number of waves goes back to its default.
    void Reset();
    int CurWave() const { return m_stCounter.Get(CActCounter::kValue, 0); }
    void SetCurWave(int nWave) { m_stCounter.Set(CActCounter::kValue, 0, nWave); }
    int MaxWave() const { return Slot(CActCounter::kSlotMaxWave); }
    int Slot(int nSlot) const { return m_stCounter.Get(CActCounter::kSlot, nSlot); }
    void SetSlot(int nSlot, int nValue) { m_stCounter.Set(CActCounter::kSlot, nSlot, nValue); }
    int Item(int nIndex) const { return m_stCounter.Get(CActCounter::kItem, nIndex); }
    int Id() const { return m_stCounter.Get(CActCounter::kId, 0); }
    void SetId(int nId) { m_stCounter.Set(CActCounter::kId, 0, nId); }
    // The experience of a wave; only the waves the counter keeps are written.
    void SetWaveExp(int nWave, int nExp) { m_stCounter.Set(CActCounter::kWave, nWave, nExp); }

    // The wave of a reply of the activity that is not older than the current
    // one; -1 otherwise. A reply with a result code only shows its tip.
    int AcceptReply(const BodyReader& body, int nActivityByte, IRemindSystem* pRemind) const;
    // Message 43 {2, activity}; only the request's own bytes are written.
    static void SendRequest(ILoginMgr* pLoginMgr, int nActivityId);

    // A table of the marker field and the fields; the result count.
    static int PushTable(lua_State* L, IScript* pScript, std::initializer_list<stWaveField> fields);
    // A table of the marker, the current wave, the number of waves, the
    // experience of the last, current and next wave and of the waves before
    // the current one, then the fields.
    int PushProgressTable(lua_State* L, IScript* pScript, std::initializer_list<stWaveField> fields) const;
    // A table of the marker and the experience of the waves up to the current one.
    int PushTotalTable(lua_State* L, IScript* pScript) const;

private:
    int WaveExp(int nWave) const { return m_stCounter.Get(CActCounter::kWave, nWave); }

    CActCounter m_stCounter;
    int m_nDefaultWaves;
};
