// Any bytes as a property list, and as the point and rectangle texts of a
// sprite sheet: what parses writes out and reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/PlistGeometry.h"
#include "engine/PropertyList.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (const auto list = engine::parsePropertyList(text, &error)) {
        const auto again = engine::parsePropertyList(engine::writePropertyList(*list));
        FUZZ_CHECK(again.has_value());
        // Reals may print shorter; what is written once writes the same again.
        FUZZ_CHECK(engine::writePropertyList(*again) == engine::writePropertyList(*list));
    } else {
        FUZZ_CHECK(!error.empty());
    }

    if (const auto point = engine::parsePlistPoint(text)) {
        const auto again = engine::parsePlistPoint(engine::formatPlistPoint(point->x, point->y));
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(engine::formatPlistPoint(again->x, again->y) == engine::formatPlistPoint(point->x, point->y));
    }
    if (const auto rect = engine::parsePlistRect(text)) {
        const std::string written = engine::formatPlistRect(rect->x, rect->y, rect->width, rect->height);
        const auto again = engine::parsePlistRect(written);
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(engine::formatPlistRect(again->x, again->y, again->width, again->height) == written);
        FUZZ_CHECK(!engine::parsePlistPoint(written).has_value());
    }
    return 0;
}
