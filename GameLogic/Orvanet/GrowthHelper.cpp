/*
 * Connects the growth-guide module to the host and serves its script and UI entry points. OnInit
 * looks up the host modules, registers the UI callbacks and Lua functions under the module's id,
 * creates the chart marker image and loads the data tables. From those tables it builds the
 * obtain-method map and a copied list of fight-enhance records. Lua calls reach the singleton
 * through two adapter templates, which return no values when there is no state or module.
 * OnRelease unregisters the callbacks, releases the reward items, unloads every data file and
 * drops the table pointers and the image.
 */
#include "GameLogic/Orvanet/GrowthHelper.h"

#include <algorithm>
#include <lua.hpp>
#include "GameLogic/Shared/HostAccess.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Registration.h"
#include "HostFace.h"
#include "IActorMgr.h"
#include "IDisplay.h"
#include "IImage.h"
#include "IItemLogic.h"
#include "INetwork.h"
#include "IVelmark.h"
#include "StringDecoder.h"

namespace {
// Every Lua function answers nothing without a Lua state or a module.
using LuaBody = int (*)(lua_State* L, CGrowthHelper& helper);

// Gives a free function the plain Lua C-function signature by fetching the singleton itself.
template <LuaBody Body>
int LuaEntry(lua_State* L)
{
    CGrowthHelper* pHelper = CGrowthHelper::GetSingletonPtr();
    if (L == nullptr || pHelper == nullptr)
        return 0;
    return Body(L, *pHelper);
}

// The same adapter for member functions, called on the singleton.
template <int (CGrowthHelper::*Push)(lua_State* L)>
int LuaMemberEntry(lua_State* L)
{
    CGrowthHelper* pHelper = CGrowthHelper::GetSingletonPtr();
    if (L == nullptr || pHelper == nullptr)
        return 0;
    return (pHelper->*Push)(L);
}

int PushNumber(lua_State* L, int nValue)
{
    // Integers reach Lua as numbers; the returned 1 is the count of results.
    lua_pushnumber(L, nValue);
    return 1;
}

int FightRecordCount(lua_State* L, CGrowthHelper& helper)
{
    return PushNumber(L, helper.GetFightRecordCount());
}

// A new table with the record's thirteen fields; empty without the record
// or the script module.
int FightEnhanceDesc(lua_State* L, CGrowthHelper& helper)
{
    const stBpGrowDesc* pDesc = helper.GetFightEnhance(LuaArgInt(L, 1));
    IScript* pScript = helper.GetScript();
    lua_createtable(L, 0, 0);
    // An index outside the records gives a null description and so an empty table.
    if (pDesc == nullptr || pScript == nullptr)
        return 1;
    SetRecordFields(pScript, L, pDesc->Reader(), kFightEnhanceFields);
    return 1;
}

int ObtainMethodDesc(lua_State* L, CGrowthHelper& helper)
{
    // Arguments are an item id and an index into that item's obtain methods.
    const std::vector<stObtainMethod>* pEntries = helper.GetObtainMethods(LuaArgInt(L, 1));
    const int nIndex = LuaArgInt(L, 2);
    IScript* pScript = helper.GetScript();
    lua_createtable(L, 0, 0);
    // An item with no methods or an index out of range leaves the table empty.
    if (pEntries == nullptr || pScript == nullptr || nIndex < 0 || nIndex >= static_cast<int>(pEntries->size()))
        return 1;
    const stObtainMethod& entry = (*pEntries)[static_cast<size_t>(nIndex)];
    pScript->SetStringField(L, "name", entry.strName.c_str(), -1);
    pScript->SetNumberField(L, "act_id", entry.nActId, -1);
    pScript->SetStringField(L, "act_name", entry.strActName.c_str(), -1);
    return 1;
}

int ObtainMethodCount(lua_State* L, CGrowthHelper& helper)
{
    const std::vector<stObtainMethod>* pEntries = helper.GetObtainMethods(LuaArgInt(L, 1));
    // An item with no methods counts 0.
    return PushNumber(L, pEntries ? static_cast<int>(pEntries->size()) : 0);
}

int AssistCount(lua_State* L, CGrowthHelper& helper)
{
    return PushNumber(L, helper.GetAssistCount(LuaArgInt(L, 1)));
}

int AssistDesc(lua_State* L, CGrowthHelper& helper)
{
    const std::string strText = helper.GetAssistDesc(LuaArgInt(L, 1), LuaArgInt(L, 2));
    // The length is passed, so the text is pushed whole even with embedded zero bytes.
    lua_pushlstring(L, strText.data(), strText.size());
    return 1;
}

int SortFightEnhance(lua_State* L, CGrowthHelper& helper)
{
    return PushNumber(L, helper.SortFightEnhance(LuaArgInt(L, 1)));
}

// The names the scripts call; OnInit registers them under this module's id.
const LuaFunctionRow kLuaFunctions[] = {
    {"lua_HelperCommAction", LuaMemberEntry<&CGrowthHelper::LuaHelperCommAction>},
    {"lua_GetFightRecordCount", LuaEntry<FightRecordCount>},
    {"lua_GetFightEnhanceDesc", LuaEntry<FightEnhanceDesc>},
    {"lua_GetObtainMethodDesc", LuaEntry<ObtainMethodDesc>},
    {"lua_GetObtainMethodCount", LuaEntry<ObtainMethodCount>},
    {"lua_GetActivityCount", LuaMemberEntry<&CGrowthHelper::LuaGetActivityCount>},
    {"lua_GetActivityDesc", LuaMemberEntry<&CGrowthHelper::LuaGetActivityDesc>},
    {"lua_OnShowActivityDesc", LuaMemberEntry<&CGrowthHelper::LuaOnShowActivityDesc>},
    {"lua_GetActivityPos", LuaMemberEntry<&CGrowthHelper::LuaGetActivityPos>},
    {"lua_GetAssistCount", LuaEntry<AssistCount>},
    {"lua_GetAssistDesc", LuaEntry<AssistDesc>},
    {"lua_SortActivityTab", LuaMemberEntry<&CGrowthHelper::LuaSortActivityTab>},
    {"lua_SortFightEnhance", LuaEntry<SortFightEnhance>},
};

// Both chart widgets draw through OnDrawDialog, which dispatches on the widget id; the two tip
// callbacks check the widget id themselves.
const UICallbackRow kUICallbacks[] = {
    {17, &CGrowthHelper::OnDrawDialog, 1940},
    {17, &CGrowthHelper::OnDrawDialog, 1941},
    {31, &CGrowthHelper::GetSlotTip, 0},
    {10, &CGrowthHelper::HasSlotTip, 0},
};
}  // namespace

