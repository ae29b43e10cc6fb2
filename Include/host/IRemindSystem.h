#pragma once
#include <cstdint>
#include "IModule.h"

// The link a tip carries: what it leads to (a kind and an id) and the name shown.
struct stHeadTipsNode
{
    int32_t nKind;
    int32_t nId;
    const char* szName;
};

// Answer of a confirmation box: (owner, answer byte, string id), then the four
// values the box was shown with.
using ConfirmAnswer = void (*)(void* pOwner, unsigned char cAnswer, int nStringId, int a, int b, int c, int d);

// The host's tip module ("RemindSystem").
class IRemindSystem : public IModule
{
public:
    // The host's text of that string id as a tip.
    virtual void ShowTip(int nStringId, int nZero) = 0;
    // A formatted tip; string id 53000 shows the formatted text itself.
    virtual void ShowTipText(int nType, int nStringId, const char* szFormat, ...) = 0;
    // A confirmation box; the answer function gets (owner, answer, string id, a, b, c, d).
    virtual void ShowConfirm(int nType, int nStringId, void* pOwner, ConfirmAnswer pfn, int a, int b, int c, int d, const char* szFormat, ...) = 0;
    // A tip whose text carries a link.
    virtual void ShowTipWithLink(int nType, int nStringId, const stHeadTipsNode* pLink, int nZero, const char* szFormat, ...) = 0;
};
