/*
 * Draws the cells of the two ranking list widgets. OnDrawItem finds the row for the drawn cell,
 * either in the owner's list of the current type (widget 1501) or in its near list (widget 1500).
 * It draws that row column by column through DrawRow and DrawCell, then stores the row's GID and
 * name in the window's two variables. The columns of widget 1501 come from kLayouts by list type,
 * and every text cell shares one font, colour and height. The two flag images are created on first
 * use and released by the destructor.
 */
#include "GameLogic/Velmark/RankingListView.h"

#include <cinttypes>
#include <cstdio>
#include <iterator>
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/UIContexts.h"
#include "GameLogic/Velmark/RankingLogic.h"
#include "IDisplay.h"
#include "IGameUI.h"
#include "IImage.h"
#include "INetwork.h"
#include "StringDecoder.h"

namespace {
using eCell = CRankingListView::eCell;
using stColumn = CRankingListView::stColumn;

constexpr int kTextTop = 2;
constexpr int kTextHeight = 20;
constexpr int kFontSize = 12;
constexpr uint32_t kTextColor = 0xFFE1E1E1;
constexpr int kTextAlign = 5;
// Image cells ignore their column's x and width: the flag always sits 188 across and 4 down from
// the cell's corner.
constexpr int kImageLeft = 188;
constexpr int kImageTop = 4;
constexpr size_t kPieceSize = 16;

const stColumn kTypes71And72[] = {
    {eCell::Rank, 1, 80}, {eCell::Name, 80, 108}, {eCell::Text, 188, 108}, {eCell::Value1, 296, 85}};
const stColumn kType73[] = {
    {eCell::Rank, 1, 50}, {eCell::Name, 50, 87}, {eCell::Value1, 137, 93}, {eCell::Value2, 230, 76},
    {eCell::Text, 307, 87}};
const stColumn kTypes6And11[] = {
    {eCell::Rank, 1, 88}, {eCell::Name, 88, 148}, {eCell::Value1, 237, 148}, {eCell::Value2, 385, 148}};
const stColumn kFamilyTextTypes[] = {{eCell::Rank, 1, 126}, {eCell::Name, 126, 195}, {eCell::Text, 320, 193}};
const stColumn kFamilyValueTypes[] = {{eCell::Rank, 1, 126}, {eCell::Name, 126, 195}, {eCell::Value1, 320, 193}};
const stColumn kType51[] = {
    {eCell::Rank, 1, 99}, {eCell::Name, 99, 132}, {eCell::KindText, 232, 97}, {eCell::Value1, 330, 96},
    {eCell::Value2, 426, 130}};
const stColumn kTypes52To54[] = {
    {eCell::Rank, 1, 85}, {eCell::Name, 85, 120}, {eCell::Value1, 205, 120}, {eCell::Value2, 325, 120},
    {eCell::Text, 445, 120}};
// the name with its server and value 1 share the room between x 40 and 200
const stColumn kType55[] = {
    {eCell::Rank, 1, 55}, {eCell::NameWithZone, 0, 0}, {eCell::KindText, 220, 60}, {eCell::Value2, 280, 73},
    {eCell::ExtraLow, 353, 114}, {eCell::Text, 467, 98}};
const stColumn kType2[] = {
    {eCell::Rank, 1, 44}, {eCell::Name, 44, 87}, {eCell::KindText, 131, 40}, {eCell::Value1, 171, 54},
    {eCell::RankText, 225, 85}};
// type 1 ranks by value 1 and shows value 2 as a duration
const stColumn kType1[] = {
    {eCell::Rank, 1, 77}, {eCell::Name, 77, 86}, {eCell::Image, 0, 0}, {eCell::KindText, 237, 72},
    {eCell::RankText, 385, 85}, {eCell::Value1, 311, 72}, {eCell::Duration, 472, 105}};
// Differs from kType1 only in the last two columns: value 2 at x 311, and value 1 shown plainly at
// x 472 instead of a duration.
const stColumn kCharacterTypes[] = {
    {eCell::Rank, 1, 77}, {eCell::Name, 77, 86}, {eCell::Image, 0, 0}, {eCell::KindText, 237, 72},
    {eCell::RankText, 385, 85}, {eCell::Value2, 311, 72}, {eCell::Value1, 472, 105}};
// Used for every row of widget 1500, whatever the current list type.
const stColumn kNearRow[] = {
    {eCell::Rank, 1, 44}, {eCell::Name, 44, 87}, {eCell::KindText, 131, 50}, {eCell::Value1, 181, 54}};

// The layout of widget 1501 by list type; the first matching range holds.
// Ranges without columns draw nothing; the types no range names are the
// character lists of category 2.
struct stLayout
{
    int nFrom, nTo;
    const stColumn* pColumns;
    size_t nCount;
};
// The count is taken from the array itself, so a table and its length cannot drift apart.
template <size_t N>
constexpr stLayout Layout(int nFrom, int nTo, const stColumn (&columns)[N])
{
    return {nFrom, nTo, columns, N};
}
constexpr stLayout Blank(int nFrom, int nTo) { return {nFrom, nTo, nullptr, 0}; }

// No two ranges overlap, so their order does not change the result.
const stLayout kLayouts[] = {
    Layout(71, 72, kTypes71And72),
    Layout(73, 73, kType73),
    Blank(74, 90),
    Layout(6, 6, kTypes6And11),
    Layout(11, 11, kTypes6And11),
    Layout(33, 36, kFamilyTextTypes),
    Layout(31, 32, kFamilyValueTypes),
    Layout(37, 50, kFamilyValueTypes),
    Layout(51, 51, kType51),
    Layout(52, 54, kTypes52To54),
    Layout(55, 55, kType55),
    Blank(56, 70),
    Layout(2, 2, kType2),
    Blank(91, 99),
    Layout(1, 1, kType1),
};

// Example: type 34 falls in 33 to 36 and gets the three family text columns; type 80 falls in the
// blank 74 to 90 and draws nothing; type 5 matches no range and gets kCharacterTypes.
const stLayout& LayoutOf(int nType)
{
    static constexpr stLayout kOthers = Layout(0, 0, kCharacterTypes);
    for (const stLayout& layout : kLayouts)
        if (nType >= layout.nFrom && nType <= layout.nTo)
            return layout;
    return kOthers;
}

// Decoded once at load, so a draw never goes to the decoder.
const char* const g_szRankFormat = DECODED("%d");
const char* const g_szHoursFormat = DECODED("%u小时");
const char* const g_szMinutesFormat = DECODED("%u分钟");
const char* const g_szUnderAMinute = DECODED("不足1分钟");
const char* const g_szDurationFormat = DECODED("%s");
const char* const g_szImageOnPath = DECODED("Res\\UIRes\\Ranking\\FlagOn.gsa");
const char* const g_szImageOffPath = DECODED("Res\\UIRes\\Ranking\\FlagOff.gsa");
}  // namespace

