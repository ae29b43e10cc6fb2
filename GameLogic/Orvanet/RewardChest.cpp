// A lottery row's chest of eight items.
#include "GameLogic/Orvanet/RewardChest.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "IDisplay.h"
#include "IImage.h"
#include "IItemLogic.h"
#include "StringDecoder.h"

namespace {
// One of the eight item records of message 43 type 10 (chest_items::kItems,
// EstimationLottery.cpp), kRecordSize bytes as the server sent it; offsets in
// the record. The rest is the host item's own data.
namespace chest_item_record {
constexpr size_t kGid = 0;          // i64: the item id, low half first
constexpr size_t kSlot = 8;         // u8: slot 0 to 7, written here
constexpr size_t kTemplateId = 10;  // i32: the item template
constexpr size_t kCount = 14;       // u8: the stack count; more than 1 is drawn on the icon
}  // namespace chest_item_record
constexpr int64_t kAnyGid = -1;
constexpr int kIconCell = 32;
constexpr uint32_t kWhite = 0xFFFFFFFF;
// The container the host knows the chest's items by.
constexpr int kChestContainer = 12;
}  // namespace

void stRewardChest::ReadRecords(const BodyReader& body, size_t nOffset)
{
    body.Copy(nOffset, m_Records, kRecordsSize);
}

int stRewardChest::RecordTemplateId(int nPosition) const
{
    return BodyReader(m_Records[nPosition], kRecordSize).I32(chest_item_record::kTemplateId);
}

int64_t stRewardChest::RecordGid(int nPosition) const
{
    return BodyReader(m_Records[nPosition], kRecordSize).I64(chest_item_record::kGid);
}

// A record whose object cannot be made keeps an empty slot.
void stRewardChest::BuildItems()
{
    for (int nSlot = 0; nSlot < kItemCount; ++nSlot) {
        IItemObject* pItem = m_pItemLogic ? m_pItemLogic->CreateItemObject(RecordTemplateId(nSlot)) : nullptr;
        if (pItem != nullptr) {
            pItem->SetGid(RecordGid(nSlot));
            pItem->SetSlot(kChestContainer, nSlot);
        }
        m_Items[nSlot] = pItem;
        m_ItemRecord[nSlot] = nSlot;
        m_Records[nSlot][chest_item_record::kSlot] = static_cast<uint8_t>(nSlot);
    }
}

void stRewardChest::SetWonItem(int nTemplateId, int64_t nGid)
{
    m_nWonTemplateId = nTemplateId;
    m_nWonGid = nGid;
    m_nWonIndex = 0;
}

// A won item none of the records holds leaves the won index and the order
// as they are, rather than reading a record past the eight.
void stRewardChest::FindWonItem()
{
    int j = 0;
    while (j < kItemCount && (RecordTemplateId(j) != m_nWonTemplateId || RecordGid(j) != m_nWonGid))
        ++j;
    if (j == kItemCount)
        return;
    m_nWonIndex = m_Records[j][chest_item_record::kSlot];
    std::rotate(std::begin(m_Items), std::begin(m_Items) + j, std::end(m_Items));
    std::rotate(std::begin(m_ItemRecord), std::begin(m_ItemRecord) + j, std::end(m_ItemRecord));
}

IItemObject* stRewardChest::FindItem(int nTemplateId, int64_t nGid) const
{
    for (IItemObject* pItem : m_Items)
        if (pItem != nullptr && pItem->GetTypeId() == nTemplateId && pItem->GetGid() == nGid)
            return pItem;
    return nullptr;
}

// Cells 1 to 9 of a row show the records from the first backwards: cells 1
// and 9 both show record 0, cell 2 record 7.
const char* stRewardChest::GetItemTip(int n)
{
    int nPosition = 0;
    IItemObject* pItem = nullptr;
    if (n == -1) {
        nPosition = m_nWonIndex % kItemCount;
        pItem = FindItem(m_nWonTemplateId, m_nWonGid);
    } else {
        nPosition = ((9 - n) % kItemCount + kItemCount) % kItemCount;
        pItem = FindItem(RecordTemplateId(nPosition), RecordGid(nPosition));
    }
    if (pItem == nullptr)
        return "";
    pItem->SetData(m_Records[nPosition], static_cast<int>(kRecordSize));
    IItemIcon* pTip = pItem->GetIcon();
    return pTip ? pTip->GetTipText(nullptr, 0, 0) : "";
}

