// vxtool pack unpack: a pack back into editable files. Tables become CSV
// ("rvx002.vxk" -> "rvx002.csv", and data file 1 also "env.csv" in its source
// form), pictures PNG ("btn_10045.vxk" -> "btn_10045.png"); every other file is
// copied as it is.
#pragma once

#include <string>

namespace vxtool {

class PackUnpacker {
public:
    static bool isTableName(const std::string& storedName);
    static int unpack(const std::string& packDir, const std::string& outDir, bool quiet);
    // Data file 1 ("n,text" for every n) as the sparse source "number,text".
    static std::string envSource(const std::string& fileOne);
};

}  // namespace vxtool
