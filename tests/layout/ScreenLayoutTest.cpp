// Every screen that exists, laid out at the default window, a wide one and a
// squarer one: the title before and after the terms, every page of the stage
// list, the team selection, the property panel with its tools tab, equipment
// slots and equipment list, a whole duel, a team war, army creation in both
// modes, the settings with every tip page, the three shops with their
// confirmation and help, the owned ore and the league screens with their
// popups
// show no text outside its box, off the screen or over other text or buttons.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/MemoryHttpTransport.h"
#include "engine/Sprite.h"
#include "engine/TileMap.h"
#include "engine/MemoryHttpTransport.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "game/battle/duel/VxTeamBattle.h"
#include "game/battle/war/VxTeamWar.h"
#include "game/core/AppDelegate.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/Navigation.h"
#include "game/scenes/base/VxBaseArea.h"
#include "game/scenes/lobby/VxLobbi.h"
#include "game/scenes/select/SelectBattle.h"
#include "game/scenes/select/SelectScene.h"
#include "game/scenes/shop/ShopTrade.h"
#include "game/scenes/shop/VxHelpText.h"
#include "game/scenes/shop/VxMyOre.h"
#include "game/scenes/shop/VxShop.h"
#include "game/scenes/start/SetScene.h"
#include "game/scenes/start/VxCreateArmy.h"
#include "game/scenes/start/StartScene.h"
#include "game/scenes/war/VxBattleCenter.h"
#include "game/ui/PopMsgLayer.h"
#include "host/desktop/ScriptDriver.h"
#include "support/DuelSceneSupport.h"
#include "support/LayoutSupport.h"
#include "support/SelectTestSupport.h"
#include "support/StartTestSupport.h"

namespace {

using layouttest::layoutIsClean;
using layouttest::ScreenSize;

// A text number for getDataEnv and not a menu tag: the duel test closes the property panel by what
// its button says.
constexpr int kCloseText = 81;  // the property panel's close button

// DuelSceneTest is already a complete gtest fixture, so only WithParamInterface is added for
// GetParam(). TestWithParam would bring in a second testing::Test base.
class ScreenLayout : public dueltest::DuelSceneTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        DuelSceneTest::SetUp();
        // The window before anything is laid out, as the launch fits it: the
        // screen positions are taken when the global state starts.
        setScreen(GetParam().width, GetParam().height);
        // The state is cleared and started again only after the window has its size, so positions
        // worked out for another size do not stay. The message speed is written last, after the
        // restart, so that the restart cannot undo it.
        VxFunc::resetForTests();
        GameScenes::registerAll();
        VxFunc::initStatic();
        VxFunc::setGInt(GInt::DisplaySpeed, 1);  // fast battle messages
    }
    void TearDown() override {
        // Destroyed before the base class tears down, while what the base set up still exists; as
        // a plain member it would outlive TearDown. Tests that never call launch() have a null
        // pointer here, for which reset() does nothing.
        app_.reset();
        DuelSceneTest::TearDown();
    }

    void launch() {
        // Goes through the application's own start, whereas the other tests put their scene into
        // the director directly. ASSERT_TRUE needs a function that returns void, so the helper has
        // no result to hand back.
        app_ = std::make_unique<AppDelegate>();
        ASSERT_TRUE(app_->applicationDidFinishLaunching(5u));
    }
    std::string screen(const std::string& name) const { return name + " at " + layouttest::sizeName(GetParam()); }

    // No dialog or panel is still sliding or growing in.
    static bool settled() {
        const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene) return false;
        // The whole tree is walked, and either of two things makes it unsettled: a dialog whose
        // entrance is not finished, or a node that has running actions while its scale differs
        // from 1. A node resting at 0.8 without actions counts as settled, as does one that moves
        // at full size. The walker is a std::function because it calls itself.
        bool still = true;
        std::function<void(const engine::Node*)> walk = [&](const engine::Node* node) {
            if (const auto* dialog = dynamic_cast<const PopMsgLayer*>(node); dialog && !dialog->isEntranceFinished())
                still = false;
            if (node->getNumberOfRunningActions() > 0 && node->getScale() != 1) still = false;
            for (const engine::Node* child : node->getChildren()) walk(child);
        };
        walk(scene);
        return still;
    }

    // Plays on with a layout check every few settled frames; the faults seen, each once.
    std::string playChecking(const std::function<bool()>& done) {
        // The end condition is asked on every frame, the layout only on frames 8, 16, 24 and so
        // on; if frame 8 is unsettled, the next try is frame 16. A fault that stays on screen for
        // many checks is kept once per battle state, because the state number is part of the
        // stored line. The result is sorted by text, not by time, and is empty when no fault was
        // seen.
        std::set<std::string> faults;
        int frame = 0;
        playUntil([&] {
            if (++frame % 8 == 0 && settled()) {
                std::istringstream lines(host::ScriptDriver::layoutFaults());
                for (std::string line; std::getline(lines, line);)
                    faults.insert("state " + std::to_string(state()) + ": " + line);
            }
            return done();
        });
        std::string out;
        for (const std::string& f : faults) out += f + "\n";
        return out;
    }

    std::unique_ptr<AppDelegate> app_;
};

