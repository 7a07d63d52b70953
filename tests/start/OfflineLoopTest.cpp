// The whole offline game from the launch on: the title with the server away,
// the policy, stage 1 with the three starting generals, the victory, the stage
// list with stage 2 open; then a restart that reads the save back, in this
// process and in the program itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "support/DuelSceneSupport.h"
#include "engine/Director.h"
#include "game/core/AppDelegate.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "host/desktop/SettingsStore.h"
#include "support/StartTestSupport.h"

namespace starttest {
namespace {

namespace fs = std::filesystem;

class OfflineLoop : public dueltest::DuelSceneTest {
protected:
    void TearDown() override {
        app_.reset();
        DuelSceneTest::TearDown();
    }

    // The launch as the host does it; a second call is the next run of the
    // program, with nothing kept but the settings store.
    void launch() {
        if (app_) {
            app_.reset();
            engine::Director::resetForTests();
            setScreen(960, 640);
            resetGame();
        }
        app_ = std::make_unique<AppDelegate>();
        ASSERT_TRUE(app_->applicationDidFinishLaunching(5u));
    }
    // From the title, with the server away, to the stage list.
    void toStageList() {
        run("frames 3");
        run("expect-scene 10");
        run("wait-idle 60");
        run("frames 1");
        run("tap 101");
        run("frames 1");
        run("expect-scene 20");
    }
    // The settings store written into a preference folder of the program.
    void exportSave(const fs::path& prefs) {
        fs::create_directories(prefs);
        host::SettingsStore store((prefs / "settings.db").string());
        for (const auto& [key, value] : host.store) {
            switch (value.type()) {
                case engine::HostValue::Type::Int:
                    store.setInt(key, value.asInt());
                    break;
                case engine::HostValue::Type::Bool:
                    store.setBool(key, value.asBool());
                    break;
                case engine::HostValue::Type::Double:
                    store.setDouble(key, value.asDouble());
                    break;
                case engine::HostValue::Type::String:
                    store.setString(key, value.asString());
                    break;
                case engine::HostValue::Type::Void:
                    break;
            }
        }
    }

    std::unique_ptr<AppDelegate> app_;
};

TEST_F(OfflineLoop, FromTheTitleThroughStageOneAndBackAfterARestart) {
    launch();
    toStageList();
    EXPECT_TRUE(canTap(6001));
    EXPECT_FALSE(canTap(6002));

    // Stage 1, and the three generals into the team one by one.
    run("tap 6001");
    run("frames 1");
    run("expect-scene 30");
    for (int i = 0; i < 3; ++i) {
        run("tap 7001");
        run("frames 40");
        run("tap-text " + VxFunc::getDataEnv(381));  // "Join team"
        run("frames 20");
    }
    EXPECT_EQ(koVxEvn.getStringForKey("VxBattleList"), "1-2-3");
    // Fought until won, as a player would; the team stays chosen between tries.
    for (int attempt = 0; attempt < 3 && koVxEvn.getIntegerForKey("VxKorro_PassNum") == 0; ++attempt) {
        if (attempt > 0) {
            run("tap 6001");
            run("frames 1");
        }
        run("tap 9997");
        run("frames 1");
        run("expect-scene 120");
        ASSERT_TRUE(playToEnd());
        run("expect-scene 20");
    }
    EXPECT_EQ(koVxEvn.getIntegerForKey("VxKorro_PassNum"), 1);
    EXPECT_TRUE(canTap(6002));
    EXPECT_FALSE(canTap(6003));
    const size_t army = G_aRoleData.size();
    EXPECT_GE(army, 3u);

    // The next run reads the save: the same army, stage 2 open.
    launch();
    toStageList();
    EXPECT_EQ(G_aRoleData.size(), army);
    EXPECT_EQ(koVxEvn.getIntegerForKey("VxKorro_PassNum"), 1);
    EXPECT_TRUE(canTap(6002));
    EXPECT_FALSE(canTap(6003));
    run("tap 6002");
    run("frames 1");
    run("expect-scene 30");

    // And so does the program.
    const fs::path prefs = fs::temp_directory_path() / ("ov-loop-" + std::to_string(::getpid()));
    fs::remove_all(prefs);
    exportSave(prefs);
    const ProgramRun next = runProgram(prefs.string(), R"(frames 3
wait-idle 600
frames 1
tap 101
frames 1
expect-scene 20
tap 6003
frames 1
expect-scene 20
tap 6002
frames 1
expect-scene 30
)");
    fs::remove_all(prefs);
    EXPECT_EQ(next.status, 0) << next.output;
}

}  // namespace
}  // namespace starttest
