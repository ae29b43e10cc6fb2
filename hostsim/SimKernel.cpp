/*
 * Logs, trace lines and the kernel's Send and Post calls become transcript lines, written only
 * while the recorder keeps. Send and Post answer 0 whether or not a line is written. Avatars come
 * from the module manager's figures.
 */
#include "hostsim/SimKernel.h"

#include <cstdarg>
#include "hostsim/SimGameUI.h"
#include "hostsim/SimModuleManager.h"

void SimLogger::Log(const char* szCategory, const char* szFormat, ...)
{
    // Returning before va_start means nothing is formatted or kept while the recorder does not
    // keep.
    if (!m_recorder.Keeps())
        return;
    va_list args;
    va_start(args, szFormat);
    std::string strText = FormatV(szFormat, args);
    va_end(args);
    // A null category is kept as an empty string; the transcript line carries only the text.
    m_recorder.logs.push_back({szCategory ? szCategory : "", strText});
    m_recorder.Line("log " + strText);
}

void SimTraceLog::Trace(int nLevel, const char* szFile, int nLine, const char* szFormat, ...)
{
    if (!m_recorder.Keeps())
        return;
    va_list args;
    va_start(args, szFormat);
    std::string strText = FormatV(szFormat, args);
    va_end(args);
    m_recorder.Line("trace " + std::to_string(nLevel) + " " + (szFile ? szFile : "") + ":" + std::to_string(nLine) + " " + strText);
}

SimKernel::SimKernel(Recorder& recorder, SimModuleManager& manager)
    : m_recorder(recorder), m_manager(manager), m_logger(recorder), m_traceLog(recorder)
{
}

IModuleManager* SimKernel::GetModuleManager()
{
    return m_bHasManager ? &m_manager : nullptr;
}

int SimKernel::Send(int nModuleId, intptr_t v1, intptr_t v2, intptr_t v3, intptr_t v4, intptr_t v5, intptr_t v6, intptr_t v7, bool)
{
    // Each value is cast to long to match %ld; the final bool is not used.
    if (m_recorder.Keeps())
        m_recorder.Line(Format("kernel-send %d %ld %ld %ld %ld %ld %ld %ld", nModuleId, long(v1), long(v2), long(v3), long(v4), long(v5), long(v6), long(v7)));
    return 0;
}

int SimKernel::Post(int nModuleId, intptr_t v1, intptr_t v2, intptr_t v3, intptr_t v4, intptr_t v5, intptr_t v6, intptr_t v7)
{
    if (m_recorder.Keeps())
        m_recorder.Line(Format("kernel-post %d %ld %ld %ld %ld %ld %ld %ld", nModuleId, long(v1), long(v2), long(v3), long(v4), long(v5), long(v6), long(v7)));
    return 0;
}

IAvatar* SimKernel::GetAvatar(int nFigureId)
{
    return m_manager.figures.Find(nFigureId);
}
