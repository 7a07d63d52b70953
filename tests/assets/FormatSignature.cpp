// Specifier parsing for the env text checks; see FormatSignature.h.
#include "assets/FormatSignature.h"

// Reduces format texts and recorded argument strings to the same list of type letters, so the two
// can be compared element by element. formatSignature scans a text and drops flags, width and
// precision; splitArgumentTypes cuts a compact string into the same letters. Both give an empty
// list for input without arguments and nullopt as soon as one piece does not fit.
std::optional<std::vector<std::string>> formatSignature(std::string_view text) {
    std::vector<std::string> types;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        ++i;
        // "%%" prints a percent sign and takes no argument, so it adds no type.
        if (i < text.size() && text[i] == '%') continue;
        while (i < text.size() &&
               (text[i] == '-' || text[i] == '+' || text[i] == ' ' || text[i] == '#' || text[i] == '0'))
            ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        bool precision = false;
        if (i < text.size() && text[i] == '.') {
            precision = true;
            ++i;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        }
        std::string length;
        while (i < text.size() && text[i] == 'l' && length.size() < 2) {
            length += 'l';
            ++i;
        }
        // A text that ends inside a specifier, such as "50%", is rejected here.
        if (i >= text.size()) return std::nullopt;
        const char conversion = text[i];
        std::string type = length + conversion;
        const bool known = type == "d" || type == "ld" || type == "lld" || type == "u" || type == "lu" ||
                           type == "s" || type == "f";
        // Precision on an integer or a text changes what is shown; the game does not use it.
        if (!known || (precision && conversion != 'f')) return std::nullopt;
        types.push_back(type);
    }
    return types;
}

std::optional<std::vector<std::string>> splitArgumentTypes(std::string_view args) {
    std::vector<std::string> types;
    size_t i = 0;
    while (i < args.size()) {
        bool matched = false;
        // No entry is a prefix of another, so at most one matches at each position: "sdlld" gives
        // "s", "d", "lld".
        for (std::string_view type : {"lld", "ld", "lu", "d", "u", "s", "f"}) {
            if (args.substr(i, type.size()) == type) {
                types.emplace_back(type);
                i += type.size();
                matched = true;
                break;
            }
        }
        if (!matched) return std::nullopt;
    }
    return types;
}
