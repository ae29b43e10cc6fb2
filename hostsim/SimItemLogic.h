#pragma once
#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "GameLogic/Shared/UIContexts.h"
#include "hostsim/DrawCall.h"
#include "hostsim/RecordFill.h"
#include "IItemLogic.h"
#include "IItemSystem.h"
#include "hostsim/Recorder.h"
#include "hostsim/SimModule.h"
#include "hostsim/StableList.h"

// An item object: its id (also its type id), kind, template record,
// properties, icon and description, its template's picture and the slot its
// icon is bound to. While the recorder keeps, the host counts its releases
// and draws and keeps what was asked of it. The object is its own template,
// class and picture.
class SimItemObject final : public IItemObject, public IItemIcon, public IItemTemplate, public IItemClass, public IItemPicture
{
public:
    explicit SimItemObject(int nItemId, const std::vector<uint8_t>* pTemplate = nullptr)
        : nItemId(nItemId), pTemplate(pTemplate)
    {
    }
    void Release() override
    {
        RecordOnHost([&] { ++nReleases; });
    }
    IItemIcon* GetIcon() override { return bHasIcon ? this : nullptr; }
    int GetKind() override { return nKind; }
    const void* GetTemplateData() override { return pTemplate ? pTemplate->data() : nullptr; }
    int GetTypeId() override { return nItemId; }
    int GetProp(int nProp) override
    {
        auto it = props.find(nProp);
        return it == props.end() ? 0 : it->second;
    }
    void SetProp(int nProp, int nValue) override { props[nProp] = nValue; }
    void DrawIcon(const stCellDrawCtx* pCell, int a, int b, int c, int d, int e, int f, int g) override
    {
        RecordOnHost([&] {
            ++nIconDraws;
            drawnAtX.push_back(pCell ? pCell->rect.x : 0);
            lastDrawArgs = {a, b, c, d, e, f, g};
        });
        ShowDraw([&] {
            return DrawCall("DrawIcon").Object("item", nItemId).Cell(pCell).Number(a).Number(b).Number(c).Number(d)
                .Number(e).Number(f).Number(g);
        });
    }
    // Given a tooltip context, the view writes its text there too, as the host's does.
    const char* GetTipText(stSlotTipCtx* pTip, int, int) override
    {
        RecordOnHost([&] { tipContexts.push_back(pTip); });
        if (!bHasTip)
            return nullptr;
        if (pTip != nullptr && bWritesTip) {
            const size_t nCount = std::min(strTip.size(), stSlotTipCtx::kMaxTipChars);
            std::memcpy(pTip->szTip, strTip.data(), nCount);
            pTip->szTip[nCount] = '\0';
        }
        return strTip.c_str();
    }
    void Bind(int nContainer, int nSlot) override
    {
        bound = {nContainer, nSlot};
        RecordOnHost([&] { binds.emplace_back(nContainer, nSlot); });
    }
    // The item the host holds in the slot of the last Bind.
    IItemObject* GetBoundItem() override
    {
        return !bound || pLogic == nullptr ? nullptr : pLogic->GetItem(bound->first, bound->second);
    }
    int GetBoundSlot() override { return bound ? bound->second : -1; }
    void SetGid(int64_t nValue) override { nGid = nValue; }
    void SetSlot(int nContainerId, int nSlotIndex) override
    {
        nContainer = nContainerId;
        nSlot = nSlotIndex;
    }
    int64_t GetGid() override { return nGid; }
    void SetData(const void* pData, int nSize) override
    {
        data.assign(static_cast<const uint8_t*>(pData), static_cast<const uint8_t*>(pData) + nSize);
    }
    IItemTemplate* GetTemplate(int) override { return bOwnTemplate ? this : nullptr; }
    IItemClass* GetClass() override { return bClassTemplate ? this : nullptr; }
    IItemTemplate* GetClassTemplate(int) override { return bClassTemplate ? this : nullptr; }
    IItemPicture* GetPicture() override { return bHasPicture ? this : nullptr; }
    const void* GetRecord(int, int) override
    {
        pictureRecord.resize(kRecordSize);
        std::fill(pictureRecord.begin(), pictureRecord.end(), 0);
        for (int i = 0; i < 4; ++i) {
            pictureRecord[8 + i] = static_cast<uint8_t>(nPictureWidth >> (8 * i));
            pictureRecord[12 + i] = static_cast<uint8_t>(nPictureHeight >> (8 * i));
        }
        strPicturePath.copy(reinterpret_cast<char*>(&pictureRecord[kPathOffset]), kRecordSize - kPathOffset - 1);
        return pictureRecord.data();
    }
    // Kept and shown as the call it is.
    void Operation12(float fValue) override
    {
        RecordOnHost([&] { operation12.push_back(fValue); });
        ShowDraw([&] { return DrawCall("ItemPictureOp").Number(12).Object("item", nItemId).Number(fValue); });
    }
    // The item's own record: the data handed over (or a test set); null when empty.
    const void* GetRawData(int* pnSize) override
    {
        if (pnSize != nullptr)
            *pnSize = static_cast<int>(data.size());
        return data.empty() ? nullptr : data.data();
    }
    // The record a test set, cut to the size asked for; the rest of the buffer is left alone.
    void GetRecord(void* pBuffer, int nSize) override
    {
        RecordOnHost([&] { ++nRecordReads; });
        const size_t nCount = nSize > 0 ? std::min(record.size(), static_cast<size_t>(nSize)) : 0;
        if (pBuffer != nullptr && nCount != 0)
            std::memcpy(pBuffer, record.data(), nCount);
    }
    void SetSerial(int nFirst, int nSecond) override
    {
        RecordOnHost([&] { serials.emplace_back(nFirst, nSecond); });
    }

