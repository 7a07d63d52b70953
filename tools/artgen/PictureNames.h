// The list of picture names the game asks for (picture-names.txt beside this
// file), with its patterns expanded over the numbers they take.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace artgen {

struct PictureName {
    std::string pattern;  // as written, e.g. "k%02d_%02d.png"
    int line = 0;         // 1-based line in the list
    std::vector<std::string> ranges;  // "1-14", "@pictures"
};

class PictureNames {
public:
    // The list shipped with the generator.
    static std::string listPath();
    // Parses the list; nullopt with "line N: why" on a malformed line.
    static std::optional<std::vector<PictureName>> parse(const std::string& text, std::string& error);
    // Every name of an entry: its pattern formatted with each combination of
    // the numbers of its ranges ("@pictures" = rolePictures).
    static std::vector<std::string> expand(const PictureName& entry, const std::vector<int>& rolePictures);
    // printf-style %d / %0Nd conversions only; nullopt when the pattern has any other.
    static std::optional<std::string> format(const std::string& pattern, const std::vector<int>& numbers);
    static int conversions(const std::string& pattern);
};

}  // namespace artgen