CRankingListView::CRankingListView(CRankingLogic& owner) : m_Owner(owner)
{
    m_GidVar.nVarId = kGidVar;
    m_NameVar.nVarId = kNameVar;
}

CRankingListView::~CRankingListView()
{
    for (IImage** ppImage : {&m_pImageOn, &m_pImageOff}) {
        if (*ppImage != nullptr)
            (*ppImage)->Release();
        *ppImage = nullptr;
    }
}

void CRankingListView::Bind(IDisplay* pDisplay, ILoginMgr* pLoginMgr)
{
    m_pDisplay = pDisplay;
    m_pLoginMgr = pLoginMgr;
}

// Returns 0 without drawing while unbound. For widget 1501, a type outside 1 to 100, a missing
// list or an index past the rows returns 1 with the variables untouched. For widget 1500, a bad
// index still returns 0 but empties the variables. Any other widget is left alone.
int CRankingListView::OnDrawItem(const stCellDrawCtx& cell, IUIWindow* pWindow)
{
    if (m_pDisplay == nullptr || m_pLoginMgr == nullptr)
        return 0;
    const stRankEntry* pEntry = nullptr;
    if (cell.nWidgetId == kListWidget) {
        const int nType = CRankingLogic::GetCurListType();
        const stRankList* pList = nType >= 1 && nType <= 100 ? m_Owner.FindList(nType) : nullptr;
        if (pList == nullptr || cell.nCellIndex < 0 || static_cast<size_t>(cell.nCellIndex) >= pList->entries.size())
            return 1;
        pEntry = &pList->entries[static_cast<size_t>(cell.nCellIndex)];
        const stLayout& layout = LayoutOf(nType);
        DrawRow(*pEntry, layout.pColumns, layout.nCount, cell.rect);
    } else if (cell.nWidgetId == kNearWidget) {
        const std::vector<stRankEntry>& near = m_Owner.GetNearList();
        if (cell.nCellIndex >= 0 && static_cast<size_t>(cell.nCellIndex) < near.size()) {
            pEntry = &near[static_cast<size_t>(cell.nCellIndex)];
            DrawRow(*pEntry, kNearRow, std::size(kNearRow), cell.rect);
        }
    } else {
        return 0;
    }
    // Reached with a null entry only from widget 1500 when its index is out of range.
    SetRowVars(pEntry, pWindow);
    return 0;
}

