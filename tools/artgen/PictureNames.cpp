// Reading and expanding the picture-name list.
#include "artgen/PictureNames.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#ifndef OSTREVALE_ARTGEN_DIR
// Fallback for builds that don't define the directory; being relative, it resolves against the
// working directory.
#define OSTREVALE_ARTGEN_DIR "tools/artgen"
#endif

namespace artgen {

// Turns the text of a name list into concrete file names. parse() checks each line and keeps its
// pattern and ranges as text, and expand() later turns the ranges into numbers and runs the
// pattern through format() once per combination. conversions() lets parse() reject a line whose
// ranges don't match its pattern, so format() gets as many numbers as it needs. Nothing is shared
// between calls except the entries the caller passes on.
std::string PictureNames::listPath() { return std::string(OSTREVALE_ARTGEN_DIR) + "/picture-names.txt"; }

int PictureNames::conversions(const std::string& pattern) {
    int n = 0;
    for (size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] == '%') {
            // "%%" is a literal percent sign, so both characters are skipped. A lone % at the end
            // still counts here, and format() then refuses it.
            if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
                ++i;
                continue;
            }
            ++n;
        }
    return n;
}

std::optional<std::string> PictureNames::format(const std::string& pattern, const std::vector<int>& numbers) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        size_t j = i + 1;
        const bool zero = j < pattern.size() && pattern[j] == '0';
        if (zero) ++j;
        int width = 0;
        while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j]))) width = width * 10 + (pattern[j++] - '0');
        // Flags, precision and other conversion letters all end here, because after the optional 0
        // and the width only a 'd' is accepted. Running out of numbers fails as well.
        if (j >= pattern.size() || pattern[j] != 'd' || next >= numbers.size() || width > 9) return std::nullopt;
        std::string digits = std::to_string(numbers[next++]);
        // The width is a minimum, as in printf: "%02d" turns 7 into "07" but leaves 123 whole.
        if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), zero ? '0' : ' ');
        out += digits;
        // j stands on the 'd'; the loop's own increment steps past it.
        i = j;
    }
    // Leftover numbers are an error too, so a successful result has used each number exactly once.
    if (next != numbers.size()) return std::nullopt;
    return out;
}

std::optional<std::vector<PictureName>> PictureNames::parse(const std::string& text, std::string& error) {
    std::vector<PictureName> out;
    std::istringstream in(text);
    std::string line;
    // Skipped lines are counted as well, so the number in an error matches the line in the text.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        PictureName entry;
        entry.line = number;
        words >> entry.pattern;
        for (std::string w; words >> w;) entry.ranges.push_back(w);
        // The minimum of 5 asks for at least one character before ".png" and also keeps size() - 4
        // from wrapping around on short names.
        if (entry.pattern.size() < 5 || entry.pattern.compare(entry.pattern.size() - 4, 4, ".png") != 0) {
            error = "line " + std::to_string(number) + ": not a picture name";
            return std::nullopt;
        }
        if (conversions(entry.pattern) != static_cast<int>(entry.ranges.size())) {
            error = "line " + std::to_string(number) + ": " + std::to_string(conversions(entry.pattern)) +
                    " conversions but " + std::to_string(entry.ranges.size()) + " ranges";
            return std::nullopt;
        }
        for (const std::string& r : entry.ranges) {
            const size_t dash = r.find('-');
            // Only the place of the first dash is tested: "1-14" passes, while "7", "-3" and "4-"
            // fail.
            if (r != "@pictures" && (dash == std::string::npos || dash == 0 || dash + 1 >= r.size())) {
                error = "line " + std::to_string(number) + ": bad range " + r;
                return std::nullopt;
            }
        }
        out.push_back(std::move(entry));
    }
    return out;
}

std::vector<std::string> PictureNames::expand(const PictureName& entry, const std::vector<int>& rolePictures) {
    std::vector<std::vector<int>> values;
    for (const std::string& r : entry.ranges) {
        if (r == "@pictures") {
            values.push_back(rolePictures);
            continue;
        }
        const size_t dash = r.find('-');
        // Relies on the dash that parse() has checked for. Both ends are included, and a range
        // that runs backwards, such as "5-3", gives no values.
        const int a = std::atoi(r.substr(0, dash).c_str()), b = std::atoi(r.substr(dash + 1).c_str());
        std::vector<int> v;
        for (int i = a; i <= b; ++i) v.push_back(i);
        values.push_back(std::move(v));
    }
    std::vector<std::string> out;
    std::vector<int> pick(values.size());
    std::vector<size_t> at(values.size(), 0);
    for (const auto& v : values)
        if (v.empty()) return out;
    while (true) {
        for (size_t k = 0; k < values.size(); ++k) pick[k] = values[k][at[k]];
        if (auto name = format(entry.pattern, pick)) out.push_back(*name);
        // Counts like an odometer with the last range turning fastest: ranges "1-2" and "1-3" give
        // (1,1), (1,2), (1,3), (2,1) and so on. A list that runs out returns to 0 and carries to
        // the one before it; when the first list runs out, all combinations are done.
        size_t k = values.size();
        while (k > 0) {
            --k;
            if (++at[k] < values[k].size()) break;
            at[k] = 0;
            if (k == 0) return out;
        }
        // Without ranges the inner loop never runs, so a plain name is formatted once and ends
        // here.
        if (values.empty()) return out;
    }
}

}  // namespace artgen
