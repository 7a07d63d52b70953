// The lobbies on the data pack with canned answers and real taps: nothing sent
// on entry, a kind listed and paged, the search and its refusals, every bad
// answer, the ladder kept for the run, a pick into the online duel's team
// selection, Back, and the province lobby in both of its modes.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "game/core/GlobalState.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/scenes/lobby/VxLobbi.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/Navigation.h"
#include "game/scenes/select/SelectScene.h"
#include "game/scenes/league/VxLeague.h"
#include "game/scenes/league/VxLgInfo.h"
#include "host/desktop/ScriptDriver.h"
#include "support/SelectTestSupport.h"

namespace selecttest {
namespace {

constexpr const char* kHead = "wei@example.org^12345678^Wei^7^119-7-20231114221320-00042^119";
constexpr const char* kTail = "1200^300^3";
constexpr const char* kTag = "vx_ko_enemylist";

// Ten armies of eleven; the fourth is the player's own.
std::string fullPage() {
    std::string list;
    for (int i = 1; i <= 10; ++i) {
        if (i > 1) list += '#';
        const std::string name = i == 4 ? "Wei" : "Army" + std::to_string(i);
        list += "key00" + std::to_string(i) + "_" + name + "_" + std::to_string(i) + "_1_2_3_4_5_" +
                std::to_string(10 * i) + "_" + std::to_string(i) + "_0_1_0";
    }
    return list;
}

class LobbyScene : public PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        GameScenes::registerAll();
        VxFunc::G_lnTotalExp = 1200;
        VxFunc::G_S_lnMaxExp = 300;
    }
    template <typename T = VxLobbi>
    T* open() {
        engine::Scene* scene = T::scene();
        if (!scene) return nullptr;
        engine::Director::getInstance()->runWithScene(scene);
        frames(1);
        return scene->getChildByTag<T>(VxSceneLayer::kLayerTag);
    }
    static std::string status(LobbyScreen* s) { return s->getStatusLabel()->getString(); }
    static bool enabled(LobbyScreen* s, int tag) { return s->getItem(tag) && s->getItem(tag)->isEnabled(); }
    static bool visible(LobbyScreen* s, int tag) { return s->getItem(tag) && s->getItem(tag)->isVisible(); }
    static std::string shown(LobbyScreen* s, int tag, int label = LobbyScreen::kNameLabelTag) {
        auto* l = s->getItem(tag) ? s->getItem(tag)->getChildByTag<engine::Label>(label) : nullptr;
        return l ? l->getString() : std::string();
    }
    static std::string pageLabel(LobbyScreen* s) {
        auto* l = s->getChildByTag<engine::Label>(LobbyScreen::kPageLabelTag);
        return l && l->isVisible() ? l->getString() : std::string();
    }
    // The head, version, page, kind and boxes of a list request, and the tail.
    static std::string line(int page, int kind, const std::string& name = "", const std::string& mail = "") {
        return std::string(kHead) + "^" + std::to_string(page) + "^" + std::to_string(kind) + "^" + name + "^" +
               mail + "^" + kTail;
    }
};

TEST_F(LobbyScene, StartsOnTheSearchWithoutAsking) {
    LobbyScreen* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(nSceneNumNow, 80);
    EXPECT_TRUE(http->sent().empty());
    EXPECT_EQ(s->getKind(), 2);
    EXPECT_EQ(status(s), env(651));
    EXPECT_TRUE(s->getNameBox()->isVisible());
    EXPECT_TRUE(visible(s, LobbyScreen::kSearchTag));
    EXPECT_FALSE(enabled(s, 9994));  // the current kind
    EXPECT_TRUE(enabled(s, 9999));
    EXPECT_FALSE(visible(s, LobbyScreen::kNextTag));
    EXPECT_FALSE(visible(s, LobbyScreen::kRefreshTag));
    EXPECT_FALSE(visible(s, 9801));
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(enabled(s, 6001 + i));
}

