// vxtool pack build: the shipped data pack from the sources in assets/.
// Tables are scrambled with the table key into all three language names,
// pictures with the picture key into their .vxk names, sheets, maps, fonts
// and sounds are written as they are, and the digest table comes last.
#pragma once

#include <string>
#include <vector>

namespace vxtool {

struct PackBuildOptions {
    std::string assetsDir;
    std::string outDir;
    std::string serverUrl;  // empty: environment text 596 as written
    bool force = false;     // rebuild even when the pack is up to date
    bool quiet = false;
};

class PackBuilder {
public:
    static constexpr const char* kDigestTable = "vx99.vxk";
    static constexpr const char* kStampFile = ".pack-stamp";

    // 0 on success (or when the pack is up to date); otherwise prints why and returns 1.
    static int build(const PackBuildOptions& options);

    // The names a table number ships under: vx, rvx and fvx forms.
    static std::vector<std::string> tableNames(int number);
    // The stored name of a picture: x.png -> x.vxk.
    static std::string storedPictureName(const std::string& pictureName);
    // Lower-case hex MD5 of bytes, as the start-up check prints it.
    static std::string digestOf(const std::vector<uint8_t>& bytes);
};

}  // namespace vxtool
