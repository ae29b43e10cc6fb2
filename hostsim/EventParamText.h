#pragma once
#include <cstdint>
#include <string>

// The four parameters of an event a module raised or posted, as the
// transcript prints them, each after a space: a number as its number; a
// parameter that points to bytes of a length the host knows (the title
// tab's attribute lists) as "@" and those bytes in lower-case hex pairs up
// to the last non-zero one, so that two runs print the same line; a null
// one as 0.
std::string EventParamText(int nCategory, int nEventId, const intptr_t (&params)[4]);
