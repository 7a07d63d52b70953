// DataFileNames: naming by language.
#include "game/data/DataFileNames.h"

#include <cstdio>

// Builds file names from a language code, where unknown codes fall back to the "f" forms; file 7
// of language 3 is "rvx007.vxk".
std::string DataFileNames::prefix(int language) {
    if (language == 1) return "vx";
    if (language == 3) return "rvx";
    return "fvx";
}

std::string DataFileNames::dataFileName(int language, int n) {
    // Three digits are a minimum width, so 1234 keeps all four; the buffer holds even the longest
    // int with its sign.
    char number[16];
    std::snprintf(number, sizeof number, "%03d", n);
    return prefix(language) + number + ".vxk";
}

DataFileNames::NameTable DataFileNames::initCsvFileName(int language) {
    NameTable names;
    for (int n = 1; n <= kFileCount; ++n) names[static_cast<size_t>(n - 1)] = dataFileName(language, n);
    return names;
}

std::string DataFileNames::getEnvFileName(const NameTable& names, int n) {
    // File numbers start at 1, so 0 is refused as well.
    if (n < 1 || n > kFileCount) return {};
    return names[static_cast<size_t>(n - 1)];
}

std::string DataFileNames::getFileNameByLanguage(int language, std::string_view name) {
    if (language == 1) return std::string(name);
    std::string picture(language == 3 ? "r" : "f");
    picture += name;
    return picture;
}
