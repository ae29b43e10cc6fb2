#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include "GameLogic/Shared/GbkText.h"
#include "UITypes.h"

// The records the host's UI module hands to the callbacks registered with
// IGameUI::RegisterCallback. Their layout is the host's: packed ints at the
// offsets the static_asserts below pin down.

// Kind 17, an owner-drawn cell; the cell's window comes as the second argument.
struct stCellDrawCtx
{
    stUIRect rect;       // left, top, width, height
    int32_t nWidgetId;
    int32_t nCellIndex;
    uint32_t uState;     // kStateSelected marks the selected cell
    int32_t reserved28[2] = {};
    int32_t nItemDrawValue = 0;  // handed on to the host's item drawing
    int32_t reserved40 = 0;

    static constexpr uint32_t kStateSelected = 4;
};

// Kinds 10 (does the cell have a tip) and 31 (the tip text).
struct stSlotTipCtx
{
    int32_t nWidgetId;
    int32_t nCellIndex;
    uint8_t reserved[16];
    uint8_t bFlag24;     // kind 10: a further flag some callbacks set
    uint8_t bHasTip;     // kind 10: set to 1 when the cell has a tip
    uint8_t bFlag26;     // kind 10: a further flag some callbacks set
    uint8_t reserved27;
    char szTip[4096];    // kind 31: the text; kind 10 uses its first byte as a flag

    static constexpr size_t kMaxTipChars = sizeof(szTip) - 1;
};

// Kind 15, a click on an item slot.
struct stItemClickCtx
{
    int32_t nContainerId;
    int32_t nSlot;
};

// Kind 13, a click on a cell of a widget.
struct stCellClickCtx
{
    int32_t nWidgetId;
    int32_t nCellIndex;
};

// Kind 33, the answer to a message box.
struct stMsgBoxAnswerCtx
{
    int32_t nAnswer;     // 1 with nConfirmed 1: the box was confirmed
    int32_t nConfirmed;
    int32_t nBoxId;
    int32_t nValue1;     // the two values given when the box was shown
    int32_t nValue2;

    bool IsConfirmed() const { return nAnswer == 1 && nConfirmed == 1; }
};

// Kind 34, a number the player entered; the caller values and tag are the
// ones the script opened the input with.
struct stNumberInputCtx
{
    int32_t nNumber;
    int32_t nWidgetId;
    int32_t nCallerValue;
    int32_t nWidgetIdAgain;
    int32_t nCallerValueAgain = 0;
    int32_t nCallerTag = 0;

    // Both widget fields name that widget.
    bool IsFor(int nWidget) const { return nWidgetId == nWidget && nWidgetIdAgain == nWidget; }
};

static_assert(offsetof(stCellDrawCtx, nWidgetId) == 16 && offsetof(stCellDrawCtx, nCellIndex) == 20);
static_assert(offsetof(stCellDrawCtx, nItemDrawValue) == 36 && sizeof(stCellDrawCtx) == 44);
static_assert(offsetof(stSlotTipCtx, bFlag24) == 24 && offsetof(stSlotTipCtx, bHasTip) == 25 && offsetof(stSlotTipCtx, bFlag26) == 26);
static_assert(offsetof(stSlotTipCtx, szTip) == 28);
static_assert(offsetof(stMsgBoxAnswerCtx, nBoxId) == 8 && offsetof(stMsgBoxAnswerCtx, nValue2) == 16);
static_assert(offsetof(stNumberInputCtx, nWidgetIdAgain) == 12 && offsetof(stNumberInputCtx, nCallerTag) == 20);

// Writes a tip text into the context: at most 4095 characters, ending on a
// whole GBK character, always terminated.
inline void SetSlotTipText(stSlotTipCtx& ctx, const char* szText, size_t nMaxChars = stSlotTipCtx::kMaxTipChars)
{
    if (nMaxChars > stSlotTipCtx::kMaxTipChars)
        nMaxChars = stSlotTipCtx::kMaxTipChars;
    const std::string_view text = szText ? std::string_view(szText, strnlen(szText, nMaxChars + 1)) : std::string_view();
    CopyGbkText(ctx.szTip, nMaxChars + 1, text);
}
