#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "IItemLogic.h"
#include "hostsim/SimModule.h"

// An item object: its id, icon and description; the host counts its releases.
class SimItemObject : public IItemObject, public IItemIcon
{
public:
    explicit SimItemObject(int nItemId) : nItemId(nItemId) {}
    void Release() override { ++nReleases; }
    IItemIcon* GetIcon() override { return bHasIcon ? this : nullptr; }
    void DrawIcon(const stCellDrawCtx*, int, int, int, int, int, int, int) override { ++nIconDraws; }
    const char* GetTipText(int, int, int) override { return strTip.c_str(); }
    void SetProp(int nProp, int nValue) override { props[nProp] = nValue; }

    int nItemId;
    bool bHasIcon = true;
    std::string strTip;
    int nIconDraws = 0;
    int nReleases = 0;
    std::map<int, int> props;  // properties a module set
};

// An item container: the items put into it, in order.
class SimItemContainer : public IItemContainer
{
public:
    struct Put { int nSlot; IItemObject* pItem; int nCount; };
    void SetItem(int nSlot, IItemObject* pItem, int nCount) override { puts.push_back({nSlot, pItem, nCount}); }

    std::vector<Put> puts;
};

// The item data ("ItemLogic"): a settable gold balance and message values,
// and the item objects it made.
class SimItemLogic : public TSimModule<IItemLogic>
{
public:
    SimItemLogic() : TSimModule<IItemLogic>("ItemLogic") {}
    uint32_t GetGold() override { return uGold; }
    void GetMessageValues(int* pnFirst, int* pnSecond) override
    {
        *pnFirst = nMessageFirst;
        *pnSecond = nMessageSecond;
    }
    IItemObject* CreateItemObject(int nItemId) override
    {
        if (unknownItems.count(nItemId) != 0)
            return nullptr;
        objects.emplace_back(nItemId);
        objects.back().strTip = "item " + std::to_string(nItemId);
        return &objects.back();
    }
    IItemContainer* GetContainer(int nContainer) override
    {
        auto it = containers.find(nContainer);
        return it != containers.end() ? &it->second : nullptr;
    }
    void SetActivityState(int nState) override { activityStates.push_back(nState); }
    void SetActivityStateEx(int nState) override { activityStatesEx.push_back(nState); }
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

    uint32_t uGold = 0;
    int nMessageFirst = 0;
    int nMessageSecond = 0;
    std::map<int, bool> unknownItems;  // item ids that give no object
    std::deque<SimItemObject> objects;  // every object made, in order (kept in place)
    std::map<int, SimItemContainer> containers;  // the containers there are; none at first
    std::map<int, int> heldTypes;                 // item types the bag holds -> their slot
    std::vector<int> activityStates;              // every activity state set, in order
    std::vector<int> activityStatesEx;            // every second activity state set, in order
    std::map<int, std::string> itemNames;  // names by item template id; others have none

    // Items in the bag by (kind, function code): their positions and counts, in order.
    struct FoundItem { int nPosition; int nCount; };
    int FindItems(int nKind, int nCode, std::vector<int>& positions, std::vector<int>& counts, int, int, int) override
    {
        searches.push_back({nKind, nCode});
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
};
