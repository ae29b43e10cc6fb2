// The title list of the achievement dialog: rows and items of a category,
// item selection, the count-up animation, the tab-open test, the title link
// and the title tab's script functions.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <lua.hpp>
#include <string>
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIEvent.h"
#include "GameLogic/Velmark/TitleTab.h"
#include "GameLogic/Velmark/Velmark.h"
#include "IGameUI.h"
#include "StringDecoder.h"
#include "platform/Platform.h"

namespace {
// Ids of UI variables the list, the items and the count label read and write.
constexpr int kVarItemCount = 32;
constexpr int kVarShownCount = 34;
constexpr int kVarCountUpDone1 = 302;
constexpr int kVarCountUpDone2 = 46;
constexpr int kVarItemImage = 409;
constexpr int kVarDialogShown = 209;
constexpr int kVarTabShown = 206;
// StepCountUp needs more than this many milliseconds, so a step comes after 21 or more.
constexpr int kCountUpStepMs = 20;
constexpr int kUILinkText = 106;
// The virtual-key code of Control; bit 0x8000 of its key state is set while the key is held.
constexpr int kVirtualKeyControl = 0x11;

// Item images; for an owned item both the plain and the selected image count as closed.
const char kOwnedPlain[] = "res/uires/achieveui/title/title_itemnotselect.gsa";
const char kOwnedSelected[] = "res/uires/achieveui/title/title_itemselectbak.gsa";
const char kOwnedOpened[] = "res/uires/achieveui/title/title_itemextend.gsa";
const char kUnownedPlain[] = "res/uires/achieveui/title/title_itemnothave.gsa";
const char kUnownedOpened[] = "res/uires/achieveui/title/title_itemextendgray.gsa";

const char* ListPath()
{
    return DECODED("UI.gameui.achievedlg.tabTitle.lstTitle");
}

const char* CountUpPath()
{
    return DECODED("UI.gameui.achievedlg.tabTitle.lblPoints");
}

// Asks the window for the variable by id and returns what it filled in.
stUIVar ReadVar(IUIWindow& window, int nVarId)
{
    stUIVar var;
    var.nVarId = nVarId;
    window.GetVar(var);
    return var;
}

void SetNumberVar(IUIWindow& window, int nVarId, double dValue, int nValue)
{
    stUIVar var;
    var.nVarId = nVarId;
    var.nValue = nValue;
    var.dValue = dValue;
    window.SetVar(var);
}

bool IsOwnedClosed(const std::string& strImage)
{
    return strImage == kOwnedSelected || strImage == kOwnedPlain;
}

bool IsUnownedClosed(const std::string& strImage)
{
    return strImage == kUnownedPlain;
}

// Item windows are named by their index under the list; null without a game UI.
IUIWindow* FindItemWindow(IGameUI* pGameUI, int nIndex)
{
    char szPath[256];
    std::snprintf(szPath, sizeof(szPath), DECODED("UI.gameui.achievedlg.tabTitle.lstTitle.item%d"), nIndex);
    return pGameUI ? pGameUI->FindWindow(szPath) : nullptr;
}

CTitle* Tab()
{
    return CTitle::GetSingletonPtr();
}
}  // namespace

// Category 0 counts the titles of owned list 0. A catalogue of 10 with 2 not valid, plus 1 owned
// title not valid, gives 9 rows. Categories outside 0 to 5 have no rows.
int CTitle::CountRows(int nCategory) const
{
    if (nCategory == 0)
        return m_Owned.ListSize(0);
    if (nCategory < 1 || nCategory > 5)
        return 0;
    // the valid listed titles and the owned ones that are not valid
    return m_Catalogue.ListSize(nCategory) - m_Catalogue.CountInvalid(nCategory) + m_Owned.CountInvalid(nCategory);
}

// Forgets the opened item, sets the row count and fills the items. Every row then starts closed.
void CTitle::ShowCategory(int nCategory)
{
    m_nCurCategory = nCategory;
    m_nExtendIndex = -1;
    m_nExtendTitleId = -1;
    const int nRows = CountRows(nCategory);
    if (m_Display.GameUI() == nullptr)
        return;
    SetListRows(nRows);
    if (m_pTitleTable == nullptr)
        return;
    SetItems(nCategory, nRows);
    for (int i = 0; i < nRows; ++i)
        m_Display.ShowItemClosed(i);
}

// The stored count is a double and is truncated before the compare; it is written only when it
// differs.
void CTitle::SetListRows(int nRows)
{
    IUIWindow* pList = m_Display.GameUI()->FindWindow(ListPath());
    if (pList != nullptr && TruncateToInt(ReadVar(*pList, kVarItemCount).dValue) != nRows)
        SetNumberVar(*pList, kVarItemCount, nRows, 0);
}