TEST_F(LobbyScene, AKindIsListedAndPaged) {
    LobbyScreen* s = open();
    answer(kTag, "0^ok^11^" + fullPage() + "^^x");
    ASSERT_TRUE(tapNow(9999));
    EXPECT_EQ(lastLine(kTag), line(1, 1));
    EXPECT_EQ(http->sent().back().url, env(596) + env(478));
    EXPECT_EQ(status(s), env(477));
    EXPECT_FALSE(s->getMenu()->isEnabled());
    frames(1);
    EXPECT_EQ(status(s), env(473));
    EXPECT_EQ(s->getTotal(), 11);
    EXPECT_EQ(shown(s, 6001), "Army1");
    EXPECT_EQ(shown(s, 6002, LobbyScreen::kLineLabelTag), VxFunc::formatEnv(486, 2));
    EXPECT_EQ(shown(s, 6003, LobbyScreen::kStateLabelTag), env(866));
    EXPECT_EQ(shown(s, 6004), "Wei");
    EXPECT_FALSE(enabled(s, 6004));  // the player's own army
    EXPECT_TRUE(enabled(s, 6010));
    EXPECT_FALSE(enabled(s, 9999));
    EXPECT_TRUE(enabled(s, 9998));
    EXPECT_FALSE(s->getNameBox()->isVisible());
    EXPECT_TRUE(enabled(s, LobbyScreen::kNextTag));
    EXPECT_FALSE(enabled(s, LobbyScreen::kPrevTag));
    EXPECT_EQ(pageLabel(s), VxFunc::formatEnv(400, 1, 2));

    http->clearAnswers();
    answer(kTag, "0^ok^11^key011_Last_3^^x");
    ASSERT_TRUE(drive("tap 9995\n")) << driverError;
    EXPECT_EQ(lastLine(kTag), line(2, 1));
    EXPECT_EQ(s->getPage(), 2);
    EXPECT_EQ(shown(s, 6001), "Last");
    EXPECT_FALSE(enabled(s, 6002));
    EXPECT_EQ(shown(s, 6002), "");
    EXPECT_FALSE(enabled(s, LobbyScreen::kNextTag));
    EXPECT_TRUE(enabled(s, LobbyScreen::kPrevTag));
    EXPECT_EQ(pageLabel(s), VxFunc::formatEnv(400, 2, 2));

    // Kind 0 has no pages but a refresh; the sub-kinds show their row and the info line.
    answer(kTag, "0^ok^10^" + fullPage() + "^^x");
    ASSERT_TRUE(drive("tap 9998\n")) << driverError;
    EXPECT_EQ(lastLine(kTag), line(1, 0));
    EXPECT_FALSE(visible(s, LobbyScreen::kNextTag));
    EXPECT_TRUE(visible(s, LobbyScreen::kRefreshTag));
    ASSERT_TRUE(drive("tap 9992\n")) << driverError;
    EXPECT_EQ(lastLine(kTag), line(1, 0));
    http->clearAnswers();
    answer(kTag, "0^ok^10^" + fullPage() + "^Top armies this week^x");
    ASSERT_TRUE(drive("tap 9990\n")) << driverError;
    EXPECT_EQ(lastLine(kTag), line(1, 11));
    EXPECT_TRUE(visible(s, 9803));
    EXPECT_FALSE(enabled(s, 9801));  // kind 11 as well
    EXPECT_EQ(s->getInfoLabel()->getString(), "Top armies this week");
    EXPECT_TRUE(s->getInfoLabel()->isVisible());
    EXPECT_FALSE(enabled(s, LobbyScreen::kNextTag));  // ten make one page
    ASSERT_TRUE(drive("tap 9805\n")) << driverError;
    EXPECT_EQ(lastLine(kTag), line(1, 15));
}

TEST_F(LobbyScene, SearchFollowsTheInputRules) {
    LobbyScreen* s = open();
    ASSERT_TRUE(drive("tap 9993\n")) << driverError;
    EXPECT_EQ(status(s), env(488));
    s->getNameBox()->setText("Sh;u");
    ASSERT_TRUE(drive("tap 9993\n")) << driverError;
    EXPECT_EQ(status(s), env(488));
    s->getNameBox()->setText("");
    s->getMailBox()->setText("a b@c");
    ASSERT_TRUE(drive("tap 9993\n")) << driverError;
    EXPECT_EQ(status(s), env(488));
    EXPECT_TRUE(http->sent().empty());
    EXPECT_TRUE(s->getMenu()->isEnabled());

    answer(kTag, "0^ok^0^^^x");
    s->getMailBox()->setText("");
    ASSERT_TRUE(drive("focus 201\ntype Shu\ntap 9993\n")) << driverError;
    EXPECT_EQ(lastLine(kTag), line(1, 2, "Shu"));
    EXPECT_FALSE(visible(s, LobbyScreen::kNextTag));  // nothing found: no pages
    http->clearAnswers();
    answer(kTag, "0^ok^12^" + fullPage() + "^^x");
    s->getMailBox()->setText("a@b.c");
    ASSERT_TRUE(drive("tap 9993\n")) << driverError;
    EXPECT_EQ(lastLine(kTag), line(1, 2, "Shu", "a@b.c"));
    EXPECT_TRUE(visible(s, LobbyScreen::kNextTag));
    // Back to the search from another kind: both boxes empty.
    ASSERT_TRUE(drive("tap 9999\ntap 9994\n")) << driverError;
    EXPECT_EQ(s->getNameBox()->getText(), "");
    EXPECT_EQ(s->getMailBox()->getText(), "");
}