    int nItemId;
    const std::vector<uint8_t>* pTemplate;  // the type's template record, null for none
    IItemLogic* pLogic = nullptr;           // where bound slots are looked up
    Recorder* pRecorder = nullptr;          // where its draws are shown, when set
    int nKind = 1;
    bool bHasIcon = true;
    bool bHasTip = true;
    bool bWritesTip = true;  // whether a tooltip context given gets the text
    std::string strTip;
    std::vector<const stSlotTipCtx*> tipContexts;  // the context of every GetTipText, null when none
    std::map<int, int> props;
    int nItemFlag = 0;  // what QueryItemFlag answers
    bool bFromTemplate = false;  // made by GetItemTemplate rather than CreateItemObject
    std::optional<std::pair<int, int>> bound;  // (container, slot) of the last Bind
    std::vector<std::pair<int, int>> binds;    // (container, slot) of every Bind
    int64_t nGid = 0;
    int nContainer = -1;
    int nSlot = -1;
    std::vector<uint8_t> data;  // the last data record handed over
    std::vector<uint8_t> record;  // what GetRecord copies out
    int nRecordReads = 0;
    std::vector<std::pair<int, int>> serials;  // every SetSerial, in order
    int nIconDraws = 0;
    std::array<int, 7> lastDrawArgs{};  // the seven values of the last icon draw
    std::vector<int> drawnAtX;  // the left edge of every icon draw
    int nReleases = 0;
    // The template: the object's own (first asked), else its class's; its picture.
    bool bOwnTemplate = true;
    bool bClassTemplate = true;
    bool bHasPicture = true;
    int nPictureWidth = 32;
    int nPictureHeight = 32;
    std::string strPicturePath;
    std::vector<uint8_t> pictureRecord;
    std::vector<float> operation12;  // the value of each call of operation 12, in order

private:
    template <class MakeCall>
    void ShowDraw(MakeCall makeCall)
    {
        if (pRecorder != nullptr)
            pRecorder->ShowDraw(makeCall);
    }
};

