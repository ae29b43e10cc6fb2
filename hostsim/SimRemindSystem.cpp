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
    std::string strText = szFormat ? FormatV(szFormat, args) : std::string();
    va_end(args);
    m_recorder.tips.push_back({true, nType, nStringId, strText});
    m_recorder.Line("tiptext " + std::to_string(nType) + " " + std::to_string(nStringId) + " " + strText);
}

void SimRemindSystem::ShowConfirm(int, int nStringId, void* pOwner, ConfirmAnswer pfn, int, int, int, int, const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    std::string strText = szFormat ? FormatV(szFormat, args) : std::string();
    va_end(args);
    m_confirms.push_back({nStringId, pOwner, pfn, strText});
    m_recorder.Line("confirm " + std::to_string(nStringId) + " " + strText);
}

void SimRemindSystem::ShowTipWithLink(int nType, int nStringId, const stHeadTipsNode*, int, const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    std::string strText = szFormat ? FormatV(szFormat, args) : std::string();
    va_end(args);
    m_recorder.tips.push_back({true, nType, nStringId, strText});
    m_recorder.Line("tiplink " + std::to_string(nType) + " " + std::to_string(nStringId) + " " + strText);
}

bool SimRemindSystem::AnswerConfirm(unsigned char cAnswer)
{
    if (m_confirms.empty() || m_confirms.back().pfn == nullptr)
        return false;
    const Confirm confirm = m_confirms.back();
    confirm.pfn(confirm.pOwner, cAnswer, confirm.nStringId);
    return true;
}
