// The codec's settings, shared by the game, vxtool and the server: the three
// scrambling keys. Each default key is joined at run time from four pieces
// (9 + 9 + 13 + 9 characters, the second piece per key type). An operator
// overrides key N with the environment variable OSTREVALE_KEY_N holding the
// whole 40-character key (printable ASCII); any other value is ignored with a
// warning on standard error. The environment is read once, at first use.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class CodecSettings {
public:
    static constexpr int kPictureKey = 1;
    static constexpr int kTableKey = 2;
    static constexpr int kServerKey = 3;
    static constexpr size_t kKeyLength = 40;

    static bool isValidKeyType(int type) { return type >= kPictureKey && type <= kServerKey; }

    // The key in force for a type; empty for an unknown type.
    static const std::string& key(int type);

    // The built-in default of a type; empty for an unknown type.
    static std::string defaultKey(int type);

    // What key() uses for an override text: the text when it is a valid key,
    // otherwise the default (overrideText may be null).
    static std::string resolveKey(int type, const char* overrideText);

    // A key is exactly 40 printable ASCII characters.
    static bool isValidKey(std::string_view key);
};
