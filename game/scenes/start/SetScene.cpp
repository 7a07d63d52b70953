// The settings scene: its buttons and switches, the tip pages, the message
// speed question and the transfer code with its end of the game.
#include "game/scenes/start/SetScene.h"

#include <array>
#include <string>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MenuItemToggle.h"
#include "game/core/GlobalState.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/scenes/Navigation.h"
#include "game/scenes/start/VxTransferCode.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxDialogs.h"

namespace {

constexpr int kFontSizeDelta = 3;
// The tips label takes this width with a height of 0. The same label later carries the progress
// and failure texts of the transfer code, so they share the width too.
constexpr float kLineWidth = 460;
// Above the pictures of a button.
constexpr int kCaptionZOrder = 3;
constexpr int kTipsZOrder = 5;
constexpr int kTipColumn = 1;
// The five bottom buttons share this width from x = 30 on.
constexpr int kRowLeft = 30;
constexpr int kRowWidth = 420;
constexpr int kButtons = 5;
constexpr float kRowBottom = 11;
// The captions of the switches sit left of their centre, clear of the mark.
constexpr float kSwitchCaptionShift = -15;
// A caption keeps this much of its room clear, both sides together.
constexpr float kCaptionMargin = 6;

constexpr int kTitleText = 558;
constexpr int kTipText = 83;
constexpr int kBackText = 26;
constexpr int kSpeedText = 698;
constexpr int kCodeText = 526;
constexpr int kMusicText = 572;
constexpr int kEffectsText = 573;
constexpr int kSpeedQuestion = 701;
constexpr int kFastText = 700;
constexpr int kNormalText = 699;
constexpr int kNeedArmyText = 435;
constexpr int kEnlistText = 436;
constexpr int kNoText = 51;
constexpr int kCodeQuestion = 676;
constexpr int kCodeYesText = 648;
constexpr int kCodeNoText = 649;
constexpr int kAskingText = 535;
constexpr int kNoAnswerText = 224;
constexpr int kNoCodeText = 537;
constexpr int kCodeShownText = 536;
constexpr int kOkText = 50;

constexpr const char* kSpeedKey = "VX_DISPLAY_SPEED";
constexpr const char* kTipsKey = "VxKorro_TipsShowed";
constexpr const char* kButton = "btn_7644.png";
constexpr const char* kButtonPressed = "btn_7644p.png";

const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kTipsColour{0, 102, 204};
const engine::Color3B kCodeColour{51, 102, 153};

}  // namespace

// --- the rules ------------------------------------------------------------------

int SetScene::wrapPage(int page, int rows) {
    // With 10 rows the pages run from 1 to 9, so 10 turns into 1 and 0 turns into 9. With a header
    // row alone, page 0 comes back as 0 and page 1 as 1, neither of which is a tip. That is why
    // setTipsInfo tests the row count before it reads the table.
    if (page > rows - 1) return 1;
    if (page < 1) return rows - 1;
    return page;
}

// Spreads what the five widths leave of the row over the four gaps. For w = 80 the gap is (420 -
// 400) / 4 = 5 and the step 85, giving x = 30, 115, 200, 285 and 370, and the last button ends at
// 450. The division is whole-numbered, so w = 70 gives gaps of 17 and ends at 448. Above w = 84
// the gap turns negative and the buttons overlap.
int SetScene::buttonX(int i, int w) {
    const int step = w + (kRowWidth - kButtons * w) / (kButtons - 1);
    return kRowLeft + i * step;
}

// --- building -------------------------------------------------------------------

int SetScene::sceneNumber() const {
    return SceneNum::kSettings;
}

void SetScene::resetFields() {
    // Starts one past the page last shown, so coming back brings the next tip. The sum may lie
    // past the end of the table here; setTipsInfo wraps it before use.
    page_ = VxFunc::getGInt(GInt::TipsPage) + 1;
    waiting_ = false;
    dialogOpen_ = false;
    ending_ = false;
}

void SetScene::initBG() {
    addBackground("mg014.png", false);
}