// An item container: what it holds by slot, its slot count and locks; while
// the recorder keeps, the items put into it, in order, every slot emptied,
// how often it was emptied and every count and lock set.
class SimItemContainer : public IItemContainer
{
public:
    struct Put { int nSlot; IItemObject* pItem; int nCount; };
    void SetItem(int nSlot, IItemObject* pItem, int nCount) override
    {
        RecordOnHost([&] { puts.push_back({nSlot, pItem, nCount}); });
        if (pItem == nullptr) {
            slots.erase(nSlot);
            return;
        }
        pItem->SetProp(2, nCount);
        slots[nSlot] = pItem;
    }
    void ClearSlot(int nSlot) override
    {
        RecordOnHost([&] { cleared.push_back(nSlot); });
        slots.erase(nSlot);
    }
    int FindFreeSlot(int nFrom, int) override
    {
        const int nSlots = GetCount();
        for (int nSlot = nFrom < 0 ? 0 : nFrom; nSlot < nSlots; ++nSlot)
            if (slots.count(nSlot) == 0)
                return nSlot;
        return -1;
    }
    void Clear() override
    {
        RecordOnHost([&] { ++nClears; });
        slots.clear();
    }
    // Empties a slot, or every slot for -1, without counting it.
    void EmptySlot(int nSlot)
    {
        if (nSlot == -1)
            slots.clear();
        else
            slots.erase(nSlot);
    }
    // The slot count a test set, else one past the last slot held.
    int GetCount() override { return nCount >= 0 ? nCount : slots.empty() ? 0 : slots.rbegin()->first + 1; }
    IItemObject* GetItem(int nSlot) override
    {
        auto it = slots.find(nSlot);
        return it != slots.end() ? it->second : nullptr;
    }
    void SetSlotCount(int nSlots) override
    {
        RecordOnHost([&] { slotCounts.push_back(nSlots); });
        nCount = nSlots;
    }
    // An item object of the type held in the slot, owned by the container.
    SimItemObject& Hold(int nSlot, int nTypeId, const std::vector<uint8_t>* pTemplate)
    {
        SimItemObject& item = owned.emplace_back(nTypeId, pTemplate);
        slots[nSlot] = &item;
        return item;
    }
    void SetLocked(int nSlot, int nLocked) override
    {
        RecordOnHost([&] { locks.emplace_back(nSlot, nLocked); });
        locked[nSlot] = nLocked != 0;
    }

    std::vector<Put> puts;
    std::map<int, IItemObject*> slots;  // what each slot holds
    std::vector<int> cleared;           // every slot emptied, in order
    int nClears = 0;
    std::vector<std::pair<int, int>> locks;    // (slot, locked) of every SetLocked
    std::map<int, bool> locked;                // the lock of each slot now
    int nCount = -1;
    std::vector<int> slotCounts;  // every SetSlotCount, in order
    StableList<SimItemObject> owned;
};

// A slot of a container as the item system hands it out: what the container holds there.
class SimItemSlot : public IItemSlot
{
public:
    IItemObject* GetItem() override { return pItem; }

    IItemObject* pItem = nullptr;
};

// The item containers ("ItemSystem"): the containers there are; none at first.
// A slot of an existing container is answered with what it holds (maybe nothing).
class SimItemSystem : public TSimModule<IItemSystem>
{
public:
    SimItemSystem() : TSimModule<IItemSystem>("ItemSystem") {}
    IItemContainer* GetContainer(int nContainer, int) override
    {
        auto it = containers.find(nContainer);
        return it != containers.end() ? &it->second : nullptr;
    }
    IItemSlot* GetSlot(int nContainer, int, int nSlot) override
    {
        auto it = containers.find(nContainer);
        if (it == containers.end())
            return nullptr;
        SimItemSlot& slot = m_slotFaces[{nContainer, nSlot}];
        slot.pItem = it->second.GetItem(nSlot);
        return &slot;
    }

    std::map<int, SimItemContainer> containers;

private:
    std::map<std::pair<int, int>, SimItemSlot> m_slotFaces;
};

// The item data ("ItemLogic"): settable gold and silver balances and
// message values, item type templates and names, the items held in
// containers and the item objects it made; while the recorder keeps, the
// items used and what was asked and set.
class SimItemLogic : public TSimModule<IItemLogic>
{
public:
    // A template record: the i16 sub-kind at 573 and the int value column at 592.
    static constexpr size_t kTemplateSize = 620;

