// Per-frame costs of every module the plug-ins offer, in the state the
// default scenario leaves: one frame of updates, one routed reply of message
// 112, one Lua getter called from Lua, and heap allocations per idle frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <lua.hpp>
#include <new>
#include "harness/ModuleHarness.h"

namespace {
// Every allocation of the program and the plug-ins passes here.
std::atomic<size_t> g_nAllocations{0};
SimHost* g_pHost = nullptr;
// Keeps the recorder from growing without end during long runs.
constexpr int64_t kClearEvery = 4096;
constexpr int kFrameMs = 16;

void ClearRecorderNow(benchmark::State& state)
{
    state.PauseTiming();
    g_pHost->recorder.Clear();
    state.ResumeTiming();
}

void BM_FrameUpdate(benchmark::State& state)
{
    g_pHost->Frames(1, kFrameMs);  // the host's list of update faces grows once
    size_t nAllocations = 0;
    for (auto _ : state) {
        const size_t nBefore = g_nAllocations.load(std::memory_order_relaxed);
        g_pHost->Frames(1, kFrameMs);
        nAllocations += g_nAllocations.load(std::memory_order_relaxed) - nBefore;
        if (state.iterations() % kClearEvery == 0)
            ClearRecorderNow(state);
    }
    state.counters["allocs_per_idle_frame"] = benchmark::Counter(static_cast<double>(nAllocations), benchmark::Counter::kAvgIterations);
    state.counters["modules"] = static_cast<double>(g_pHost->manager.GameModules().size());
}
BENCHMARK(BM_FrameUpdate);

// A reply of category 4 with result 0 for the brick dig's activity (136).
void BM_RoutedReply112(benchmark::State& state)
{
    std::vector<IEventListener*> listeners;
    for (const auto& sub : g_pHost->manager.Subscriptions())
        if (sub.nCategory == kEvtCatServerMsg && sub.nEventId == 112)
            listeners.push_back(sub.pListener);
    if (listeners.empty()) {
        state.SkipWithError("no module subscribes to message 112");
        return;
    }
    std::vector<uint8_t> body = {4, 0, 0, 136, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    body.shrink_to_fit();
    stEvent event = MakeEvent(kEvtCatServerMsg, 112, 0, reinterpret_cast<intptr_t>(body.data()));
    event.nBodyLen = body.size();
    for (auto _ : state) {
        for (IEventListener* pListener : listeners)
            benchmark::DoNotOptimize(pListener->OnEvent(&event));
        if (state.iterations() % kClearEvery == 0)
            ClearRecorderNow(state);
    }
}
BENCHMARK(BM_RoutedReply112);

// The first registered getter (a lua_Get… name), or the one NIMBRA_BENCH_GETTER names.
std::string GetterName()
{
    if (const char* szName = std::getenv("NIMBRA_BENCH_GETTER"))
        return szName;
    lua_State* L = g_pHost->gameUI.Lua();
    for (const auto& game : g_pHost->manager.GameModules())
        for (const std::string& strName : g_pHost->gameUI.LuaNamesOf(game.nId)) {
            lua_getglobal(L, strName.c_str());
            const bool bThere = lua_isfunction(L, -1);
            lua_pop(L, 1);
            if (bThere && strName.rfind("lua_Get", 0) == 0)
                return strName;
        }
    return std::string();
}

void BM_LuaGetterFromLua(benchmark::State& state)
{
    constexpr int kBatch = 1000;
    const std::string strGetter = GetterName();
    if (strGetter.empty()) {
        state.SkipWithError("no module registered a lua_Get... function");
        return;
    }
    state.SetLabel(strGetter);
    g_pHost->RunLua("function __bench_getter(n) local f = " + strGetter + " for i = 1, n do f() end end", "bench");
    lua_State* L = g_pHost->gameUI.Lua();
    while (state.KeepRunningBatch(kBatch)) {
        lua_getglobal(L, "__bench_getter");
        lua_pushinteger(L, kBatch);
        if (lua_pcall(L, 1, 0, 0) != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            lua_pop(L, 1);
            break;
        }
    }
}
BENCHMARK(BM_LuaGetterFromLua);
}  // namespace

void* operator new(size_t nSize)
{
    g_nAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(nSize ? nSize : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    char szTemplate[] = "/tmp/nimbra-bench-XXXXXX";
    if (const char* szPath = mkdtemp(szTemplate))
        std::filesystem::current_path(szPath);
    SimHost host;
    g_pHost = &host;
    SetUpAllModules(host, BuiltPlugins());
    host.recorder.Clear();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_pHost = nullptr;
    return 0;
}
