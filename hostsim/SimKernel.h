/*
 * Declares the kernel with its logger and trace log, which all write to one recorder held by
 * reference. The kernel also holds the module manager by reference, so both must outlive it. Each
 * service is handed out by default and can be switched off.
 */
#pragma once
#include "IKernel.h"
#include "ILogger.h"
#include "hostsim/Recorder.h"

class SimModuleManager;

class SimLogger : public ILogger
{
public:
    explicit SimLogger(Recorder& recorder) : m_recorder(recorder) {}
    void Log(const char* szCategory, const char* szFormat, ...) override;

private:
    Recorder& m_recorder;
};

class SimTraceLog : public ITraceLog
{
public:
    explicit SimTraceLog(Recorder& recorder) : m_recorder(recorder) {}
    void Trace(int nLevel, const char* szFile, int nLine, const char* szFormat, ...) override;

private:
    Recorder& m_recorder;
};

// The kernel; each of its services can be taken away to test a module without it.
class SimKernel : public IKernel
{
public:
    SimKernel(Recorder& recorder, SimModuleManager& manager);

    IModuleManager* GetModuleManager() override;
    ILogger* GetLogger() override { return m_bHasLogger ? &m_logger : nullptr; }
    ITraceLog* GetTraceLog() override { return m_bHasTraceLog ? &m_traceLog : nullptr; }
    int Send(int nModuleId, intptr_t v1, intptr_t v2, intptr_t v3, intptr_t v4, intptr_t v5, intptr_t v6, intptr_t v7, bool bFlag) override;
    int Post(int nModuleId, intptr_t v1, intptr_t v2, intptr_t v3, intptr_t v4, intptr_t v5, intptr_t v6, intptr_t v7) override;
    IAvatar* GetAvatar(int nFigureId) override;

    // Once a service is switched off, its getter answers null from the next call on; a pointer
    // taken earlier still points at the member.
    void SetHasModuleManager(bool bOn) { m_bHasManager = bOn; }
    void SetHasLogger(bool bOn) { m_bHasLogger = bOn; }
    void SetHasTraceLog(bool bOn) { m_bHasTraceLog = bOn; }

private:
    Recorder& m_recorder;
    SimModuleManager& m_manager;
    // Built in the constructor on the same recorder the kernel holds.
    SimLogger m_logger;
    SimTraceLog m_traceLog;
    bool m_bHasManager = true;
    bool m_bHasLogger = true;
    bool m_bHasTraceLog = true;
};