TEST_F(LobbyScene, EveryBadAnswerShowsItsTextAndGivesTheMenuBack) {
    struct Case {
        const char* answer;  // nullptr: the transfer fails
        std::string status;
        std::string info;
    };
    const std::vector<Case> cases = {
        {nullptr, env(487), ""},
        {"0", env(487), ""},
        {"0^ok^3^key001_A^i", "ok", ""},
        {"8001^Not now.", "Not now.", ""},
        {"8001^Not now.^^^Try at noon.^x", "Not now.", "Try at noon."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "failed transfer");
        LobbyScreen* s = open();
        // A list on screen first: a bad answer empties it.
        answer(kTag, "0^ok^11^" + fullPage() + "^^x");
        ASSERT_TRUE(drive("tap 9990\n")) << driverError;
        ASSERT_EQ(shown(s, 6001), "Army1");
        http->clearAnswers();
        answerOrFail(kTag, c.answer);
        ASSERT_TRUE(drive("tap 9803\n")) << driverError;
        EXPECT_EQ(status(s), c.status);
        if (!c.info.empty()) {
            EXPECT_EQ(s->getInfoLabel()->getString(), c.info);
        }
        EXPECT_EQ(s->getTotal(), 0);
        EXPECT_EQ(shown(s, 6001), "");
        EXPECT_FALSE(enabled(s, 6001));
        EXPECT_FALSE(s->isBusy());
        EXPECT_TRUE(s->getMenu()->isEnabled());
        EXPECT_TRUE(enabled(s, 9990));
        EXPECT_TRUE(enabled(s, 9804));
        EXPECT_FALSE(enabled(s, 9803));
        http->clearAnswers();
    }
}

TEST_F(LobbyScene, TheLadderIsFetchedOnceARun) {
    LobbyScreen* s = open();
    answer(kTag, "0^ok^11^" + fullPage() + "^^x");
    ASSERT_TRUE(drive("tap 9991\n")) << driverError;
    EXPECT_EQ(lastLine(kTag), line(1, 10));
    http->clearAnswers();
    // A later page is not what the ladder button shows again.
    answer(kTag, "0^ok^11^key011_Last_3^^x");
    ASSERT_TRUE(drive("tap 9995\n")) << driverError;
    EXPECT_EQ(shown(s, 6001), "Last");
    const size_t sent = http->sent().size();

    s = open();
    ASSERT_TRUE(drive("tap 9991\n")) << driverError;
    EXPECT_EQ(http->sent().size(), sent);
    EXPECT_EQ(status(s), env(473));
    EXPECT_EQ(s->getPage(), 1);
    EXPECT_EQ(s->getTotal(), 11);
    EXPECT_EQ(shown(s, 6001), "Army1");
    EXPECT_TRUE(enabled(s, LobbyScreen::kNextTag));
}

TEST_F(LobbyScene, PickingAnArmyOpensTheOnlineDuelsTeamSelection) {
    ownRoles({91, 24, 26});
    open();
    answer(kTag, "0^ok^11^" + fullPage() + "^^x");
    ASSERT_TRUE(drive("tap 9999\n")) << driverError;
    ASSERT_TRUE(drive("tap 6003\n")) << driverError;
    EXPECT_EQ(nSceneNumNow, 30);
    EXPECT_EQ(SelectScene::sm_nUseKind, 5);
    EXPECT_EQ(VxFunc::getGString(GString::OpponentKey), "key003");
    EXPECT_EQ(VxFunc::getGString(GString::OpponentName), "Army3");
    EXPECT_EQ(VxFunc::getGInt(GInt::OpponentLevel), 3);
    EXPECT_EQ(VxFunc::getGInt(GInt::OpponentCost1), 30);
    EXPECT_EQ(VxFunc::getGInt(GInt::OpponentCost2), 3);
    EXPECT_EQ(VxFunc::getGInt(GInt::OpponentFigure1), 1);
    EXPECT_EQ(VxFunc::getGInt(GInt::OpponentFigure5), 5);
    // Team selection asks the friend status of that army.
    EXPECT_NE(lastLine("vx_ko_roleinfo").find("^key003^1^"), std::string::npos);
    // Its Back leads here again.
    frames(1);
    ASSERT_TRUE(drive("tap 9999\nframes 2\n")) << driverError;
    EXPECT_EQ(nSceneNumNow, 80);
}

TEST_F(LobbyScene, BackLeadsToTheHub) {
    for (const char* how : {"tap 9997\n", "back\n"}) {
        SCOPED_TRACE(how);
        open();
        ASSERT_TRUE(drive(std::string(how) + "frames 2\n")) << driverError;
        EXPECT_EQ(nSceneNumNow, 60);
    }
}

