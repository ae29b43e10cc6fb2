#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include "GameLogic/Velmark/Profiler.h"

class IDisplay;
class IEffect;
class IEffectMgr;
class IGameUI;
class IImage;
class ISync;
class stTitleLists;
struct lua_State;
struct stTitleAttrBlock;
struct stTitleRecord;

// The display of the title tab: the UI events with the tab's numbers, the
// script's item data, the new-title popup and the digit strips.
// Messages: none; CTitle reads message 108 and hands it title-table records and its lists.
class CTitleTabDisplay
{
public:
    static constexpr size_t kConfigSize = 1234;

    CTitleTabDisplay();

    void SetEffectMgr(IEffectMgr* pEffectMgr) { m_pEffectMgr = pEffectMgr; }
    // The module's UI, taken on first use; null without one.
    IGameUI* GameUI() { return m_pGameUI != nullptr ? m_pGameUI : TakeGameUI(); }

    // UI event 242: the owned sums and the level bonus text.
    void ShowAttrTotals(const stTitleAttrBlock& owned, const stTitleAttrBlock& level);
    // UI event 244: count[c] of the owned titles and of the catalogue for c = 0 to 5.
    void ShowAchievePoints(const stTitleLists& owned, const stTitleLists& catalogue);
    // UI event 243: the player's first title.
    void ShowFirstTitlePop();
    // UI event 248 with the opened text: (index, 1, text) or (index, 0, "").
    void ShowItemOpened(int nIndex, bool bOpened, const char* szText);
    // UI event 248 without a text: the item is closed.
    void ShowItemClosed(int nIndex);
    // Hands one item to the script's OnSetTitleItemData (fourteen arguments).
    void SetItemData(int nIndex, int nKind, const void* pConfig, const stTitleRecord* pRecord);

    // A gained title: a fresh popup effect, the record kept, UI event 245; true when 245 went out.
    bool OnNewTitle(const void* pConfig);
    // The popup widget draws: places the effect; UI event 246 once per popup.
    void OnDrawItem();
    // An image by name through the path format, or null.
    IImage* LoadImage(const char* szName);
    // Loads the digit strips that are still missing.
    void LoadDigitImages();
    // Draws digits and slashes at 17-pixel steps, centred in the box when both sizes are not 0.
    void DrawNumber(int nBoxWidth, int nBoxHeight, int nX, int nY, const char* szText, int nLength, int nStrip,
                    bool bColoured, uint32_t uColor);

    const char* GetText() const { return m_szText; }
    int GetNewTitleEffectHandle() const { return m_hNewTitleEffect; }

private:
    IGameUI* TakeGameUI();
    IDisplay* Display();
    ISync* Sync();
    bool PushItemFunction(lua_State* L);
    void PushItemArguments(lua_State* L, int nIndex, int nKind, const void* pConfig, const stTitleRecord& record);
    int RemainingSeconds(int nKind, const void* pConfig, const stTitleRecord& record);

    char m_szText[1024] = {};
    IGameUI* m_pGameUI = nullptr;
    IDisplay* m_pDisplay = nullptr;
    IImage* m_pDigitImage = nullptr;
    IImage* m_pDigitImage2 = nullptr;
    IEffectMgr* m_pEffectMgr = nullptr;
    IEffect* m_pNewTitleEffect = nullptr;
    ISync* m_pSync = nullptr;
    int m_hNewTitleEffect = -1;
    bool m_bNewTitleAnnounced = false;  // UI event 246 went out for the current popup
    std::array<uint8_t, kConfigSize> m_NewTitle{};
    std::unordered_map<char, int> m_DigitFrames;
    stProfilerState m_Profiler;
};