// Positions are read anew on each step: the script runs between the items.
void CTitle::SetItems(int nCategory, int nRows)
{
    // The worn title comes first when it is owned in this category, then the other owned titles,
    // then the catalogue titles not owned and valid now. Filling stops once nRows items are set.
    int nShown = 0;
    if (m_nCurTitleId > 0 && m_Owned.Contains(nCategory, m_nCurTitleId)) {
        if (const void* pConfig = GetTitleRecord(m_nCurTitleId)) {
            // The worn title's record is looked up in owned list 0.
            m_Display.SetItemData(0, kItemWorn, pConfig, m_Owned.FindRecord(0, m_nCurTitleId));
            nShown = 1;
        }
    }
    for (int i = 0; i < m_Owned.ListSize(nCategory) && nShown < nRows; ++i) {
        const stTitleRecord record = *m_Owned.RecordAt(nCategory, i);
        const void* pConfig = GetTitleRecord(record.nId);
        if (record.nId == m_nCurTitleId || pConfig == nullptr)
            continue;
        m_Display.SetItemData(nShown++, kItemOwned, pConfig, &record);
    }
    // A missing module gives a null sync, which goes to IsTitleValidNow unchanged.
    ISync* pSync = CVelmark::GetSingletonPtr() ? CVelmark::GetSingletonPtr()->GetSync() : nullptr;
    for (int i = 0; i < m_Catalogue.ListSize(nCategory) && nShown < nRows; ++i) {
        const stTitleRecord record = *m_Catalogue.RecordAt(nCategory, i);
        const void* pConfig = GetTitleRecord(record.nId);
        if (m_Owned.Contains(nCategory, record.nId) || pConfig == nullptr || !IsTitleValidNow(pConfig, pSync))
            continue;
        m_Display.SetItemData(nShown++, kItemNotOwned, pConfig, &record);
    }
}

// Does nothing when the item window is missing.
void CTitle::SetItemImage(int nIndex, const char* szImage)
{
    IUIWindow* pItem = FindItemWindow(m_Display.GameUI(), nIndex);
    if (pItem == nullptr)
        return;
    stUIVar var;
    var.nVarId = kVarItemImage;
    var.strValue = szImage;
    pItem->SetVar(var);
}

// An item whose image counts as closed opens; any other image, even an unknown one, closes.
// Returns whether the item opened.
bool CTitle::ToggleItemImage(int nIndex, const char* szOpened, bool (*pIsClosed)(const std::string&), const char* szClosed)
{
    IUIWindow* pItem = FindItemWindow(m_Display.GameUI(), nIndex);
    if (pItem == nullptr)
        return false;
    const bool bOpen = pIsClosed(ReadVar(*pItem, kVarItemImage).strValue);
    SetItemImage(nIndex, bOpen ? szOpened : szClosed);
    return bOpen;
}

// Only an owned title becomes the remembered opened item, and a different item opened before gets
// its plain image back. A title without a first text cannot open: the previous item closes and
// this one gets its selected or plain image. Otherwise this item toggles and shows or hides the
// text.
void CTitle::ExtendItem(int nIndex, int nTitleId)
{
    using namespace title_config;
    if (m_pTitleTable == nullptr)
        return;
    const void* pConfig = GetTitleRecord(nTitleId);
    const std::string strFirst = pConfig ? BodyReader(pConfig, kRecordSize).Text(kFirstText, kTextWidth) : std::string();
    const int nPrevIndex = m_nExtendIndex;
    // True only when another item was opened before.
    const bool bOtherPrevious = m_nExtendIndex >= 0 && m_nExtendTitleId >= 0 && nIndex != m_nExtendIndex;
    const bool bOwned = m_Owned.Contains(m_nCurCategory, nTitleId);
    if (bOwned) {
        const int nPrevId = m_nExtendTitleId;
        m_nExtendTitleId = nTitleId;
        m_nExtendIndex = nIndex;
        if (bOtherPrevious)
            SetItemImage(nPrevIndex, m_Owned.Contains(m_nCurCategory, nPrevId) ? kOwnedPlain : kUnownedPlain);
    }
    if (pConfig == nullptr || m_Display.GameUI() == nullptr)
        return;
    if (strFirst.empty()) {
        // the previous item closes even when it is this one or none
        m_Display.ShowItemOpened(nPrevIndex, false, "");
        SetItemImage(nIndex, bOwned ? kOwnedSelected : kUnownedPlain);
        return;
    }
    const bool bOpened = bOwned ? ToggleItemImage(nIndex, kOwnedOpened, IsOwnedClosed, kOwnedSelected)
                                : ToggleItemImage(nIndex, kUnownedOpened, IsUnownedClosed, kUnownedPlain);
    m_Display.ShowItemOpened(nIndex, bOpened, strFirst.c_str());
    if (bOtherPrevious)
        m_Display.ShowItemOpened(nPrevIndex, false, "");
}

// Sets the value and the target; time already gathered is kept, so the first step may come sooner.
void CTitle::StartCountUp(int nStart, int nTarget)
{
    m_nCountValue = nStart;
    m_nCountTarget = nTarget;
    m_bCountUp = true;
}

