/*
 * Tests how a module copes with its state file. Each run writes the input file to disk at the
 * row's path, loads only that module into a new host, runs a few frames, releases the host and
 * reads back whatever file is left. The inputs are: no file, random files, files that start with
 * the magic and carry hostile headers, and the module's own output cut short or with its first
 * byte flipped. Whatever the module writes must start with the magic field and come back unchanged
 * from one more run, so each written file costs a second run. All runs share the one file on disk.
 */
#include "harness/StateFileCheck.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include "hostsim/PluginLoader.h"
#include "hostsim/SimHost.h"

namespace {
// Frames long enough for a module's slowest update gate to open.
constexpr int kFrames = 3;
// Three frames of 2000 ms each: 6000 ms in all, passed to host.Frames.
constexpr int kFrameMs = 2000;
// A file of up to this many bytes is truncated at every length.
constexpr size_t kEveryCutUpTo = 512;

void WriteFile(const std::filesystem::path& path, const FileBytes& bytes)
{
    // The client's folders exist even when the file does not.
    std::error_code ec;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    // The old file is removed first so that a nullopt input leaves no file at all; errors are
    // ignored through ec.
    std::filesystem::remove(path, ec);
    if (!bytes)
        return;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
}

FileBytes ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // A missing file gives nullopt, which is not the same as an empty file (an empty vector).
    if (!file)
        return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> MagicField(const StateFileRow& row)
{
    std::vector<uint8_t> field(row.szMagic, row.szMagic + std::strlen(row.szMagic));
    // The magic text followed by zeros up to nMagicWidth; for example "AB" with width 4 gives 41
    // 42 00 00. Text longer than the width is kept whole.
    field.resize(std::max(field.size(), row.nMagicWidth), 0);
    return field;
}

void AppendInt32(std::vector<uint8_t>& bytes, int32_t nValue)
{
    // Little-endian: 0x10000 becomes 00 00 01 00, and -1 becomes ff ff ff ff.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(nValue) >> (8 * i)));
}

std::vector<uint8_t> RandomBytes(std::mt19937& rng, size_t nCount)
{
    std::vector<uint8_t> bytes(nCount);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(rng());
    return bytes;
}

std::vector<uint8_t> Concat(std::vector<uint8_t> head, const std::vector<uint8_t>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Files that owe nothing to the module's own output.
std::vector<std::vector<uint8_t>> ForeignFiles(const StateFileRow& row)
{
    // A fixed seed gives the same inputs on every run, so any fault shows up again.
    std::mt19937 rng(20240611);
    const std::vector<uint8_t> magic = MagicField(row);
    std::vector<std::vector<uint8_t>> files;
    for (size_t nSize : {size_t(1), size_t(7), size_t(64), size_t(4096)})
        files.push_back(RandomBytes(rng, nSize));
    // Size 0 gives the magic field alone.
    for (size_t nSize : {size_t(0), size_t(3), size_t(64), size_t(4096)})
        files.push_back(Concat(magic, RandomBytes(rng, nSize)));
    // 7 versions times 6 counts: 42 headers, each followed by 256 random bytes, for 50 foreign
    // files in all.
    for (int32_t nVersion : {0, 1, 2, 3, 4, 5, -1})
        for (int32_t nCount : {0, 1, 2, 0x10000, 0x7FFFFFFF, -1}) {
            std::vector<uint8_t> file = magic;
            AppendInt32(file, nVersion);
            AppendInt32(file, nCount);
            files.push_back(Concat(file, RandomBytes(rng, 256)));
        }
    return files;
}

// The module's own file cut short at many lengths, and with a wrong magic.
std::vector<std::vector<uint8_t>> DamagedCopies(const std::vector<uint8_t>& own)
{
    std::vector<std::vector<uint8_t>> files;
    // A file of up to 512 bytes is cut at every length; a larger one in steps of size/64. For 1000
    // bytes the step is 15, giving 67 cuts: 0, 15, …, 990.
    const size_t nStep = own.size() <= kEveryCutUpTo ? 1 : own.size() / 64;
    // The cut length stays below the size, so the intact file is never one of the inputs.
    for (size_t nCut = 0; nCut < own.size(); nCut += nStep)
        files.emplace_back(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(nCut));
    if (!own.empty()) {
        files.push_back(own);
        // Inverting the first byte breaks the magic whatever it holds.
        files.back()[0] ^= 0xFF;
    }
    return files;
}

std::string Describe(const std::string& strWhat, const std::vector<uint8_t>& bytes)
{
    return strWhat + " (" + std::to_string(bytes.size()) + " bytes: " +
           HexBytes(bytes.data(), std::min<size_t>(bytes.size(), 48)) + ")";
}

// What the module wrote from `before` must be sound; an untouched or removed file is.
void CheckWritten(const PluginLoader& loader, const StateFileRow& row, const FileBytes& before, const FileBytes& after,
                  const std::string& strInput, std::vector<std::string>& faults)
{
    // Comparing the optionals treats two nullopts as equal.
    if (!after || after == before)
        return;
    const std::vector<uint8_t> magic = MagicField(row);
    if (after->size() < magic.size() || !std::equal(magic.begin(), magic.end(), after->begin())) {
        faults.push_back(Describe(std::string(row.szPath) + " written without its magic after " + strInput, *after));
        return;
    }
    // Runs the module once more on its own output, which must come back byte for byte.
    const FileBytes again = RunModuleOnFile(loader, row, after);
    if (again != after)
        faults.push_back(Describe(std::string(row.szPath) + " not read back as written after " + strInput, *after));
}
}  // namespace

FileBytes RunModuleOnFile(const PluginLoader& loader, const StateFileRow& row, const FileBytes& before)
{
    WriteFile(row.szPath, before);
    {
        SimHost host;
        if (loader.Load(host, row.szModule) == nullptr)
            return before;
        host.InitAll();
        host.Frames(kFrames, kFrameMs);
    }
    return ReadFile(row.szPath);
}

std::vector<std::string> CheckStateFile(const PluginLoader& loader, const StateFileRow& row)
{
    std::vector<std::string> faults;
    const auto names = loader.ModuleNames();
    // A module that is not loaded gives no faults.
    if (std::find(names.begin(), names.end(), row.szModule) == names.end())
        return faults;

    // The module's own file starts from nothing; it also feeds DamagedCopies.
    const FileBytes own = RunModuleOnFile(loader, row, std::nullopt);
    CheckWritten(loader, row, std::nullopt, own, "no file", faults);
    std::vector<std::vector<uint8_t>> inputs = ForeignFiles(row);
    if (own) {
        for (auto& damaged : DamagedCopies(*own))
            inputs.push_back(std::move(damaged));
    }
    for (const std::vector<uint8_t>& input : inputs) {
        const FileBytes after = RunModuleOnFile(loader, row, input);
        // The fault text holds the hex of both the input and the output.
        CheckWritten(loader, row, input, after, Describe("reading", input), faults);
    }
    return faults;
}