    SimItemLogic() : TSimModule<IItemLogic>("ItemLogic") {}
    uint32_t GetGold() override { return uGold; }
    uint32_t GetMoney() override { return uMoney; }
    void GetMessageValues(int* pnFirst, int* pnSecond) override
    {
        *pnFirst = nMessageFirst;
        *pnSecond = nMessageSecond;
    }
    IItemObject* CreateItemObject(int nItemId) override { return MakeObject(nItemId, false); }
    IItemContainer* GetContainer(int nContainer) override
    {
        auto it = containers.find(nContainer);
        return it != containers.end() ? &it->second : nullptr;
    }
    void SetActivityState(int nState) override
    {
        RecordOnHost([&] { activityStates.push_back(nState); });
    }
    void SetActivityStateEx(int nState) override
    {
        RecordOnHost([&] { activityStatesEx.push_back(nState); });
    }
    bool FindItemOfType(int nTypeId, int, int* pnSlot) override
    {
        auto it = heldTypes.find(nTypeId);
        if (it == heldTypes.end())
            return false;
        if (pnSlot != nullptr)
            *pnSlot = it->second;
        return true;
    }
    const char* GetItemName(int nItemTemplateId) override
    {
        auto it = itemNames.find(nItemTemplateId);
        return it != itemNames.end() ? it->second.c_str() : nullptr;
    }
    IItemObject* GetItemTemplate(int, int nTypeId) override { return MakeObject(nTypeId, true); }
    // The same names; the values pointed to are kept.
    const char* GetItemName(int nTypeId, const int* pnFirst, const int* pnSecond) override
    {
        RecordOnHost([&] {
            nNameFirst = pnFirst ? *pnFirst : -1;
            nNameSecond = pnSecond ? *pnSecond : -1;
        });
        return GetItemName(nTypeId);
    }
    // Sums the stack counts (property 2) of the container's items of the sub-kind.
    int CountItems(int nContainer, int, int nSubKind, int, int) override
    {
        int nCount = 0;
        for (auto& [nSlot, item] : held[nContainer])
            if (SubKindOf(item) == nSubKind)
                nCount += item.GetProp(2);
        return nCount;
    }
    int FindItem(int nContainer, int, int nSubKind, int) override
    {
        for (auto& [nSlot, item] : held[nContainer])
            if (SubKindOf(item) == nSubKind)
                return nSlot;
        return -1;
    }
    // The items held, else what was put into the container's slot.
    IItemObject* GetItem(int nContainer, int nSlot) override
    {
        auto container = held.find(nContainer);
        auto it = container != held.end() ? container->second.find(nSlot) : std::map<int, SimItemObject>::iterator();
        if (container != held.end() && it != container->second.end())
            return &it->second;
        auto put = containers.find(nContainer);
        return put != containers.end() ? put->second.GetItem(nSlot) : nullptr;
    }
    void UseItem(int nContainer, int nSlot, int, int) override
    {
        RecordOnHost([&] {
            used.emplace_back(nContainer, nSlot);
            WriteUse("use-item", {nContainer, nSlot});
        });
    }
    void UseItemAt(int nContainer, int nSlot, int nFlag) override
    {
        RecordOnHost([&] {
            usedAt.push_back({nContainer, nSlot, nFlag});
            WriteUse("use-item-at", {nContainer, nSlot, nFlag});
        });
    }
    int CountItemsOfType(int nTypeId) override
    {
        auto it = typeCounts.find(nTypeId);
        return it != typeCounts.end() ? it->second : 0;
    }
    bool CheckItemState(IItemIcon*, int) override { return bItemStateOk; }
    int GetUseInfo(IItemObject* pItem, int) override
    {
        RecordOnHost([&] { useInfoAsks.push_back(pItem ? pItem->GetTypeId() : 0); });
        return nUseInfo;
    }
    bool CanUse(int nInfo) override { return nInfo == nUseInfo && bCanUse; }
    int QueryItemFlag(IItemObject* pItem) override { return pItem ? static_cast<SimItemObject*>(pItem)->nItemFlag : 0; }
    void ClearContainerSlot(int nContainer, int nSlot) override
    {
        RecordOnHost([&] { cleared.emplace_back(nContainer, nSlot); });
        auto it = containers.find(nContainer);
        if (it != containers.end())
            it->second.EmptySlot(nSlot);
    }
    const char* GetAttrName(int nKind) override
    {
        auto it = attrNames.find(nKind);
        return it != attrNames.end() ? it->second.c_str() : nullptr;
    }
    const char* GetTemplateName(int nItemId) override
    {
        auto it = templateNames.find(nItemId);
        return it != templateNames.end() ? it->second.c_str() : nullptr;
    }
    IImage* GetPicture(int nKind, int nId, bool bFlag) override
    {
        RecordOnHost([&] { pictureAsks.push_back({nKind, nId, bFlag ? 1 : 0}); });
        auto it = pictures.find(nId);
        return it != pictures.end() ? it->second : nullptr;
    }
    IItemSystem* GetItemSystem() override { return pItemSystem; }
    struct TypeUse { int nKind; int nTemplateId; int nCount; int nSlot; };
    int UseItemOfType(int nKind, int nTemplateId, int nCount, int nSlot, int, int, int) override
    {
        RecordOnHost([&] {
            typeUses.push_back({nKind, nTemplateId, nCount, nSlot});
            WriteUse("use-item-of-type", {nKind, nTemplateId, nCount, nSlot});
        });
        return nUseResult;
    }
    int QueryTypeInfo(int nTypeId) override { return typeInfo.count(nTypeId) ? typeInfo[nTypeId].first : 0; }
    int QueryTypeExtra(int nTypeId) override { return typeInfo.count(nTypeId) ? typeInfo[nTypeId].second : 0; }
    std::vector<TypeUse> typeUses;              // every UseItemOfType, in order
    int nUseResult = 1;                         // what UseItemOfType answers
    std::map<int, std::pair<int, int>> typeInfo;  // QueryTypeInfo and QueryTypeExtra by type id