void CRankingListView::SetRowVars(const stRankEntry* pEntry, IUIWindow* pWindow)
{
    // 24 bytes hold any int64 in decimal: at most 20 characters with the sign, plus the
    // terminator.
    char szGid[24] = "";
    if (pEntry != nullptr)
        std::snprintf(szGid, sizeof(szGid), "%" PRId64, pEntry->nGid);
    // assigning keeps the strings' buffers from one draw to the next
    m_GidVar.strValue.assign(szGid);
    m_NameVar.strValue.assign(pEntry != nullptr ? pEntry->szName : "");
    if (pWindow == nullptr)
        return;
    pWindow->SetVar(m_GidVar);
    pWindow->SetVar(m_NameVar);
}

void CRankingListView::DrawRow(const stRankEntry& entry, const stColumn* pColumns, size_t nCount, const stUIRect& cell)
{
    for (size_t i = 0; i < nCount; ++i)
        DrawCell(entry, pColumns[i], cell);
}

// Every case fills szText and falls through to the shared DrawText at the column's x and width,
// except NameWithZone and Image, which place their own output and return.
void CRankingListView::DrawCell(const stRankEntry& entry, const stColumn& column, const stUIRect& cell)
{
    char szText[kCellTextSize] = "";
    switch (column.content) {
    case eCell::Rank: FormatGbkText(szText, g_szRankFormat, entry.nRank); break;
    case eCell::Name: FormatGbkText(szText, "%s", entry.szName); break;
    case eCell::KindText: {
        const char* szKind = m_pLoginMgr->GetKindName(static_cast<signed char>(entry.byKind));
        FormatGbkText(szText, "%s", szKind ? szKind : "");
        break;
    }
    case eCell::Value1: FormatGbkText(szText, "%d", entry.nValue1); break;
    case eCell::Value2: FormatGbkText(szText, "%d", entry.nValue2); break;
    case eCell::Text: FormatGbkText(szText, "%s", entry.strText.c_str()); break;
    case eCell::RankText: {
        // a row without a rank text shows an empty cell
        const auto& texts = m_Owner.GetRankTexts();
        auto it = texts.find(entry.nExtra);
        FormatGbkText(szText, "%s", it != texts.end() ? it->second.c_str() : "");
        break;
    }
    // Only the low 32 bits of the 64-bit extra value are shown, as a signed number.
    case eCell::ExtraLow: FormatGbkText(szText, "%d", static_cast<int32_t>(entry.nExtra)); break;
    case eCell::Duration: {
        char szDuration[kCellTextSize];
        // Value 2 is read as seconds; for example 3720 shows one hour and two minutes.
        FormatDuration(static_cast<uint32_t>(entry.nValue2), szDuration);
        FormatGbkText(szText, g_szDurationFormat, szDuration);
        break;
    }
    // The column's own x and width are unused here.
    case eCell::NameWithZone: DrawNameWithZone(entry, cell); return;
    case eCell::Image:
        if (IImage* pImage = GetFlagImage(entry.byFlag))
            pImage->Draw(cell.x + kImageLeft, cell.y + kImageTop, 0);
        return;
    }
    DrawText(cell, column.nX, column.nWidth, szText);
}