TEST_P(ScreenLayout, TitleBeforeAndAfterTheTerms) {
    launch();
    run("frames 3");
    run("wait-idle 60");
    run("frames 30");
    run("expect-scene 10");
    EXPECT_TRUE(layoutIsClean(screen("the title with the terms")));

    // Agreed once: the one start button.
    run("tap 101");
    run("frames 2");
    run("expect-scene 20");
    // The title is built a second time within the same run, because the agreement given by the tap
    // above has to be in force for it. Tag 101 must still be tappable there, which shows that the
    // start button is up before the layout is judged.
    engine::Director::getInstance()->replaceScene(StartScene::scene());
    run("frames 3");
    run("wait-idle 60");
    run("frames 30");
    ASSERT_TRUE(canTap(101));
    EXPECT_TRUE(layoutIsClean(screen("the title")));
}

TEST_P(ScreenLayout, ArmyCreationInBothModesAndTheSettings) {
    // Army creation is looked at before makeArmy() is called, as a player without an army meets
    // it. The army is made only for the settings that follow.
    engine::Director::getInstance()->runWithScene(VxCreateArmy::scene());
    frames(2);
    run("expect-scene 70");
    EXPECT_TRUE(layoutIsClean(screen("army creation")));
    run("tap " + std::to_string(VxCreateArmy::kModeTag));
    frames(2);
    EXPECT_TRUE(layoutIsClean(screen("army creation, taking an army over")));

    makeArmy(3);
    engine::Director::getInstance()->replaceScene(SetScene::scene());
    frames(2);
    run("expect-scene 40");
    EXPECT_TRUE(layoutIsClean(screen("the settings")));
    // Every tip page: on until the pages come round to the first again.
    auto* settings = engine::Director::getInstance()->getRunningScene()->getChildByTag<SetScene>(1);
    // The pointer belongs to the running scene and stays good through the loop because the taps
    // only turn pages. Replacing the scene in between would leave it dangling.
    ASSERT_NE(settings, nullptr);
    // Whatever page is open first serves as the mark, and it has been checked already. With four
    // pages starting at 1, the taps show 2, 3 and 4, each checked, and the fourth tap returns to 1
    // and leaves the loop. The limit of 100 taps ends the loop even if the pages never come round.
    const int first = settings->getPage();
    for (int taps = 1; taps <= 100; ++taps) {
        run("tap " + std::to_string(SetScene::kNextTag));
        frames(2);
        if (settings->getPage() == first) break;
        EXPECT_TRUE(layoutIsClean(screen("the settings, tip page " + std::to_string(settings->getPage()))));
    }
    run("tap " + std::to_string(SetScene::kMusicTag));
    frames(2);
    EXPECT_TRUE(layoutIsClean(screen("the settings, music switched")));
}

TEST_P(ScreenLayout, EveryPageOfTheStageListWithEveryStageOpen) {
    makeArmy(1);
    // A pass number equal to the stage count opens every stage, and it is stored before the scene
    // is built from it. The number of pages comes from the scene class itself, so added stages are
    // covered without a change here.
    koVxEvn.setIntegerForKey("VxKorro_PassNum", SelectBattle::stageCount());
    engine::Director::getInstance()->runWithScene(SelectBattle::scene());
    frames(2);
    const int pages = SelectBattle::pageCount(SelectBattle::stageCount());
    for (int page = 1; page <= pages; ++page) {
        EXPECT_TRUE(layoutIsClean(screen("stage page " + std::to_string(page))));
        // The next button is tapped only between pages: four pages need three taps, and the last
        // page is checked without another one.
        if (page < pages) {
            run("tap " + std::to_string(SelectBattle::kNextTag));
            frames(2);
        }
    }
    // And the first page as a new player sees it: one stage open.
    koVxEvn.setIntegerForKey("VxKorro_PassNum", 0);
    // Both the stored progress and the current stage go back to the beginning before a new scene
    // is built. Changing them under the old scene would leave its pages as they were laid out.
    VxFunc::setGInt(GInt::Stage, 1);
    engine::Director::getInstance()->replaceScene(SelectBattle::scene());
    frames(2);
    EXPECT_TRUE(layoutIsClean(screen("the first stage page")));
}

TEST_P(ScreenLayout, TeamSelectionAndThePropertyPanel) {
    makeArmy(12);
    for (int row : {9, 10, 11}) VxFunc::createNewSaveData(row, false, 0, false, false);
    // Taken after the three rows are created, so that the stored number of players agrees with the
    // size of the roster.
    koVxEvn.setIntegerForKey("VxKorro_PlayerNum", static_cast<int>(G_aRoleData.size()));
    koVxEvn.setStringForKey("VxBattleList", "1-2");
    engine::Director::getInstance()->runWithScene(SelectBattle::scene());
    frames(2);
    // Tag 6001 is used on two screens. Here it is a stage of the list and leads to scene 30; in
    // the loop below it is a slot of the team selection. The expect-scene between them makes sure
    // that the later taps reach the right screen.
    run("tap 6001");
    frames(2);
    run("expect-scene 30");
    EXPECT_TRUE(layoutIsClean(screen("the team selection")));

    for (const int slot : {7001, 6001}) {
        run("tap " + std::to_string(slot));
        frames(40);
        EXPECT_TRUE(layoutIsClean(screen("the property panel of slot " + std::to_string(slot))));
        // Tab 11 is visited last, so it is also checked after a change back from another tab. A
        // tab that cannot be tapped for this slot is passed over without a failure. Going back at
        // the end closes the panel and frees the other slot for its tap.
        for (const int tab : {12, 13, 11}) {
            if (!canTap(tab)) continue;
            run("tap " + std::to_string(tab));
            frames(10);
            EXPECT_TRUE(layoutIsClean(screen("tab " + std::to_string(tab) + " of slot " + std::to_string(slot))));
        }
        run("back");
        frames(5);
    }
}

