#pragma once
#include <string>
#include <vector>
#include "Velmark/VelmarkFixture.h"

// The achievement module loaded for the ranking view, with the library's list
// type and refresh limit as at load and the recorder emptied after start-up.
class RankingHostTest : public VelmarkHostTest
{
protected:
    void SetUp() override
    {
        CRankingLogic::ResetLoadState();
        Load();
        host.recorder.Clear();
        host.infoSystem.printed.clear();
    }

    CRankingLogic& Ranking() { return Module().GetRankingLogic(); }

    std::vector<int> Ranks(int nType)
    {
        std::vector<int> ranks;
        for (const stRankEntry& entry : Ranking().GetList(nType).entries)
            ranks.push_back(entry.nRank);
        return ranks;
    }
};
