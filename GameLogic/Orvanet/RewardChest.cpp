// A lottery row's chest of eight items.
#include "GameLogic/Orvanet/RewardChest.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include "GameLogic/Shared/BodyReader.h"
#include "IItemLogic.h"

namespace {
constexpr size_t kRecordGid = 0;
constexpr size_t kRecordSlot = 8;
constexpr size_t kRecordTemplateId = 10;
// The container the host knows the chest's items by.
constexpr int kChestContainer = 12;
}  // namespace

void stRewardChest::ReadRecords(const BodyReader& body, size_t nOffset)
{
    body.Copy(nOffset, m_Records, kRecordsSize);
}

int stRewardChest::RecordTemplateId(int nPosition) const
{
    return BodyReader(m_Records[nPosition], kRecordSize).I32(kRecordTemplateId);
}

int64_t stRewardChest::RecordGid(int nPosition) const
{
    return BodyReader(m_Records[nPosition], kRecordSize).I64(kRecordGid);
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
        m_Records[nSlot][kRecordSlot] = static_cast<uint8_t>(nSlot);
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
    m_nWonIndex = m_Records[j][kRecordSlot];
    std::rotate(std::begin(m_Items), std::begin(m_Items) + j, std::end(m_Items));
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
    return pTip ? pTip->GetTipText(0, 0, 0) : "";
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

IItemObject* stRewardChest::GetItem(int nPosition) const
{
    return nPosition >= 0 && nPosition < kItemCount ? m_Items[nPosition] : nullptr;
}
