#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include "IItemLogic.h"
#include "hostsim/SimModule.h"

// An item object with its view: the type id it was made from, its tip text,
// how often its icon was drawn and whether the module released it.
class SimItem : public IItem, public IItemView
{
public:
    IItemView* GetView() override { return bHasView ? this : nullptr; }
    void Release() override { bReleased = true; }
    void Draw(void* pDrawCtx, int, int, int, int, int, int, int) override
    {
        ++nDraws;
        pLastDrawCtx = pDrawCtx;
    }
    const char* GetTipText(int, int, int) override { return bHasTip ? strTip.c_str() : nullptr; }

    int nTypeId = 0;
    std::string strTip;
    bool bHasView = true;
    bool bHasTip = true;
    bool bReleased = false;
    int nDraws = 0;
    void* pLastDrawCtx = nullptr;
};

// The item data ("ItemLogic"): a settable gold balance and message values,
// and item objects made by type id (tip "item <id>" unless set in tipTexts).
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
    IItem* CreateItem(int nTypeId) override
    {
        if (!bCanCreate)
            return nullptr;
        SimItem& item = items.emplace_back();
        item.nTypeId = nTypeId;
        auto it = tipTexts.find(nTypeId);
        item.strTip = it != tipTexts.end() ? it->second : "item " + std::to_string(nTypeId);
        return &item;
    }

    // The items made and not released.
    int LiveItems() const
    {
        int nCount = 0;
        for (const SimItem& item : items)
            nCount += item.bReleased ? 0 : 1;
        return nCount;
    }

    uint32_t uGold = 0;
    int nMessageFirst = 0;
    int nMessageSecond = 0;
    bool bCanCreate = true;
    std::map<int, std::string> tipTexts;
    std::deque<SimItem> items;  // every item made, in order; a deque keeps them in place
};
