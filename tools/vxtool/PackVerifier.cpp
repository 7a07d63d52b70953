// Checking a pack against its digest table.
#include "tools/vxtool/PackVerifier.h"

#include <filesystem>
#include <iostream>

#include "game/net/CodecSettings.h"
#include "game/net/VxCodec.h"
#include "game/net/VxMD5.h"
#include "tools/vxtool/Command.h"
#include "tools/vxtool/PackBuilder.h"

namespace vxtool {

// Checks a pack by recomputing the digests it records about itself. readDigestTable decodes the
// table with the table key and splits it into name and digest pairs, refusing the whole table at
// the first malformed row; verify then reads each listed file and compares. Files in the folder
// that the table doesn't list are not looked at.
bool PackVerifier::readDigestTable(const std::string& packDir, std::vector<DigestRow>& rows, std::string& error) {
    std::vector<uint8_t> stored;
    if (!readBytes(packDir + "/" + PackBuilder::kDigestTable, stored, error)) return false;
    const std::vector<uint8_t> plain = VxCodec::Decode(stored, CodecSettings::kTableKey);
    const std::string text(plain.begin(), plain.end());
    size_t start = 0;
    int line = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last row without a line break is still taken, and a final line break adds no extra
        // row. An empty line between rows does count, and fails the check below for want of a
        // comma.
        if (end == std::string::npos) end = text.size();
        ++line;
        const std::string row = text.substr(start, end - start);
        start = end + 1;
        const size_t comma = row.find(',');
        const std::string name = row.substr(0, comma);
        // Everything after the first comma must be exactly 32 characters, so a row ending in a
        // carriage return has 33 and is refused.
        const std::string md5 = comma == std::string::npos ? std::string() : row.substr(comma + 1);
        // The game reads names of at most 29 characters beside the library; nothing else is a pack file.
        if (comma == std::string::npos || name.empty() || name.size() > 29 || name.find('/') != std::string::npos ||
            name == ".." || md5.size() != 32) {
            // line has already been advanced, so the message counts rows from 0: a bad first row
            // is reported as row 0.
            error = std::string(PackBuilder::kDigestTable) + ": row " + std::to_string(line - 1) + " is not \"file,md5\"";
            return false;
        }
        rows.push_back({name, md5});
    }
    if (rows.empty()) {
        error = std::string(PackBuilder::kDigestTable) + " lists no file";
        return false;
    }
    return true;
}

int PackVerifier::verify(const std::string& packDir, bool quiet) {
    std::vector<DigestRow> rows;
    std::string error;
    if (!readDigestTable(packDir, rows, error)) return fail("pack verify: " + error);
    for (const DigestRow& row : rows) {
        std::vector<uint8_t> bytes;
        if (!readBytes(packDir + "/" + row.file, bytes, error)) return fail("pack verify: " + row.file + ": missing");
        // The digest covers the bytes as stored, still scrambled, so no key is needed here. The
        // comparison is exact, letter case included.
        if (VxMD5::hexDigest(bytes) != row.md5) return fail("pack verify: " + row.file + ": digest does not match");
    }
    if (!quiet) std::cout << "data pack " << packDir << ": " << rows.size() << " files match their digests\n";
    return kExitOk;
}

}  // namespace vxtool
