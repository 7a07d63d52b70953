// Driver commands in-process on a small scene: real touches through the
// dispatch, so a modal layer over a menu swallows a tap as it does for a player.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItemLabel.h"
#include "engine/Scene.h"
#include "host/desktop/ScriptDriver.h"
#include "host/desktop/SettingsStore.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Claims every touch, as the game's dialog does.
class ModalLayer : public engine::Layer {
public:
    ModalLayer() = default;
    bool onTouchBegan(const engine::Touch&) override { return true; }
};

// Builds one small scene with a label, a menu item that counts its taps and an edit box, then runs
// driver scripts on it. The tags 50, 7 and 12 are the handles the scripts use.
class DriverCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The Director is shared by all tests in the process, so each one starts from a reset
        // state and resets it again in TearDown.
        engine::Director::resetForTests();
        scene_ = engine::Scene::create();
        auto* label = engine::Label::create("Ready", kFont, 16);
        label->setTag(50);
        label->setPosition(100, 100);
        scene_->addChild(label);
        auto* item = engine::MenuItemLabel::create(engine::Label::create("Go", kFont, 20),
                                                    [this](engine::Ref*) { ++taps_; });
        item->setTag(7);
        item->setPosition(240, 160);
        scene_->addChild(engine::Menu::create(item), 3);
        box_ = engine::EditBox::create({120, 24});
        box_->setTag(12);
        box_->setPosition(240, 60);
        scene_->addChild(box_, 3);
        engine::Director::getInstance()->runWithScene(scene_);
    }
    void TearDown() override { engine::Director::resetForTests(); }

    // Runs a script in a new driver and returns whether all its lines passed. The driver is kept
    // in driver_, so error() and lastDump() describe the latest run only. Each frame is one
    // Director step of 1/60 second, and the scene number is always 30.
    bool run(const std::string& script, host::SettingsStore* settings = nullptr) {
        host::DriverContext context;
        context.settings = settings;
        context.runFrame = [] { engine::Director::getInstance()->step(1.0 / 60); };
        context.sceneNumber = [] { return 30; };
        driver_ = std::make_unique<host::ScriptDriver>(context);
        std::istringstream in(script);
        return driver_->run(in);
    }

    // A menu item on the scene showing the text, tapped into taps_.
    void addItem(int tag, const char* text, float x, float y) {
        // Shares the counter with the "Go" item, so taps_ alone does not tell which of the two was
        // pressed.
        auto* item = engine::MenuItemLabel::create(engine::Label::create(text, kFont, 20),
                                                    [this](engine::Ref*) { ++taps_; });
        item->setTag(tag);
        item->setPosition(x, y);
        scene_->addChild(engine::Menu::create(item), 3);
    }

    // Set anew in SetUp for each test; the tests use it to add nodes to the running scene.
    engine::Scene* scene_ = nullptr;
    engine::EditBox* box_ = nullptr;
    int taps_ = 0;
    std::unique_ptr<host::ScriptDriver> driver_;
};

TEST_F(DriverCommandsTest, TapGoesThroughTheTouchDispatch) {
    // Two taps in a row count twice, so each one must be a complete touch that leaves the item
    // ready for the next.
    EXPECT_TRUE(run("tap 7\ntap 7\n")) << driver_->error();
    EXPECT_EQ(taps_, 2);

    // A swallowing layer on top takes the touch: the menu below never fires.
    auto* modal = engine::createAutoreleased<ModalLayer>();
    // With this priority and swallowing on, the layer is offered the touch before the menu and
    // keeps it.
    modal->setTouchPriority(-128);
    modal->setSwallowsTouches(true);
    modal->setTouchEnabled(true);
    scene_->addChild(modal, 10);
    engine::Director::getInstance()->step(1.0 / 60);
    EXPECT_TRUE(run("tap 7\n")) << driver_->error();
    // The command still passes, because it reports that the touch was sent and not that the item
    // fired; the counter staying at 2 shows that it did not.
    EXPECT_EQ(taps_, 2);
}

TEST_F(DriverCommandsTest, HiddenItemsCannotBeTapped) {
    driver_.reset();
    // The lookup is static, so it works on the running scene without a driver.
    host::ScriptDriver::findMenuItem(7)->setVisible(false);
    EXPECT_FALSE(run("tap 7\n"));
    EXPECT_NE(driver_->error().find("no visible menu item"), std::string::npos);
}

