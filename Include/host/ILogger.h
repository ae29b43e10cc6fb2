#pragma once

// The host logger.
class ILogger
{
public:
    // One line under a category, printf-style.
    virtual void Log(const char* szCategory, const char* szFormat, ...) = 0;
};

// The host's trace log.
class ITraceLog
{
public:
    // One line with a level, the source file and line, printf-style.
    virtual void Trace(int nLevel, const char* szFile, int nLine, const char* szFormat, ...) = 0;
};
