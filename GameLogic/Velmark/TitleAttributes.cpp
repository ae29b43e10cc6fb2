/*
 * Sums the attribute entries of titles and levels into per-type totals, writes those totals into a
 * packed little-endian list the host reads, and formats the attribute texts of the title tip, the
 * level bonus and the new-title popup. Entries come from three 8-byte slots of a record and are
 * read through EntryAt. AccumulateAttrs updates the sums of a stTitleAttrBlock and rebuilds its
 * list in the same call, so the list matches the sums after each call. PostTitleAttributes hands
 * the host the address of the level list and then of the owned list. GetTipText builds the tip
 * into the tab's own buffer, which each call overwrites.
 */
#include "GameLogic/Velmark/TitleAttributes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Velmark/TitleTab.h"
#include "GameLogic/Velmark/Velmark.h"
#include "StringDecoder.h"

namespace {
// The byte RebuildList writes after the type of every list entry.
constexpr uint8_t kSourceKind = 3;
// A piece may hold this many characters; its buffer is one longer for the terminator, and snprintf
// cuts longer text.
constexpr size_t kPopupPieceChars = 19;

// The order of the sums; the list is built in another order.
const int kSummedTypes[stTitleAttrBlock::kSummedTypes] = {
    kAttrMaxLife, kAttrMaxMana, kAttrMinAttack, kAttrMaxAttack,
    kAttrPhysDefence, kAttrSpellDefence, kAttrLifeRegen, kAttrManaRegen,
};
// Maximum attack before minimum attack, as the host reads the list.
const int kListOrder[stTitleAttrBlock::kSummedTypes] = {
    kAttrMaxLife, kAttrMaxMana, kAttrMaxAttack, kAttrMinAttack,
    kAttrPhysDefence, kAttrSpellDefence, kAttrLifeRegen, kAttrManaRegen,
};

// A row of the tip table: the type, its icon path, its shown name and the printf format of its
// value.
struct stTitleAttrDef
{
    int nType;
    const char* szIconPath;
    const char* szName;
    const char* szFormat;
};

// An entry whose type is not in this table gets no item in BuildAttrItems; the walk speed row has
// a floating format and so needs a double argument.
const stTitleAttrDef kTitleAttrTable[] = {
    {kAttrMaxLife, "Res/UIRes/AchieveUI/Title/tubiao_shengming.gsa", "生命上限", "+%d"},
    {kAttrMaxMana, "Res/UIRes/AchieveUI/Title/tubiao_max_fali.gsa", "法力上限", "+%d"},
    {kAttrMinAttack, "Res/UIRes/AchieveUI/Title/tubiao_min_gongji.gsa", "最小攻击", "+%d"},
    {kAttrMaxAttack, "Res/UIRes/AchieveUI/Title/tubiao_max_gongji.gsa", "最大攻击", "+%d"},
    {kAttrPhysDefence, "Res/UIRes/AchieveUI/Title/tubiao_wulifangyu.gsa", "物理防御", "+%d"},
    {kAttrSpellDefence, "Res/UIRes/AchieveUI/Title/tubiao_fashufangyu.gsa", "法术防御", "+%d"},
    {kAttrWalkSpeed, "Res/UIRes/AchieveUI/Title/tubiao_yidongsudu.gsa", "行走速度", "+%.1f%%"},
    {kAttrKillExp, "Res/UIRes/AchieveUI/Title/tubiao_shaguaijingyan.gsa", "杀怪经验", "+%d‰"},
    {kAttrTradeMoney, "Res/UIRes/AchieveUI/Title/tubiao_paoshangjingyan.gsa", "跑商金钱", "+%d‰"},
    {kAttrLifeRegen, "Res/UIRes/AchieveUI/Title/tubiao_liumiaohuixue.gsa", "六秒回血", "+%d"},
    {kAttrManaRegen, "Res/UIRes/AchieveUI/Title/tubiao_liumiaohuilan.gsa", "六秒回蓝", "+%d"},
};

// The lines of the level bonus text; the first two kinds show only gains.
struct stBonusLine
{
    int nType;
    bool bNonZero;  // shown when not 0, else when above 0
    const char* szFormat;
};
// Six lines in fixed order; the last has no newline, so when it is printed the text does not end
// in one.
const stBonusLine kBonusLines[] = {
    {kAttrMaxLife, false, "生命上限 +%d\n"},
    {kAttrMaxMana, false, "法力上限 +%d\n"},
    {kAttrMinAttack, false, "最小攻击 +%d\n"},
    {kAttrMaxAttack, false, "最大攻击 +%d\n"},
    {kAttrPhysDefence, true, "物理防御 +%d\n"},
    {kAttrSpellDefence, true, "法术防御 +%d"},
};

// The popup's one-number pieces by type.
struct stPopupPiece
{
    int nType;
    const char* szFormat;
};
// Walk speed is absent because FormatNewTitleAttrText formats it on its own for its half-percent
// unit.
const stPopupPiece kPopupPieces[] = {
    {kAttrMaxLife, DECODED("生命+%d ")},
    {kAttrMaxMana, DECODED("法力+%d ")},
    {kAttrMinAttack, DECODED("最小攻击+%d ")},
    {kAttrMaxAttack, DECODED("最大攻击+%d ")},
    {kAttrPhysDefence, DECODED("物防+%d ")},
    {kAttrSpellDefence, DECODED("法防+%d ")},
    {kAttrKillExp, DECODED("杀怪经验+%d‰ ")},
    {kAttrTradeMoney, DECODED("跑商金钱+%d‰ ")},
};

struct stAttrEntry
{
    int nType;
    int nValue;
};

// Entry k is read as a signed-byte type at offset 4 and a u16 value at offset 6 of its 8-byte
// slot; for k = 2 that is bytes 20 and 22. The value is therefore 0..65535 and never negative.
stAttrEntry EntryAt(const uint8_t* pEntries, size_t k)
{
    const BodyReader entries(pEntries, kAttrEntriesSize);
    return {entries.I8(k * kAttrEntrySize + 4), entries.U16(k * kAttrEntrySize + 6)};
}

// A linear search of the eight summed types; -1 for any other type, which callers use to skip the
// entry or to read 0.
int SumIndex(int nType)
{
    for (size_t i = 0; i < stTitleAttrBlock::kSummedTypes; ++i)
        if (kSummedTypes[i] == nType)
            return static_cast<int>(i);
    return -1;
}

// Writes the low nBytes bytes of uValue, least significant first; 0x01020304 with nBytes 2 writes
// 04 then 03.
void PutLE(uint8_t* pAt, uint32_t uValue, size_t nBytes)
{
    for (size_t i = 0; i < nBytes; ++i)
        pAt[i] = static_cast<uint8_t>(uValue >> (8 * i));
}

// Only positive sums are written, in kListOrder, packed without gaps. With sums of 50 for maximum
// life and 0 for the rest, the list holds the single entry {5, 3, 50} and the count 1. There are
// at most eight entries, well inside the 256 the list has room for.
void RebuildList(stTitleAttrBlock& block)
{
    uint16_t uCount = 0;
    for (int nType : kListOrder) {
        const int nSum = block.Sum(nType);
        if (nSum <= 0)
            continue;
        // Entry u starts at 4 + 7u; the third entry (u = 2) starts at byte 18.
        uint8_t* pEntry = block.list.data() + 4 + 7 * size_t{uCount};
        PutLE(pEntry, static_cast<uint32_t>(nType), 2);
        pEntry[2] = kSourceKind;
        PutLE(pEntry + 3, static_cast<uint32_t>(nSum), 4);
        ++uCount;
    }
    // The count goes at offset 2; bytes 0 and 1 are not written here, and Clear leaves them 0.
    PutLE(block.list.data() + 2, uCount, 2);
}

// Appends the text, never past nSize - 1 characters.
void Append(char* szBuf, size_t nSize, const char* szText)
{
    // strnlen keeps the scan inside nSize; nLen + 1 >= nSize means there is no room for one more
    // character and the terminator.
    const size_t nLen = strnlen(szBuf, nSize);
    if (nLen + 1 >= nSize)
        return;
    CopyGbkText(szBuf + nLen, nSize - nLen, szText);
}

// Only categories 1 to 4 have a text; 0, negative values and values above 4 give the empty string,
// so the table is never indexed outside its five entries.
const char* CategoryText(int nCategory)
{
    static const char* const kTexts[] = {"", "简单成就", "普通成就", "困难成就", "特殊成就"};
    return nCategory >= 1 && nCategory <= 4 ? kTexts[nCategory] : "";
}
}  // namespace

