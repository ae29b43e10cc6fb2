#pragma once
#include <string>

// The object the profiler library's DecleareProfile gives: marks named sections.
class IProfiler
{
public:
    // A section begins.
    virtual void Begin(const char* szName) = 0;
    // The section of that name ends.
    virtual void End(const char* szName) = 0;
};

// The profiler state of one module. With the marker file "EnableProfile" in
// the working directory the profiler library is loaded, and only from the
// folder of this library; without the marker the sections cost one flag test.
// The library is let go with the state, so the next module looks again.
struct stProfilerState
{
    bool bLookedFor = false;
    bool bEnabled = false;
    void* hLibrary = nullptr;
    IProfiler* pProfiler = nullptr;

    stProfilerState() = default;
    ~stProfilerState();
    stProfilerState(const stProfilerState&) = delete;
    stProfilerState& operator=(const stProfilerState&) = delete;

    // The profiler object, loading it on first need; null while disabled or
    // missing. Every frame asks: without the marker it is one test.
    IProfiler* Get() { return IsOff() ? nullptr : LookFor(); }
    // Looked for and found disabled: no section will ever be marked.
    bool IsOff() const { return bLookedFor && !bEnabled; }

private:
    IProfiler* LookFor();
};

// Marks a named section for the lifetime of the object.
class CProfileScope
{
public:
    CProfileScope(stProfilerState& state, const char* szName) : m_State(state), m_szName(szName)
    {
        if (IProfiler* pProfiler = m_State.Get())
            pProfiler->Begin(m_szName);
    }
    ~CProfileScope()
    {
        if (IProfiler* pProfiler = m_State.Get())
            pProfiler->End(m_szName);
    }
    CProfileScope(const CProfileScope&) = delete;
    CProfileScope& operator=(const CProfileScope&) = delete;

private:
    stProfilerState& m_State;
    const char* m_szName;
};

// The full path the profiler library is loaded from; "" when the folder of
// this library is unknown, in which case nothing is loaded.
std::string ProfilerLibraryPath();