TEST_F(DriverCommandsTest, FocusAndTypeFillTheEditBox) {
    // The text after "type" is taken up to the end of the line, with its space. The edit box must
    // have the focus first.
    EXPECT_TRUE(run("focus 12\ntype Cao Cao\n")) << driver_->error();
    EXPECT_EQ(box_->getText(), "Cao Cao");
    // No edit box has the tag 99, so there is nothing to focus.
    EXPECT_FALSE(run("focus 99\n"));
}

TEST_F(DriverCommandsTest, ExpectTextSeesOnlyVisibleLabelsAndDumpShowsTheTree) {
    // "Read" is only a part of "Ready", and a part is enough for this command.
    EXPECT_TRUE(run("expect-text Read\nexpect-scene 30\ndump\n")) << driver_->error();
    EXPECT_NE(driver_->lastDump().find("Label tag=50 pos=(100,100) text=\"Ready\""), std::string::npos)
        << driver_->lastDump();
    // The label stays in the scene and is only hidden, which must be enough for the text not to be
    // found.
    scene_->getChildByTag(50)->setVisible(false);
    EXPECT_FALSE(run("expect-text Ready\n"));
}

TEST_F(DriverCommandsTest, ATagOnSeveralItemsFailsNamingThemUnlessADialogHoldsTheTopOne) {
    // Uses the tag of the "Go" item again, so the tag alone no longer says which item is meant.
    addItem(7, "Join team", 400, 40);
    EXPECT_FALSE(run("tap 7\n"));
    // Valid only until the next run, which replaces the driver that holds the message.
    const std::string& error = driver_->error();
    EXPECT_NE(error.find("2 visible menu items with tag 7"), std::string::npos) << error;
    EXPECT_NE(error.find("\"Go\""), std::string::npos) << error;
    EXPECT_NE(error.find("\"Join team\""), std::string::npos) << error;
    // An ambiguous tag is refused before any touch is sent, so neither item fires.
    EXPECT_EQ(taps_, 0);

    // A dialog over the scene takes every touch: its own button is the one meant.
    auto* modal = engine::createAutoreleased<ModalLayer>();
    modal->setSwallowsTouches(true);
    modal->setTouchEnabled(true);
    scene_->addChild(modal, 10);
    // A counter of its own shows that the dialog's button was pressed and neither of the two items
    // below.
    int dialogTaps = 0;
    auto* ok = engine::MenuItemLabel::create(engine::Label::create("OK", kFont, 20),
                                              [&dialogTaps](engine::Ref*) { ++dialogTaps; });
    ok->setTag(7);
    ok->setPosition(240, 250);
    // The button's menu is a child of the dialog layer, which sets it apart from the items of the
    // scene with the same tag.
    modal->addChild(engine::Menu::create(ok));
    EXPECT_TRUE(run("tap 7\n")) << driver_->error();
    EXPECT_EQ(dialogTaps, 1);
    EXPECT_EQ(taps_, 0);
}

// An item that is missing, disabled or hidden lets the line pass without a tap. Only a malformed
// argument makes it fail, so scripts can use it for steps that may not apply.
TEST_F(DriverCommandsTest, TapIfPressesOnlyAnItemThatCanBePressed) {
    EXPECT_TRUE(run("tap-if 7\ntap-if 99\n")) << driver_->error();
    // One tap from the two lines: tag 7 was pressed and tag 99 was skipped.
    EXPECT_EQ(taps_, 1);
    host::ScriptDriver::findMenuItem(7)->setEnabled(false);
    EXPECT_TRUE(run("tap-if 7\n")) << driver_->error();
    // Enabled again before hiding, so that the next run tests visibility alone.
    host::ScriptDriver::findMenuItem(7)->setEnabled(true);
    host::ScriptDriver::findMenuItem(7)->setVisible(false);
    EXPECT_TRUE(run("tap-if 7\n")) << driver_->error();
    EXPECT_EQ(taps_, 1);
    EXPECT_FALSE(run("tap-if seven\n"));
}

