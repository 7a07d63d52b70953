// The stage list: its page rules on their own, then the screen on the build's
// data pack (open and locked stages, paging, choosing, the menu, Back).
#include <gtest/gtest.h>

#include <utility>

#include "engine/Director.h"
#include "engine/HostBridge.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "game/core/GlobalState.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/scenes/Navigation.h"
#include "game/scenes/select/SelectBattle.h"
#include "game/scenes/select/SelectScene.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxDialogs.h"
#include "support/StartTestSupport.h"

namespace starttest {
namespace {

using Look = SelectBattle::StageLook;

// Checks the stage list in two layers: plain tests call the static rules of SelectBattle with
// numbers, and the fixture tests open the real screen and drive it by tapping tags. Progress goes
// into the settings before the scene is built, and a tapped stage comes out in GInt::Stage, which
// also decides the page shown at the next opening. Dialogs switch the list's buttons off while
// they are up, and closing one must bring back the state the page rules give, not simply enable
// everything.
TEST(SelectBattleRules, StagesOpenUpToOnePastTheProgress) {
    struct Case {
        int stage, progress, count;
        Look look;
    };
    // A stage outside 1 to count is hidden whatever the progress, which is why 26 stays hidden at
    // progress 99. Inside that range it is open up to progress + 1: at progress 5, stage 6 is open
    // and 7 locked. A negative progress counts as 0, so stage 1 is still open at -3.
    const Case cases[] = {
        {1, 0, 25, Look::Open},   {2, 0, 25, Look::Locked},  {26, 0, 25, Look::Hidden},
        {0, 0, 25, Look::Hidden}, {6, 5, 25, Look::Open},    {7, 5, 25, Look::Locked},
        {25, 25, 25, Look::Open}, {25, 99, 25, Look::Open},  {26, 99, 25, Look::Hidden},
        {1, -3, 25, Look::Open},  {2, -3, 25, Look::Locked}, {1, 0, 0, Look::Hidden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << ", progress " << c.progress);
        EXPECT_EQ(SelectBattle::stageLook(c.stage, c.progress, c.count), c.look);
    }
}

// Pages and stages both count from 1. Stage 20 is the last on page 2, as (20 - 1) / 10 + 1 is 2,
// and 21 starts page 3; the entry page is held between 1 and the last page. Button tags start at
// 6001 on each page, so 6003 on page 2 is stage 3 + 10 = 13.
TEST(SelectBattleRules, PagesOfTen) {
    EXPECT_EQ(SelectBattle::pageCount(25), 3);
    EXPECT_EQ(SelectBattle::pageCount(20), 2);
    EXPECT_EQ(SelectBattle::pageCount(1), 1);
    EXPECT_EQ(SelectBattle::pageCount(0), 1);
    EXPECT_EQ(SelectBattle::entryPage(17, 25), 2);
    EXPECT_EQ(SelectBattle::entryPage(20, 25), 2);
    EXPECT_EQ(SelectBattle::entryPage(21, 25), 3);
    EXPECT_EQ(SelectBattle::entryPage(0, 25), 1);   // nothing chosen yet
    EXPECT_EQ(SelectBattle::entryPage(90, 25), 3);  // a stage the table no longer has
    EXPECT_EQ(SelectBattle::stageOfButton(6001, 1), 1);
    EXPECT_EQ(SelectBattle::stageOfButton(6010, 1), 10);
    EXPECT_EQ(SelectBattle::stageOfButton(6003, 2), 13);
}

class SelectBattleTest : public PackTest {
protected:
    // The progress must be stored before the scene is built, because the page is laid out from it.
    // The same goes for GInt::Stage when a test wants another entry page. The result can be null
    // if another layer is running, so callers assert on it first.
    SelectBattle* openList(int progress) {
        koVxEvn.setIntegerForKey("VxKorro_PassNum", progress);
        engine::Director::getInstance()->runWithScene(SelectBattle::scene());
        frames(1);
        return runningLayer<SelectBattle>();
    }
    // Callers use the result unchecked, so pass only tags the list's menu holds.
    static engine::MenuItem* item(SelectBattle* list, int tag) {
        return list->getMenu()->getChildByTag<engine::MenuItem>(tag);
    }
    static std::string labelOf(engine::MenuItem* button, int tag) {
        auto* label = button->getChildByTag<engine::Label>(tag);
        return label ? label->getString() : "<none>";
    }
    // Expected titles come from the data pack itself, with the stage number as the row, so the
    // tests hold when the pack's texts change.
    static std::string titleOf(int stage) {
        return VxFunc::getCsv()->get(stage, 1, VxFunc::getEnvFileName(9));
    }
};

TEST_F(SelectBattleTest, ANewArmyCanPlayOnlyTheFirstStage) {
    SelectBattle* list = openList(0);
    ASSERT_NE(list, nullptr);
    const int count = SelectBattle::stageCount();
    // The test needs a full first page and a second one after it: ten visible cards and an enabled
    // Next button are expected below.
    ASSERT_GT(count, 10);
    EXPECT_EQ(nSceneNumNow, SceneNum::kSelectBattle);
    EXPECT_EQ(list->getPage(), 1);
    EXPECT_EQ(VxFunc::getGInt(GInt::FacesLoaded), 1);  // the face sheet is loaded
    EXPECT_EQ(VxFunc::getGInt(GInt::ArmySynced), 0);

    engine::MenuItem* first = list->getStageButton(0);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isEnabled());
    EXPECT_EQ(labelOf(first, SelectBattle::kNumberTag), "1");
    EXPECT_EQ(labelOf(first, SelectBattle::kTitleTag), titleOf(1));
    // Without this, a card with an empty title would match an empty table cell and the comparison
    // above would prove nothing.
    EXPECT_FALSE(titleOf(1).empty());
    for (int i = 1; i < SelectBattle::kPageSize; ++i) {
        engine::MenuItem* locked = list->getStageButton(i);
        EXPECT_TRUE(locked->isVisible());
        EXPECT_FALSE(locked->isEnabled());
        // Locked cards keep their number but hide their title.
        EXPECT_EQ(labelOf(locked, SelectBattle::kNumberTag), std::to_string(i + 1));
        EXPECT_EQ(labelOf(locked, SelectBattle::kTitleTag), "");
    }
    EXPECT_EQ(list->getPageLabel()->getString(), VxFunc::formatEnv(400, 1, SelectBattle::pageCount(count)));
    EXPECT_FALSE(item(list, SelectBattle::kPrevTag)->isEnabled());
    EXPECT_TRUE(item(list, SelectBattle::kNextTag)->isEnabled());
    EXPECT_TRUE(item(list, SelectBattle::kBackTag)->isEnabled());
    EXPECT_TRUE(item(list, SelectBattle::kShareTag)->isEnabled());
    // The settings and the home base open through the navigation table.
    EXPECT_TRUE(item(list, SelectBattle::kSettingsTag)->isEnabled());
    EXPECT_TRUE(item(list, SelectBattle::kBaseAreaTag)->isEnabled());