    void GetBlessTicketPos(int* pnKind, int* pnSlot) override
    {
        *pnKind = nBlessTicketKind;
        *pnSlot = nBlessTicketSlot;
    }
    void OnMarriageItem(int nFirst, int nSecond) override
    {
        RecordOnHost([&] {
            marriageItems.emplace_back(nFirst, nSecond);
            WriteUse("marriage-item", {nFirst, nSecond});
        });
    }
    const char* GetItemTypeName(int nItemTypeId) override
    {
        auto it = itemTypeNames.find(nItemTypeId);
        return it != itemTypeNames.end() ? it->second.c_str() : nullptr;
    }
    // Answers from located; a type not listed is a failed search.
    bool LocateItem(int nTypeId, int nCount, int* pnFound, int* pnSlot) override
    {
        RecordOnHost([&] { locateCounts.push_back(nCount); });
        auto it = located.find(nTypeId);
        if (it == located.end())
            return false;
        *pnFound = it->second.nFound;
        *pnSlot = it->second.nSlot;
        return true;
    }
    // What LocateItem answers for an item type.
    struct Located { int nFound; int nSlot; };
    std::map<int, Located> located;
    std::vector<int> locateCounts;  // the count of every search, in order

    int nBlessTicketKind = 0;
    int nBlessTicketSlot = 0;
    std::vector<std::pair<int, int>> marriageItems;  // every marriage item used, in order

