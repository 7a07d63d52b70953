// The layout check for scene tests: the running scene against the director's
// visible screen, and the three window sizes every screen is checked at.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace layouttest {

struct ScreenSize {
    float width;
    float height;
};
// The default window, a wide one and a squarer one.
const std::vector<ScreenSize>& checkedSizes();
std::string sizeName(const ScreenSize& size);

// Success when the running scene shows no layout fault; else every fault, one
// a line, under the name of the screen.
::testing::AssertionResult layoutIsClean(const std::string& screen);

}  // namespace layouttest
