#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "IFamily.h"
#include "IFamilyParticipant.h"
#include "hostsim/RecordFill.h"
#include "hostsim/SimModule.h"

// The family module ("FamilySystem.Family"): the family id tests set; the
// player belongs to a family while the id is not 0. The player's own entry
// and the family's record are raw bytes tests write into.
class SimFamily : public TSimModule<IFamily>, public IFamilyData, public IFamilyMember
{
public:
    // Where the family battle reads the player's value and the family's value.
    static constexpr size_t kSelfValueOffset = 79;
    static constexpr size_t kFamilyValueOffset = 50696;

    SimFamily() : TSimModule<IFamily>("FamilySystem.Family") {}
    int64_t GetFamilyId() override { return nFamilyId; }
    IFamilyData* GetFamilyData() override { return bHasFamilyData ? this : nullptr; }
    bool IsInFamily() override { return nFamilyId != 0; }
    int64_t GetOwnFamilyId() override { return nFamilyId; }
    IFamilyMember* GetSelf() override { return bHasSelf ? this : nullptr; }
    const void* GetFamilyRecord() override { return bHasFamilyRecord ? familyRecord.data() : nullptr; }
    const void* GetRecord() override { return selfRecord.data(); }

    void SetSelfValue(int nValue) { PutInt(selfRecord, kSelfValueOffset, nValue); }
    void SetFamilyValue(int nValue) { PutInt(familyRecord, kFamilyValueOffset, nValue); }
    // The bytes a scenario gives a record, the rest zero; a record never
    // shrinks below the size the modules read up to.
    void SetSelfRecord(const void* pBytes, size_t nLen)
    {
        FillRecord(selfRecord, std::max(kSelfValueOffset + 4, nLen), pBytes, nLen);
    }
    void SetFamilyRecord(const void* pBytes, size_t nLen)
    {
        FillRecord(familyRecord, std::max(kFamilyValueOffset + 4, nLen), pBytes, nLen);
    }

    int64_t nFamilyId = 0;
    bool bHasFamilyData = true;
    bool bHasSelf = true;
    bool bHasFamilyRecord = true;
    std::vector<uint8_t> selfRecord = std::vector<uint8_t>(kSelfValueOffset + 4);
    std::vector<uint8_t> familyRecord = std::vector<uint8_t>(kFamilyValueOffset + 4);

private:
    static void PutInt(std::vector<uint8_t>& record, size_t nOffset, int nValue)
    {
        for (size_t i = 0; i < 4; ++i)
            record[nOffset + i] = static_cast<uint8_t>(static_cast<uint32_t>(nValue) >> (8 * i));
    }
};

// The participant information ("FamilySystem.Participant"): texts of map
// groups tests set; other groups have none.
class SimFamilyParticipant : public TSimModule<IFamilyParticipant>
{
public:
    SimFamilyParticipant() : TSimModule<IFamilyParticipant>("FamilySystem.Participant") {}
    const char* GetMapGroupText(int nMapGroup) override
    {
        auto it = mapGroupTexts.find(nMapGroup);
        return it != mapGroupTexts.end() ? it->second.c_str() : nullptr;
    }

    std::map<int, std::string> mapGroupTexts;
};