    // A locked card takes no tap; the open one hands its stage on.
    ASSERT_TRUE(tap(6002));
    EXPECT_EQ(VxFunc::getGInt(GInt::Stage), 0);
    // Any value but 0 would do: it is planted so that the 0 found after the tap shows that
    // choosing a stage resets it.
    SelectScene::sm_nUseKind = 3;
    ASSERT_TRUE(tap(6001));
    EXPECT_EQ(VxFunc::getGInt(GInt::Stage), 1);
    // The offline team selection follows.
    EXPECT_EQ(SelectScene::sm_nUseKind, 0);
    // The stage is set during the tap, but the new scene is looked for only after a frame has run.
    frames(1);
    EXPECT_EQ(nSceneNumNow, SceneNum::kSelectTeam);
    EXPECT_NE(runningLayer<SelectScene>(), nullptr);
}

TEST_F(SelectBattleTest, FinishedStagesStayOpenPageAfterPage) {
    const int count = SelectBattle::stageCount();
    // With progress equal to the count no stage is locked, so a disabled button on the last page
    // can only be one without a stage.
    SelectBattle* list = openList(count);
    ASSERT_NE(list, nullptr);
    const int pages = SelectBattle::pageCount(count);
    for (int page = 1; page < pages; ++page) {
        for (int i = 0; i < SelectBattle::kPageSize; ++i) EXPECT_TRUE(list->getStageButton(i)->isEnabled());
        ASSERT_TRUE(tap(SelectBattle::kNextTag));
        EXPECT_EQ(list->getPage(), page + 1);
    }
    // The last page shows only the stages there are.
    const int shown = count - (pages - 1) * SelectBattle::kPageSize;
    for (int i = 0; i < SelectBattle::kPageSize; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list->getStageButton(i)->isVisible(), i < shown);
        EXPECT_EQ(list->getStageButton(i)->isEnabled(), i < shown);
    }
    // The first stage of the last page, 21 if there are 25. Tapping 6001 must hand on this number
    // and not 1.
    const int last = (pages - 1) * SelectBattle::kPageSize + 1;
    EXPECT_EQ(labelOf(list->getStageButton(0), SelectBattle::kTitleTag), titleOf(last));
    EXPECT_FALSE(item(list, SelectBattle::kNextTag)->isEnabled());
    EXPECT_TRUE(item(list, SelectBattle::kPrevTag)->isEnabled());
    EXPECT_EQ(list->getPageLabel()->getString(), VxFunc::formatEnv(400, pages, pages));

