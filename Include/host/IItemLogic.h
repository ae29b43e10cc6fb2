#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "IModule.h"

class IItemObject;
class IItemSystem;
class IImage;
struct stCellDrawCtx;
struct stSlotTipCtx;

// The picture and the description of an item.
class IItemIcon
{
public:
    // Draw the item's icon into an owner-drawn cell.
    virtual void DrawIcon(const stCellDrawCtx* pCell, int a, int b, int c, int d, int e, int f, int g) = 0;
    // The item's description text; given a tooltip context, the view also
    // writes the text into the context's text field.
    virtual const char* GetTipText(stSlotTipCtx* pTip, int b, int c) = 0;
    // Show the item held in that container slot (its count, its state).
    virtual void Bind(int nContainer, int nSlot) = 0;
    // The item of the slot given to Bind, or null.
    virtual IItemObject* GetBoundItem() = 0;
    // The slot given to Bind.
    virtual int GetBoundSlot() = 0;
};

// The picture of an item template.
class IItemPicture
{
public:
    static constexpr size_t kRecordSize = 280;
    static constexpr size_t kPathOffset = 20;
    // The picture record (kRecordSize bytes): int width at byte 8, int height at byte 12, the image path from byte 20; null when none.
    virtual const void* GetRecord(int nZero, int nZero2) = 0;
    // An operation whose meaning is the host's; the evaluation's prize icon
    // calls it with -1.0 when the display's operation 91 answers true for its path.
    virtual void Operation12(float fValue) = 0;
};

// An item template object.
class IItemTemplate
{
public:
    // The template's picture, or null.
    virtual IItemPicture* GetPicture() = 0;
};

// The class of an item, which knows the item's template too.
class IItemClass
{
public:
    // The template of the class, or null.
    virtual IItemTemplate* GetClassTemplate(int nZero) = 0;
};

// An item object the item data made; the caller releases it.
class IItemObject
{
public:
    // Free the item object.
    virtual void Release() = 0;
    // The item's icon and description, or null.
    virtual IItemIcon* GetIcon() = 0;
    // The item's kind (1: an ordinary item).
    virtual int GetKind() = 0;
    // The item's template record, or null; its layout is the item data's.
    virtual const void* GetTemplateData() = 0;
    // The item's type id.
    virtual int GetTypeId() = 0;
    // A property of the item (2: the stack count).
    virtual int GetProp(int nProp) = 0;
    // Set a property of the item.
    virtual void SetProp(int nProp, int nValue) = 0;
    // Give the object the 64-bit id of the item it stands for.
    virtual void SetGid(int64_t nGid) = 0;
    // Place the object in a slot of a container.
    virtual void SetSlot(int nContainer, int nSlot) = 0;
    // The 64-bit item id given with SetGid.
    virtual int64_t GetGid() = 0;
    // Hand the object the item's data record of nSize bytes.
    virtual void SetData(const void* pData, int nSize) = 0;
    // The item's own template object, or null.
    virtual IItemTemplate* GetTemplate(int nZero) = 0;
    // The item's class, or null.
    virtual IItemClass* GetClass() = 0;
    // The item's own record as the host keeps it and its size in bytes; null when it has none.
    virtual const void* GetRawData(int* pnSize) = 0;
    // Copy at most nSize bytes of the item's data record into the buffer.
    virtual void GetRecord(void* pBuffer, int nSize) = 0;
    // Give the object the serial of the item it stands for, as two words.
    virtual void SetSerial(int nFirst, int nSecond) = 0;
};

// A numbered item container of the host.
class IItemContainer
{
public:
    // Put the item object into the slot with the count; the container keeps it.
    virtual void SetItem(int nSlot, IItemObject* pItem, int nCount) = 0;
    // The first empty slot from nFrom on, or -1.
    virtual int FindFreeSlot(int nFrom, int nZero) = 0;
    // Take every item out of the container.
    virtual void Clear() = 0;
    // Empty one slot.
    virtual void ClearSlot(int nSlot) = 0;
    // The number of slots.
    virtual int GetCount() = 0;
    // The item object in the slot, or null; it stays the container's.
    virtual IItemObject* GetItem(int nSlot) = 0;
    // Lock (1) or unlock (0) the slot against moves and use.
    virtual void SetLocked(int nSlot, int nLocked) = 0;
    // Give the container that many slots.
    virtual void SetSlotCount(int nCount) = 0;
};

