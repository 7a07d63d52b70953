// vxtool pack verify: every file the digest table lists has the digest it
// records, as the game's start-up check demands.
#pragma once

#include <string>
#include <vector>

namespace vxtool {

struct DigestRow {
    std::string file;
    std::string md5;
};

class PackVerifier {
public:
    // The rows of a pack's digest table; false with a reason when it cannot be read.
    static bool readDigestTable(const std::string& packDir, std::vector<DigestRow>& rows, std::string& error);
    // 0 when every listed file matches; otherwise names the first bad file and returns 1.
    static int verify(const std::string& packDir, bool quiet);
};

}  // namespace vxtool