TEST_P(ScreenLayout, TeamSelectionOfEveryUseKindWithItsHint) {
    makeArmy(12);
    koVxEvn.setIntegerForKey("VxKorro_PlayerNum", static_cast<int>(G_aRoleData.size()));
    koVxEvn.setStringForKey("VxBattleList", "");
    engine::Director::getInstance()->runWithScene(SelectBattle::scene());
    frames(2);
    // An empty list shows how to fill it, beside the reserve's own page buttons too.
    for (const int kind : {0, 1, 2, 3, 4, 6, 11, 12}) {
        // scene() takes no argument and the kind is a static member, so it has to be set before
        // the scene is created. The hint's text is then required before the layout check, since a
        // screen that lacks the hint would pass as well.
        SelectScene::sm_nUseKind = kind;
        engine::Director::getInstance()->replaceScene(SelectScene::scene());
        frames(2);
        run("expect-text " + VxFunc::getDataEnv(1560));
        EXPECT_TRUE(layoutIsClean(screen("the team selection of use kind " + std::to_string(kind))));
    }
}

TEST_P(ScreenLayout, TheToolsTabTheEquipmentSlotsAndTheEquipmentList) {
    makeArmy(12);
    VxFunc::createNewSaveData(9, false, 0, false, false);
    koVxEvn.setIntegerForKey("VxKorro_PlayerNum", static_cast<int>(G_aRoleData.size()));
    koVxEvn.setIntegerForKey("ARMY_LV", 3);
    koVxEvn.saveEnvData();
    for (int i = 0; i < 8; ++i) VxFunc::G_setOreNum(i, 5);
    // Seven weapons over two pages, one of them Guan Yu's, and a helmet; the
    // longest names of the catalogue.
    VxFunc::readEquListFromSync(
        "1_1_1_Iron Sword_eq001.png_0#10_6_1_Green Dragon Blade_eq010.png_2-102#"
        "16_6_1_Ancient Ingot Blade_eq016.png_5-6-113#12_1_1_Blue Steel Sword_eq012.png_0#"
        "26_16_7_Purple Gold Crown_eq026.png_0",
        "501_1_3_91_0_50_8_0_0_0_0_0_0_0_20_0#502_10_12_0_0_0_120_0_0_0_0_0_0_0_0_0#"
        "503_16_1_0_0_0_14_0_0_0_0_0_0_0_0_0#504_12_2_24_0_0_8_0_0_0_0_0_0_0_0_0#"
        "505_12_1_0_0_0_8_0_0_0_0_0_0_0_0_0#506_1_1_0_0_0_8_0_0_0_0_0_0_0_0_0#"
        "507_1_1_0_0_0_8_0_0_0_0_0_0_0_0_0#508_26_4_91_0_0_0_30_0_0_0_0_0_0_0_0");
    const std::string tool = "9_War Manual_1_300_tl01.png_Raises attack by five. Use it well._t01_3";
    http->answerTag("vx_ko_mytools",
                    starttest::answerBody({"0", "", "", "6", tool + "#" + tool + "#" + tool + "#" + tool}));
    http->answerTag("vx_ko_elvin", starttest::answerBody({"0", "", "40", "0_3_1_1_1_1_0_0",
                                                            "10_4_0_0_0_0_0_0_25_0"}));
    engine::Director::getInstance()->runWithScene(SelectBattle::scene());
    frames(2);
    run("tap 6001");
    frames(2);
    run("expect-scene 30");
    VxFunc::setGInt(GInt::ArmySynced, 1);
    // Liu Bei, the first of the roster.
    run("tap 6001");
    frames(40);
    run("tap 12");
    frames(10);
    EXPECT_TRUE(layoutIsClean(screen("the tools tab with four tools")));
    run("tap 13");
    frames(10);
    EXPECT_TRUE(layoutIsClean(screen("the equipment slots")));
    // Off duty, so that the list can change things.
    koVxEvn.setStringForKey("VxBattleList", "");
    run("tap 5001");
    frames(40);
    // The expected text is put together from the same text table the game uses, so the check
    // follows a changed wording. It also proves that the list is open; otherwise the layout check
    // could pass on the panel behind it.
    run("expect-text " + VxFunc::formatEnv(1063, VxFunc::getDataEnv(989)));
    EXPECT_TRUE(layoutIsClean(screen("the equipment list")));
    run("tap 10");
    frames(40);
    run("expect-text " + VxFunc::getDataEnv(648));
    EXPECT_TRUE(layoutIsClean(screen("the equipment list's level-up quote")));
    run("tap 0");
    run("tap 6004");
    run("tap 9995");
    frames(2);
    EXPECT_TRUE(layoutIsClean(screen("the equipment list's second page")));
    run("tap 9");
    frames(2);
}