// Types without a sum give 0, so callers need no check of their own.
int stTitleAttrBlock::Sum(int nType) const
{
    const int nIndex = SumIndex(nType);
    return nIndex < 0 ? 0 : nSums[nIndex];
}

// Zeroing the list also zeroes its count, so the host reads an empty list.
void stTitleAttrBlock::Clear()
{
    std::fill(std::begin(nSums), std::end(nSums), 0);
    list.fill(0);
}

// Each of the three entries adds its value to, or with bSubtract takes it from, its type's sum;
// entries of other types are ignored. The sum is computed in 64 bits before clamping, so INT_MAX -
// 10 plus 65535 stays at INT_MAX.
void AccumulateAttrs(stTitleAttrBlock& block, const uint8_t* pEntries, bool bSubtract)
{
    for (size_t k = 0; k < kAttrEntryCount; ++k) {
        const stAttrEntry entry = EntryAt(pEntries, k);
        const int nIndex = SumIndex(entry.nType);
        // the same title may be gained without end: a sum holds at the int range
        if (nIndex >= 0)
            block.nSums[nIndex] = ClampToInt(int64_t{block.nSums[nIndex]} + (bSubtract ? -entry.nValue : entry.nValue));
    }
    // The list is rebuilt on every call, even when no entry changed a sum.
    RebuildList(block);
}

