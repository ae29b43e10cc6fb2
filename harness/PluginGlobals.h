#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// Where the plug-ins loaded from strLibDir keep the globals their code may
// write (address, size): the named objects of their writable sections, less
// the sanitizers' and the fuzzer's own records and what the loader makes
// read-only after relocation (a library without a symbol table: every byte
// of those sections); never the red zones the address sanitizer keeps.
std::vector<std::pair<const void*, size_t>> PluginGlobals(const std::string& strLibDir);
