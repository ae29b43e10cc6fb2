#pragma once
#include <map>
#include <utility>
#include "IPositionQuery.h"
#include "hostsim/SimModule.h"

// What lies at a map position: answers the test sets, 0 elsewhere.
class SimPositionQuery : public TSimModule<IPositionQuery>
{
public:
    SimPositionQuery() : TSimModule<IPositionQuery>("PositionQuery") {}

    int Query(int nX, int nY) override
    {
        auto it = answers.find({nX, nY});
        return it == answers.end() ? 0 : it->second;
    }

    std::map<std::pair<int, int>, int> answers;
};