TEST_P(ScreenLayout, AWholeDuelAndItsPanels) {
    makeArmy(3);
    ASSERT_NE(openBattle(1), nullptr);
    // The panels are opened from the command buttons, so the duel is played on until it is in
    // state 10 and the commands are really shown. Being in the state alone is not taken as enough.
    ASSERT_TRUE(playUntil([] { return state() == 10 && battle()->areCommandsShown(); }));
    EXPECT_TRUE(layoutIsClean(screen("the duel's commands")));
    for (const int panel : {VxTeamBattle::kEnemyInfoTag, VxTeamBattle::kPlayerInfoTag, VxTeamBattle::kChangeTag}) {
        run("tap " + std::to_string(panel));
        frames(40);
        EXPECT_TRUE(layoutIsClean(screen("the duel's panel " + std::to_string(panel))));
        // The property panel's close button; the player list's cancel is the only tag 9.
        run(panel == VxTeamBattle::kChangeTag ? std::string("tap 9") : "tap-text " + VxFunc::getDataEnv(kCloseText));
        frames(5);
    }
    // From here the duel plays to its end, which is when battle() finds none any more. All faults
    // arrive in one string, so a failure lists each state and line together instead of stopping at
    // the first.
    const std::string faults = playChecking([] { return battle() == nullptr; });
    EXPECT_EQ(faults, "") << screen("the duel");
}

TEST_P(ScreenLayout, ATeamWarGivingOrders) {
    makeArmy(20);
    koVxEvn.setStringForKey("VxBattleList", "1-2-3");
    VxFunc::setGString(GString::OpponentTeam, "9_3_-2_10_2#10_3_-2_10_2#11_3_-2_10_2#7_1_-2_10_2#8_1_-2_10_2");
    VxFunc::setGInt(GInt::OpponentLevel, 1);
    VxFunc::setGString(GString::OpponentKey, "shu-7");
    VxFunc::setGString(GString::OpponentName, "Shu");
    VxFunc::setGString(GString::BattleInfoFormat, "%s meets %s");
    // These are static members, which keep their values from test to test in the same process.
    // They are therefore set before the scene is created, and the battle kind is put back to 0 at
    // the end.
    VxTeamWar::m_nOnline = 1;
    VxTeamWar::m_nBattleState = 0;
    VxFunc::setGInt(GInt::BattleKind, 1);
    engine::Director::getInstance()->runWithScene(VxTeamWar::scene());
    frames(1);
    // Taps through the war's opening until it asks for orders, at most six times. A state is
    // checked only if it has settled after 40 frames, but the tap follows either way. If the
    // orders never come, the loop still ends and the ASSERT below reports the state that was
    // reached.
    for (int i = 0; i < 6 && VxTeamWar::m_nBattleState != VxTeamWar::kStateOrders; ++i) {
        frames(40);
        if (settled()) {
            EXPECT_TRUE(layoutIsClean(screen("the war in state " + std::to_string(VxTeamWar::m_nBattleState))));
        }
        run("tap 1");
        frames(3);
    }
    ASSERT_EQ(VxTeamWar::m_nBattleState, VxTeamWar::kStateOrders);
    frames(30);
    EXPECT_TRUE(layoutIsClean(screen("the war's orders")));
    run("tap " + std::to_string(VxTeamWar::kSkillTag));
    frames(10);
    EXPECT_TRUE(layoutIsClean(screen("the war's targets")));
    run("tap 1000");
    frames(40);
    EXPECT_TRUE(layoutIsClean(screen("the war's property panel")));
    run("back");
    frames(5);
    VxFunc::setGInt(GInt::BattleKind, 0);
}

TEST_P(ScreenLayout, TheHomeBaseItsSignInAndTheInformationScene) {
    makeArmy(3);
    // Level 0 stands for having no army. The first visit shows the base in that condition, and the
    // level is raised to 8 before the scene is built anew.
    koVxEvn.setIntegerForKey("ARMY_LV", 0);
    engine::Director::getInstance()->runWithScene(VxBaseArea::scene());
    frames(2);
    run("expect-scene 60");
    EXPECT_TRUE(layoutIsClean(screen("the home base without an army")));

    // An army with every number at its widest, synced.
    koVxEvn.setIntegerForKey("ARMY_LV", 8);
    koVxEvn.setIntegerForKey("VxKorro_PlayerNum", 99);
    // All four lists get five members, so each duty has its numbers to show. They are stored
    // before the scene is replaced, and so is the sync answer, which must be waiting when the base
    // asks for it.
    for (const char* list : {"VxDefenceList", "VxBattleList", "VxShangYeList", "VxNoneYeList"})
        koVxEvn.setStringForKey(list, "1-2-3-4-5");
    VxFunc::state().baseAreaTimeLast = 0;
    http->answerTag("vx_ko_armysync",
                    selecttest::answerBody("0^Welcome back, Shu. Your generals kept the walls.^99999999^99999999^9999^"
                                           "9999^9999999^8^0^Army Shu of the Han-8 cities held-Spring harvest: "
                                           "fair-The passes are quiet-Scouts report no enemy near the river-"
                                           "Your clan meets at dusk^LEAD0001^CLAN0002"));
    engine::Director::getInstance()->replaceScene(VxBaseArea::scene());
    frames(240);
    EXPECT_TRUE(layoutIsClean(screen("the home base's sync message")));
    run("tap 1");
    frames(5);
    EXPECT_TRUE(layoutIsClean(screen("the home base")));

    // The calendar of a long month, three presents earned.
    std::string presents;
    // Builds 10g#20g#30g and so on up to 310g, one present for each of 31 days. The first has no
    // '#' before it, as that would add an empty entry at the front.
    for (int i = 1; i <= 31; ++i) presents += (i > 1 ? "#" : "") + std::to_string(i * 10) + "g";
    http->answerTag("vx_ko_signin", selecttest::answerBody("0^ok^100^200^3^4^3^50^0^0^6^7^Come back tomorrow for "
                                                           "more.^^^" + presents + "^3^1^-"));
    run("tap 9983");
    frames(40);
    EXPECT_TRUE(layoutIsClean(screen("the sign-in calendar")));
    run("tap 9");
    frames(5);

    std::string page = "Harvest news. ";
    // Each sentence is 60 characters long, so twelve of them after the 14 of the heading make a
    // page of 734. The text must not contain '^', which separates the fields of an answer.
    for (int i = 0; i < 12; ++i) page += "The granaries of the northern provinces are full this year. ";
    http->answerTag("vx_ko_getmsg", selecttest::answerBody("0^ok^" + page + "^11"));
    run("tap 9997");
    frames(3);
    run("expect-scene 80");
    EXPECT_TRUE(layoutIsClean(screen("the information scene with a long page")));
}