// At most one step a frame, and one per 21 milliseconds gathered.
void CTitle::StepCountUp(int nElapsedMs)
{
    // With 16 ms frames, the first frame (16) makes no step and the second (32) makes one; the
    // gathered time then goes back to 0, dropping the rest. A target at or below the start value
    // ends the count at the first step.
    if (!m_bCountUp)
        return;
    IGameUI* pGameUI = m_Display.GameUI();
    IUIWindow* pWindow = pGameUI ? pGameUI->FindWindow(CountUpPath()) : nullptr;
    // while the window is missing the time keeps gathering; it must not wrap
    m_nCountUpMs = static_cast<int>(std::clamp<int64_t>(int64_t{m_nCountUpMs} + nElapsedMs, INT_MIN, INT_MAX));
    if (m_nCountUpMs <= kCountUpStepMs || pWindow == nullptr)
        return;
    // a count the script started at the largest int stays there, and so ends
    if (m_nCountValue < INT_MAX)
        ++m_nCountValue;
    m_nCountUpMs = 0;
    SetNumberVar(*pWindow, kVarShownCount, m_nCountValue, 1);
    // Both done variables get 2, and the count stops stepping.
    if (m_nCountValue >= m_nCountTarget) {
        SetNumberVar(*pWindow, kVarCountUpDone1, 2.0, 1);
        SetNumberVar(*pWindow, kVarCountUpDone2, 2.0, 1);
        m_bCountUp = false;
    }
}

// Asked every frame while the tab is closed. The windows are found each time:
// the host may destroy or make anew the dialog between two frames.
bool CTitle::IsTitleTabOpen()
{
    IGameUI* pGameUI = m_Display.GameUI();
    if (pGameUI == nullptr)
        return false;
    IUIWindow* pDialog = pGameUI->FindWindow("UI.gameui.achievedlg");
    if (pDialog == nullptr || !IsVarPositive(*pDialog, kVarDialogShown))
        return false;
    IUIWindow* pTab = pGameUI->FindWindow("UI.gameui.achievedlg.tabTitle");
    return pTab != nullptr && IsVarPositive(*pTab, kVarTabShown);
}

// The record starts each read as a new one would; its text keeps its room, so
// a poll builds and frees no string.
bool CTitle::IsVarPositive(IUIWindow& window, int nVarId)
{
    // Setting every field before the read keeps a value from an earlier poll from passing for this
    // one.
    m_ShownVar.nVarId = nVarId;
    m_ShownVar.nValue = 0;
    m_ShownVar.dValue = -1.0;
    m_ShownVar.strValue.clear();
    window.GetVar(m_ShownVar);
    return m_ShownVar.dValue > 0;
}

// Only titles in owned list 0 give a link; title 12 with 3 owners gives /[CHS=12&3].
void CTitle::SendTitleLink(int nTitleId)
{
    const stTitleRecord* pRecord = m_Owned.FindRecord(0, nTitleId);
    if (pRecord == nullptr)
        return;
    char szLink[1024] = {};
    std::snprintf(szLink, sizeof(szLink), "/[CHS=%d&%d]", nTitleId, pRecord->nOwnerCount);
    FireUIEvent(m_Display.GameUI(), kUILinkText, DECODED("'%s'"), szLink);
}

// Each script function here reads its integer arguments and does nothing without a Lua state or a
// tab.
int lua_Title_SelectCategory(lua_State* L)
{
    if (L != nullptr && Tab() != nullptr)
        Tab()->ShowCategory(LuaArgInt(L, 1));
    return 0;
}

int lua_Title_SetCurTitle(lua_State* L)
{
    if (L != nullptr && Tab() != nullptr)
        Tab()->SetCurTitle(LuaArgInt(L, 1), LuaArgInt(L, 2));
    return 0;
}

int lua_Title_ExtendItem(lua_State* L)
{
    if (L != nullptr && Tab() != nullptr)
        Tab()->ExtendItem(LuaArgInt(L, 1), LuaArgInt(L, 2));
    return 0;
}

int lua_Achieve_ShowAchievePoints(lua_State*)
{
    if (Tab() != nullptr)
        Tab()->ShowAchievePoints();
    return 0;
}

int lua_Title_SetTitleTabParams(lua_State* L)
{
    if (L != nullptr && Tab() != nullptr)
        Tab()->StartCountUp(LuaArgInt(L, 1), LuaArgInt(L, 2));
    return 0;
}

// Pushes 0 when there is no tab.
int lua_Title_GetCurTitleId(lua_State* L)
{
    lua_pushnumber(L, Tab() ? Tab()->GetCurTitleId() : 0);
    return 1;
}

int lua_Title_RequestOwnerRecords(lua_State*)
{
    if (Tab() != nullptr)
        Tab()->RequestOwnerRecords();
    return 0;
}

// Pushes 1 while Control is held at the time of the call, otherwise 0.
int SC_IsContorlKeyDown(lua_State* L)
{
    lua_pushnumber(L, (platform::GetAsyncKeyState(kVirtualKeyControl) & 0x8000) != 0 ? 1 : 0);
    return 1;
}

int SC_SendTitleRefLink(lua_State* L)
{
    if (L != nullptr && Tab() != nullptr)
        Tab()->SendTitleLink(LuaArgInt(L, 1));
    return 0;
}
