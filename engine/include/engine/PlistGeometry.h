// The geometry strings of sprite-sheet property lists: "{x,y}" for points and
// sizes, "{{x,y},{w,h}}" for rectangles. Plain numbers, no engine types.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct PlistPoint {
    float x = 0;
    float y = 0;
};

struct PlistRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// nullopt unless the whole text is one well-formed point or rectangle.
std::optional<PlistPoint> parsePlistPoint(std::string_view text);
std::optional<PlistRect> parsePlistRect(std::string_view text);

std::string formatPlistPoint(float x, float y);
std::string formatPlistRect(float x, float y, float width, float height);

}  // namespace engine