    // Going back and forward again shows that the tag is read against the current page, after
    // moves in both directions.
    ASSERT_TRUE(tap(SelectBattle::kPrevTag));
    EXPECT_EQ(list->getPage(), pages - 1);
    ASSERT_TRUE(tap(SelectBattle::kNextTag));
    ASSERT_TRUE(tap(6001));
    EXPECT_EQ(VxFunc::getGInt(GInt::Stage), last);
}

TEST_F(SelectBattleTest, ComingBackOpensThePageOfTheLastStage) {
    // Set before opening: (17 - 1) / 10 + 1 puts stage 17 on page 2. Progress 16 then leaves 17 as
    // the last open stage.
    VxFunc::setGInt(GInt::Stage, 17);
    SelectBattle* list = openList(16);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getPage(), 2);
    // Button indexes count from 0, so index 6 on page 2 is stage 10 + 6 + 1.
    EXPECT_TRUE(list->getStageButton(6)->isEnabled());   // stage 17
    EXPECT_FALSE(list->getStageButton(7)->isEnabled());  // stage 18
    ASSERT_TRUE(tap(6003));
    EXPECT_EQ(VxFunc::getGInt(GInt::Stage), 13);
}

TEST_F(SelectBattleTest, BackAsksAndNoPutsThePageBackAsItWas) {
    SelectBattle* list = openList(1);
    ASSERT_NE(list, nullptr);
    back();
    frames(120);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_FALSE(list->getStageButton(0)->isEnabled());
    EXPECT_FALSE(item(list, SelectBattle::kShareTag)->isEnabled());
    back();  // no second question: Back closes this one
    frames(1);
    EXPECT_TRUE(dialogs().empty());
    // Progress 1 opens stages 1 and 2, so this button must come back enabled while stage 3 stays
    // locked.
    EXPECT_TRUE(list->getStageButton(1)->isEnabled());

    ASSERT_TRUE(tap(SelectBattle::kBackTag));
    frames(120);
    ASSERT_EQ(dialogs().size(), 1u);
    // Tag 0 answers no and leaves the Director running; tag 1, tapped at the end of the test,
    // answers yes and ends it.
    ASSERT_TRUE(tap(0));
    frames(1);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_FALSE(engine::Director::getInstance()->hasEnded());
    EXPECT_TRUE(list->getStageButton(0)->isEnabled());
    EXPECT_TRUE(list->getStageButton(1)->isEnabled());
    EXPECT_FALSE(list->getStageButton(2)->isEnabled());
    EXPECT_FALSE(item(list, SelectBattle::kPrevTag)->isEnabled());
    EXPECT_TRUE(item(list, SelectBattle::kSettingsTag)->isEnabled());
    EXPECT_TRUE(item(list, SelectBattle::kShareTag)->isEnabled());

    back();
    frames(120);
    ASSERT_TRUE(tap(1));
    EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
}

// A scene a later release adds: registered, the home base button reaches it.
class StandInBase : public VxScene<StandInBase> {
protected:
    // This number is what nSceneNumNow must show once the button has led here.
    int sceneNumber() const override { return SceneNum::kBaseArea; }
};

