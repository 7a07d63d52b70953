// The program itself, headless under driver scripts: the way from the title
// through the stage list and the settings into army creation, and the
// settings a player changes kept across a restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/DataPack.h"
#include "support/StartTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Each test writes a driver script, has run() start the program on it and judges the run by its
// exit status, with the program's output printed when that is not 0. kToSettings opens each script
// and stops at scene 40, so a test adds just its own steps. Runs within one test share dir_, which
// is how a restart finds what the last run kept, while the next test starts from an empty folder.
class AccountProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(testsupport::requirePack());
        // The process id and the test name keep programs that run side by side out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("ov-account-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, and dir_ is still empty when the pack check
        // stopped it.
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    testsupport::ProgramRun run(const std::string& script) {
        return starttest::runProgram(dir_.string(), script);
    }

    // From the title to the settings, the server away.
    static constexpr const char* kToSettings =
        "frames 3\nwait-idle 600\nframes 2\ntap 101\nframes 2\nexpect-scene 20\ntap 9998\nframes "
        "2\nexpect-scene 40\n";

    fs::path dir_;
};

TEST_F(AccountProgramTest, TheSettingsLeadANewPlayerToArmyCreation) {
    const testsupport::ProgramRun first = run(std::string(kToSettings) + R"(tap 9997
frames 400
expect-text You need an army on the server for this.
tap 1
frames 2
expect-scene 70
focus 201
type Liu
tap 101
wait-idle 600
frames 2
expect-text Could not reach the server.
expect-scene 70
)");
    EXPECT_EQ(first.status, 0) << first.output;
}

TEST_F(AccountProgramTest, SettingsSurviveARestart) {
    const testsupport::ProgramRun first = run(std::string(kToSettings) + R"(tap 9994
tap 9993
expect-setting VxKorroMusic 0
expect-setting VxKorroEff 0
tap 9995
expect-setting VxKorro_TipsShowed 2
tap 9998
frames 300
tap-text Fast
frames 2
expect-scene 20
expect-setting VX_DISPLAY_SPEED 1
)");
    ASSERT_EQ(first.status, 0) << first.output;
    // The kept values are checked before any switch is tapped; the same button then turns the
    // music from 0 back to 1.
    const testsupport::ProgramRun second = run(std::string(kToSettings) + R"(expect-setting VxKorroMusic 0
expect-setting VxKorroEff 0
expect-setting VX_DISPLAY_SPEED 1
tap 9994
expect-setting VxKorroMusic 1
)");
    EXPECT_EQ(second.status, 0) << second.output;
}

}  // namespace
