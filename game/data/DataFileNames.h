// Names of the data files and of language-dependent pictures, by language
// code: 1 plain ("vx001.vxk", "bg.png"), 3 with "r", any other with "f".
#pragma once

#include <array>
#include <string>
#include <string_view>

class DataFileNames {
public:
    static constexpr int kFileCount = 11;
    using NameTable = std::array<std::string, kFileCount>;

    // The digest table has no language prefix.
    static constexpr std::string_view kDigestFile = "vx99.vxk";

    // "vx", "rvx" or "fvx".
    static std::string prefix(int language);
    // "%s%s%03d%s" of an empty folder, the prefix, n and ".vxk".
    static std::string dataFileName(int language, int n);
    // The names of files 1 to 11, at index n - 1.
    static NameTable initCsvFileName(int language);
    // Name of file n of the table; empty when n is outside 1 to 11.
    static std::string getEnvFileName(const NameTable& names, int n);
    // The picture name itself, or "r" / "f" + name.
    static std::string getFileNameByLanguage(int language, std::string_view name);
};
