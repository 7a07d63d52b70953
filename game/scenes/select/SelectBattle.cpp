// The stage list: the page rules, the ten stage cards, the menu and the
// leave question.
#include "game/scenes/select/SelectBattle.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Scene.h"
#include "engine/TileMap.h"
#include "game/core/GlobalState.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/scenes/Navigation.h"
#include "game/scenes/select/SelectScene.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxDialogs.h"

namespace {

// Shows the stages ten to a page and opens the team selection for the one chosen. The number of
// stages comes from a table and the progress from saved data; stageLook combines them into open,
// locked or hidden. The cards are built once, and setBattleList rewrites them for page_, which is
// also what turns a pressed card's tag back into a stage. Whatever disables the menus has to end
// in setMenusEnabled(true), which applies the page's rules again. createMenu must come before
// createTtfMsg, since the latter draws the first page and sets the arrows.
constexpr int kStageFile = 9;
constexpr int kTitleColumn = 1;
constexpr int kTitleText = 557;
constexpr int kHintText = 559;
constexpr int kPageText = 400;
constexpr int kLeaveQuestionText = 3;
constexpr int kLeaveText = 1221;
constexpr int kStayText = 1220;
// Titles this short sit centred on the card; longer ones wrap from the left.
constexpr int kShortTitle = 5;
// The title's box lies between the card's coloured band and the stage number.
constexpr float kCardBand = 18;
// Together with the band this fixes the title's place: it takes the 40 units right below the top
// 18.
constexpr float kTitleHeight = 40;
constexpr float kSmallestTitle = 10;
// Above the normal, pressed and disabled pictures of a button.
constexpr int kCaptionZOrder = 3;

const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kInk{70, 35, 15};

}  // namespace

// --- the rules ------------------------------------------------------------------

SelectBattle::StageLook SelectBattle::stageLook(int stage, int progress, int count) {
    // Numbers past the last stage occur on a partly filled last page, and their cards are hidden.
    if (stage < 1 || stage > count) return StageLook::Hidden;
    // The stage after the last passed one is open too: with a progress of 12, stages 1 to 13 are
    // open and 14 is locked. The clamp keeps stage 1 open for a negative progress.
    return stage <= std::clamp(progress, 0, count) + 1 ? StageLook::Open : StageLook::Locked;
}

// Rounds up and gives at least one page: 0 and 10 stages make 1 page, 11 make 2. The smallest
// result of 1 also keeps the clamps in entryPage and changePage valid.
int SelectBattle::pageCount(int count) {
    return count < 1 ? 1 : (count - 1) / kPageSize + 1;
}

// Stage 10 gives page 1 and stage 11 page 2. A stage of 0 gives page 1, since -1 / 10 is 0 in
// integer division, and one past the end gives the last page.
int SelectBattle::entryPage(int chosenStage, int count) {
    return std::clamp((chosenStage - 1) / kPageSize + 1, 1, pageCount(count));
}

// Row 0 of the table is not a stage, so stage n is found in row n. A table without rows gives 0
// and not -1.
int SelectBattle::stageCount() {
    const auto [rows, columns] = VxFunc::getCsv()->getFileRowColNum(VxFunc::getEnvFileName(kStageFile));
    return std::max(rows - 1, 0);
}

// --- building -------------------------------------------------------------------

int SelectBattle::sceneNumber() const {
    return SceneNum::kSelectBattle;
}

void SelectBattle::resetFields() {
    VxFunc::setGInt(GInt::ArmySynced, 0);
    // Has to be known before entryPage, which limits the page by it.
    stageCount_ = stageCount();
    progress_ = koVxEvn.getIntegerForKey("VxKorro_PassNum");
    // Opens on the page of the stage chosen last, so a player who returns finds it in view.
    page_ = entryPage(VxFunc::getGInt(GInt::Stage), stageCount_);
    leaveOpen_ = false;
}

void SelectBattle::initMap() {
    engine::TileMap* map = VxFunc::loadTileMap("m00.vxt");
    if (!map) return;
    map->setAliasTexParameters();
    map->setAnchorPoint({0, 0});
    // 24 below the visible corner, as the battle maps: the whole window is covered.
    map->setPosition(VxFunc::leftBottom() + engine::Vec2(0, -24));
    coverVisibleArea(map);
    addChild(map, 1);
}