// One item per entry whose type is in the table, in entry order; an entry of any other type gives
// no item.
std::vector<stTitleAttrItem> BuildAttrItems(const uint8_t* pEntries)
{
    std::vector<stTitleAttrItem> items;
    for (size_t k = 0; k < kAttrEntryCount; ++k) {
        const stAttrEntry entry = EntryAt(pEntries, k);
        for (const stTitleAttrDef& def : kTitleAttrTable) {
            if (def.nType != entry.nType)
                continue;
            stTitleAttrItem item;
            item.nType = def.nType;
            item.szIconPath = def.szIconPath;
            item.szName = def.szName;
            // A stored value of 3 becomes 1.5 and prints with one decimal and a percent sign.
            if (def.nType == kAttrWalkSpeed)  // stored in half percent
                std::snprintf(item.szValue, sizeof(item.szValue), def.szFormat, entry.nValue * 0.5);
            else
                std::snprintf(item.szValue, sizeof(item.szValue), def.szFormat, entry.nValue);
            items.push_back(item);
        }
    }
    return items;
}

// A null or zero-size buffer is left untouched. Otherwise the buffer starts empty and gets one
// line per shown sum; life, mana and the attacks need a gain, while the defence lines show any
// value other than 0.
void FormatLevelBonusText(const stTitleAttrBlock& block, char* szBuf, size_t nSize)
{
    if (szBuf == nullptr || nSize == 0)
        return;
    szBuf[0] = '\0';
    for (const stBonusLine& line : kBonusLines) {
        const int nSum = block.Sum(line.nType);
        if (line.bNonZero ? nSum == 0 : nSum <= 0)
            continue;
        // snprintf cuts a line longer than 63 characters before it is appended.
        char szLine[64];
        std::snprintf(szLine, sizeof(szLine), line.szFormat, nSum);
        Append(szBuf, nSize, szLine);
    }
}

