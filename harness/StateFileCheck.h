#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PluginLoader;

// A local file a module reads and writes, with the magic field it starts with.
struct StateFileRow
{
    const char* szPath;      // as the module names it, relative to the working folder
    const char* szModule;    // the module that reads and writes it
    const char* szMagic;     // the magic text at the start of the file
    size_t nMagicWidth;      // bytes the magic field takes (its text, then zeros)
};

using FileBytes = std::optional<std::vector<uint8_t>>;  // nullopt: no file

// Puts the file in place (or removes it), creates and initialises the
// module alone in a fresh host, runs a few frames, releases it and answers
// what the file holds afterwards.
FileBytes RunModuleOnFile(const PluginLoader& loader, const StateFileRow& row, const FileBytes& before);

// Feeds the module random files, files with its magic and hostile versions
// and counts, its own file truncated and with a wrong magic. A file the
// module wrote must start with the magic and be read back and written again
// unchanged. One text per fault found; none when the module is not there.
std::vector<std::string> CheckStateFile(const PluginLoader& loader, const StateFileRow& row);
