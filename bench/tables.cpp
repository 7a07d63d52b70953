// Loading the environment texts (data file 1 of the build's data pack, or a
// made-up table of 1000 rows when there is no pack): reading and unscrambling
// alone against reading, unscrambling and cutting into cells.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "game/data/CsvUtil.h"
#include "game/data/FileLoadUtil.h"
#include "game/net/CodecSettings.h"
#include "game/net/VxCodec.h"

namespace {

namespace fs = std::filesystem;

// Row n: the number, then a text of words and three-byte characters, some
// with a format conversion, a few rows with extra columns.
std::string makeEnvTexts(int rows) {
    static const char* kWords[] = {"army", "general", "gold", "province", "league",
                                   "%d",   "%s",      "duel", "Wei"};
    static const char* kWide[] = {"\xE5\x88\x98", "\xE5\x85\xB3", "\xE5\xBC\xA0", "\xE6\x9B\xB9"};
    std::mt19937 rng(3);
    std::string text;
    for (int n = 0; n < rows; ++n) {
        text += std::to_string(n) + ",";
        size_t words = 2 + rng() % 10;
        for (size_t w = 0; w < words; ++w) {
            if (w > 0) text += ' ';
            text += rng() % 3 == 0 ? kWide[rng() % 4] : kWords[rng() % 9];
        }
        if (rng() % 10 == 0) text += ",1,0";
        text += '\n';
    }
    return text;
}

class TableFile {
public:
    TableFile() {
        // The pack sits beside the benchmarks in the build tree.
        std::error_code error;
        const fs::path pack = fs::read_symlink("/proc/self/exe", error).parent_path() / ".." / "data";
        if (!error && fs::exists(pack / "rvx001.vxk", error)) {
            size_ = static_cast<size_t>(fs::file_size(pack / "rvx001.vxk", error));
            FileLoadUtil::sharedFileLoadUtil()->setDataFolder(pack.string());
            return;
        }
        owned_ = true;
        folder_ = fs::temp_directory_path() / "ov-bench-tables";
        fs::create_directories(folder_);
        std::string text = makeEnvTexts(1000);
        std::vector<uint8_t> stored =
            VxCodec::Encode(std::vector<uint8_t>(text.begin(), text.end()), CodecSettings::kTableKey);
        std::ofstream(folder_ / "rvx001.vxk", std::ios::binary)
            .write(reinterpret_cast<const char*>(stored.data()), static_cast<std::streamsize>(stored.size()));
        size_ = stored.size();
        FileLoadUtil::sharedFileLoadUtil()->setDataFolder(folder_.string());
    }
    ~TableFile() {
        if (owned_) fs::remove_all(folder_);
    }
    size_t size() const { return size_; }

private:
    fs::path folder_;
    size_t size_ = 0;
    bool owned_ = false;
};

const TableFile& tableFile() {
    static TableFile file;
    return file;
}

void ReadAndUnscramble(benchmark::State& state) {
    const size_t size = tableFile().size();
    std::string text;
    for (auto _ : state) {
        FileLoadUtil::sharedFileLoadUtil()->readDataText("rvx001.vxk", text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void LoadTable(benchmark::State& state) {
    const size_t size = tableFile().size();
    CsvUtil csv;
    for (auto _ : state) {
        csv.loadFile("rvx001.vxk");
        benchmark::DoNotOptimize(csv.table("rvx001.vxk").rowCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

}  // namespace

BENCHMARK(ReadAndUnscramble);
BENCHMARK(LoadTable);