// The flag is set only after a successful load, so a failed one is tried again the next time the
// scene is built.
void SelectBattle::initBG() {
    // The face sheet stays for the whole run: the team selection and the
    // property layer draw their heads from it.
    if (VxFunc::getGInt(GInt::FacesLoaded) != 1 &&
        VxFunc::addToSharedTextureCacheVX56("allface.vxp", "allface.png"))
        VxFunc::setGInt(GInt::FacesLoaded, 1);
    addBackground("mg014.png", false);
}

// Returns null when the button can't be made, which createMenu allows for; a missing caption still
// leaves a working button.
engine::MenuItem* SelectBattle::makeMenuButton(int tag, int text) {
    auto* item = engine::MenuItemImage::create("btn_10045.png", "btn_10045p.png", "btn_10045d.png",
                                               engine::menuCallback(this, &SelectBattle::menuCallback));
    if (!item) return nullptr;
    item->setTag(tag);
    if (engine::Label* caption = makeLabel(VxFunc::getDataEnv(text), 18, 3)) {
        caption->setColor(VxFunc::getMainColor());
        const engine::Size size = item->getContentSize();
        caption->setPosition(size.width / 2, size.height / 2);
        item->addChild(caption, kCaptionZOrder);
    }
    return item;
}

void SelectBattle::createMenu() {
    engine::MenuItem* buttons[] = {makeMenuButton(kBackTag, 116), makeMenuButton(kSettingsTag, 117),
                                   makeMenuButton(kBaseAreaTag, 411), makeMenuButton(kShareTag, 514)};
    auto* prev = engine::MenuItemImage::create("btnpre.png", "btnprep.png", "btnpred.png",
                                               engine::menuCallback(this, &SelectBattle::menuCallback));
    auto* next = engine::MenuItemImage::create("btnnext.png", "btnnextp.png", "btnnextd.png",
                                               engine::menuCallback(this, &SelectBattle::menuCallback));
    menu_ = engine::Menu::create(buttons[0], buttons[1], buttons[2], buttons[3], prev, next);
    if (!menu_) return;
    const engine::Vec2 bottom = VxFunc::bottomCenterDesion();
    const int count = static_cast<int>(std::size(buttons));
    for (int i = 0; i < count; ++i) {
        engine::MenuItem* item = buttons[i];
        if (!item) continue;
        const engine::Size size = item->getContentSize();
        // Spreads the buttons evenly around the centre. With four buttons 100 wide, x comes out at
        // -171, -57, 57 and 171, which leaves gaps of 14.
        const float x = (static_cast<float>(i) - (count - 1) / 2.0f) * (size.width + 14);
        item->setPosition(bottom + engine::Vec2(x, size.height / 2 + 6));
    }
    const engine::Vec2 corner = VxFunc::rightTopDesion();
    if (prev) {
        prev->setTag(kPrevTag);
        // The arrows stand at -118 and -30, each 44 from the page label at -74 between them.
        prev->setPosition(corner + engine::Vec2(-118, -22));
    }
    if (next) {
        next->setTag(kNextTag);
        next->setPosition(corner + engine::Vec2(-30, -22));
    }
    menu_->setPosition(0, 0);
    addChild(menu_, kMenuZOrder);
}

// Adds the texts and the cards, then draws the first page. It needs menu_ for the arrows.
void SelectBattle::createTtfMsg() {
    const engine::Vec2 corner = VxFunc::leftTopDesion();
    if (engine::Label* title = makeLabel(VxFunc::getDataEnv(kTitleText), 22, 3)) {
        title->setColor(kRed);
        title->setAnchorPoint({0, 1});
        title->setPosition(corner + engine::Vec2(12, -5));
        addChild(title, kMenuZOrder);
    }
    if (engine::Label* hint = makeLabel(VxFunc::getDataEnv(kHintText), 15, 3)) {
        hint->setColor(kInk);
        hint->setAnchorPoint({0, 1});
        // Clear of the title above and the first row of cards below.
        hint->setPosition(corner + engine::Vec2(12, -29));
        addChild(hint, kMenuZOrder);
    }
    pageLabel_ = makeLabel("", 16, 3);
    if (pageLabel_) {
        pageLabel_->setColor(kInk);
        pageLabel_->setPosition(VxFunc::rightTopDesion() + engine::Vec2(-74, -22));
        addChild(pageLabel_, kMenuZOrder);
    }
    // The cards must exist before setBattleList, which only fills in what is there.
    createBattleList();
    setBattleList(page_);
}