    // The template of an item type: its sub-kind and value column.
    void SetTemplate(int nTypeId, int nSubKind, int nValueColumn = 0)
    {
        std::vector<uint8_t>& record = templates[nTypeId];
        record.assign(kTemplateSize, 0);
        record[573] = static_cast<uint8_t>(nSubKind);
        record[574] = static_cast<uint8_t>(nSubKind >> 8);
        for (int i = 0; i < 4; ++i)
            record[592 + i] = static_cast<uint8_t>(nValueColumn >> (8 * i));
    }
    // The template of an item type from its first byte, the rest zero; cut at the record's size.
    void SetTemplateRecord(int nTypeId, const void* pBytes, size_t nLen)
    {
        FillRecord(templates[nTypeId], kTemplateSize, pBytes, nLen);
    }
    // The type's template record, null when it has none.
    const std::vector<uint8_t>* TemplateOf(int nTypeId) const
    {
        auto it = templates.find(nTypeId);
        return it != templates.end() ? &it->second : nullptr;
    }
    // An item of the type held in a container slot with its stack count.
    SimItemObject& Hold(int nContainer, int nSlot, int nTypeId, int nCount)
    {
        SimItemObject& item =
            held[nContainer].insert_or_assign(nSlot, SimItemObject(nTypeId, TemplateOf(nTypeId))).first->second;
        Shape(item);
        item.props[2] = nCount;
        item.pLogic = this;
        item.pRecorder = pRecorder;
        return item;
    }
    // What every object of the item id made or held from now on gets, after
    // what it was given before.
    using ItemShape = std::function<void(SimItemObject&)>;
    void ShapeItems(int nItemId, ItemShape shape) { shapes[nItemId].push_back(std::move(shape)); }
    // Gives the object what its item id's objects get.
    void Shape(SimItemObject& item) const
    {
        auto it = shapes.find(item.nItemId);
        if (it != shapes.end())
            for (const ItemShape& shape : it->second)
                shape(item);
    }
    // The item held in a container slot (which must exist).
    SimItemObject& Held(int nContainer, int nSlot) { return held.at(nContainer).at(nSlot); }

    IItemSystem* pItemSystem = nullptr;  // what GetItemSystem answers
    Recorder* pRecorder = nullptr;       // where item uses are written, when set
    uint32_t uGold = 0;
    uint32_t uMoney = 0;
    int nMessageFirst = 0;
    int nMessageSecond = 0;
    int nNameFirst = 0;   // the values the last GetItemName pointed to
    int nNameSecond = 0;
    std::map<int, bool> unknownItems;  // item ids that give no object
    std::map<int, bool> iconlessItems; // item ids whose objects have no icon
    StableList<SimItemObject> objects;  // every object made, in order (kept in place)
    std::map<int, SimItemContainer> containers;  // the containers there are; none at first
    std::map<int, int> heldTypes;                 // item types the bag holds -> their slot
    std::vector<int> activityStates;              // every activity state set, in order
    std::vector<int> activityStatesEx;            // every second activity state set, in order
    // The one name of an item as a scenario gives it: its item, template and type name.
    void SetItemName(int nItemId, const std::string& strName)
    {
        itemNames[nItemId] = strName;
        templateNames[nItemId] = strName;
        itemTypeNames[nItemId] = strName;
    }
    static constexpr int kBag = 1;
    // A stack of the type in a container slot as a scenario puts it (count 0
    // empties the slot). In the bag, the types' counts and first slots follow.
    void PutStack(int nContainer, int nSlot, int nTypeId, int nCount)
    {
        int nOldType = -1;
        if (auto it = held[nContainer].find(nSlot); it != held[nContainer].end())
            nOldType = it->second.GetTypeId();
        if (nCount == 0)
            held[nContainer].erase(nSlot);
        else
            Hold(nContainer, nSlot, nTypeId, nCount);
        if (nContainer != kBag)
            return;
        RecountBagType(nOldType);
        RecountBagType(nTypeId);
    }
    // The bag holds that many items of the type as one stack: in its slot when
    // it has one, else in the first free slot; 0 takes it out.
    void SetBagCount(int nTypeId, int nCount)
    {
        auto it = heldTypes.find(nTypeId);
        if (it == heldTypes.end() && nCount == 0)
            return;
        int nSlot = 0;
        if (it != heldTypes.end())
            nSlot = it->second;
        else
            while (held[kBag].count(nSlot) != 0)
                ++nSlot;
        PutStack(kBag, nSlot, nTypeId, nCount);
    }
    std::map<int, std::string> itemNames;  // names by item template id; others have none
    std::map<int, std::string> templateNames;  // template names by item id; others have none
    std::map<int, std::string> itemTypeNames;  // type names by item type id; others have none
    std::map<int, std::vector<uint8_t>> itemRecords;  // the data record new objects of the type give
    std::map<int, IImage*> pictures;           // pictures by id, the host's; others have none
    std::vector<std::array<int, 3>> pictureAsks;  // (kind, id, flag) of every GetPicture