// The first page of offers as the server would make it from the catalogue.
std::string catalogueOffers(const std::string& file, bool equipment) {
    // The offers come from the catalogue in the source tree, so the shops are laid out with the
    // real names and prices. The first line holds the column titles and is dropped. Cells are
    // split at every comma, so they must not contain one. If the file cannot be opened, the result
    // is an empty string.
    std::ifstream in(std::string(OSTREVALE_SOURCE_DIR) + "/assets/catalogue/" + file);
    std::string line;
    std::getline(in, line);
    std::string out;
    // n counts the offers made, not the lines read, so a row with fewer than 8 cells does not use
    // up a place on the page. A file with fewer usable rows gives a shorter page.
    for (int n = 0; n < ShopTrade::kPerPage && std::getline(in, line);) {
        std::vector<std::string> f;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) f.push_back(cell);
        if (f.size() < 8) continue;
        // The cells are put into the order of the server's answer, which differs from that of the
        // file. A tool becomes six fields, its first six cells as they stand. A piece of equipment
        // becomes seventeen: seven here, the third always 1, and then cells 8 to 17.
        std::string offer = equipment ? f[0] + "_" + f[3] + "_1_" + f[7] + "_" + f[4] + "_" + f[18] + "_" + f[6]
                                      : f[0] + "_" + f[1] + "_" + f[2] + "_" + f[3] + "_" + f[4] + "_" + f[5];
        if (equipment)
            for (size_t k = 8; k < 18; ++k) offer += "_" + f[k];
        out += (out.empty() ? "" : "#") + offer;
        ++n;
    }
    return out;
}

TEST_P(ScreenLayout, TheShopsWithAFullPageAndTheirConfirmationAndTheOwnedOre) {
    makeArmy(3);
    // Earlier answers are cleared each time, so just one tag is answered at any moment. The list's
    // answer may go once the shop is up, and the help's takes its place before the help is opened.
    auto answer = [this](const char* tag, const std::string& line) {
        http->clearAnswers();
        http->answerTag(tag, selecttest::answerBody(line));
    };
    // The scene is kept as a function and not as a finished scene, because a shop must be created
    // after its answer is in place. Calling scene() while filling the table would create all three
    // too early.
    struct Shop {
        const char* name;
        const char* tag;
        std::string list;
        engine::Scene* (*scene)();
    };
    const Shop shops[] = {
        {"the tool shop", ShopTrade::kToolListTag, "0^ok^999999^25^" + catalogueOffers("tools.csv", false), VxShop::scene},
        {"the armoury", ShopTrade::kEquListTag, "0^ok^999999^25^" + catalogueOffers("equipment.csv", true),
         VxEquShop::scene},
        {"the ore shop", ShopTrade::kOreListTag, "0^ok^999999^20_30_45_0_90_200_400", VxOreShop::scene},
    };
    for (const Shop& shop : shops) {
        answer(shop.tag, shop.list);
        engine::Director::getInstance()->replaceScene(shop.scene());
        frames(3);
        run("expect-scene 80");
        EXPECT_TRUE(layoutIsClean(screen(shop.name)));
        run("tap 6010");
        frames(40);
        EXPECT_TRUE(layoutIsClean(screen(shop.name + std::string(", buying"))));
        // The confirmation is closed and given 20 frames to go away before the help is tapped, so
        // that the help is checked on its own. The help is closed in the same way before the next
        // shop replaces this one.
        run("tap 0");
        frames(20);
        answer(VxHelpText::kTag, "0^ok^Jade buys tools. Bonus jade is given for strong victories online.");
        run("tap 8901");
        frames(40);
        EXPECT_TRUE(layoutIsClean(screen(shop.name + std::string(", its help"))));
        run("tap 1");
        frames(20);
    }
    VxFunc::setGString(GString::OreMessage, "");
    answer(VxHelpText::kTag,
           "0^ok^Ore is what equipment is forged with. Iron and copper serve the first levels, the rarer kinds the "
           "later ones. Buy it in the ore shop with silver, or win it in the province wars. A piece that has gained "
           "enough experience rises a level when its ore is paid. Silver is ore of its own: the shops take it.");
    // Kinds 0 to 6 get the six-digit numbers 999999 down to 999993, and kind 7 the nine-digit
    // 123456789. Apart from making wide texts, the differing values let a failure show which row
    // it is about.
    for (int k = 0; k < 8; ++k) VxFunc::G_setOreNum(k, k == 7 ? 123456789 : 999999 - k);
    engine::Director::getInstance()->replaceScene(VxMyOre::scene());
    frames(3);
    run("expect-scene 230");
    EXPECT_TRUE(layoutIsClean(screen("the owned ore")));
}