// Returns null when the picture item can't be made, which createMenu checks before placing it. A
// missing caption is no failure: the button then stands without text. The tag is what menuCallback
// uses to tell the buttons apart.
engine::MenuItem* SetScene::makeButton(int tag, int text) {
    auto* item = engine::MenuItemImage::create(kButton, kButtonPressed,
                                               engine::menuCallback(this, &SetScene::menuCallback));
    if (!item) return nullptr;
    item->setTag(tag);
    if (engine::Label* caption = makeLabel(VxFunc::getDataEnv(text), 20, kFontSizeDelta)) {
        caption->setColor(VxFunc::getMainColor());
        const engine::Size size = item->getContentSize();
        // The caption is a child of the button, so this position counts from the button's own
        // corner and the text moves with it.
        caption->setPosition(size.width / 2, size.height / 2);
        fitToWidth(caption, size.width - kCaptionMargin);
        item->addChild(caption, kCaptionZOrder);
    }
    return item;
}

engine::MenuItemToggle* SetScene::makeSwitch(int tag, const char* on, const char* off, int text, bool isOn) {
    // The order of the two pictures must match kOn = 0 and kOff = 1, because menuCallback reads
    // the selected index back as the new setting. Swapping them would show and store the opposite
    // state.
    auto* toggle = engine::MenuItemToggle::create(engine::menuCallback(this, &SetScene::menuCallback),
                                                  engine::MenuItemImage::create(on, on),
                                                  engine::MenuItemImage::create(off, off));
    if (!toggle) return nullptr;
    toggle->setTag(tag);
    toggle->setSelectedIndex(isOn ? kOn : kOff);
    if (engine::Label* caption = makeLabel(VxFunc::getDataEnv(text), 20, kFontSizeDelta)) {
        caption->setColor(VxFunc::getMainColor());
        const engine::Size size = toggle->getContentSize();
        // On a switch 80 wide the caption centre lies at 40 - 15 = 25. That leaves 25 to either
        // side before the text meets the left edge or the mark, so it is fitted into 50 - 6 = 44.
        caption->setPosition(size.width / 2 + kSwitchCaptionShift, size.height / 2);
        // The room left of the mark: twice the caption centre's distance to the left edge.
        fitToWidth(caption, 2 * (size.width / 2 + kSwitchCaptionShift) - kCaptionMargin);
        toggle->addChild(caption, kCaptionZOrder);
    }
    return toggle;
}

void SetScene::createMenu() {
    // The order here is the order on screen from left to right, since the index is passed to
    // buttonX as the slot. The switches start from the music and effects settings in force now.
    engine::MenuItem* row[kButtons] = {
        makeButton(kBackTag, kBackText),
        makeButton(kSpeedTag, kSpeedText),
        makeButton(kCodeTag, kCodeText),
        makeSwitch(kMusicTag, "btnsoundon.png", "btnsoundoff.png", kMusicText, VxFunc::IsMusicOn()),
        makeSwitch(kEffectsTag, "btneffon.png", "btneffoff.png", kEffectsText, VxFunc::IsEffOn()),
    };
    auto* next = engine::MenuItemImage::create("btnnext.png", "btnnextp.png", "btnnextd.png",
                                               engine::menuCallback(this, &SetScene::menuCallback));
    auto* prev = engine::MenuItemImage::create("btnpre.png", "btnprep.png", "btnpred.png",
                                               engine::menuCallback(this, &SetScene::menuCallback));
    menu_ = engine::Menu::create(row[0], row[1], row[2], row[3], row[4], next, prev);
    if (!menu_) return;
    // The first button's width sets the spacing for the whole row, switches included, so the
    // pictures need about the same width. A missing first button gives 0, and the slots then lie
    // 105 apart.
    const int width = row[0] ? static_cast<int>(row[0]->getContentSize().width) : 0;
    const engine::Vec2 origin = VxFunc::getZeroDesion();
    for (int i = 0; i < kButtons; ++i) {
        if (!row[i]) continue;
        // buttonX gives a lower-left corner, so the anchor has to be there too. A centred anchor
        // would shift each button left and down by half its size.
        row[i]->setAnchorPoint({0, 0});
        row[i]->setPosition(origin + engine::Vec2(static_cast<float>(buttonX(i, width)), kRowBottom));
    }
    const engine::Vec2 corner = VxFunc::rightTopDesion();
    if (next) {
        next->setTag(kNextTag);
        next->setAnchorPoint({1, 1});
        next->setPosition(corner + engine::Vec2(-30, -15));
    }
    if (prev) {
        prev->setTag(kPrevTag);
        prev->setAnchorPoint({1, 1});
        // Counted from the right edge: with both pictures w wide, the next button covers -30 - w
        // to -30 and this one ends at -40 - w, which leaves a gap of 10 between them.
        prev->setPosition(corner + engine::Vec2(-prev->getContentSize().width - 40, -15));
    }
    menu_->setPosition(0, 0);
    addChild(menu_, kMenuZOrder);
}