    // Items in the bag by (kind, function code): their positions and counts, in order.
    struct FoundItem { int nPosition; int nCount; };
    int FindItems(int nKind, int nCode, std::vector<int>& positions, std::vector<int>& counts, int, int, int) override
    {
        RecordOnHost([&] { searches.push_back({nKind, nCode}); });
        auto it = bagItems.find({nKind, nCode});
        if (it == bagItems.end() || it->second.empty())
            return -1;
        for (const FoundItem& item : it->second) {
            positions.push_back(item.nPosition);
            counts.push_back(item.nCount);
        }
        return static_cast<int>(it->second.size());
    }
    uint32_t GetSilverNotes() override { return uSilverNotes; }

    std::map<std::pair<int, int>, std::vector<FoundItem>> bagItems;
    std::vector<std::pair<int, int>> searches;  // every (kind, code) asked for
    uint32_t uSilverNotes = 0;
    std::map<int, std::vector<uint8_t>> templates;  // template records by type id
    std::map<int, std::map<int, SimItemObject>> held;  // items by container and slot
    std::vector<std::pair<int, int>> used;  // (container, slot) of every UseItem
    std::vector<std::array<int, 3>> usedAt;  // (container, slot, flag) of every UseItemAt
    std::map<int, int> typeCounts;           // how many of each item type the bag holds
    bool bItemStateOk = true;                // what CheckItemState answers
    int nUseInfo = 7;                        // what GetUseInfo answers
    bool bCanUse = true;                     // CanUse of that use information
    std::vector<int> useInfoAsks;            // the item type of every GetUseInfo
    std::vector<std::pair<int, int>> cleared;  // (container, slot) of every ClearContainerSlot
    std::map<int, std::string> attrNames;  // attribute names by kind; others have none
    std::map<int, std::vector<ItemShape>> shapes;  // what the objects of each item id get, in order

private:
    // The transcript shows every item use kept: it is what a module's use of
    // the player's items comes to.
    void WriteUse(const char* szWhat, std::initializer_list<int> values)
    {
        if (pRecorder == nullptr)
            return;
        std::string strLine = szWhat;
        for (int nValue : values)
            strLine.append(1, ' ').append(std::to_string(nValue));
        pRecorder->Line(strLine);
    }

    // What the bag holds of the type: its count and its first slot.
    void RecountBagType(int nTypeId)
    {
        if (nTypeId < 0)
            return;
        int nCount = 0;
        int nFirstSlot = -1;
        for (auto& [nSlot, item] : held[kBag])
            if (item.GetTypeId() == nTypeId) {
                nCount += item.GetProp(2);
                if (nFirstSlot < 0)
                    nFirstSlot = nSlot;
            }
        if (nFirstSlot < 0) {
            typeCounts.erase(nTypeId);
            heldTypes.erase(nTypeId);
            return;
        }
        typeCounts[nTypeId] = nCount;
        heldTypes[nTypeId] = nFirstSlot;
    }
    static int SubKindOf(SimItemObject& item)
    {
        const auto* pRecord = static_cast<const uint8_t*>(item.GetTemplateData());
        return pRecord ? static_cast<int16_t>(pRecord[573] | (pRecord[574] << 8)) : -1;
    }
    // A new object of the type (with the type's template when there is one); null for an unknown id.
    SimItemObject* MakeObject(int nTypeId, bool bFromTemplate)
    {
        if (unknownItems.count(nTypeId) != 0)
            return nullptr;
        objects.emplace_back(nTypeId, TemplateOf(nTypeId));
        objects.back().strTip = "item " + std::to_string(nTypeId);
        objects.back().strPicturePath = "icon/" + std::to_string(nTypeId) + ".gsa";
        objects.back().bFromTemplate = bFromTemplate;
        objects.back().bHasIcon = iconlessItems.count(nTypeId) == 0;
        objects.back().pLogic = this;
        objects.back().pRecorder = pRecorder;
        if (auto record = itemRecords.find(nTypeId); record != itemRecords.end())
            objects.back().record = record->second;
        Shape(objects.back());
        return &objects.back();
    }
};