// A full page of the widest names the box takes, every state and both lines.
std::string fullLobbyPage(bool leagues) {
    // Ten entries joined by '#', with fields that vary by the remainder of their index. For i = 4
    // and leagues set, the entry is key004_WWWW4_104_1_2_3_4_5_9999_9999_0_0_LG4_t_Mountain Pass
    // 4_1_2_-123456789_399996. The large negative number takes the values 0, -123456789 and
    // -246913578 in turn, all within an int.
    std::string list;
    for (int i = 0; i < 10; ++i) {
        if (i) list += '#';
        const std::string n = std::to_string(i);
        list += "key00" + n + "_WWWW" + n + "_" + std::to_string(100 + i) + "_1_2_3_4_5_9999_9999_" +
                std::to_string(i % 2) + "_" + std::to_string(i % 4) + "_" + (leagues ? "LG" + n : n) +
                "_t_Mountain Pass " + n + "_1_2_" + std::to_string(-123456789 * (i % 3)) + "_" + std::to_string(99999 * i);
    }
    return list;
}

std::string lobbyAnswer(const std::string& list) {
    // Both kinds of lobby get their list in this same frame, the list being the fourth of the
    // fields separated by '^'.
    return selecttest::answerBody("0^ok^23^" + list + "^The strongest armies of the week^x");
}

TEST_P(ScreenLayout, TheLobbiesWithAFullPage) {
    makeArmy(3);
    http->answerTag("vx_ko_enemylist", lobbyAnswer(fullLobbyPage(false)));
    engine::Director::getInstance()->runWithScene(VxLobbi::scene());
    frames(2);
    run("expect-scene 80");
    EXPECT_TRUE(layoutIsClean(screen("the lobby's search")));
    // WWWW9 is the name in the tenth and last entry, so finding it shows that the whole page has
    // arrived. Without that check an empty list would pass as a clean layout.
    for (const int kind : {9999, 9990, 9998}) {
        run("tap " + std::to_string(kind));
        frames(2);
        run("expect-text WWWW9");
        EXPECT_TRUE(layoutIsClean(screen("the lobby with a full page after " + std::to_string(kind))));
    }

    // The province is chosen through the global state, as scene() has no argument for it, and so
    // has to be set first. This lobby asks under a tag of its own and gets the entries with the LG
    // names.
    VxFunc::setGInt(GInt::Province, 13);
    VxFunc::setGInt(GInt::ProvinceLeagueWar, 2);
    http->answerTag("vx_ko_enemylistlg", lobbyAnswer(fullLobbyPage(true)));
    engine::Director::getInstance()->replaceScene(VxLobbyZhou::scene());
    frames(2);
    run("expect-scene 160");
    EXPECT_TRUE(layoutIsClean(screen("the province lobby")));
    for (const int kind : {9990, 9802}) {
        run("tap " + std::to_string(kind));
        frames(2);
        // After 9802 the rows are recognised by the text Mountain Pass, and after 9990 by the army
        // names. In both cases the 9 at the end marks the last entry.
        run(kind == 9802 ? "expect-text Mountain Pass 9" : "expect-text WWWW9");
        EXPECT_TRUE(layoutIsClean(screen("the province lobby with a full page after " + std::to_string(kind))));
    }
}

TEST_P(ScreenLayout, TheBattleCentreAProvinceItsLayersAndAnArmy) {
    makeArmy(12);
    koVxEvn.setStringForKey("ARMY_NAME", "Shuuu");
    koVxEvn.setStringForKey("VX_SUNCE_LT", "1-2-3-4-5-6-7-8-9-10-11-12");
    // Every one of the thirteen provinces gets an attack and a defence list of five, stored before
    // the battle centre is created. The two lists share no number: 1 to 5 attack and 6 to 10
    // defend.
    for (int n = 1; n <= 13; ++n) {
        koVxEvn.setStringForKey("VX_ZHOU_ATT_" + std::to_string(n), "1-2-3-4-5");
        koVxEvn.setStringForKey("VX_ZHOU_DEF_" + std::to_string(n), "6-7-8-9-10");
    }
    http->answerTag("vx_ko_zhoulist", selecttest::answerBody("0^^1_0_2_1_1_1_1_1_1_1_1_1_1"));
    engine::Director::getInstance()->runWithScene(VxBattleCenter::scene());
    frames(3);
    run("expect-scene 140");
    EXPECT_TRUE(layoutIsClean(screen("the battle centre")));
    http->answerTag("vx_ko_stronger", selecttest::answerBody(
                                          "0^^How the province war goes: every province has ten offices.^"
                                          "The strongest defenders hold them and gain merit every day.^x"));
    run("tap 8901");
    frames(200);
    EXPECT_TRUE(layoutIsClean(screen("the battle centre's help")));
    run("tap 1");
    frames(3);

    // A province with every value at its widest and every office held.
    std::string offices;
    // Gives key001_Yuan_1#key002_Yuan_2 and so on to key0010_Yuan_10, so all ten offices have a
    // holder. The key is wrapped in std::string because two character pointers cannot be added.
    for (int office = 1; office <= 10; ++office)
        offices += (office > 1 ? "#" : "") + std::string("key00") + std::to_string(office) + "_Yuan" + "_" +
                   std::to_string(office);
    http->answerTag("vx_ko_zhouInfo",
                    selecttest::answerBody("0^^99999999^99999^-999999999^5^99999^99999^99999^99999^99999^" + offices +
                                           "^98^13^14^99999^4^Heavy fighting at the walls of the capital this "
                                           "spring; the governor asks every army for help.^end"));
    run("tap 8803");
    frames(5);
    run("expect-scene 150");
    EXPECT_TRUE(layoutIsClean(screen("a province")));
    // The tactics layer and the attack list both open over the province. Each is closed before the
    // next button is tapped, the first with 9 and the second with back, so that one layer at a
    // time is checked.
    run("tap 9985");
    frames(40);
    EXPECT_TRUE(layoutIsClean(screen("the tactics layer")));
    run("tap 9");
    frames(3);
    run("tap 9986");
    frames(40);
    EXPECT_TRUE(layoutIsClean(screen("a province's attack list")));
    run("back");
    frames(3);

    // An army's information with long texts and wide values.
    http->answerTag("vx_armyInfo",
                    selecttest::answerBody("0^^99999999^99999999^9999^9999^9999999^99^1^999999^999999^-999999999^0^"
                                           "99999^99999^99999^99999^99999^Holds the pass^Took the northern "
                                           "fort_Held the river for a month_Lost the capital^a#b#c^1_30_0_0_0#"
                                           "2_30_0_0_0^10^20^Yuan^98^0^0^2^99999999^1^end"));
    run("tap 9501");
    frames(5);
    run("expect-scene 170");
    EXPECT_TRUE(layoutIsClean(screen("an army's information")));
    run("tap 9995");
    frames(300);
    EXPECT_TRUE(layoutIsClean(screen("the attack's confirmation")));
}

