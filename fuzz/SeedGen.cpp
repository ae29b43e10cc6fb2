// Writes the message-fuzzing seeds of the seed lists into a corpus folder.
//
// usage: fuzz_seedgen LIST_OR_FOLDER... CORPUS_FOLDER
//
// A list line is "<message id> <label> <body>", the body in hex pairs
// (spaces anywhere between whole bytes); a group in braces is a count, as
// wide as its bytes: "{03}" a byte, "{0300}" a little-endian 16-bit count.
// "@N" (decimal) fills zeros up to byte N, where a far field begins: the
// result of a message 15 reply is at "@10251".
// '#' starts a comment. Each line gives "<id>-<label>-valid", "-truncated"
// (the first half of the body), "-max" (every count all ones) when it has a
// count, and each message id "<id>-empty". A corpus file is the message id
// (16-bit little-endian) followed by the body.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
struct Seed
{
    int nMsgId = 0;
    std::string strLabel;
    std::vector<uint8_t> valid;
    std::vector<uint8_t> max;
    bool bHasCount = false;
};

bool AppendHex(const std::string& strHex, std::vector<uint8_t>& valid, std::vector<uint8_t>& max, bool bCount)
{
    if (strHex.empty() || strHex.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < strHex.size(); i += 2) {
        size_t nUsed = 0;
        const unsigned long uByte = std::stoul(strHex.substr(i, 2), &nUsed, 16);
        if (nUsed != 2)
            return false;
        valid.push_back(static_cast<uint8_t>(uByte));
        max.push_back(bCount ? 0xFF : static_cast<uint8_t>(uByte));
    }
    return true;
}

// Zeros up to byte nOffset given in decimal; false when the body is already past it.
bool PadTo(const std::string& strOffset, std::vector<uint8_t>& valid, std::vector<uint8_t>& max)
{
    size_t nUsed = 0;
    const unsigned long uOffset = std::stoul(strOffset, &nUsed, 10);
    if (nUsed != strOffset.size() || uOffset < valid.size())
        return false;
    valid.resize(uOffset, 0);
    max.resize(uOffset, 0);
    return true;
}

// One token of a body: hex bytes, a count in braces or "@N"; false when malformed.
bool AppendToken(const std::string& strToken, Seed& seed)
{
    try {
        if (strToken.front() == '@')
            return PadTo(strToken.substr(1), seed.valid, seed.max);
        const bool bCount = strToken.front() == '{' && strToken.back() == '}';
        const std::string strHex = bCount ? strToken.substr(1, strToken.size() - 2) : strToken;
        seed.bHasCount = seed.bHasCount || bCount;
        return AppendHex(strHex, seed.valid, seed.max, bCount);
    } catch (const std::exception&) {
        return false;
    }
}

// One line into a seed; false (with the reason) when it is malformed.
bool ParseLine(const std::string& strLine, Seed& seed, std::string& strError)
{
    std::istringstream in(strLine);
    std::string strToken;
    if (!(in >> seed.nMsgId >> seed.strLabel) || seed.nMsgId <= 0 || seed.nMsgId > 0xFFFF) {
        strError = "needs a message id (1 to 65535) and a label";
        return false;
    }
    while (in >> strToken) {
        if (!AppendToken(strToken, seed)) {
            strError = "not hex bytes, nor an offset at or past the bytes before it: " + strToken;
            return false;
        }
    }
    return true;
}

bool ReadList(const std::filesystem::path& path, std::vector<Seed>& seeds)
{
    std::ifstream file(path);
    std::string strLine;
    for (int nLine = 1; std::getline(file, strLine); ++nLine) {
        strLine = strLine.substr(0, strLine.find('#'));
        if (strLine.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        Seed seed;
        std::string strError;
        if (!ParseLine(strLine, seed, strError)) {
            std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), nLine, strError.c_str());
            return false;
        }
        seeds.push_back(std::move(seed));
    }
    return true;
}

void WriteInput(const std::filesystem::path& dir, const std::string& strName, int nMsgId, const std::vector<uint8_t>& body)
{
    std::ofstream file(dir / strName, std::ios::binary | std::ios::trunc);
    const char idBytes[2] = {static_cast<char>(nMsgId & 0xFF), static_cast<char>(nMsgId >> 8)};
    file.write(idBytes, 2);
    file.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_seedgen LIST_OR_FOLDER... CORPUS_FOLDER\n");
        return 2;
    }
    std::vector<std::filesystem::path> lists;
    for (int i = 1; i < argc - 1; ++i) {
        if (std::filesystem::is_directory(argv[i])) {
            for (const auto& entry : std::filesystem::directory_iterator(argv[i]))
                if (entry.path().extension() == ".txt")
                    lists.push_back(entry.path());
        } else {
            lists.emplace_back(argv[i]);
        }
    }
    std::sort(lists.begin(), lists.end());
    std::vector<Seed> seeds;
    for (const auto& list : lists)
        if (!ReadList(list, seeds))
            return 1;

    const std::filesystem::path out = argv[argc - 1];
    std::filesystem::create_directories(out);
    std::set<int> msgIds;
    for (const Seed& seed : seeds) {
        const std::string strStem = std::to_string(seed.nMsgId) + "-" + seed.strLabel;
        WriteInput(out, strStem + "-valid", seed.nMsgId, seed.valid);
        WriteInput(out, strStem + "-truncated", seed.nMsgId, {seed.valid.begin(), seed.valid.begin() + seed.valid.size() / 2});
        if (seed.bHasCount)
            WriteInput(out, strStem + "-max", seed.nMsgId, seed.max);
        msgIds.insert(seed.nMsgId);
    }
    for (int nMsgId : msgIds)
        WriteInput(out, std::to_string(nMsgId) + "-empty", nMsgId, {});
    std::printf("%zu seed lines, %zu messages\n", seeds.size(), msgIds.size());
    return 0;
}