TEST_F(SelectBattleTest, TheHomeBaseButtonReachesWhateverTheTableHolds) {
    engine::Scene* built = nullptr;
    // The factory notes the scene it builds, so the test can check that this very object is the
    // one running, not just some scene with the right number.
    Navigation::registerScene(SceneId::BaseArea, [&built] { return built = StandInBase::scene(); });
    ASSERT_NE(openList(3), nullptr);
    ASSERT_TRUE(tap(SelectBattle::kBaseAreaTag));
    frames(1);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), built);
    EXPECT_EQ(nSceneNumNow, SceneNum::kBaseArea);
    EXPECT_TRUE(dialogs().empty());
}

TEST_F(SelectBattleTest, AScreenNotBuiltYetSaysSoAndTheListStays) {
    // An empty function stands for a screen that cannot be opened: the tap must then bring up a
    // notice instead of changing the scene.
    Navigation::registerScene(SceneId::BaseArea, {});
    SelectBattle* list = openList(1);
    ASSERT_NE(list, nullptr);
    // Kept to show that closing the notice leaves the same scene object running, not a freshly
    // built list.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    {
        ASSERT_TRUE(tap(SelectBattle::kBaseAreaTag));
        frames(1);
        ASSERT_EQ(dialogs().size(), 1u);
        // The notice only has to contain this text; it may hold more around it.
        EXPECT_NE(dialogs()[0]->getContentString().find(VxFunc::getDataEnv(1200)), std::string::npos);
        EXPECT_FALSE(list->getStageButton(0)->isEnabled());
        EXPECT_FALSE(item(list, SelectBattle::kBackTag)->isEnabled());
        // Back reaches the list as well, and neither asks to leave nor stacks a notice.
        back();
        frames(1);
        EXPECT_TRUE(dialogs().empty());
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
        EXPECT_EQ(nSceneNumNow, SceneNum::kSelectBattle);
        // The menus as the page has them.
        EXPECT_TRUE(list->getStageButton(1)->isEnabled());
        EXPECT_FALSE(list->getStageButton(2)->isEnabled());
        EXPECT_FALSE(item(list, SelectBattle::kPrevTag)->isEnabled());
        EXPECT_TRUE(item(list, SelectBattle::kBackTag)->isEnabled());
    }
    // The second round closes the notice with its OK button, which must restore the list just as
    // Back did.
    ASSERT_TRUE(tap(SelectBattle::kBaseAreaTag));
    frames(1);
    ASSERT_TRUE(tap(VxDialogs::kOkTag));
    frames(1);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_TRUE(list->getStageButton(1)->isEnabled());
}

TEST_F(SelectBattleTest, ShareHandsTheGamesTextToTheHost) {
    SelectBattle* list = openList(0);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(tap(SelectBattle::kShareTag));
    ASSERT_EQ(host.shared.size(), 1u);
    EXPECT_EQ(host.shared[0], VxFunc::getDataEnv(515));
    // A phone shows its own result and reports nothing: no notice.
    frames(1);
    EXPECT_TRUE(dialogs().empty());

    // A desktop says what it did, and the list passes it on.
    int32_t report = VxFunc::kHostReportCopied;
    // Takes the place of the host's report call, which takes no arguments and returns an int, as
    // "()I" says.
    engine::HostBridge::registerStaticMethod("com/orvelka/ostrevale/ostrevale", "getHostReportVX", "()I",
                                             [&report](const engine::HostArgs&) {
                                                 // Hands the report out once and 0 from then on, so a
                                                 // later query cannot bring up the same notice again.
                                                 return engine::HostValue(std::exchange(report, 0));
                                             });
    ASSERT_TRUE(tap(SelectBattle::kShareTag));
    frames(1);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0]->getContentString(), VxFunc::getDataEnv(1201));
    // This notice blocks the list like the other dialogs, and closing it gives the open stage
    // back.
    EXPECT_FALSE(list->getStageButton(0)->isEnabled());
    back();
    frames(1);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_TRUE(list->getStageButton(0)->isEnabled());
}

}  // namespace
}  // namespace starttest