TEST_F(LobbyScene, TheProvinceLobbyInBothModes) {
    // Its ways out as a build without the screens they lead to.
    Navigation::registerScene(SceneId::ArmyInfo, {});
    Navigation::registerScene(SceneId::Zhou, {});
    VxFunc::setGInt(GInt::Province, 3);
    VxFunc::setGInt(GInt::ProvinceLeagueWar, 0);
    LobbyScreen* s = open<VxLobbyZhou>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(nSceneNumNow, 160);
    EXPECT_EQ(status(s), VxFunc::formatEnv(802, env(723)));
    EXPECT_EQ(s->getItem(9991), nullptr);  // no ladder here
    answer("vx_ko_enemylistzhou", "0^ok^2^key001_Shu_4_0_0_0_0_0_0_0_1_0_0_a_Coast^^x");
    // The sub-kinds show with the first of them.
    ASSERT_TRUE(drive("tap 9990\n")) << driverError;
    EXPECT_EQ(lastLine("vx_ko_enemylistzhou"), line(1, 11) + "^3");
    ASSERT_TRUE(drive("tap 9802\n")) << driverError;
    EXPECT_EQ(s->getKind(), 12);
    EXPECT_EQ(lastLine("vx_ko_enemylistzhou"), line(1, 12) + "^3");
    EXPECT_EQ(http->sent().back().url, env(596) + env(819));
    EXPECT_EQ(shown(s, 6001, LobbyScreen::kLineLabelTag), "Coast");
    // An army leads to its information scene; when that cannot open, the notice.
    ASSERT_TRUE(drive("tap 6001\nexpect-text " + env(1200) + "\ntap 1\n")) << driverError;
    EXPECT_EQ(VxFunc::getGString(GString::OpponentKey), "key001");
    EXPECT_EQ(VxFunc::getGInt(GInt::Province), 3);
    EXPECT_TRUE(s->getMenu()->isEnabled());

    VxFunc::setGInt(GInt::ProvinceLeagueWar, 2);
    s = open<VxLobbyZhou>();
    answer("vx_ko_enemylistlg",
           "0^ok^2^key001_x_1_0_0_0_0_0_0_0_0_0_LG7_t_Jade_1_2_30_40#key002_y_1_0_0_0_0_0_0_0_0_0_LG8^^x");
    ASSERT_TRUE(drive("tap 9990\ntap 9802\n")) << driverError;
    EXPECT_EQ(s->getKind(), 17);
    EXPECT_EQ(lastLine("vx_ko_enemylistlg"), line(1, 17) + "^3");
    EXPECT_EQ(status(s), env(977));
    EXPECT_EQ(shown(s, 6001), "Jade");
    EXPECT_EQ(shown(s, 6001, LobbyScreen::kLineLabelTag), VxFunc::formatEnv(973, 30));
    // A league record too short to name its league does nothing.
    ASSERT_TRUE(drive("tap 6002\n")) << driverError;
    EXPECT_TRUE(s->getMenu()->isEnabled());
    EXPECT_EQ(VxFunc::getGString(GString::ChosenLeague), "");
    // A league opens its information to look at only.
    answer("vx_armylg2", "0^ok^LG7^2^Jade^Hold the pass^x^Steady^-1^12^x^x^0");
    ASSERT_TRUE(drive("tap 6001\nframes 40\nexpect-text Hold the pass\n")) << driverError;
    EXPECT_EQ(VxFunc::getGString(GString::ChosenLeague), "LG7");
    EXPECT_EQ(lastLine("vx_armylg2"), VxLeague::infoLine().str());
    EXPECT_EQ(host::ScriptDriver::findMenuItem(VxLgInfo::kApplyTag), nullptr);
    EXPECT_FALSE(s->getMenu()->isEnabled());
    ASSERT_TRUE(drive("tap 9\nframes 2\n")) << driverError;
    EXPECT_TRUE(s->getMenu()->isEnabled());
    // Its back button names the province; a province scene that cannot open
    // gives the notice, then the lobby as it was. 9999 leads to the hub.
    ASSERT_TRUE(drive("tap-text " + VxFunc::formatEnv(804, env(723)) + "\nexpect-text " + env(1200) + "\n"))
        << driverError;
    EXPECT_FALSE(s->getMenu()->isEnabled());
    ASSERT_TRUE(drive("tap 1\n")) << driverError;
    EXPECT_TRUE(s->getMenu()->isEnabled());
    EXPECT_TRUE(enabled(s, 9999));
    EXPECT_EQ(nSceneNumNow, 160);
    ASSERT_TRUE(drive("tap 9999\nframes 2\n")) << driverError;
    EXPECT_EQ(nSceneNumNow, 60);
}

}  // namespace
}  // namespace selecttest
