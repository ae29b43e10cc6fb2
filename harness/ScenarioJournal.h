#pragma once
#include <utility>
#include <vector>
#include "hostsim/SimHost.h"

// The widget cells a scenario had the modules draw (host.draw), in the order
// first drawn, each once: what the open dialogs show.
class ScenarioJournal
{
public:
    // From now on keeps the cells host.draw is called with.
    void Start(SimHost& host);
    // Puts host.draw back as it was.
    void Stop(SimHost& host);

    const std::vector<std::pair<int, int>>& DrawnCells() const { return m_cells; }

private:
    static int KeepDrawnCell(lua_State* L);

    std::vector<std::pair<int, int>> m_cells;
};