// The host's factory for this module.
MODULE_FACTORY IGrowthHelper* CreateGrowthHelper(IKernel* pKernel, IModuleManager* pOwner, const char* szName)
{
    return CreateModule<CGrowthHelper>(pKernel, pOwner, szName);
}

// Life-cycle init and release go to OnInit and OnRelease; event 2700/112 carries the message 112
// replies read by OnActivityMsg.
BEGIN_EVENT_MAP(CGrowthHelper)
    EVENT_ROW(kEvtCatLifeCycle, kEvtLifeRelease, OnRelease)
    EVENT_ROW(kEvtCatLifeCycle, kEvtLifeInit, OnInit)
    EVENT_ROW(2700, 112, OnActivityMsg)
END_EVENT_MAP()

CGrowthHelper::CGrowthHelper() = default;

int CGrowthHelper::Update(int)
{
    // Nothing happens per frame; all work is driven by events, callbacks and script calls.
    return 0;
}

int CGrowthHelper::OnInit(const stEvent*)
{
    IModuleManager* pManager = m_pKernel ? m_pKernel->GetModuleManager() : nullptr;
    // Without the module manager nothing is looked up, registered or loaded.
    if (pManager == nullptr)
        return 0;
    LookUpHostModules(pManager);
    RegisterUICallbacks(m_pGameUI, GetId(), kUICallbacks);
    RegisterLuaFunctions(m_pGameUI, GetId(), kLuaFunctions);
    // The marker drawn on each chart point; DrawChartDay skips it when it is null.
    m_pMarkImage = CreateIImageByPath(m_pDisplay, "res\\uires\\sketchmap\\objectyellow_s.gsa", 0, 0, 0);
    // Tables load last, after the host modules they are read with have been found.
    LoadTables();
    return 0;
}

void CGrowthHelper::LookUpHostModules(IModuleManager* pManager)
{
    m_pGameUI = HostFace<IGameUI>(pManager->GetModule(DECODED("GameUI")));
    m_pDisplay = HostFace<IDisplay>(pManager->GetModule(DECODED("Display")));
    m_pLoginMgr = HostFace<ILoginMgr>(pManager->GetModule("LoginMgr"));
    m_pScript = HostFace<IScript>(pManager->GetModule("Script"));
    m_pItemLogic = HostFace<IItemLogic>(pManager->GetModule("ItemLogic"));
    m_pVelmark = HostFace<IVelmark>(pManager->GetModule("Velmark"));
    m_pActorMgr = HostFace<IActorMgr>(pManager->GetModule("ActorSystem.ActorMgr"));
}

