// check-layout through the program itself, at the three window sizes: the
// title with the terms, the stage list, the team selection and the property
// panel of a new army, driven by a script as a player would go.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/DataPack.h"
#include "support/LayoutSupport.h"
#include "support/ProgramSupport.h"

namespace {

namespace fs = std::filesystem;

class LayoutScript : public ::testing::TestWithParam<layouttest::ScreenSize> {};

TEST_P(LayoutScript, TheFirstScreensOfANewArmyPassCheckLayout) {
    ASSERT_NO_FATAL_FAILURE(testsupport::requirePack());
    const std::string size = layouttest::sizeName(GetParam());
    const fs::path dir = fs::temp_directory_path() / ("ov-layout-" + std::to_string(::getpid()) + "-" + size);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "script.txt";
    std::ofstream(script) << R"(frames 3
wait-idle 600
frames 30
expect-scene 10
check-layout
tap 101
frames 2
expect-scene 20
check-layout
tap 6001
frames 40
expect-scene 30
check-layout
tap 7001
frames 40
check-layout
)";
    const testsupport::ProgramRun run = testsupport::runOstrevale(
        {"--data", testsupport::packFolder(), "--prefs", dir.string(), "--size", size, "--seed", "5", "--time",
         "1766448000", "--script", script.string()});
    fs::remove_all(dir);
    EXPECT_EQ(run.status, 0) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Sizes, LayoutScript, ::testing::ValuesIn(layouttest::checkedSizes()),
                         [](const auto& info) { return layouttest::sizeName(info.param); });

}  // namespace