TEST_F(DriverCommandsTest, TapTextTapsTheItemShowingTheText) {
    addItem(8, "Join team", 400, 40);
    EXPECT_TRUE(run("tap-text Join team\ntap-text Go\n")) << driver_->error();
    EXPECT_EQ(taps_, 2);

    EXPECT_FALSE(run("tap-text Join\n"));  // a whole label, not a part of one
    EXPECT_NE(driver_->error().find("no visible menu item showing \"Join\""), std::string::npos) << driver_->error();
    // The new item has a tag of its own, 9; only the text is shared, and that alone makes the
    // command ambiguous.
    addItem(9, "Go", 400, 280);
    EXPECT_FALSE(run("tap-text Go\n"));
    EXPECT_NE(driver_->error().find("2 visible menu items showing \"Go\""), std::string::npos) << driver_->error();
    // Still the two taps of the first run: neither refused line pressed an item.
    EXPECT_EQ(taps_, 2);
}

// The kind a key already holds decides which values the driver accepts, so three keys are stored
// with different kinds before the script lines run.
TEST_F(DriverCommandsTest, SetSettingRefusesAValueItsKeyCannotHold) {
    // The process id keeps test processes that run at the same time from sharing a file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("ov-driver-settings-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    {
        // Lives in its own block, so the store is destroyed before its file is removed.
        host::SettingsStore store(file.string());
        ASSERT_TRUE(store.setInt("COUNT", 3));
        ASSERT_TRUE(store.setDouble("RATE", 0.5));
        ASSERT_TRUE(store.setBool("MUSIC", true));
        // 99999999999 is a whole number but does not fit an int, so it is refused like a word.
        // "RATE " gives an empty value, which is no number either. NAME is not stored beforehand
        // and takes any text.
        const struct {
            const char* line;
            const char* message;  // null: the line passes
        } cases[] = {
            {"set-setting COUNT many", "COUNT holds a whole number, not \"many\""},
            {"set-setting COUNT 99999999999", "COUNT holds a whole number"},
            {"set-setting RATE fast", "RATE holds a number, not \"fast\""},
            {"set-setting RATE ", "RATE holds a number, not \"\""},
            {"set-setting MUSIC maybe", "MUSIC holds 0 or 1, not \"maybe\""},
            {"set-setting COUNT 12", nullptr},
            {"set-setting RATE 1.25", nullptr},
            {"set-setting MUSIC false", nullptr},
            {"set-setting NAME Cao Cao", nullptr},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.line);
            // Each line runs in a new driver on the same store, so values set by one line are
            // still there for the next.
            EXPECT_EQ(run(std::string(c.line) + "\n", &store), c.message == nullptr);
            if (c.message) {
                EXPECT_NE(driver_->error().find(c.message), std::string::npos) << driver_->error();
            }
        }
        // The accepted lines have replaced the starting values 3, 0.5 and true, each still
        // readable as its own kind.
        EXPECT_EQ(store.getInt("COUNT"), 12);
        EXPECT_DOUBLE_EQ(store.getDouble("RATE"), 1.25);
        EXPECT_FALSE(store.getBool("MUSIC"));
        EXPECT_EQ(store.getString("NAME"), "Cao Cao");
    }
    std::filesystem::remove(file);
}

}  // namespace

// The check has to go on after the first fault: two faults are set up, and both must appear in one
// message.
TEST_F(DriverCommandsTest, CheckLayoutFailsListingEveryFault) {
    EXPECT_TRUE(run("check-layout\n")) << driver_->error();
    // The command takes no argument, and an extra word is an error rather than being ignored.
    EXPECT_FALSE(run("check-layout now\n"));

    // Over the "Ready" label, and cut at the right edge of the screen.
    auto* over = engine::Label::create("Steady", kFont, 16);
    // Only 4 and 2 units away from the position of "Ready", so the two texts cover each other.
    over->setPosition(104, 102);
    scene_->addChild(over);
    auto* cut = engine::Label::create("Cheng Yuanzhi", kFont, 16);
    cut->setPosition(470, 200);
    scene_->addChild(cut);
    // The leading frame makes the check the second line of the script, which the message has to
    // name.
    EXPECT_FALSE(run("frames 1\ncheck-layout\n"));
    const std::string error = driver_->error();
    EXPECT_NE(error.find("line 2: check-layout: layout faults:"), std::string::npos) << error;
    EXPECT_NE(error.find("\"Ready\": overlaps Label \"Steady\""), std::string::npos) << error;
    EXPECT_NE(error.find("\"Cheng Yuanzhi\": runs outside the visible screen"), std::string::npos) << error;
}