// Builds ten blank cards in two rows of five. They hold no stage of their own: a card knows its
// slot, and the page supplies the rest.
void SelectBattle::createBattleList() {
    stageMenu_ = engine::Menu::create();
    if (!stageMenu_) return;
    const engine::Vec2 origin = VxFunc::leftBottomDesion();
    for (int i = 0; i < kPageSize; ++i) {
        auto* button = engine::MenuItemImage::create(
            "btnbattle.png", "btnbattlep.png", "btnbattled.png",
            engine::menuCallback(this, &SelectBattle::buttonBattleListCallback));
        if (!button) continue;
        // The tag holds the slot, not the stage; stageOfButton adds the page when the card is
        // pressed.
        button->setTag(kFirstStageTag + i);
        const engine::Size size = button->getContentSize();
        const float w = size.width;
        const float h = size.height;
        const int column = i % 5;
        const float y = i < 5 ? h / 2 + 174 : h / 2 + 73;
        // The first card's left edge is 14 from the side and the gaps are 3 wide: for a width of
        // 90 the centres lie at 59, 152 and 245.
        button->setPosition(origin + engine::Vec2(static_cast<float>(column) * (w + 3) + w / 2 + 14, y));
        if (engine::Label* number = makeLabel("", 14, 3)) {
            number->setColor(kInk);
            number->setPosition(65, h - 65);
            number->setTag(kNumberTag);
            button->addChild(number, kCaptionZOrder);
        }
        const std::string font = VxFunc::getFontName();
        // Created with a fixed box three quarters of the card wide, so that a longer title wraps
        // inside it and shrinks if it still doesn't fit.
        if (engine::Label* title = engine::Label::create(
                "", font, static_cast<float>(VxFunc::getFontSizeVX(16, 3)), engine::Size(w * 3 / 4, kTitleHeight),
                engine::TextHAlignment::Center, engine::TextVAlignment::Center)) {
            title->setColor(kInk);
            title->setShrinkToFit(kSmallestTitle);
            // For a card 100 high the centre is at 62 and the box reaches from 42 to 82, which
            // leaves the number at 35 clear.
            title->setPosition(w / 2, h - kCardBand - kTitleHeight / 2);
            title->setTag(kTitleTag);
            button->addChild(title, kCaptionZOrder);
        }
        stageMenu_->addChild(button);
        stageButtons_[static_cast<size_t>(i)] = button;
    }
    stageMenu_->setPosition(0, 0);
    addChild(stageMenu_, kMenuZOrder);
}

// --- the page -------------------------------------------------------------------

void SelectBattle::setBattleList(int page) {
    // Expects a page already within range; changePage and entryPage see to that.
    const std::string tableName = VxFunc::getEnvFileName(kStageFile);
    for (int i = 0; i < kPageSize; ++i) {
        engine::MenuItem* button = stageButtons_[static_cast<size_t>(i)];
        if (!button) continue;
        // Slot 4 on page 3 is stage 2 * 10 + 4 + 1 = 25.
        const int stage = (page - 1) * kPageSize + i + 1;
        const StageLook look = stageLook(stage, progress_, stageCount_);
        // With 23 stages, page 3 shows 21 to 23 and hides the other seven cards.
        button->setVisible(look != StageLook::Hidden);
        button->setEnabled(look == StageLook::Open);
        if (auto* number = button->getChildByTag<engine::Label>(kNumberTag))
            number->setString(std::to_string(stage));
        if (auto* title = button->getChildByTag<engine::Label>(kTitleTag)) {
            // The stage number is the table row. A locked card keeps its number but gets no title,
            // so names of later stages aren't given away.
            const std::string text = look == StageLook::Open
                                         ? VxFunc::getCsv()->get(stage, kTitleColumn, tableName)
                                         : std::string();
            title->setHorizontalAlignment(VxFunc::GetLenUnicode(text) < kShortTitle
                                              ? engine::TextHAlignment::Center
                                              : engine::TextHAlignment::Left);
            title->setString(text);
        }
    }
    if (menu_) {
        // True while a later page exists: with 25 stages 24 / 10 is 2, so the arrow works on pages
        // 1 and 2 and stops on 3. With no stages it is off.
        if (auto* next = menu_->getChildByTag<engine::MenuItem>(kNextTag))
            next->setEnabled((stageCount_ - 1) / kPageSize >= page);
        if (auto* prev = menu_->getChildByTag<engine::MenuItem>(kPrevTag)) prev->setEnabled(page != 1);
    }
    if (pageLabel_) pageLabel_->setString(VxFunc::formatEnv(kPageText, page, pageCount(stageCount_)));
}

