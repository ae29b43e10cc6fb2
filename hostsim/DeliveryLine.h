#pragma once
#include <string>
#include <vector>
#include "Event.h"

// The line --verbose prints for an event or server message the host
// delivers: what it was and the modules it reached ("nobody" when none).
// The parameters of an event a module raised print as its post or event
// line prints them; those of another event are its numbers.
std::string DeliveryLine(const stEvent& event, const std::vector<std::string>& reached, bool bRaisedByModule);
