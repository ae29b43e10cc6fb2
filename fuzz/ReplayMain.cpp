// Replays fuzz inputs without libFuzzer: every file named, and every file of
// every folder named (hidden ones aside), in name order.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Both are linked in from the fuzz target; Initialize gets the replayer's own argument count and
// vector, once, before the first input.
extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize);

namespace {
// A folder gives the regular files directly inside it, not those in subfolders, skips names that
// start with '.', and sorts them by path; any other existing path is taken as it stands. Sorting
// happens per argument, so the arguments keep their command-line order.
std::vector<std::filesystem::path> InputsOf(const std::filesystem::path& path)
{
    std::vector<std::filesystem::path> inputs;
    if (std::filesystem::is_directory(path)) {
        for (const auto& entry : std::filesystem::directory_iterator(path))
            if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
                inputs.push_back(entry.path());
    } else {
        inputs.push_back(path);
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

std::vector<uint8_t> ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path = std::filesystem::absolute(argv[i]);
        // Every path is checked before anything runs, so one unknown path exits with 2 and no
        // input is replayed.
        if (!std::filesystem::exists(path)) {
            std::fprintf(stderr, "replay: no such file or folder: %s\n", argv[i]);
            return 2;
        }
        for (auto& input : InputsOf(path))
            inputs.push_back(std::move(input));
    }
    LLVMFuzzerInitialize(&argc, &argv);
    for (const auto& input : inputs) {
        // Named before it runs, so a sanitizer report says which input it was.
        std::printf("replay %s\n", input.filename().c_str());
        std::fflush(stdout);
        // A file that cannot be opened reads as empty, so the target still runs once with size 0.
        const std::vector<uint8_t> bytes = ReadAll(input);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