TEST_P(ScreenLayout, TheLeagueScreensAndTheirPopups) {
    makeArmy(3);
    // The identifiers match the LEAD0001 in the answers below, so the player belongs to the very
    // league the server describes. The first one also decides what the last scene of this test
    // does.
    VxFunc::setGString(GString::LeagueId1, "LEAD0001");
    VxFunc::setGString(GString::LeagueId2, "LEAD0001");
    VxFunc::setGString(GString::LeagueName, "Oak");
    // Every text at its longest: names of five, a notice of thirty characters.
    const std::string league = "0^ok^LEAD0001^9^Oak^Hold the ford until the spring^x^Steadfast and true^0^"
                               "9999^x^x^9999999";
    const std::string members = "0^ok^12^aaaaa_Wwwww_99_0_0_1#bbbbb_Mmmmm_99_1_1_0#ccccc_Ggggg_9_0_2_0#"
                                "ddddd_Hhhhh_9_1_3_0#eeeee_Kkkkk_9_0_3_0^x";
    const std::string army = "0^ok^99999999^99999999^9999^9999^9999999^9^1^Wwwww^0^1^x";
    // The scenes ask for the league under different tags, so the same answer is given for all
    // three. Every answer of this test is registered before the first scene is shown, which lets
    // the steps below come in any order.
    http->answerTag("vx_armylg", selecttest::answerBody(league));
    http->answerTag("vx_lgmanage", selecttest::answerBody(league));
    http->answerTag("vx_armylg2", selecttest::answerBody(league));
    http->answerTag("vx_lgarmylist", selecttest::answerBody(members));
    http->answerTag("vx_armyInfopop", selecttest::answerBody(army));
    http->answerTag("vx_ko_stronger", selecttest::answerBody("0^ok^Founding a clan costs 100000 gold. Go on?"));
    http->answerTag("vx_ko_lglist",
                    selecttest::answerBody("0^ok^40^LEAD0001_Ooo_1_99_Hold the ford until the spring_0#"
                                           "LEAD0002_Www_1_99_Steadfast and true every day_0#"
                                           "LEAD0003_Mmm_1_9_a_0#LEAD0004_Ggg_1_9_b_0#LEAD0005_Hhh_1_9_c_0#"
                                           "LEAD0006_Kkk_1_9_d_0#LEAD0007_Lll_1_9_e_0#LEAD0008_Nnn_1_9_f_0#"
                                           "LEAD0009_Ppp_1_9_g_0#LEAD0010_Qqq_1_9_h_0^x"));
    // Creates the scene through the navigation table by its id, as the game's own changes of scene
    // can, and allows five frames for its answers to be shown. It replaces a running scene, which
    // is why the home base is started first.
    auto show = [&](SceneId id) {
        engine::Director::getInstance()->replaceScene(Navigation::create(id));
        frames(5);
    };
    engine::Director::getInstance()->runWithScene(VxBaseArea::scene());
    frames(2);
    show(SceneId::League);
    EXPECT_TRUE(layoutIsClean(screen("the league home")));
    run("tap 9905");
    frames(3);
    EXPECT_TRUE(layoutIsClean(screen("the league home's members")));
    run("tap 6001");
    frames(40);
    EXPECT_TRUE(layoutIsClean(screen("the plain army panel")));
    run("tap 9");
    frames(3);

    show(SceneId::LeagueList);
    EXPECT_TRUE(layoutIsClean(screen("the league list in search mode")));
    run("tap 9998");
    frames(3);
    EXPECT_TRUE(layoutIsClean(screen("every league")));
    run("tap 6002");
    frames(40);
    EXPECT_TRUE(layoutIsClean(screen("the league information")));
    run("tap 9");
    frames(3);

    show(SceneId::LeagueManage);
    EXPECT_TRUE(layoutIsClean(screen("the manage scene")));
    // The manage scene shows its applicants after 9906 and its members after 9905, and 6001 is an
    // entry of whichever list is up. The applicant's panel is closed before the lists are
    // switched, as it would otherwise lie over the buttons.
    run("tap 9906");
    frames(3);
    run("tap 6001");
    frames(40);
    EXPECT_TRUE(layoutIsClean(screen("an applicant's panel")));
    run("tap 9");
    frames(3);
    run("tap 9905");
    frames(3);
    run("tap 6001");
    frames(40);
    EXPECT_TRUE(layoutIsClean(screen("a member's panel")));
    run("tap 10");
    frames(40);
    EXPECT_TRUE(layoutIsClean(screen("the reward popup")));
    // Two layers are open at this point, the reward popup over the member's panel. The first 9
    // closes the popup and the second the panel, with frames between them so that the second tap
    // does not meet the popup again.
    run("tap 9");
    frames(3);
    run("tap 9");
    frames(3);

    show(SceneId::CreateLeague);
    EXPECT_TRUE(layoutIsClean(screen("editing the notice")));
    // The same scene serves two purposes: with a league identifier it edits the notice, with an
    // empty one it founds a league. It is created again after the change because the open one was
    // built for editing.
    VxFunc::setGString(GString::LeagueId1, "");
    show(SceneId::CreateLeague);
    EXPECT_TRUE(layoutIsClean(screen("founding a league")));
}

