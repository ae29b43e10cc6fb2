#pragma once

// The progress of a wave activity, addressed by type code so that message
// handlers and script functions name fields by number.
// Messages: none; CPHorseRace and CPChallengeDemons fill it, through
//   CWaveProgress, from message 43 (wave_reply, WaveProgress.h).
class CActCounter
{
public:
    // The type codes.
    enum Type
    {
        kId = 0,         // one int: the racing pet's id (-1 when none)
        kValue = 1,      // one int: the current wave
        kItem = 2,       // int[16]
        kWave = 3,       // int[128]: the experience of each wave
        kItemSum = 4,    // read only: sum of the items 0..index
        kWaveSum = 5,    // read only: sum of the waves 0..index
        kSlot = 12,      // int[12] of named slots; Clear(12) clears everything else
    };
    // The named slots.
    enum Slot
    {
        kSlotMaxWave = 8,
        kSlotNextWaveTime = 9,
        kSlotTotalCPC = 10,
        kSlotDiedTimes = 11,
    };
    static constexpr int kItemCount = 16;
    static constexpr int kWaveCount = 128;
    static constexpr int kSlotCount = 12;

    CActCounter() { Clear(kSlot); }

    // Resets a field; type 12 resets id, value and all three arrays.
    void Clear(int nType);
    // Sets a field; an index out of its array changes nothing.
    void Set(int nType, int nIndex, int nValue);
    // The field's value, also stored through pOut when given; 0 for an
    // unknown type or an index out of its array.
    int Get(int nType, int nIndex, int* pOut = nullptr) const;

private:
    int Read(int nType, int nIndex) const;

    int m_nId = -1;
    int m_nValue = 0;
    int m_anItem[kItemCount] = {};
    int m_anWave[kWaveCount] = {};
    int m_anSlot[kSlotCount] = {};
};