void SetScene::createTtfMsg() {
    const engine::Vec2 corner = VxFunc::leftTopDesion();
    if (engine::Label* title = makeLabel(VxFunc::getDataEnv(kTitleText), 20, kFontSizeDelta)) {
        title->setColor(kRed);
        title->setAnchorPoint({0, 1});
        title->setPosition(corner + engine::Vec2(12, -10));
        addChild(title, kMenuZOrder);
    }
    tips_ = engine::Label::create(
        "", VxFunc::getFontName(), static_cast<float>(VxFunc::getFontSizeVX(22, kFontSizeDelta)),
        engine::Size(kLineWidth, 0), engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    if (tips_) {
        tips_->setTag(kTipsTag);
        tips_->setColor(kTipsColour);
        tips_->setAnchorPoint({0, 1});
        tips_->setPosition(corner + engine::Vec2(10, -50));
        addChild(tips_, kTipsZOrder);
    }
    // Has to follow the creation of tips_, or the first tip would have no label to go into.
    // Opening the scene is the one case that asks for the blink.
    setTipsInfo(true);
}

// --- tips -------------------------------------------------------------------------

void SetScene::setTipsInfo(bool blink) {
    // Callers may leave page_ one step outside the table, and it is brought back into range here
    // before anything is read or stored. The text is held in a string of its own, so the table can
    // be released before the tip is shown. The page goes to the global value that resetFields
    // reads and to the stored key as well.
    CsvUtil* csv = VxFunc::getCsv();
    const std::string table = VxFunc::getEnvFileName(kTipsFile);
    const int rows = csv->getFileRowColNum(table).first;
    page_ = wrapPage(page_, rows);
    const std::string tip = rows > 1 ? csv->get(page_, kTipColumn, table) : std::string();
    csv->releaseFile(table);
    VxFunc::setGInt(GInt::TipsPage, page_);
    VxFunc::setIntegerForKey(kTipsKey, page_);
    showTips(VxFunc::formatEnv(kTipText, page_, tip));
    // Must come after showTips, which stops the label's actions by way of setTipsVisible and would
    // end a blink started earlier.
    if (blink && tips_) tips_->runAction(engine::Blink::create(2, 2));
}

// Writes to the one label that serves tips, progress and failure texts alike, and makes it visible
// again if a dialog had hidden it.
void SetScene::showTips(const std::string& text) {
    setTipsVisible(true);
    if (tips_) tips_->setString(text);
}

void SetScene::setTipsVisible(bool on) {
    if (!tips_) return;
    // A blink still running would show the label again.
    tips_->stopAllActions();
    tips_->setVisible(on);
}

// --- the menu --------------------------------------------------------------------

void SetScene::setMenuEnabled(bool on) {
    VxFunc::setMenuChildrenEnable(menu_, on);
}

void SetScene::menuCallback(engine::Ref* sender) {
    auto* item = static_cast<engine::Node*>(sender);
    switch (item->getTag()) {
        case kBackTag:
            leave();
            break;
        case kSpeedTag:
            askSpeed();
            break;
        case kCodeTag:
            askCode();
            break;
        case kMusicTag: {
            // The index is read as the state after the tap, so the setting follows the picture now
            // shown. Music has to be started or stopped as well, whereas the effects switch just
            // stores its flag.
            const bool on = static_cast<engine::MenuItemToggle*>(item)->getSelectedIndex() == kOn;
            VxFunc::setMusicOn(on);
            if (on) {
                VxFunc::playMusic(0, true);
            } else {
                VxFunc::stopMusic();
            }
            break;
        }
        case kEffectsTag:
            VxFunc::setEffOn(static_cast<engine::MenuItemToggle*>(item)->getSelectedIndex() == kOn);
            break;
        case kNextTag:
        case kPrevTag:
            setMenuEnabled(false);
            // The step may leave the range: with 10 rows, Next on page 9 makes 10 and setTipsInfo
            // turns it into 1, while Previous on page 1 makes 0 and ends on 9.
            page_ += item->getTag() == kNextTag ? 1 : -1;
            setTipsInfo(false);
            setMenuEnabled(true);
            break;
        default:
            break;
    }
}

// The menu is locked first so that a second tap can't ask for another change of scene. The
// function handed to replaceScene is what unlocks it again.
void SetScene::leave() {
    setMenuEnabled(false);
    Navigation::replaceScene(SceneId::SelectBattle, this, [this] { setMenuEnabled(true); });
}

void SetScene::keyBackClicked() {
    // Leaving is held back while the code request is out, because its answer is delivered to this
    // scene, and while a dialog or the shown code still waits for the player.
    if (waiting_ || dialogOpen_ || ending_ || VxDialogs::isNoticeOpen(this)) return;
    leave();
}

// --- message speed ---------------------------------------------------------------

void SetScene::askSpeed() {
    // The second number of each answer is the speed itself: 1 for fast, 0 for normal.
    // onSpeedChosen gets it back as the node's tag and stores it unchanged, so these numbers can't
    // be altered freely.
    const std::array<DialogAnswer, 2> answers{{{kFastText, 1}, {kNormalText, 0}}};
    PopMsgLayer* dialog = VxDialogs::message(
        VxFunc::getDataEnv(kSpeedQuestion), answers, [this](engine::Node* node) { onSpeedChosen(node); },
        DialogLook{kRed, false, 20, 4, true}, PopMsgLayer::kUseCallback);
    // Nothing has been hidden or locked up to here, so without a dialog the scene simply stays
    // usable.
    if (!dialog) return;
    setMenuEnabled(false);
    if (menu_) menu_->setVisible(false);
    setTipsVisible(false);
    dialogOpen_ = true;
    VxDialogs::show(this, dialog);
}

void SetScene::onSpeedChosen(engine::Node* node) {
    // The first call clears dialogOpen_, so a further call from the same dialog is dropped and
    // can't store a speed or change the scene twice.
    if (!dialogOpen_ || !node) return;
    dialogOpen_ = false;
    if (node->getTag() == PopMsgLayer::kClosedTag) {
        // Closed by Back: nothing chosen, the settings stay.
        if (menu_) menu_->setVisible(true);
        setTipsVisible(true);
        setMenuEnabled(true);
        return;
    }
    const int speed = node->getTag();
    if (speed != VxFunc::getGInt(GInt::DisplaySpeed)) {
        VxFunc::setIntegerForKey(kSpeedKey, speed);
        VxFunc::setGInt(GInt::DisplaySpeed, speed);
    }
    // Choosing the speed already in force also leads to the stage list; just the writing is
    // skipped. The function passed along undoes what askSpeed did: the hidden menu, the hidden
    // tips and the lock.
    Navigation::replaceScene(SceneId::SelectBattle, this, [this] {
        if (menu_) menu_->setVisible(true);
        setTipsVisible(true);
        setMenuEnabled(true);
    });
}

// --- transfer code ---------------------------------------------------------------

void SetScene::askCode() {
    setMenuEnabled(false);
    setTipsVisible(false);
    PopMsgLayer* dialog = nullptr;
    if (VxFunc::getVipLevel() < 1) {
        // No army on the server yet: offer to enlist one.
        const std::array<DialogAnswer, 2> answers{{{kEnlistText, 1}, {kNoText, 0}}};
        dialog = VxDialogs::message(
            VxFunc::getDataEnv(kNeedArmyText), answers, [this](engine::Node* node) { onEnlistAnswer(node); },
            DialogLook{kCodeColour, false, 20, 4}, PopMsgLayer::kUseCallback);
    } else {
        const std::array<DialogAnswer, 2> answers{{{kCodeYesText, 1}, {kCodeNoText, 0}}};
        dialog = VxDialogs::message(
            VxFunc::getDataEnv(kCodeQuestion), answers, [this](engine::Node* node) { onCodeAnswer(node); },
            DialogLook{kCodeColour, true, 18, 0}, PopMsgLayer::kUseCallback);
    }
    // The menu was locked and the tips hidden before the dialog was built, so both must be undone
    // here or the scene would be stuck.
    if (!dialog) {
        setTipsVisible(true);
        setMenuEnabled(true);
        return;
    }
    dialogOpen_ = true;
    VxDialogs::show(this, dialog);
}

void SetScene::onEnlistAnswer(engine::Node* node) {
    if (!dialogOpen_ || !node) return;
    dialogOpen_ = false;
    // Serves two cases: a refusal, and the way back handed to replaceScene when the player does
    // want to enlist.
    const auto stay = [this] {
        setTipsVisible(true);
        setMenuEnabled(true);
    };
    if (node->getTag() == 1) {
        Navigation::replaceScene(SceneId::CreateArmy, this, stay);
        return;
    }
    stay();
}

void SetScene::onCodeAnswer(engine::Node* node) {
    if (!dialogOpen_ || !node) return;
    dialogOpen_ = false;
    if (node->getTag() != 1) {
        setTipsVisible(true);
        setMenuEnabled(true);
        return;
    }
    // The menu stays locked from askCode on, through the whole request, so no second request can
    // be started. The failure branches of the answer unlock it.
    showTips(VxFunc::getDataEnv(kAskingText));
    getHttpInCode();
}

void SetScene::getHttpInCode() {
    // Set before sending, so that the answer's handler has the last word on the flag whenever it
    // runs.
    waiting_ = true;
    VxRequest::send(VxTransferCode::kPathText, VxTransferCode::requestLine(), VxTransferCode::kTag, this,
                    &SetScene::onHttpRequestCompletedInCode);
}

void SetScene::onHttpRequestCompletedInCode(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    // Cleared for every outcome, so Back works again after a failure. The three failures leave
    // their text in the tips label until a page is turned, and unlock the menu.
    waiting_ = false;
    const VxTransferCode::Answer answer = VxTransferCode::read(VxRequest::decodeAnswer(response));
    switch (answer.outcome) {
        case AnswerOutcome::NoAnswer:
            showTips(VxFunc::getDataEnv(kNoAnswerText));
            setMenuEnabled(true);
            return;
        case AnswerOutcome::Refused:
            showTips(answer.message);
            setMenuEnabled(true);
            return;
        case AnswerOutcome::Malformed:
            showTips(VxFunc::getDataEnv(kNoCodeText));
            setMenuEnabled(true);
            return;
        case AnswerOutcome::Accepted:
            break;
    }
    // The server holds the army now; this device keeps nothing of it.
    const std::string message =
        VxFunc::formatEnv(kCodeShownText, koVxEvn.getStringForKey("ARMY_NAME"), answer.text, answer.code);
    // Comes after the message is put together, because that text needs the army name, and after
    // the accepted outcome alone: a failed request must leave the save as it was.
    VxFunc::deleteSaveData();
    setTipsVisible(false);
    // Only its button closes it: Back must not take the code away unread.
    const std::array<DialogAnswer, 1> ok{{{kOkText, 0}}};
    PopMsgLayer* dialog = VxDialogs::message(
        message, ok, [this](engine::Node* node) { onCodeShownClosed(node); }, DialogLook{kRed, true, 20, 3},
        PopMsgLayer::kUseModal);
    // From here there is no way back into the scene: the save is gone, the menu stays locked and
    // keyBackClicked returns at once. If the message can't be shown, the game ends straight away.
    ending_ = true;
    if (!VxDialogs::show(this, dialog)) engine::Director::getInstance()->end();
}

void SetScene::onCodeShownClosed(engine::Node* /*node*/) {
    engine::Director::getInstance()->end();
}
