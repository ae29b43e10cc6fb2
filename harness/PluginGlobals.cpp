/*
 * Finds the writable globals of every loaded library in the strLibDir folder by reading each
 * library's ELF section headers and symbol table from its file. ScanLibrary runs for each loaded
 * object, and AddLibraryGlobals reads the headers while WritableSections decides which sections
 * count. Each object symbol in those sections, or each whole section when there is no symbol
 * table, goes through AddTouchableBytes. Spans from all libraries are then sorted and duplicates
 * dropped.
 */
#include "harness/PluginGlobals.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string_view>

// The address sanitizer's shadow; absent (null) in a build without it.
extern "C" {
// Both are weak, so each resolves to null when the sanitizer runtime is not linked, and both are
// checked before use.
__attribute__((weak)) void* __asan_region_is_poisoned(void*, size_t);
__attribute__((weak)) int __asan_address_is_poisoned(const volatile void*);
}

namespace {
using Span = std::pair<const void*, size_t>;

// Globals the tools add: written when a library loads or a check reports,
// and the fuzzer's coverage counters, which it reads after each input.
constexpr std::string_view kToolPrefixes[] = {"__unnamed_", "__sancov", "__asan", "___asan", "__odr_asan", "__ubsan"};

bool IsToolName(std::string_view name)
{
    return std::any_of(std::begin(kToolPrefixes), std::end(kToolPrefixes),
                       [&](std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; });
}

// Reads nSize bytes at nOffset of the file; false when it holds fewer.
bool ReadAt(int nFd, size_t nOffset, void* pOut, size_t nSize)
{
    return pread(nFd, pOut, nSize, static_cast<off_t>(nOffset)) == static_cast<ssize_t>(nSize);
}

// The count is sh_size divided by the entry size, dropping a partial last entry; a failed read
// yields an empty table, never a partial one.
template <class T>
std::vector<T> ReadTable(int nFd, const Elf64_Shdr& shdr)
{
    std::vector<T> items(shdr.sh_size / sizeof(T));
    if (!ReadAt(nFd, shdr.sh_offset, items.data(), items.size() * sizeof(T)))
        items.clear();
    return items;
}

std::string_view NameAt(const std::vector<char>& names, size_t nAt)
{
    return nAt < names.size() ? std::string_view(names.data() + nAt) : std::string_view();
}

// The sections module code may write: allocated, writable, not thread-local
// templates, not made read-only after relocation, not a tool's.
std::vector<bool> WritableSections(const dl_phdr_info& info, const std::vector<Elf64_Shdr>& shdrs,
                                   const std::vector<char>& sectionNames)
{
    // Zero bounds when there is no PT_GNU_RELRO segment make the range empty, so it excludes
    // nothing; p_vaddr and sh_addr are both unrelocated, so they compare directly.
    uintptr_t nRelroBegin = 0;
    uintptr_t nRelroEnd = 0;
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        if (info.dlpi_phdr[i].p_type == PT_GNU_RELRO) {
            nRelroBegin = info.dlpi_phdr[i].p_vaddr;
            nRelroEnd = nRelroBegin + info.dlpi_phdr[i].p_memsz;
        }
    }
    std::vector<bool> writable(shdrs.size());
    for (size_t i = 0; i < shdrs.size(); ++i) {
        const Elf64_Shdr& shdr = shdrs[i];
        writable[i] = (shdr.sh_flags & (SHF_ALLOC | SHF_WRITE)) == (SHF_ALLOC | SHF_WRITE) &&
                      (shdr.sh_flags & SHF_TLS) == 0 && !(shdr.sh_addr >= nRelroBegin && shdr.sh_addr < nRelroEnd) &&
                      !IsToolName(NameAt(sectionNames, shdr.sh_name));
    }
    return writable;
}

// The bytes of a range a program may touch: an instrumented global's red
// zone, which its symbol's size takes in, is the sanitizer's.
void AddTouchableBytes(uint8_t* p, uint8_t* pEnd, std::vector<Span>& spans)
{
    if (__asan_region_is_poisoned == nullptr || __asan_address_is_poisoned == nullptr) {
        spans.emplace_back(p, static_cast<size_t>(pEnd - p));
        return;
    }
    // __asan_region_is_poisoned gives the first poisoned byte or null; the clean bytes before it
    // become a span, then the poisoned run is stepped over byte by byte. A 64-byte symbol whose
    // last 24 bytes are red zone yields one 40-byte span.
    while (p < pEnd) {
        auto* pPoisoned = static_cast<uint8_t*>(__asan_region_is_poisoned(p, static_cast<size_t>(pEnd - p)));
        uint8_t* const pStop = pPoisoned != nullptr ? pPoisoned : pEnd;
        if (pStop > p)
            spans.emplace_back(p, static_cast<size_t>(pStop - p));
        p = pStop;
        while (p < pEnd && __asan_address_is_poisoned(p))
            ++p;
    }
}

