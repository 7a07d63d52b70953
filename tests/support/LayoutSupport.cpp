// The layout check of the running scene for scene tests.
#include "support/LayoutSupport.h"

#include "engine/Director.h"
#include "host/desktop/ScriptDriver.h"

namespace layouttest {

const std::vector<ScreenSize>& checkedSizes() {
    static const std::vector<ScreenSize> sizes = {{960, 640}, {1280, 720}, {800, 600}};
    return sizes;
}

std::string sizeName(const ScreenSize& size) {
    return std::to_string(static_cast<int>(size.width)) + "x" + std::to_string(static_cast<int>(size.height));
}

::testing::AssertionResult layoutIsClean(const std::string& screen) {
    // The same words as the driver's check-layout.
    const std::string faults = host::ScriptDriver::layoutFaults();
    if (faults.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << screen << " has layout faults:\n" << faults;
}

}  // namespace layouttest
