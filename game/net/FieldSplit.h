// Cutting a text at a one-character separator, the way every text form of the
// game (answer lines, records, table rows and cells) is read: the piece before
// each separator counts even when empty, the rest after the last one only when
// it is not empty. So "a^^b^" gives a, "", b and an empty text gives nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class FieldSplit {
public:
    static std::vector<std::string> split(std::string_view text, char sep);

    // The same pieces as views into text, appended to out.
    static void splitViews(std::string_view text, char sep, std::vector<std::string_view>& out);
};
