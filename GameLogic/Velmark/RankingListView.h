#pragma once
#include <cstddef>
#include <cstdint>
#include "UITypes.h"

class CRankingLogic;
class IDisplay;
class IImage;
class ILoginMgr;
class IUIWindow;
struct stCellDrawCtx;
struct stRankEntry;

// The rows of the two ranking list controls: widget 1501 shows the list of the
// current type in the columns of its type, widget 1500 the near list. Each
// drawn cell carries its row's GID as property 502 and its name as 500.
// Messages: none; it draws the lists CRankingLogic and CFurtherRankLists read.
class CRankingListView
{
public:
    static constexpr int kListWidget = 1501;
    static constexpr int kNearWidget = 1500;
    static constexpr int kGidVar = 502;
    static constexpr int kNameVar = 500;
    static constexpr size_t kCellTextSize = 32;

    explicit CRankingListView(CRankingLogic& owner);
    ~CRankingListView();
    CRankingListView(const CRankingListView&) = delete;
    CRankingListView& operator=(const CRankingListView&) = delete;

    void Bind(IDisplay* pDisplay, ILoginMgr* pLoginMgr);
    // 1 for a bad type or row of widget 1501, else 0.
    int OnDrawItem(const stCellDrawCtx& cell, IUIWindow* pWindow);
    // Hours and minutes of a number of seconds, or the under-a-minute text.
    static void FormatDuration(uint32_t uSeconds, char (&szText)[kCellTextSize]);
    // The image of a row's flag, made on first use; null without a display.
    IImage* GetFlagImage(uint8_t byFlag);

    // One column of a row: what it shows, where and how wide.
    enum class eCell { Rank, Name, NameWithZone, KindText, Value1, Value2, Text, RankText, ExtraLow, Duration, Image };
    struct stColumn
    {
        eCell content;
        int nX;
        int nWidth;
    };

private:
    void DrawRow(const stRankEntry& entry, const stColumn* pColumns, size_t nCount, const stUIRect& cell);
    void DrawCell(const stRankEntry& entry, const stColumn& column, const stUIRect& cell);
    void DrawNameWithZone(const stRankEntry& entry, const stUIRect& cell);
    void DrawText(const stUIRect& cell, int nX, int nWidth, const char* szText);
    void SetRowVars(const stRankEntry* pEntry, IUIWindow* pWindow);

    CRankingLogic& m_Owner;
    IDisplay* m_pDisplay = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    IImage* m_pImageOn = nullptr;
    IImage* m_pImageOff = nullptr;
    // Kept so a repeated draw reuses their text buffers.
    stUIVar m_GidVar;
    stUIVar m_NameVar;
};