int CGrowthHelper::OnRelease(const stEvent*)
{
    // Unregistering first stops the UI from calling back into items and tables that are about to
    // be freed.
    if (m_pGameUI != nullptr)
        m_pGameUI->UnregisterAll(GetId());
    ReleaseItems();
    // Row 0 is unloaded again although init did it; the loader allows that.
    if (IRecordLoader* pLoader = FindRecordLoader())
        for (const stGrowthDataFile& file : kGrowthDataFiles)
            pLoader->UnloadTable(file.szPath);
    // Cleared so GetDataTable and BriefRecord find no table after release.
    std::fill(std::begin(m_apTable), std::end(m_apTable), nullptr);
    if (m_pMarkImage != nullptr) {
        m_pMarkImage->Release();
        m_pMarkImage = nullptr;
    }
    return 0;
}

IRecordLoader* CGrowthHelper::FindRecordLoader() const
{
    // The loader is looked up through the kernel on each call and not stored.
    return LookUpHost<IRecordLoader>(m_pKernel, "RecordLoader");
}

void CGrowthHelper::LoadTables()
{
    IRecordLoader* pLoader = FindRecordLoader();
    if (pLoader != nullptr)
        for (int i = 0; i < kGrowthDataFileCount; ++i)
            m_apTable[i] = LoadCheckedTable(pLoader, kGrowthDataFiles[i].szPath, kGrowthDataFiles[i].nRecordSize);
    BuildObtainMethods(m_apTable[kFileItemGainWayDesc]);
    BuildFightEnhance(m_apTable[kFileBpGrowDesc]);
    if (pLoader != nullptr) {
        // Every record is copied; the handle dies with the table.
        pLoader->UnloadTable(kGrowthDataFiles[kFileBpGrowDesc].szPath);
        // Cleared so GetDataTable gives null for the unloaded fight-enhance file.
        m_apTable[kFileBpGrowDesc] = nullptr;
    }
}

void CGrowthHelper::BuildObtainMethods(IDataTable* pTable)
{
    ForEachRecord(pTable, [this](const void* pRecord) {
        const BodyReader record(pRecord, kItemGainWayReadSize);
        std::vector<stObtainMethod> entries = ReadObtainMethods(record);
        // Records with no obtain methods add no entry.
        if (!entries.empty())
            m_mapObtainMethod.emplace(ObtainItemId(record), std::move(entries));  // the first record of an id stays
    });
}

void CGrowthHelper::BuildFightEnhance(IDataTable* pTable)
{
    // Each record becomes its own stBpGrowDesc, so the list outlives the table.
    ForEachRecord(pTable, [this](const void* pRecord) { m_vecFightEnhance.emplace_back(pRecord); });
}

IDataTable* CGrowthHelper::GetDataTable(int nRow) const
{
    // A row outside the file list gives null.
    if (nRow < 0 || nRow >= kGrowthDataFileCount)
        return nullptr;
    return m_apTable[nRow];
}

const stBpGrowDesc* CGrowthHelper::GetFightEnhance(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetFightRecordCount())
        return nullptr;
    return &m_vecFightEnhance[static_cast<size_t>(nIndex)];
}

int CGrowthHelper::SortFightEnhance(int nColumn)
{
    const int nDirection = StepSortState(m_stEnhanceSort, nColumn);
    // The comparator gets a copy of the state just stepped, so every comparison uses the same
    // column and direction.
    const stSortState state = m_stEnhanceSort;
    SortRecords(m_vecFightEnhance,
                [&state](const stBpGrowDesc& a, const stBpGrowDesc& b) { return CompareFightEnhance(a, b, state); });
    return nDirection;
}

const std::vector<stObtainMethod>* CGrowthHelper::GetObtainMethods(int nItemId) const
{
    auto it = m_mapObtainMethod.find(nItemId);
    return it != m_mapObtainMethod.end() ? &it->second : nullptr;
}

BodyReader CGrowthHelper::BriefRecord(int nRecord) const
{
    IDataTable* pTable = m_apTable[kFileSysBriefDesc];
    // A missing table or an index outside its records gives an empty reader.
    if (pTable == nullptr || nRecord < 0 || nRecord >= pTable->GetCount())
        return BodyReader();
    return BodyReader(pTable->GetByIndex(nRecord), kSysBriefDescSize);
}

int CGrowthHelper::GetAssistCount(int nRecord) const
{
    // Counts the texts of one brief record, read through BriefRecord's bounds check.
    return CountBriefTexts(BriefRecord(nRecord));
}

std::string CGrowthHelper::GetAssistDesc(int nRecord, int nText) const
{
    // Picks text nText of that record; the reader comes from BriefRecord, which is empty for a bad
    // record index.
    return BriefText(BriefRecord(nRecord), nText);
}
