#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Three attribute entries of a title or level record, eight bytes each: the
// type (signed byte) at 4 and the value (u16) at 6.
constexpr size_t kAttrEntryCount = 3;
constexpr size_t kAttrEntrySize = 8;
constexpr size_t kAttrEntriesSize = kAttrEntryCount * kAttrEntrySize;

// Attribute types the texts name.
enum TitleAttrType
{
    kAttrMaxLife = 5,
    kAttrMaxMana = 6,
    kAttrWalkSpeed = 10,
    kAttrMinAttack = 22,
    kAttrMaxAttack = 23,
    kAttrPhysDefence = 25,
    kAttrSpellDefence = 26,
    kAttrLifeRegen = 62,
    kAttrManaRegen = 63,
    kAttrKillExp = 64,
    kAttrTradeMoney = 65,
};

// The running bonus sums of the owned titles or of the levels, and the
// attribute list the host reads from them.
struct stTitleAttrBlock
{
    // 4 + 7 × 256 bytes: u16 0, u16 count, then entries {u16 type, u8 3, i32 sum}.
    static constexpr size_t kListSize = 1796;
    static constexpr size_t kSummedTypes = 8;
    using List = std::array<uint8_t, kListSize>;

    int32_t nSums[kSummedTypes] = {};
    List list{};

    // The sum of a summed type; 0 for any other type.
    int Sum(int nType) const;
    // Zero sums and list.
    void Clear();
};

// One attribute item of a title: the table row with the value formatted.
struct stTitleAttrItem
{
    int nType = 0;
    const char* szIconPath = "";
    const char* szName = "";
    char szValue[255] = {};
};

// Adds (or subtracts) three entries into the sums and rebuilds the list.
void AccumulateAttrs(stTitleAttrBlock& block, const uint8_t* pEntries, bool bSubtract);
// The attribute items of three entries, in entry order.
std::vector<stTitleAttrItem> BuildAttrItems(const uint8_t* pEntries);
// The level bonus text: one line per sum, real line breaks, cut at nSize - 1 characters.
void FormatLevelBonusText(const stTitleAttrBlock& block, char* szBuf, size_t nSize);
// The new-title popup's attribute text: a piece of at most 19 characters per entry.
void FormatNewTitleAttrText(char* szBuf, size_t nSize, const uint8_t* pEntries);
// The owner count as a word; "" below 1.
const char* OwnerCountText(int nOwnerCount);
