// What the modules the plug-ins offer cost, in the state the default scenario
// leaves, each figure beside the floor it is held against:
// - one idle frame of every module, against an empty Update per module;
// - one routed reply of message 112 that sends, against clearing the send buffer;
// - one Lua getter called from Lua, against a C function that returns one integer;
// - drawing the cells the scenario drew, against an empty draw callback per cell.
// The empty Updates and draw callbacks live in two libraries of their own
// (IdleFloor.cpp), so their calls cost what a call into a module costs.
// The host records nothing meanwhile, so the figures are what the modules spend.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <lua.hpp>
#include <map>
#include <string>
#include "GameLogic/Shared/UIContexts.h"
#include "bench/FloorLibraries.h"
#include "harness/ModuleHarness.h"
#include "harness/ScenarioJournal.h"
#include "tests/AllocationCount.h"  // every allocation of the program and the plug-ins passes it

namespace {
SimHost* g_pHost = nullptr;
ScenarioJournal* g_pJournal = nullptr;
FloorLibraries* g_pFloors = nullptr;
constexpr int kFrameMs = 16;
constexpr int kDrawKind = 17;
constexpr size_t kSendBufferBytes = kSendBufferSize;

size_t Allocations()
{
    return static_cast<size_t>(g_nAllocations.load(std::memory_order_relaxed));
}

void CountAllocations(benchmark::State& state, const char* szName, size_t nBefore)
{
    state.counters[szName] = benchmark::Counter(static_cast<double>(Allocations() - nBefore), benchmark::Counter::kAvgIterations);
}

// Every figure and floor runs in batches and counts the processor time of
// its fastest: a batch that shared its core with other work says nothing
// about the code.
constexpr int kBatches = 5;

double Fastest(const std::vector<double>& times)
{
    return times.empty() ? 0 : *std::min_element(times.begin(), times.end());
}

void InBatches(benchmark::internal::Benchmark* pBenchmark)
{
    pBenchmark->Repetitions(kBatches)->DisplayAggregatesOnly(true)->ComputeStatistics("min", Fastest);
}

size_t ModuleCount()
{
    return g_pHost->manager.GameModules().size();
}

// ---- The frame ----

std::vector<IUpdateAble*> UpdateFaces()
{
    std::vector<IUpdateAble*> faces;
    for (const auto& game : g_pHost->manager.GameModules())
        faces.push_back(UpdateAbleOf(game.pModule));
    return faces;
}

// The frame as the host runs it, without the host's own bookkeeping: the
// clock moves, every module updates.
void RunIdleFrames(benchmark::State& state, const std::vector<IUpdateAble*>& faces)
{
    const size_t nBefore = Allocations();
    for (auto _ : state) {
        g_pHost->SetTick(g_pHost->Tick() + kFrameMs);
        for (IUpdateAble* pFace : faces)
            benchmark::DoNotOptimize(pFace->Update(kFrameMs));
    }
    CountAllocations(state, "allocs_per_idle_frame", nBefore);
}

void BM_FrameUpdate(benchmark::State& state)
{
    RunIdleFrames(state, UpdateFaces());
    state.counters["modules"] = static_cast<double>(ModuleCount());
}
BENCHMARK(BM_FrameUpdate)->Apply(InBatches);

// One module's share of the idle frame (registered per module found).
void BM_IdleUpdateOf(benchmark::State& state, size_t nIndex)
{
    RunIdleFrames(state, {UpdateFaces().at(nIndex)});
}

// The same frame with the modules' Updates replaced by empty ones.
void BM_FloorEmptyUpdatePerModule(benchmark::State& state)
{
    const std::vector<IUpdateAble*> idle = g_pFloors->IdleUpdates(ModuleCount());
    if (idle.size() != ModuleCount()) {
        state.SkipWithError(("no idle modules: " + g_pFloors->Error()).c_str());
        return;
    }
    RunIdleFrames(state, idle);
}
BENCHMARK(BM_FloorEmptyUpdatePerModule)->Apply(InBatches);

// ---- The routed reply ----

// A dig reply for a hammer not in hand: the brick dig asks for its info again,
// one request that clears the whole send buffer, and changes nothing else.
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
    std::vector<uint8_t> body = {4, 0, 0, 136, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    body.shrink_to_fit();
    stEvent event = MakeEvent(kEvtCatServerMsg, 112, 0, reinterpret_cast<intptr_t>(body.data()));
    event.nBodyLen = body.size();
    const size_t nSendsBefore = g_pHost->recorder.nQuietCrossings;
    const size_t nBefore = Allocations();
    for (auto _ : state)
        for (IEventListener* pListener : listeners)
            benchmark::DoNotOptimize(pListener->OnEvent(&event));
    CountAllocations(state, "allocs_per_reply", nBefore);
    state.counters["crossings_per_reply"] = benchmark::Counter(
        static_cast<double>(g_pHost->recorder.nQuietCrossings - nSendsBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RoutedReply112)->Apply(InBatches);

void BM_FloorClearSendBuffer(benchmark::State& state)
{
    std::vector<unsigned char> buffer(kSendBufferBytes);
    for (auto _ : state) {
        std::memset(buffer.data(), 0, buffer.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorClearSendBuffer)->Apply(InBatches);

// ---- The Lua getter ----

// Whether the global function, called with no argument, answers a value and
// crosses nothing to the host: what a getter does.
bool ActsAsGetter(const std::string& strName)
{
    lua_State* L = g_pHost->gameUI.Lua();
    const int nBase = lua_gettop(L);
    lua_getglobal(L, strName.c_str());
    if (!lua_isfunction(L, -1)) {
        lua_settop(L, nBase);
        return false;
    }
    const size_t nCrossings = g_pHost->recorder.nQuietCrossings;
    const bool bAnswered = lua_pcall(L, 0, LUA_MULTRET, 0) == 0 && lua_gettop(L) > nBase;
    lua_settop(L, nBase);
    return bAnswered && g_pHost->recorder.nQuietCrossings == nCrossings;
}

// The first registered getter (a lua_Get… name) that formats no date, or the
// one NIMBRA_BENCH_GETTER names.
std::string GetterName()
{
    if (const char* szName = std::getenv("NIMBRA_BENCH_GETTER"))
        return szName;
    for (const auto& game : g_pHost->manager.GameModules())
        for (const std::string& strName : g_pHost->gameUI.LuaNamesOf(game.nId)) {
            const bool bDate = strName.find("Date") != std::string::npos || strName.find("Time") != std::string::npos;
            if (strName.rfind("lua_Get", 0) == 0 && !bDate && ActsAsGetter(strName))
                return strName;
        }
    return std::string();
}

int FloorGetter(lua_State* L)
{
    lua_pushinteger(L, 1);
    return 1;
}

// Calls the global function from a Lua loop, a batch at a time.
void CallFromLua(benchmark::State& state, const std::string& strFunction)
{
    constexpr int kBatch = 1000;
    g_pHost->RunLua("function __bench_call(n) local f = " + strFunction + " for i = 1, n do f() end end", "bench");
    lua_State* L = g_pHost->gameUI.Lua();
    while (state.KeepRunningBatch(kBatch)) {
        lua_getglobal(L, "__bench_call");
        lua_pushinteger(L, kBatch);
        if (lua_pcall(L, 1, 0, 0) != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            lua_pop(L, 1);
            break;
        }
    }
}

void BM_LuaGetterFromLua(benchmark::State& state)
{
    const std::string strGetter = GetterName();
    if (strGetter.empty()) {
        state.SkipWithError("no module registered a lua_Get... function");
        return;
    }
    state.SetLabel(strGetter);
    CallFromLua(state, strGetter);
}
BENCHMARK(BM_LuaGetterFromLua)->Apply(InBatches);

void BM_FloorLuaCallOfCFunction(benchmark::State& state)
{
    lua_register(g_pHost->gameUI.Lua(), "__bench_floor", FloorGetter);
    CallFromLua(state, "__bench_floor");
}
BENCHMARK(BM_FloorLuaCallOfCFunction)->Apply(InBatches);

// ---- Drawing ----

struct DrawnCell
{
    SimWindow* pWindow;
    stCellDrawCtx cell;
};

// The cells the default scenario drew, with their windows.
std::vector<DrawnCell> DrawnCells()
{
    std::vector<DrawnCell> cells;
    for (const auto& [nWidget, nCell] : g_pJournal->DrawnCells()) {
        DrawnCell drawn{&g_pHost->WidgetWindow(nWidget), stCellDrawCtx{}};
        drawn.cell.rect = drawn.pWindow->rect;
        drawn.cell.nWidgetId = nWidget;
        drawn.cell.nCellIndex = nCell;
        cells.push_back(drawn);
    }
    return cells;
}

// The cells the default scenario drew, drawn again as the host draws them
// (without the host's own copy of its callback list).
void BM_DrawOpenDialogs(benchmark::State& state)
{
    std::vector<DrawnCell> cells = DrawnCells();
    if (cells.empty()) {
        state.SkipWithError("the default scenario draws nothing");
        return;
    }
    std::vector<SimGameUI::Callback> callbacks;
    for (const SimGameUI::Callback& cb : g_pHost->gameUI.Callbacks())
        if (cb.nKind == kDrawKind)
            callbacks.push_back(cb);
    const auto DrawAll = [&]() {
        for (DrawnCell& drawn : cells)
            for (const SimGameUI::Callback& cb : callbacks)
                if ((cb.nFilter == 0 || cb.nFilter == drawn.cell.nWidgetId) && cb.pfn(&drawn.cell, drawn.pWindow, 0, 0) == 1)
                    break;
    };
    DrawAll();  // what a first draw makes once
    const size_t nBefore = Allocations();
    for (auto _ : state)
        DrawAll();
    CountAllocations(state, "allocs_per_draw", nBefore);
    state.counters["cells"] = static_cast<double>(cells.size());
}
BENCHMARK(BM_DrawOpenDialogs)->Apply(InBatches);

// One empty draw callback per drawn cell, called as the host calls a module's.
void BM_FloorEmptyDrawPerDrawnCell(benchmark::State& state)
{
    std::vector<DrawnCell> cells = DrawnCells();
    const std::vector<UICallback> callbacks = g_pFloors->EmptyDrawCallbacks(cells.size());
    if (callbacks.size() != cells.size()) {
        state.SkipWithError(("no empty draw callbacks: " + g_pFloors->Error()).c_str());
        return;
    }
    for (auto _ : state)
        for (size_t i = 0; i < cells.size(); ++i)
            benchmark::DoNotOptimize(callbacks[i](&cells[i].cell, cells[i].pWindow, 0, 0));
}
BENCHMARK(BM_FloorEmptyDrawPerDrawnCell)->Apply(InBatches);

// ---- The summary ----

// Keeps each run's time per iteration and counters for the summary.
class CSummaryReporter : public benchmark::ConsoleReporter
{
public:
    struct Figure
    {
        double dNs = 0;
        std::map<std::string, double> counters;
    };

    // Colours only on a terminal: the output of a pipe or a file stays plain text.
    CSummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // the time of the fastest batch; the counters of all (an allocation in any shows)
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Aggregate)
                continue;
            Figure& figure = figures[run.run_name.function_name];
            if (run.aggregate_name == "min")
                figure.dNs = run.GetAdjustedCPUTime();
            if (run.aggregate_name == "mean")
                for (const auto& [strName, counter] : run.counters)
                    figure.counters[strName] = counter.value;
        }
    }

    std::map<std::string, Figure> figures;
};

// A figure, its floor and their ratio, the goal when it has one, and one
// counter that must be zero when it has one.
struct SummaryRow
{
    const char* szFigure;
    const char* szFloor;
    double dGoal;  // 0: none
    const char* szZeroCounter;
};
const SummaryRow kSummary[] = {
    {"BM_FrameUpdate", "BM_FloorEmptyUpdatePerModule", 5, "allocs_per_idle_frame"},
    {"BM_RoutedReply112", "BM_FloorClearSendBuffer", 3, nullptr},
    {"BM_LuaGetterFromLua", "BM_FloorLuaCallOfCFunction", 3, nullptr},
    {"BM_DrawOpenDialogs", "BM_FloorEmptyDrawPerDrawnCell", 0, "allocs_per_draw"},
};

// One line per figure; false when a goal is missed.
bool PrintSummary(const CSummaryReporter& reporter)
{
    bool bAllMet = true;
    std::printf("\n%-22s %10s %-32s %10s %8s %6s\n", "figure", "ns", "floor", "floor ns", "ratio", "goal");
    for (const SummaryRow& row : kSummary) {
        auto itFigure = reporter.figures.find(row.szFigure);
        auto itFloor = reporter.figures.find(row.szFloor);
        if (itFigure == reporter.figures.end() || itFloor == reporter.figures.end()) {
            std::printf("%-22s not measured\n", row.szFigure);
            continue;
        }
        const double dRatio = itFloor->second.dNs > 0 ? itFigure->second.dNs / itFloor->second.dNs : 0;
        bool bMet = row.dGoal == 0 || dRatio <= row.dGoal;
        std::string strZero;
        if (row.szZeroCounter != nullptr) {
            const double dCount = itFigure->second.counters.count(row.szZeroCounter) ? itFigure->second.counters.at(row.szZeroCounter) : -1;
            bMet = bMet && dCount == 0;
            char szCount[64];
            std::snprintf(szCount, sizeof(szCount), " %s=%g", row.szZeroCounter, dCount);
            strZero = szCount;
        }
        char szGoal[16] = "-";
        if (row.dGoal != 0)
            std::snprintf(szGoal, sizeof(szGoal), "<=%g", row.dGoal);
        std::printf("%-22s %10.1f %-32s %10.1f %8.2f %6s %s%s\n", row.szFigure, itFigure->second.dNs, row.szFloor, itFloor->second.dNs, dRatio,
                    szGoal, bMet ? "met" : "MISSED", strZero.c_str());
        bAllMet = bAllMet && bMet;
    }
    auto itFrame = reporter.figures.find("BM_FrameUpdate");
    if (itFrame != reporter.figures.end() && ModuleCount() > 0)
        std::printf("idle frame per module: %.1f ns over %zu modules\n", itFrame->second.dNs / static_cast<double>(ModuleCount()), ModuleCount());
    return bAllMet;
}
}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    char szTemplate[] = "/tmp/nimbra-bench-XXXXXX";
    if (const char* szPath = mkdtemp(szTemplate))
        std::filesystem::current_path(szPath);
    FloorLibraries floors(BENCH_FLOOR_DIR);
    SimHost host;
    ScenarioJournal journal;
    g_pHost = &host;
    g_pJournal = &journal;
    g_pFloors = &floors;
    host.recorder.quiet = true;
    SetUpAllModules(host, BuiltPlugins(), &journal);
    for (size_t i = 0; i < ModuleCount(); ++i)
        benchmark::RegisterBenchmark(("BM_IdleUpdateOf/" + host.manager.GameModules()[i].strName).c_str(), BM_IdleUpdateOf, i)
            ->Apply(InBatches);
    CSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool bAllMet = PrintSummary(reporter);
    benchmark::Shutdown();
    g_pHost = nullptr;
    g_pJournal = nullptr;
    g_pFloors = nullptr;
    return bAllMet ? 0 : 1;
}