// The host's item data ("ItemLogic").
class IItemLogic : public IModule
{
public:
    // The player's gold balance.
    virtual uint32_t GetGold() = 0;
    // The player's money balance.
    virtual uint32_t GetMoney() = 0;
    // The two small values of the player that a customized message carries.
    virtual void GetMessageValues(int* pnFirst, int* pnSecond) = 0;
    // A new item object for the item id, or null.
    virtual IItemObject* CreateItemObject(int nItemId) = 0;
    // The item container with the number, or null.
    virtual IItemContainer* GetContainer(int nContainer) = 0;
    // Switch the bag's activity state.
    virtual void SetActivityState(int nState) = 0;
    // Switch the bag's second activity state.
    virtual void SetActivityStateEx(int nState) = 0;
    // True when the bag holds an item of the type; its slot goes to *pnSlot.
    virtual bool FindItemOfType(int nTypeId, int nFrom, int* pnSlot) = 0;
    // The name of the item template, or null.
    virtual const char* GetItemName(int nItemTemplateId) = 0;
    // The bag positions and counts of the items of a kind and function code; negative when there is none.
    virtual int FindItems(int nKind, int nCode, std::vector<int>& positions, std::vector<int>& counts, int a, int b, int c) = 0;
    // The player's silver-note balance.
    virtual uint32_t GetSilverNotes() = 0;
    // A new item object of the type showing its template, or null; the caller releases it.
    virtual IItemObject* GetItemTemplate(int nZero, int nTypeId) = 0;
    // The name of the item type written the way the two values select, or null.
    virtual const char* GetItemName(int nTypeId, const int* pnFirst, const int* pnSecond) = 0;
    // How many items of the sub-kind the container holds, by the mode.
    virtual int CountItems(int nContainer, int nZero, int nSubKind, int nMode, int nZero2) = 0;
    // The first slot of the container holding an item of the sub-kind, or -1.
    virtual int FindItem(int nContainer, int nZero, int nSubKind, int nMode) = 0;
    // The item held in the container slot, or null; it stays the host's.
    virtual IItemObject* GetItem(int nContainer, int nSlot) = 0;
    // Use the item held in the container slot.
    virtual void UseItem(int nContainer, int nSlot, int nZero, int nZero2) = 0;
    // Use the item held in the container slot, the way the flag asks.
    virtual void UseItemAt(int nContainer, int nSlot, int nFlag) = 0;
    // How many items of the type the bag holds.
    virtual int CountItemsOfType(int nTypeId) = 0;
    // The item's state lets it be used (first of the three usability checks).
    virtual bool CheckItemState(IItemIcon* pView, int nZero) = 0;
    // The use information of the item, for CanUse.
    virtual int GetUseInfo(IItemObject* pItem, int nZero) = 0;
    // The player may use an item with that use information.
    virtual bool CanUse(int nUseInfo) = 0;
    // A flag the item data keeps for the item (1: it may not be handed in).
    virtual int QueryItemFlag(IItemObject* pItem) = 0;
    // Empty a slot of the container (-1: every slot).
    virtual void ClearContainerSlot(int nContainer, int nSlot) = 0;
    // The display name of an attribute kind, or null.
    virtual const char* GetAttrName(int nKind) = 0;
    // The item containers, or null.
    virtual IItemSystem* GetItemSystem() = 0;
    // Use an item of the kind and template held in the bag slot; 0 when the item data refused.
    virtual int UseItemOfType(int nKind, int nTemplateId, int nCount, int nSlot, int a, int b, int c) = 0;
    // Two values the item data gives for an item type (their meaning is the host's).
    virtual int QueryTypeInfo(int nTypeId) = 0;
    virtual int QueryTypeExtra(int nTypeId) = 0;
    // The blessing ticket's container kind and slot.
    virtual void GetBlessTicketPos(int* pnKind, int* pnSlot) = 0;
    // Use a marriage item the UI names by two values.
    virtual void OnMarriageItem(int nFirst, int nSecond) = 0;
    // Find nCount items of the type in the bag: *pnFound non-zero and the bag
    // slot in *pnSlot when found; false when the search failed.
    virtual bool LocateItem(int nTypeId, int nCount, int* pnFound, int* pnSlot) = 0;
    // The name of the item's template, or null.
    virtual const char* GetTemplateName(int nItemId) = 0;
    // A picture of a kind (7: a head) by id, the flag choosing its variant, or null; the host keeps it.
    virtual IImage* GetPicture(int nKind, int nId, bool bFlag) = 0;
    // The name of the item type, or null.
    virtual const char* GetItemTypeName(int nItemTypeId) = 0;
};