// A null or zero-size buffer is left untouched. Each entry appends its piece; an entry of a type
// with no format leaves its piece empty, and appending it changes nothing.
void FormatNewTitleAttrText(char* szBuf, size_t nSize, const uint8_t* pEntries)
{
    if (szBuf == nullptr || nSize == 0)
        return;
    szBuf[0] = '\0';
    for (size_t k = 0; k < kAttrEntryCount; ++k) {
        const stAttrEntry entry = EntryAt(pEntries, k);
        char szPiece[kPopupPieceChars + 1] = {};
        // An even value prints as a whole percent and an odd one with one decimal: 4 gives 2 and 3
        // gives 1.5.
        if (entry.nType == kAttrWalkSpeed) {
            if (entry.nValue % 2 == 0)
                std::snprintf(szPiece, sizeof(szPiece), DECODED("移速+%d%% "), entry.nValue / 2);
            else
                std::snprintf(szPiece, sizeof(szPiece), DECODED("移速+%.1f%% "), entry.nValue * 0.5);
        }
        // Walk speed is not in this table, so its piece is left as formatted above.
        for (const stPopupPiece& piece : kPopupPieces)
            if (piece.nType == entry.nType)
                std::snprintf(szPiece, sizeof(szPiece), piece.szFormat, entry.nValue);
        Append(szBuf, nSize, szPiece);
    }
}

// Bands: exactly 1, 2 to 99, 100 to 999, and 1000 or more; 250 falls in the third band.
const char* OwnerCountText(int nOwnerCount)
{
    if (nOwnerCount < 1)
        return "";
    if (nOwnerCount == 1)
        return "世界唯一";
    if (nOwnerCount < 100)
        return "寥寥无几";
    return nOwnerCount < 1000 ? "数以百计" : "不计其数";
}

// The level list is posted first and its result is dropped; only the owned list's result is
// returned.
int CTitle::PostTitleAttributes()
{
    PostList(3, m_LevelAttr.list, nullptr);
    return PostList(2, m_OwnedAttr.list, nullptr);
}

// -1 without the module singleton, otherwise PostEvent's result. The list's address goes as an
// integer, so the host reads the block in place; both calls here pass a null pCopy.
int CTitle::PostList(int nEventId, const stTitleAttrBlock::List& list, const void* pCopy)
{
    CVelmark* pModule = CVelmark::GetSingletonPtr();
    if (pModule == nullptr)
        return -1;
    return pModule->PostEvent(5100, nEventId, reinterpret_cast<intptr_t>(list.data()), reinterpret_cast<intptr_t>(pCopy), 0, 0);
}

// Returns the member buffer, left empty when the title has no record. The tip lists name, type,
// category, points, one line per attribute item, the record's text and the owner band, with /C
// colour codes.
const char* CTitle::GetTipText(int nTitleId, int nOwnerCount)
{
    using namespace title_config;
    m_szTipText[0] = '\0';
    const void* pConfig = GetTitleRecord(nTitleId);
    if (pConfig == nullptr)
        return m_szTipText;
    const BodyReader config(pConfig, kRecordSize);
    const std::string strFirst = config.Text(kFirstText, kTextWidth);
    const std::string strSecond = config.Text(kSecondText, kTextWidth);

    std::string strTip;
    strTip += std::string(DECODED("称号名称：")) + "/C17" + config.Text(kName, kNameWidth) + "/C00\n";
    strTip += std::string(DECODED("称号类型：")) + "/C00" + "称号" + "/C00\n";
    strTip += "\n";
    strTip += std::string("类别          ") + CategoryText(config.U8(kCategory)) + "          \n";
    strTip += "成就点        " + std::to_string(config.U16(kPoints)) + "\n";
    strTip += "\n";
    // The three attribute entries start at kAttrEntries inside the title record.
    for (const stTitleAttrItem& item : BuildAttrItems(static_cast<const uint8_t*>(pConfig) + kAttrEntries))
        strTip += std::string("/C34") + item.szName + "      " + item.szValue + "/C00\n";
    strTip += "\n";
    // The first text wins; the second is used only when the first is empty, and with both empty no
    // text line is added.
    const std::string& strText = strFirst.empty() ? strSecond : strFirst;
    if (!strText.empty())
        strTip += "/C01" + strText + "\n" + "/C00\n";
    strTip += "\n";
    strTip += std::string("获得人数      ") + OwnerCountText(nOwnerCount) + "\n";

    CopyGbkText(m_szTipText, sizeof(m_szTipText), strTip);
    return m_szTipText;
}
