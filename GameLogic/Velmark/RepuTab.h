#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>
#include "GameLogic/Shared/UIContexts.h"

struct lua_State;

class CVelmark;
class IRoleData;

// Byte positions of a reputation record of the character-data module.
namespace repu_record {
constexpr size_t kName = 4;
constexpr size_t kNameWidth = 32;
constexpr size_t kIconId = 36;
constexpr size_t kDesc = 40;
constexpr size_t kDescWidth = 256;
constexpr size_t kRewardTexts = 296;
constexpr size_t kRewardTextWidth = 256;
constexpr size_t kRewardPictures = 1356;
constexpr size_t kStages = 1372;
constexpr size_t kStageSize = 36;
constexpr size_t kStageNameWidth = 32;
constexpr size_t kStageLimit = 32;
constexpr size_t kRecordSize = kStages + 5 * kStageSize;
}  // namespace repu_record

// One reputation as the list shows it.
struct stRepuRow
{
    static constexpr int kRewards = 4;

    char szName[128];
    char szDesc[256];
    char aszShort[kRewards][128];
    char aszLong[kRewards][256];
    char szStage[128];
    int32_t nCur;
    int32_t nSpan;
    int32_t nState;       // 0 no value, 1 below the first stage, 2 at or above it
    int32_t nTextCount;   // reward lines, also the row's cell layout
    int32_t nIconHandle;  // figure of the icon, -1 for none
    int32_t anPicHandle[kRewards];  // figures of the reward pictures, 0 for none
};

// The reputation page of the achievement dialog: one row per reputation,
// grouped by category tab, with reward pictures drawn into the list cells.
// Messages: none; CVelmark calls OnRepuMessage for message 15 sub-command 20 and for
//   message 3, and the tab reads the values from the character-data module.
class CRepuTab
{
public:
    static constexpr int kValueCount = 100;
    static constexpr int kTabCount = 6;
    static constexpr int kListWidget = 77;
    static constexpr int kIconWidget = 78;

    CRepuTab() = default;
    CRepuTab(const CRepuTab&) = delete;
    CRepuTab& operator=(const CRepuTab&) = delete;

    // Reloads the values, rebuilds the rows and refreshes the list; nothing without the character-data module.
    void OnRepuMessage(CVelmark& module);
    // Sends the selected tab's rows to the UI script.
    void RefreshList(CVelmark& module);
    // Draws the pictures of a cell of widget 77 or 78.
    void OnDrawItem(CVelmark& module, const stCellDrawCtx& cell);
    // Sets the context's flag when the cell of widget 77 shows a reward.
    void HasSlotTip(stSlotTipCtx& ctx) const;
    // The tip text of such a cell; other cells get nothing.
    void GetSlotTip(stSlotTipCtx& ctx) const;
    void SetSelectedTab(int nTab) { m_nSelectedTab = nTab; }

    // The rows of the selected tab; null for a tab outside 0..5 or a category without rows.
    const std::vector<stRepuRow>* SelectedRows() const;

private:
    void Rebuild(CVelmark& module, IRoleData& source);
    void BuildRow(CVelmark& module, IRoleData& source, int nRepuId, stRepuRow& row) const;
    void ReleaseRows(CVelmark& module);
    // The row of a cell, or null.
    const stRepuRow* RowAt(int nRow) const;
    // The reward slot whose tip the cell of widget 77 shows, or -1.
    int TipSlotOf(int nCellIndex) const;

    int32_t m_anValues[kValueCount] = {};
    std::unordered_map<int32_t, std::vector<stRepuRow>> m_Rows;
    int32_t m_nSelectedTab = 0;
};

// Script: selects a category tab and refreshes the list.
int lua_Repu_SelectCategory(lua_State* L);
