/*
 * Turns the title tab's state into UI events and script calls. CTitle hands its attribute blocks,
 * lists and title-table records to the methods here, which format them into UI events 242, 243,
 * 244 and 248 through FireUIEvent. SetItemData looks up the script's OnSetTitleItemData through a
 * protected call and passes it fourteen values built from a title-table record and the player's
 * record. The host's UI, display and sync are taken from the CVelmark singleton and cached once
 * found. ShowAttrTotals writes the level bonus text into the object's text buffer, which GetText
 * returns afterwards.
 */
#include "GameLogic/Velmark/TitleTabDisplay.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <lua.hpp>
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/UIEvent.h"
#include "GameLogic/Velmark/TitleTab.h"
#include "GameLogic/Velmark/Velmark.h"
#include "IGameUI.h"
#include "ISync.h"
#include "KernelUtil.h"
#include "StringDecoder.h"

namespace {
constexpr int kUIAttrTotals = 242;
constexpr int kUIFirstTitlePop = 243;
constexpr int kUIAchievePoints = 244;
constexpr int kUIExtendItem = 248;
// Must equal the number of values PushItemArguments pushes.
constexpr int kItemArguments = 14;

// Walked from the globals table; each step needs the value before it to be a table.
const char* const kItemFunctionPath[] = {"UI", "children", "gameui", "OnSetTitleItemData"};

// "-" for a title never gained, else its local date.
void FormatGainDate(int32_t nGainTime, char (&szDate)[20])
{
    // A gain time of 0 marks a title never gained.
    if (nGainTime == 0) {
        std::snprintf(szDate, sizeof(szDate), "%s", DECODED("--"));
        return;
    }
    // Server seconds are read in local standard time; snprintf cuts the date to the 20-byte
    // buffer.
    const stDateTime date = TitleLocalTime(nGainTime);
    std::snprintf(szDate, sizeof(szDate), DECODED("%d-%02d-%02d"), date.nYear, date.nMon, date.nDay);
}

// Sets the value on top of the stack as table[key] of the table below it.
void SetField(lua_State* L, const char* szKey)
{
    lua_setfield(L, -2, szKey);
}

// Leaves one table on the stack. Its field nSize holds the entry count, and entries 1 to n are
// each a table of nType, strImgPath, strToolTips and strValue. The entries are built from the
// record's attribute entries at kAttrEntries.
void PushAttrItems(lua_State* L, const void* pConfig)
{
    const auto items = BuildAttrItems(static_cast<const uint8_t*>(pConfig) + title_config::kAttrEntries);
    lua_createtable(L, static_cast<int>(items.size()), 1);
    lua_pushnumber(L, static_cast<lua_Number>(items.size()));
    SetField(L, "nSize");
    for (size_t i = 0; i < items.size(); ++i) {
        lua_pushnumber(L, static_cast<lua_Number>(i + 1));
        lua_createtable(L, 0, 4);
        lua_pushnumber(L, items[i].nType);
        SetField(L, "nType");
        lua_pushstring(L, items[i].szIconPath);
        SetField(L, "strImgPath");
        lua_pushstring(L, items[i].szName);
        SetField(L, "strToolTips");
        lua_pushstring(L, items[i].szValue);
        SetField(L, "strValue");
        // Stores the entry under i + 1 in the outer table, which sits below the key and the entry.
        lua_settable(L, -3);
    }
}

// The item function, or nil where the path holds no table; run inside lua_pcall.
int FindItemFunction(lua_State* L)
{
    // Each step replaces the holder with the field found in it, so one value stays on the stack.
    // When a holder is not a table, nil is pushed and only that top value is returned.
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    for (const char* szKey : kItemFunctionPath) {
        if (!lua_istable(L, -1)) {
            lua_pushnil(L);
            return 1;
        }
        lua_getfield(L, -1, szKey);
        lua_remove(L, -2);
    }
    return 1;
}

// A failing script is logged; it must not unwind through the module.
void LogScriptError(lua_State* L)
{
    // Any link of the chain may be missing; then the error goes unlogged. The message is left on
    // the stack for the caller to drop.
    CVelmark* pModule = CVelmark::GetSingletonPtr();
    IKernel* pKernel = pModule ? pModule->GetKernel() : nullptr;
    ILogger* pLogger = pKernel ? pKernel->GetLogger() : nullptr;
    const char* szError = lua_tostring(L, -1);
    if (pLogger != nullptr)
        pLogger->Log("NimbraLog", "OnSetTitleItemData: %s", szError ? szError : "?");
}

void PushProgress(lua_State* L, const BodyReader& config, const stTitleRecord& record)
{
    lua_createtable(L, 0, 3);
    lua_pushnumber(L, config.U8(title_config::kShowProgress));
    SetField(L, "bIsDiplayCompleteNum");
    lua_pushnumber(L, config.I32(title_config::kDenominator));
    SetField(L, "nDenominator");
    lua_pushnumber(L, record.nProgress);
    SetField(L, "nNumerator");
}
}  // namespace

