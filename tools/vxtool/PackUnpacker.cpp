// Unscrambling a pack into plain files.
#include "tools/vxtool/PackUnpacker.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "game/net/CodecSettings.h"
#include "game/net/VxCodec.h"
#include "tools/vxtool/Command.h"
#include "tools/vxtool/PackBuilder.h"

namespace vxtool {
namespace fs = std::filesystem;

// Turns a pack folder into editable files, choosing the treatment of each by its name alone.
// unpack lists the folder, then reads, converts and writes one file at a time; isTableName decides
// which of two keys and which extension a .vxk file gets, and envSource derives a second, sparse
// file from the decoded vx001 table. Other files pass through with their bytes unchanged. The
// first read or write failure ends the run, leaving the files written so far in place.
bool PackUnpacker::isTableName(const std::string& n) {
    auto digits = [&](size_t at) {
        // The size test comes first because it keeps the iterator range and compare inside the
        // string. "vx001.vxk" has 9 characters, so it fits at = 2 (2 + 7); "rvx002.vxk" has 10 and
        // fits at = 3.
        return n.size() == at + 7 && std::all_of(n.begin() + at, n.begin() + at + 3, [](char c) { return c >= '0' && c <= '9'; }) &&
               n.compare(at + 3, 4, ".vxk") == 0;
    };
    return (n.compare(0, 2, "vx") == 0 && digits(2)) || ((n.compare(0, 3, "rvx") == 0 || n.compare(0, 3, "fvx") == 0) && digits(3));
}

std::string PackUnpacker::envSource(const std::string& fileOne) {
    std::string out = "number,text\n";
    size_t start = 0;
    while (start < fileOne.size()) {
        size_t end = fileOne.find('\n', start);
        if (end == std::string::npos) end = fileOne.size();
        const std::string row = fileOne.substr(start, end - start);
        start = end + 1;
        const size_t comma = row.find(',');
        // Rows without a comma or with nothing after it are dropped, so "3,\n4,abc" yields only
        // "4,abc" under the header. The first comma alone splits the row, so later ones stay in
        // the text.
        if (comma != std::string::npos && comma + 1 < row.size()) out += row + "\n";
    }
    return out;
}

int PackUnpacker::unpack(const std::string& packDir, const std::string& outDir, bool quiet) {
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) return fail("pack unpack: cannot create " + outDir + ": " + ec.message());
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(packDir, ec))
        if (e.is_regular_file() && e.path().filename().string()[0] != '.') files.push_back(e.path());
    if (ec) return fail("pack unpack: cannot read " + packDir + ": " + ec.message());
    // Directory iteration has no defined order; sorting makes the order of work, and so the file
    // named by a first failure, repeatable.
    std::sort(files.begin(), files.end());
    std::string error;
    for (const fs::path& p : files) {
        const std::string name = p.filename().string();
        std::vector<uint8_t> bytes;
        if (!readBytes(p.string(), bytes, error)) return fail("pack unpack: " + error);
        const std::string stem = p.stem().string();
        std::string target = name;
        if (p.extension() == ".vxk") {
            const bool table = isTableName(name) || name == PackBuilder::kDigestTable;
            bytes = VxCodec::Decode(bytes, table ? CodecSettings::kTableKey : CodecSettings::kPictureKey);
            target = stem + (table ? ".csv" : ".png");
            // This name passes isTableName, so bytes is already decoded text here. env.csv is
            // written in addition to vx001.csv, which the common write below still produces.
            if (name == "vx001.vxk") {
                const std::string env = envSource(std::string(bytes.begin(), bytes.end()));
                if (!writeBytes(outDir + "/env.csv", std::vector<uint8_t>(env.begin(), env.end()), error))
                    return fail("pack unpack: " + error);
            }
        }
        if (!writeBytes(outDir + "/" + target, bytes, error)) return fail("pack unpack: " + error);
    }
    if (!quiet) std::cout << "unpacked " << files.size() << " files into " << outDir << "\n";
    return kExitOk;
}

}  // namespace vxtool