// The clamp keeps page_ valid whatever the caller asks for, so the arrows can simply pass one more
// or one less.
void SelectBattle::changePage(int page) {
    page_ = std::clamp(page, 1, pageCount(stageCount_));
    setBattleList(page_);
}

// Switches both menus together, so neither a card nor a button can be pressed while a dialog is
// open or the scene is changing.
void SelectBattle::setMenusEnabled(bool on) {
    VxFunc::setMenuChildrenEnable(stageMenu_, on);
    VxFunc::setMenuChildrenEnable(menu_, on);
    // Enabling puts back what the page decides: locked stages, the arrows.
    if (on) setBattleList(page_);
}

// --- choices --------------------------------------------------------------------

void SelectBattle::buttonBattleListCallback(engine::Ref* sender) {
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    // Stored before the scene changes: the choice travels through this global value, and entryPage
    // reads it on the way back.
    VxFunc::setGInt(GInt::Stage, stageOfButton(tag, page_));
    openTeamSelection();
}

void SelectBattle::openTeamSelection() {
    SelectScene::sm_nUseKind = 0;  // the offline team: the duel's fighters
    goTo(SceneId::SelectScene);
}

// The menus go off first, so a second press can't start another change. The callback turns them on
// again if the player stays on this scene.
void SelectBattle::goTo(SceneId id) {
    setMenusEnabled(false);
    Navigation::replaceScene(id, this, [this] { setMenusEnabled(true); });
}

void SelectBattle::menuCallback(engine::Ref* sender) {
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kBackTag:
            // The button takes the same way as the Back key, so both ask the same question.
            keyBackClicked();
            break;
        case kSettingsTag:
            goTo(SceneId::Settings);
            break;
        case kBaseAreaTag:
            goTo(SceneId::BaseArea);
            break;
        case kShareTag:
            VxFunc::shareToSnsC();
            // The menus go off only if a report was opened, because its closing callback is what
            // turns them on again.
            if (VxDialogs::showHostReport(this, {}, [this] { setMenusEnabled(true); })) setMenusEnabled(false);
            break;
        case kPrevTag:
            changePage(page_ - 1);
            break;
        case kNextTag:
            changePage(page_ + 1);
            break;
        default:
            break;
    }
}

void SelectBattle::keyBackClicked() {
    // Back closes a not-available notice and asks nothing.
    if (leaveOpen_ || VxDialogs::isNoticeOpen(this)) return;
    // Without a dialog nothing has been changed yet, so the method can just return and the list
    // stays usable.
    PopMsgLayer* dialog =
        VxDialogs::confirm(VxFunc::getDataEnv(kLeaveQuestionText), kLeaveText, kStayText, this,
                           &SelectBattle::onLeaveAnswer, VxDialogs::kQuestion, PopMsgLayer::kUseCallback);
    if (!dialog) return;
    // Set together with the disabled menus and undone with them in onLeaveAnswer; while it is set,
    // another Back opens no second question.
    leaveOpen_ = true;
    setMenusEnabled(false);
    VxDialogs::show(this, dialog);
}

// Gets the answer to the leave question. The node may be null, and anything but the Yes button
// counts as staying.
void SelectBattle::onLeaveAnswer(engine::Node* node) {
    if (node && node->getTag() == VxDialogs::kYesTag) {
        // Ends the application, so the menus and the flag need no restoring on this path.
        engine::Director::getInstance()->end();
        return;
    }
    // "No", or the question closed by the Back key.
    if (!leaveOpen_) return;
    // Cleared so that a later Back can ask again; a repeated answer to the same question stops at
    // the check above.
    leaveOpen_ = false;
    setMenusEnabled(true);
}