void stRewardChest::Reset()
{
    m_nRow = -1;
    m_nCol = -1;
    std::memset(m_Records, 0, sizeof(m_Records));
    for (IItemObject*& pItem : m_Items) {
        if (pItem != nullptr)
            pItem->Release();
        pItem = nullptr;
    }
    m_nWonTemplateId = 0;
}

// A won id of -1 (both halves) stands for any item of the won template.
int stRewardChest::FindWonPosition() const
{
    if (m_nWonTemplateId == 0)
        return -1;
    for (int i = 0; i < kItemCount; ++i) {
        IItemObject* pItem = m_Items[i];
        if (pItem != nullptr && pItem->GetTypeId() == m_nWonTemplateId &&
            (m_nWonGid == kAnyGid || pItem->GetGid() == m_nWonGid))
            return i;
    }
    return -1;
}

void stRewardChest::DrawChestPrize(IDisplay* pDisplay, int nPrize, int nX, int nY, float fCenterW, float fCenterH,
                                   float fRotation, IImage* pCountBackground, uint32_t uColor) const
{
    const int nPosition = nPrize == 0 ? FindWonPosition() : nPrize - 1;
    IItemObject* pItem = GetItem(nPosition);
    if (pItem == nullptr || pDisplay == nullptr)
        return;
    int nOffsetX = 0;
    int nOffsetY = 0;
    DrawPrizeIcon(*pDisplay, *pItem, nX, nY, fCenterW, fCenterH, fRotation, uColor, nOffsetX, nOffsetY);
    const int nCount = m_Records[m_ItemRecord[nPosition]][chest_item_record::kCount];
    if (nCount > 1) {
        const int64_t x = int64_t{nX} + nOffsetX;
        const int64_t y = int64_t{nY} + nOffsetY;
        if (pCountBackground != nullptr)
            pCountBackground->Draw(ClampToInt(x + 2), ClampToInt(y + 3), 0);
        char szCount[10];
        std::snprintf(szCount, sizeof(szCount), DECODED("%d"), nCount);
        pDisplay->DrawText(ClampToInt(x), ClampToInt(y + 4), 20, 20, szCount, 12, 0, kWhite, 1);
    }
    pDisplay->SetRotationCenter(0.0f, 0.0f);
    pDisplay->SetRotation(0.0f);
}

// The icon's template is the object's own or, failing that, its class's. An
// icon whose path the display's operation 91 answers for is drawn at the
// cell's corner; any other is centred in the cell.
void stRewardChest::DrawPrizeIcon(IDisplay& display, IItemObject& item, int nX, int nY, float fCenterW, float fCenterH,
                                  float fRotation, uint32_t uColor, int& nOffsetX, int& nOffsetY)
{
    IItemTemplate* pTemplate = item.GetTemplate(0);
    if (pTemplate == nullptr) {
        IItemClass* pClass = item.GetClass();
        pTemplate = pClass ? pClass->GetClassTemplate(0) : nullptr;
    }
    IItemPicture* pPicture = pTemplate ? pTemplate->GetPicture() : nullptr;
    const void* pRecord = pPicture ? pPicture->GetRecord(0, 0) : nullptr;
    if (pRecord == nullptr)
        return;
    const BodyReader record(pRecord, IItemPicture::kRecordSize);
    char szPath[IItemPicture::kRecordSize - IItemPicture::kPathOffset];
    record.CopyText(IItemPicture::kPathOffset, sizeof(szPath), szPath, sizeof(szPath));
    if (display.Operation91(szPath)) {
        pPicture->Operation12(-1.0f);
    } else {
        nOffsetX = static_cast<int>((int64_t{kIconCell} - record.I32(8)) / 2);
        nOffsetY = static_cast<int>((int64_t{kIconCell} - record.I32(12)) / 2);
    }
    display.SetRotationCenter(fCenterW, fCenterH);
    display.SetRotation(fRotation);
    display.DrawImageFile(szPath, ClampToInt(int64_t{nX} + nOffsetX + 4), ClampToInt(int64_t{nY} + nOffsetY + 4), 0,
                          uColor, 0);
}

IItemObject* stRewardChest::GetItem(int nPosition) const
{
    return nPosition >= 0 && nPosition < kItemCount ? m_Items[nPosition] : nullptr;
}
