#pragma once
#include <cstddef>
#include <cstdint>

class BodyReader;
class IDisplay;
class IImage;
class IItemLogic;
class IItemObject;

// The chest of one lottery row: the eight item records the server sent, the
// host's item objects made from them, and the item a roll won.
// Messages: none; its owner CEstimation hands it the eight item records of 43 type 10 (chest_items,
//   EstimationLottery.cpp; each record chest_item_record, RewardChest.cpp) and the won item of 43
//   type 11 (won_item, EstimationLottery.cpp).
class stRewardChest
{
public:
    static constexpr int kItemCount = 8;
    static constexpr size_t kRecordSize = 257;
    static constexpr size_t kRecordsSize = kItemCount * kRecordSize;

    explicit stRewardChest(IItemLogic* pItemLogic) : m_pItemLogic(pItemLogic) {}
    ~stRewardChest() { Reset(); }
    stRewardChest(const stRewardChest&) = delete;
    stRewardChest& operator=(const stRewardChest&) = delete;

    // Copies the eight records from the body at the offset (zeros past its end).
    void ReadRecords(const BodyReader& body, size_t nOffset);
    // Makes an item object for every record and numbers the records' slots.
    void BuildItems();
    // The roll's result; the chest looks for it among its records.
    void SetWonItem(int nTemplateId, int64_t nGid);
    // Finds the won item's record and turns the objects so that its object comes first.
    void FindWonItem();
    // The tip text of an item: n -1 is the won item, n 1 to 9 a cell of the row.
    // "" without the item object or its description; the description's text may be null.
    const char* GetItemTip(int n);
    // Draws a prize's icon at (x, y) turned about (centre w, centre h), with
    // its stack count: prize 0 is the won item, 1 to 8 the item at position
    // prize - 1. The count comes from the record the item's object was made from.
    void DrawChestPrize(IDisplay* pDisplay, int nPrize, int nX, int nY, float fCenterW, float fCenterH,
                        float fRotation, IImage* pCountBackground, uint32_t uColor) const;
    // Back to empty: no row, no records, no objects, no won item.
    void Reset();

    void SetCell(int nRow, int nCol)
    {
        m_nRow = nRow;
        m_nCol = nCol;
    }
    int GetRow() const { return m_nRow; }
    int GetCol() const { return m_nCol; }
    bool HasWonItem() const { return m_nWonTemplateId != 0; }
    int GetWonIndex() const { return m_nWonIndex; }
    // The item object at a position 0 to 7; null when there is none.
    IItemObject* GetItem(int nPosition) const;

private:
    int RecordTemplateId(int nPosition) const;
    int64_t RecordGid(int nPosition) const;
    // The object made for that template and id; null when none is.
    IItemObject* FindItem(int nTemplateId, int64_t nGid) const;
    // The position of the won item's object; -1 when none is made for it.
    int FindWonPosition() const;
    // Draws the icon of the object; its offset in the 32 x 32 cell goes to the outputs.
    static void DrawPrizeIcon(IDisplay& display, IItemObject& item, int nX, int nY, float fCenterW, float fCenterH,
                              float fRotation, uint32_t uColor, int& nOffsetX, int& nOffsetY);

    IItemLogic* m_pItemLogic;
    int m_nRow = -1;
    int m_nCol = -1;
    int m_nWonTemplateId = 0;  // 0: nothing won yet
    int64_t m_nWonGid = 0;
    int m_nWonIndex = 0;
    uint8_t m_Records[kItemCount][kRecordSize] = {};
    IItemObject* m_Items[kItemCount] = {};
    // The record each object was made from; they turn together.
    int m_ItemRecord[kItemCount] = {0, 1, 2, 3, 4, 5, 6, 7};
};