void AddLibraryGlobals(const dl_phdr_info& info, std::vector<Span>& spans)
{
    const int nFd = open(info.dlpi_name, O_RDONLY | O_CLOEXEC);
    if (nFd < 0)
        return;
    Elf64_Ehdr header{};
    std::vector<Elf64_Shdr> shdrs;
    // Only 64-bit section headers are accepted; on a short read or a different entry size the list
    // stays empty and the library adds nothing.
    if (ReadAt(nFd, 0, &header, sizeof(header)) && header.e_shentsize == sizeof(Elf64_Shdr)) {
        shdrs.resize(header.e_shnum);
        if (!ReadAt(nFd, header.e_shoff, shdrs.data(), shdrs.size() * sizeof(Elf64_Shdr)))
            shdrs.clear();
    }
    const std::vector<char> sectionNames = header.e_shstrndx < shdrs.size() ? ReadTable<char>(nFd, shdrs[header.e_shstrndx]) : std::vector<char>();
    const std::vector<bool> writable = WritableSections(info, shdrs, sectionNames);
    const auto symtab = std::find_if(shdrs.begin(), shdrs.end(), [](const Elf64_Shdr& shdr) { return shdr.sh_type == SHT_SYMTAB; });
    // When there is no static symbol table, as in a stripped library, or its string-table link is
    // bad, every writable section is taken whole instead.
    if (symtab == shdrs.end() || symtab->sh_link >= shdrs.size()) {
        for (size_t i = 0; i < shdrs.size(); ++i) {
            auto* pBegin = reinterpret_cast<uint8_t*>(info.dlpi_addr + shdrs[i].sh_addr);
            if (writable[i])
                AddTouchableBytes(pBegin, pBegin + shdrs[i].sh_size, spans);
        }
        close(nFd);
        return;
    }
    const std::vector<Elf64_Sym> symbols = ReadTable<Elf64_Sym>(nFd, *symtab);
    const std::vector<char> names = ReadTable<char>(nFd, shdrs[symtab->sh_link]);
    close(nFd);
    for (const Elf64_Sym& symbol : symbols) {
        // Functions, zero-size objects, tool names and section numbers past the header table, such
        // as the reserved ones for absolute and common symbols, are all skipped.
        if (ELF64_ST_TYPE(symbol.st_info) != STT_OBJECT || symbol.st_size == 0 || symbol.st_shndx >= writable.size() ||
            !writable[symbol.st_shndx] || IsToolName(NameAt(names, symbol.st_name)))
            continue;
        auto* pBegin = reinterpret_cast<uint8_t*>(info.dlpi_addr + symbol.st_value);
        AddTouchableBytes(pBegin, pBegin + symbol.st_size, spans);
    }
}

struct LibraryScan
{
    std::filesystem::path folder;
    std::vector<Span> spans;
};

int ScanLibrary(dl_phdr_info* pInfo, size_t, void* pData)
{
    auto* pScan = static_cast<LibraryScan*>(pData);
    // The main program's entry has an empty name. The folder match is lexical, with no link
    // resolution, and takes only files directly in the folder.
    if (pInfo->dlpi_name != nullptr && pInfo->dlpi_name[0] != '\0' &&
        std::filesystem::path(pInfo->dlpi_name).parent_path().lexically_normal() == pScan->folder)
        AddLibraryGlobals(*pInfo, pScan->spans);
    return 0;
}
}  // namespace

std::vector<std::pair<const void*, size_t>> PluginGlobals(const std::string& strLibDir)
{
    LibraryScan scan{std::filesystem::path(strLibDir).lexically_normal(), {}};
    dl_iterate_phdr(&ScanLibrary, &scan);
    // an object named twice (an alias) is kept once
    std::sort(scan.spans.begin(), scan.spans.end());
    scan.spans.erase(std::unique(scan.spans.begin(), scan.spans.end()), scan.spans.end());
    return scan.spans;
}