// Without a server name, the name is drawn at x 61, width 99, and nHalf is (99 + 99) / 2 = 99, so
// the value takes x 160, width 60. With one, the name widens to x 40, width 139, nHalf is 119 and
// the value shrinks to x 180, width 40. Either way the value cell ends at x 220, where the next
// column starts.
void CRankingListView::DrawNameWithZone(const stRankEntry& entry, const stUIRect& cell)
{
    char szText[kCellTextSize];
    // A null server name leaves the row with its plain name and the narrower layout.
    const char* szServer = m_pLoginMgr->GetServerName(static_cast<int>(entry.nExtra2));
    int nX = 61;
    int nWidth = 99;
    if (szServer != nullptr) {
        FormatGbkText(szText, "%s(%s)", entry.szName, szServer);
        nX = 40;
        nWidth = 139;
    } else {
        FormatGbkText(szText, "%s", entry.szName);
    }
    DrawText(cell, nX, nWidth, szText);
    const int nHalf = (nWidth + 99) / 2;
    FormatGbkText(szText, "%d", entry.nValue1);
    DrawText(cell, 61 + nHalf, 159 - nHalf, szText);
}

// Positions are relative to the cell; every text shares the top offset, height, font size, colour
// and alignment of the constants above.
void CRankingListView::DrawText(const stUIRect& cell, int nX, int nWidth, const char* szText)
{
    m_pDisplay->DrawText(cell.x + nX, cell.y + kTextTop, nWidth, kTextHeight, szText, kFontSize, 0, kTextColor,
                         kTextAlign);
}

// Seconds under a whole minute are dropped. 3720 gives hours 1 and minutes 2, with both pieces
// appended; 3600 gives only the hours piece; 119 gives one minute; 59 gives the under-a-minute
// text.
void CRankingListView::FormatDuration(uint32_t uSeconds, char (&szText)[kCellTextSize])
{
    szText[0] = '\0';
    if (uSeconds < 60) {
        FormatGbkText(szText, "%s", g_szUnderAMinute);
        return;
    }
    const uint32_t uHours = uSeconds / 3600;
    const uint32_t uMinutes = uSeconds % 3600 / 60;
    char szPiece[kPieceSize];
    size_t nLength = 0;
    if (uHours > 0) {
        std::snprintf(szPiece, sizeof(szPiece), g_szHoursFormat, uHours);
        nLength += std::snprintf(szText + nLength, sizeof(szText) - nLength, "%s", szPiece);
    }
    if (uMinutes > 0) {
        std::snprintf(szPiece, sizeof(szPiece), g_szMinutesFormat, uMinutes);
        std::snprintf(szText + nLength, sizeof(szText) - nLength, "%s", szPiece);
    }
}

// Both images are created on the first call, whatever the flag; a nonzero flag picks the on image
// and zero the off image. A null result from a failed load makes DrawCell skip the image.
IImage* CRankingListView::GetFlagImage(uint8_t byFlag)
{
    if (m_pDisplay == nullptr)
        return nullptr;
    // a failed load is tried again on the next draw
    if (m_pImageOn == nullptr)
        m_pImageOn = CreateIImageByPath(m_pDisplay, g_szImageOnPath, 0, 0, 0);
    if (m_pImageOff == nullptr)
        m_pImageOff = CreateIImageByPath(m_pDisplay, g_szImageOffPath, 0, 0, 0);
    return byFlag != 0 ? m_pImageOn : m_pImageOff;
}