CTitleTabDisplay::CTitleTabDisplay()
{
    // Frame indexes of the digit strips: '0' to '9' give 0 to 9, and '/' gives 10.
    for (char c = '0'; c <= '9'; ++c)
        m_DigitFrames[c] = c - '0';
    m_DigitFrames['/'] = 10;
}

IGameUI* CTitleTabDisplay::TakeGameUI()
{
    // While no UI has been found, this runs on every GameUI() call, so a UI that appears later is
    // picked up.
    if (CVelmark* pModule = CVelmark::GetSingletonPtr())
        m_pGameUI = pModule->GetGameUI();
    return m_pGameUI;
}

IDisplay* CTitleTabDisplay::Display()
{
    // The pointer is cached once it is non-null; until then each call asks the module again.
    if (m_pDisplay == nullptr)
        if (CVelmark* pModule = CVelmark::GetSingletonPtr())
            m_pDisplay = pModule->GetDisplay();
    return m_pDisplay;
}

ISync* CTitleTabDisplay::Sync()
{
    if (m_pSync == nullptr)
        if (CVelmark* pModule = CVelmark::GetSingletonPtr())
            m_pSync = pModule->GetSync();
    return m_pSync;
}

void CTitleTabDisplay::ShowAttrTotals(const stTitleAttrBlock& owned, const stTitleAttrBlock& level)
{
    // Without a UI nothing is formatted, and m_szText keeps its last text.
    if (GameUI() == nullptr)
        return;
    FormatLevelBonusText(level, m_szText, sizeof(m_szText));
    FireUIEvent(GameUI(), kUIAttrTotals, DECODED("%d,%d,%d,%d,%d,%d,'%s'"), owned.Sum(kAttrMaxLife),
                owned.Sum(kAttrMaxMana), owned.Sum(kAttrMinAttack), owned.Sum(kAttrMaxAttack),
                owned.Sum(kAttrPhysDefence), owned.Sum(kAttrSpellDefence), m_szText);
}

void CTitleTabDisplay::ShowAchievePoints(const stTitleLists& owned, const stTitleLists& catalogue)
{
    // Twelve values: for each c from 0 to 5, the owned count and then the catalogue count.
    FireUIEvent(GameUI(), kUIAchievePoints, DECODED("%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d"),
                owned.GetCount(0), catalogue.GetCount(0), owned.GetCount(1), catalogue.GetCount(1),
                owned.GetCount(2), catalogue.GetCount(2), owned.GetCount(3), catalogue.GetCount(3),
                owned.GetCount(4), catalogue.GetCount(4), owned.GetCount(5), catalogue.GetCount(5));
}

void CTitleTabDisplay::ShowFirstTitlePop()
{
    FireUIEvent(GameUI(), kUIFirstTitlePop, "%s", "");
}

void CTitleTabDisplay::ShowItemOpened(int nIndex, bool bOpened, const char* szText)
{
    // A closed item always gets an empty text, whatever szText holds.
    FireUIEvent(GameUI(), kUIExtendItem, DECODED("%d,%d,'%s'"), nIndex, bOpened ? 1 : 0, bOpened ? szText : "");
}

void CTitleTabDisplay::ShowItemClosed(int nIndex)
{
    FireUIEvent(GameUI(), kUIExtendItem, DECODED("%d,%d"), nIndex, 0);
}

// Protected, so the script's __index metamethods may run, and fail, on the way.
bool CTitleTabDisplay::PushItemFunction(lua_State* L)
{
    // False covers both a failing lookup, whose error is logged, and a path ending in something
    // other than a function. In both cases a value is left on the stack for SetItemData to drop.
    lua_pushcfunction(L, FindItemFunction);
    if (lua_pcall(L, 0, 1, 0) != 0) {
        LogScriptError(L);
        return false;
    }
    return lua_isfunction(L, -1);
}

