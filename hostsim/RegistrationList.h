#pragma once
#include <string>
#include <vector>

class SimHost;

// What each module takes and gives, read from the host's live registrations:
// its events and server messages, its Lua functions and its UI callbacks.
// One line per item, modules in id order; what is registered under an id no
// module has (such as 0) comes last under that id. A Lua function or callback
// whose registration named the member of the core it belongs to shows that
// member in a column of its own.
std::vector<std::string> RegistrationList(const SimHost& host);
