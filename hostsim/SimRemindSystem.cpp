#include "hostsim/SimRemindSystem.h"

#include <cstdarg>
#include "hostsim/SimGameUI.h"

void SimRemindSystem::ShowTip(int nStringId, int)
{
    m_recorder.tips.push_back({false, 0, nStringId, ""});
    m_recorder.Line("tip " + std::to_string(nStringId));
}

void SimRemindSystem::ShowTipText(int nType, int nStringId, const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    RecordTip("tiptext ", nType, nStringId, FormatV(szFormat, args));
    va_end(args);
}

void SimRemindSystem::ShowConfirm(int, int nStringId, void* pOwner, ConfirmAnswer pfn, int, int, int, int, const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    m_lastConfirm = {nStringId, pOwner, pfn, FormatV(szFormat, args)};
    va_end(args);
    m_recorder.Line("confirm " + std::to_string(nStringId) + " " + m_lastConfirm.strText);
}

void SimRemindSystem::AnswerConfirm(unsigned char cAnswer)
{
    if (m_lastConfirm.pfnAnswer != nullptr)
        m_lastConfirm.pfnAnswer(m_lastConfirm.pOwner, cAnswer, m_lastConfirm.nStringId);
}

void SimRemindSystem::ShowTipWithLink(int nType, int nStringId, const stHeadTipsNode*, int, const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    RecordTip("tiplink ", nType, nStringId, FormatV(szFormat, args));
    va_end(args);
}

void SimRemindSystem::RecordTip(const char* szKind, int nType, int nStringId, const std::string& strText)
{
    m_recorder.tips.push_back({true, nType, nStringId, strText});
    m_recorder.Line(szKind + std::to_string(nType) + " " + std::to_string(nStringId) + " " + strText);
}