void CTitleTabDisplay::SetItemData(int nIndex, int nKind, const void* pConfig, const stTitleRecord* pRecord)
{
    if (pConfig == nullptr || pRecord == nullptr || GameUI() == nullptr)
        return;
    IScript* pScript = GameUI()->GetScript();
    lua_State* L = pScript ? pScript->GetLuaState() : nullptr;
    if (L == nullptr)
        return;
    // Saved so that the final settop drops the function, the arguments or an error message,
    // whichever path ran.
    const int nBase = lua_gettop(L);
    if (PushItemFunction(L)) {
        PushItemArguments(L, nIndex, nKind, pConfig, *pRecord);
        if (lua_pcall(L, kItemArguments, 0, 0) != 0)
            LogScriptError(L);
    }
    lua_settop(L, nBase);
}

void CTitleTabDisplay::PushItemArguments(lua_State* L, int nIndex, int nKind, const void* pConfig, const stTitleRecord& record)
{
    using namespace title_config;
    const BodyReader config(pConfig, kRecordSize);
    const std::string strName = config.Text(kName, kNameWidth);
    // The owner name field need not end in a terminator; strnlen keeps the copy inside the field.
    const std::string strOwner(record.szOwnerName, strnlen(record.szOwnerName, sizeof(record.szOwnerName)));
    char szDate[20];
    FormatGainDate(record.nGainTime, szDate);
    const int nRemaining = RemainingSeconds(nKind, pConfig, record);

    lua_pushnumber(L, record.nId);
    lua_pushnumber(L, nIndex);
    lua_pushnumber(L, nKind);
    // A worn title's name is wrapped between two markup strings; the other kinds get the plain
    // name.
    if (nKind == CTitle::kItemWorn)
        lua_pushstring(L, (std::string(DECODED("/C16")) + strName + DECODED("/C00")).c_str());
    else
        lua_pushstring(L, strName.c_str());
    lua_pushstring(L, config.Text(kSecondText, kTextWidth).c_str());
    PushAttrItems(L, pConfig);
    lua_pushstring(L, szDate);
    lua_pushnumber(L, config.U16(kPoints));
    lua_pushnumber(L, record.nOwnerCount);
    lua_pushnumber(L, config.U8(kCategory));
    lua_pushnumber(L, IsTitleValidNow(pConfig, Sync()) ? 1 : 0);
    PushProgress(L, config, record);
    lua_pushstring(L, strOwner.c_str());
    // An empty text when no time remains.
    lua_pushstring(L, nRemaining > 0 ? FormatTimeSpan(nRemaining, 2, false) : "");
}

int CTitleTabDisplay::RemainingSeconds(int nKind, const void* pConfig, const stTitleRecord& record)
{
    using namespace title_config;
    // A title not owned, or a missing sync, shows no remaining time.
    if (nKind == CTitle::kItemNotOwned || Sync() == nullptr)
        return 0;
    int nNow = 0;
    int nMicro = 0;
    Sync()->GetServerTime(&nNow, &nMicro);
    const BodyReader config(pConfig, kRecordSize);
    int64_t nRemaining = 0;
    // Window mode counts down to the window's end, but only strictly inside the window. With from
    // 1000 and to 5000, now 2000 gives 3000, while now 5000 gives 0.
    if (config.U8(kMode) == kModeWindow) {
        const int64_t nFrom = ParseDateTime(config.Text(kWindowStart, kWindowStartWidth).c_str());
        const int64_t nTo = ParseDateTime(config.Text(kWindowEnd, kWindowEndWidth).c_str());
        if (nFrom < nNow && nNow < nTo)
            nRemaining = nTo - nNow;
    } else if (config.U8(kMode) == kModeDuration) {
        // Duration mode counts from the gain time. A duration of 3600, gained at 1000, with now at
        // 2000, gives 2600; an end already past goes negative and is clamped.
        nRemaining = int64_t{config.I32(kDuration)} + record.nGainTime - nNow;
    }
    // The 64-bit sums cannot overflow before the clamp into 0 to INT32_MAX.
    return static_cast<int>(std::clamp<int64_t>(nRemaining, 0, INT32_MAX));
}
