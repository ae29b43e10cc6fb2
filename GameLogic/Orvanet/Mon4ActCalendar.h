#pragma once
#include "GameLogic/Shared/DateTime.h"

struct lua_State;

// The fixed dates of the activity panel, built when the library loads.
extern const stDateTime stSignBegin;
extern const stDateTime stRepSignBegin;
extern const stDateTime stRepSignEnd;
extern const stDateTime stSignEnd;

constexpr int kSignDays = 34;
constexpr int kRepSignDays = 15;
constexpr int kExamSessionCount = 6;

// One evening exam session, start and end included.
struct stExamSession
{
    stDateTime stStart;
    stDateTime stEnd;
};
extern const stExamSession stExamSessions[kExamSessionCount];
// The exam's days: from the first day until before the day it is over.
extern const stDateTime stExamFirstDay;
extern const stDateTime stExamOverDay;

// The weekly experience coefficient at that moment, in single precision.
float ExpCoeffAt(const stDateTime& now);

int lua_GetExpCoeff(lua_State* L);
