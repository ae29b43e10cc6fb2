#pragma once
#include <string>
#include <unordered_map>
#include <vector>
#include "EventMap.h"
#include "GameLogic/Orvanet/GrowthRecords.h"
#include "IGameUI.h"
#include "IGrowthHelper.h"
#include "IRecordLoader.h"
#include "ModuleHelper.h"
#include "kernel.h"

class IDisplay;
class IImage;

// The growth guide: the fight-enhancement list, the ways to obtain an item
// and the assist texts of game systems, read from the host's record files.
class CGrowthHelper : public TModuleHelper<IGrowthHelper>, public CSingleton<CGrowthHelper>
{
    DECLARE_EVENT_MAP(CGrowthHelper)

public:
    CGrowthHelper();
    ~CGrowthHelper() override = default;

    int Update(int nElapsedMs) override;

    // Event (2, 1): host look-ups, Lua functions, the record files.
    int OnInit(const stEvent* pEvent);
    // Event (2, 4): drops the registrations and unloads the record files.
    int OnRelease(const stEvent* pEvent);

    // The script module, or null.
    IScript* GetScript() const { return m_pScript; }
    // The loaded table of a data-file row; null when not loaded.
    IDataTable* GetDataTable(int nRow) const;

    int GetFightRecordCount() const { return static_cast<int>(m_vecFightEnhance.size()); }
    // The record at a list position, or null.
    const stBpGrowDesc* GetFightEnhance(int nIndex) const;
    // Steps the sort state for the column, sorts the list; the new direction.
    int SortFightEnhance(int nColumn);

    // The ways to obtain an item; null when it has none.
    const std::vector<stObtainMethod>* GetObtainMethods(int nItemId) const;

    // The number of non-empty texts of a system-brief record; 0 without the record.
    int GetAssistCount(int nRecord) const;
    // Text n of a system-brief record; "" without the record or the text.
    std::string GetAssistDesc(int nRecord, int nText) const;

private:
    void LookUpHostModules(IModuleManager* pManager);
    IRecordLoader* FindRecordLoader() const;
    void LoadTables();
    void BuildObtainMethods(IDataTable* pTable);
    void BuildFightEnhance(IDataTable* pTable);
    // A bounded view of a system-brief record; empty when it does not exist.
    BodyReader BriefRecord(int nRecord) const;

    IGameUI* m_pGameUI = nullptr;
    IDisplay* m_pDisplay = nullptr;
    IScript* m_pScript = nullptr;
    IImage* m_pMarkImage = nullptr;  // chart point marker, ours to release
    IDataTable* m_apTable[kGrowthDataFileCount] = {};
    std::unordered_map<int, std::vector<stObtainMethod>> m_mapObtainMethod;
    stSortState m_stEnhanceSort;
    std::vector<stBpGrowDesc> m_vecFightEnhance;
};

// The exported factory.
MODULE_FACTORY IGrowthHelper* CreateGrowthHelper(IKernel* pKernel, IModuleManager* pOwner, const char* szName);
