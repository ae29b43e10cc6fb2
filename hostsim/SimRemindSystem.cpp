/*
 * Records tips and confirmation boxes into the recorder's lists and transcript, and does nothing
 * while the recorder is quiet; AnswerConfirm later calls a kept box's callback as the player's
 * answer would.
 */
#include "hostsim/SimRemindSystem.h"

#include <cstdarg>
#include "hostsim/SimGameUI.h"

// The second argument is not recorded; only the string id is kept.
void SimRemindSystem::ShowTip(int nStringId, int)
{
    if (!m_recorder.Keeps())
        return;
    ShownTip tip;
    tip.nStringId = nStringId;
    m_recorder.tips.push_back(tip);
    m_recorder.Line("tip " + std::to_string(nStringId));
}

void SimRemindSystem::ShowTipText(int nType, int nStringId, const char* szFormat, ...)
{
    if (!m_recorder.Keeps())
        return;
    va_list args;
    va_start(args, szFormat);
    RecordTip("tiptext ", nType, nStringId, FormatV(szFormat, args));
    va_end(args);
}

void SimRemindSystem::ShowConfirm(int nType, int nStringId, void* pOwner, ConfirmAnswer pfn, int a, int b, int c, int d,
                                  const char* szFormat, ...)
{
    if (!m_recorder.Keeps())
        return;
    va_list args;
    va_start(args, szFormat);
    const std::string strText = FormatV(szFormat, args);
    va_end(args);
    // The owner and callback are kept as given, for AnswerConfirm to call later.
    m_recorder.confirms.push_back({nType, nStringId, pOwner, pfn, {a, b, c, d}, strText});
    m_recorder.Line("confirm " + std::to_string(nStringId) + " " + strText);
}

bool SimRemindSystem::AnswerConfirm(size_t nIndex, unsigned char cAnswer)
{
    if (nIndex >= m_recorder.confirms.size())
        return false;
    // Copied, as the callback may show another box and grow the list, which would leave a
    // reference dangling.
    const ShownConfirm box = m_recorder.confirms[nIndex];
    // A box without a callback still counts as answered.
    if (box.pfnAnswer != nullptr)
        box.pfnAnswer(box.pOwner, cAnswer, box.nStringId, box.nValue[0], box.nValue[1], box.nValue[2], box.nValue[3]);
    return true;
}

void SimRemindSystem::ShowTipWithLink(int nType, int nStringId, const stHeadTipsNode* pLink, int, const char* szFormat, ...)
{
    if (!m_recorder.Keeps())
        return;
    va_list args;
    va_start(args, szFormat);
    RecordTip("tiplink ", nType, nStringId, FormatV(szFormat, args));
    va_end(args);
    if (pLink == nullptr)
        return;
    // This is the tip RecordTip just appended, since the recorder keeps here.
    ShownTip& tip = m_recorder.tips.back();
    tip.bLink = true;
    tip.nLinkKind = pLink->nKind;
    tip.nLinkId = pLink->nId;
    // A null link name is kept as empty.
    tip.strLinkName = pLink->szName ? pLink->szName : "";
}

void SimRemindSystem::RecordTip(const char* szKind, int nType, int nStringId, const std::string& strText)
{
    ShownTip tip;
    tip.bText = true;
    tip.nType = nType;
    tip.nStringId = nStringId;
    tip.strText = strText;
    m_recorder.tips.push_back(tip);
    m_recorder.Line(szKind + std::to_string(nType) + " " + std::to_string(nStringId) + " " + strText);
}
