// Default scrambling keys and their operator overrides.
#include "game/net/CodecSettings.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// The pieces are kept apart so the whole key never sits in the binary as one text.
constexpr std::string_view kPieceHead = "qT7#vLm2x";
// The only piece that differs between key types; type 1 uses element 0.
constexpr std::array<std::string_view, 3> kPieceByType = {"Pc9@wF4kz", "Tb3!nH8rd", "Nw6$yJ1se"};
constexpr std::string_view kPieceMiddle = "Gh2%uK5pQa7&m";
constexpr std::string_view kPieceTail = "Zr8*eX3cV";

// With the type's piece the lengths add up to 9 + 9 + 13 + 9 = 40, the length the warning in
// loadKeys asks for.
static_assert(kPieceHead.size() == 9 && kPieceMiddle.size() == 13 && kPieceTail.size() == 9);
static_assert(kPieceByType[0].size() == 9 && kPieceByType[1].size() == 9 && kPieceByType[2].size() == 9);

const char* overrideVariable(int type) {
    // The type must be 1 to 3, because it is used as an index without a check.
    static constexpr std::array<const char*, 3> kNames = {"OSTREVALE_KEY_1", "OSTREVALE_KEY_2",
                                                          "OSTREVALE_KEY_3"};
    return kNames[static_cast<size_t>(type - 1)];
}

std::array<std::string, 3> loadKeys() {
    std::array<std::string, 3> keys;
    // The key types have to be consecutive numbers from 1 to 3 to match the three slots.
    for (int type = CodecSettings::kPictureKey; type <= CodecSettings::kServerKey; ++type) {
        const char* text = std::getenv(overrideVariable(type));
        // Only warns; resolveKey tests the text again and falls back to the default.
        if (text != nullptr && !CodecSettings::isValidKey(text)) {
            std::fprintf(stderr, "%s is not a 40-character printable key; using the default key\n",
                         overrideVariable(type));
        }
        keys[static_cast<size_t>(type - 1)] = CodecSettings::resolveKey(type, text);
    }
    return keys;
}

}  // namespace

bool CodecSettings::isValidKey(std::string_view key) {
    if (key.size() != kKeyLength) return false;
    for (char c : key) {
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

std::string CodecSettings::defaultKey(int type) {
    // The check comes first because the type minus 1 selects the piece.
    if (!isValidKeyType(type)) return {};
    std::string key;
    key.reserve(kKeyLength);
    key.append(kPieceHead);
    key.append(kPieceByType[static_cast<size_t>(type - 1)]);
    key.append(kPieceMiddle);
    key.append(kPieceTail);
    return key;
}

std::string CodecSettings::resolveKey(int type, const char* overrideText) {
    if (!isValidKeyType(type)) return {};
    if (overrideText != nullptr && isValidKey(overrideText)) return overrideText;
    return defaultKey(type);
}

const std::string& CodecSettings::key(int type) {
    // Filled once, on the first call, so later changes to the environment have no effect. Both
    // statics last until the program ends, which keeps the returned reference valid, including the
    // empty text for an unknown type.
    static const std::array<std::string, 3> keys = loadKeys();
    static const std::string none;
    if (!isValidKeyType(type)) return none;
    return keys[static_cast<size_t>(type - 1)];
}