// Each test above runs once for every size and carries the size in its name. gtest accepts only
// letters, digits and underscores there, which sizeName has to keep to.
INSTANTIATE_TEST_SUITE_P(Sizes, ScreenLayout, ::testing::ValuesIn(layouttest::checkedSizes()),
                         [](const auto& info) { return layouttest::sizeName(info.param); });

// Under the no-border policy the visible area starts wherever the window's
// shape puts it: some picture or map of each scene covers all of it.
class ScreenCover : public ScreenLayout {
protected:
    // Succeeds when one visible picture or map alone reaches all four edges of the visible area;
    // two halves side by side do not count. Half a unit is allowed for rounding, so a left edge at
    // 0.4 passes for an area starting at 0 and one at 0.6 does not. A hidden node is skipped with
    // all its children, and labels are left out even where they count as sprites.
    static ::testing::AssertionResult covered(const std::string& name) {
        engine::Director* director = engine::Director::getInstance();
        const engine::Rect visible = director->getVisibleRect();
        bool found = false;
        std::function<void(const engine::Node*)> walk = [&](const engine::Node* node) {
            if (!node->isVisible() || found) return;
            const engine::Size size = node->getContentSize();
            const engine::Rect r = node->getNodeToWorldTransform().apply({0, 0, size.width, size.height});
            const bool filling = dynamic_cast<const engine::TileMap*>(node) ||
                                 (dynamic_cast<const engine::Sprite*>(node) && !dynamic_cast<const engine::Label*>(node));
            if (filling && r.getMinX() <= visible.getMinX() + 0.5f && r.getMinY() <= visible.getMinY() + 0.5f &&
                r.getMaxX() >= visible.getMaxX() - 0.5f && r.getMaxY() >= visible.getMaxY() - 0.5f)
                found = true;
            for (const engine::Node* child : node->getChildren()) walk(child);
        };
        walk(director->getRunningScene());
        if (found) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << name << ": nothing covers the visible area";
    }
};

// The fixture inherits the set-up of ScreenLayout but is a suite of its own, so the layout tests
// are not repeated for its windows. The scenes follow one another in one run, and the team
// selection is reached by a tap on a stage, as in play.
TEST_P(ScreenCover, EveryScreenCoversTheWholeWindow) {
    makeArmy(3);
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(StartScene::scene());
    frames(2);
    EXPECT_TRUE(covered(screen("the title")));
    director->replaceScene(SelectBattle::scene());
    frames(2);
    EXPECT_TRUE(covered(screen("the stage list")));
    director->replaceScene(VxCreateArmy::scene());
    frames(2);
    EXPECT_TRUE(covered(screen("army creation")));
    director->replaceScene(SetScene::scene());
    frames(2);
    EXPECT_TRUE(covered(screen("the settings")));
    director->replaceScene(VxLobbi::scene());
    frames(2);
    EXPECT_TRUE(covered(screen("the lobby")));
    director->replaceScene(SelectBattle::scene());
    frames(2);
    run("tap 6001");
    frames(2);
    run("expect-scene 30");
    EXPECT_TRUE(covered(screen("the team selection")));
    ASSERT_NE(openBattle(1), nullptr);
    EXPECT_TRUE(covered(screen("the duel")));
    // The war needs its opponents and its mode in the global state before its scene is created.
    // The battle kind is put back to 0 afterwards, since it is shared with everything that runs
    // later.
    VxFunc::setGString(GString::OpponentTeam, "9_3_-2_10_2#10_3_-2_10_2");
    VxFunc::setGInt(GInt::OpponentLevel, 1);
    VxTeamWar::m_nOnline = 1;
    VxFunc::setGInt(GInt::BattleKind, 1);
    director->replaceScene(VxTeamWar::scene());
    frames(2);
    EXPECT_TRUE(covered(screen("the team war")));
    VxFunc::setGInt(GInt::BattleKind, 0);
}

// The shapes run from 1.78 for 1280 by 720 over 1.5 and 1.33 down to 0.75 for the upright 600 by
// 800. The two windows of 1.78 differ only in scale. A background that is too narrow or too low
// for one of these shapes fails there and may pass in the others.
INSTANTIATE_TEST_SUITE_P(Windows, ScreenCover,
                         ::testing::Values(ScreenSize{960, 640}, ScreenSize{1280, 720}, ScreenSize{1920, 1080},
                                           ScreenSize{800, 600}, ScreenSize{600, 800}),
                         [](const auto& info) { return layouttest::sizeName(info.param); });

}  // namespace
