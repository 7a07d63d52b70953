// The title screen: its pieces, the start checks in their order, the version
// check and its answer, the start messages and the menu.
#include "game/scenes/start/StartScene.h"

#include <array>
#include <cstdio>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Scene.h"
#include "game/core/GlobalState.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/core/VxSaveBatch.h"
#include "game/scenes/Navigation.h"
#include "game/scenes/start/VxVersionCheck.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxDialogs.h"

namespace {

// Holds 1 once the player has agreed. chkSaveFileOnStart copies it into GInt::PolicyAgreed, and
// the menu goes by that copy.
constexpr const char* kPolicyKey = "VX_AGREE_POLICY";
constexpr const char* kVersionKey = "VX_MAX_VERSION_NO";
constexpr const char* kButton = "btn_10045.png";
constexpr const char* kButtonPressed = "btn_10045p.png";
constexpr float kButtonGap = 20;
constexpr int kFontSizeDelta = 3;
// Above the normal, pressed and disabled pictures of a button.
constexpr int kCaptionZOrder = 3;

constexpr int kLoadingText = 161;
constexpr int kBadDataText = 162;
constexpr int kVersionText = 566;
constexpr int kNewerDataText = 567;
constexpr int kBadSaveText = 678;
constexpr int kPolicyPageText = 679;
constexpr int kPolicyText = 681;
constexpr int kAgreeText = 682;
constexpr int kExitText = 683;
constexpr int kStartText = 115;
constexpr int kLeaveQuestionText = 3;
constexpr int kLeaveText = 1221;
constexpr int kStayText = 1220;
// The start message's one button, tag 0; its closing is what counts.
constexpr std::array<DialogAnswer, 1> kStartMsgAnswers{{{50, 0}}};
constexpr int kLostArmyText = 1260;
constexpr int kInUseText = 1261;
constexpr int kUnwritableText = 1262;
constexpr int kDamagedStoreText = 1263;
constexpr int kNewArmyText = 1264;
constexpr int kQuitText = 1265;
constexpr int kEmptyStoreText = 1266;
constexpr int kAskingServerText = 1268;

// Stand for the two notices from the server where showStartMsg expects a text number. They are
// negative to stay apart from the text numbers used here, which are all positive.
constexpr int kNotice1 = -1;
constexpr int kNotice2 = -2;

const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kVersionColour{255, 153, 102};

std::string clientVersionText() {
    // The version is kept as a whole number of hundredths: 123 becomes "1.23" and 100 becomes
    // "1.00". snprintf cuts off what doesn't fit and still ends the string.
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", VxFunc::getVerNo() / 100.0);
    return text;
}

}  // namespace

int StartScene::sceneNumber() const {
    return SceneNum::kStart;
}

void StartScene::resetFields() {
    notice1_.clear();
    notice2_.clear();
    startState_ = kStateNone;
    // Zero means there is no note to show; loadSave then goes straight on to the server.
    saveNote_ = 0;
    checksStarted_ = false;
    exitOpen_ = false;
    startMsgOpen_ = false;
}

void StartScene::initBG() {
    addBackground("mg006.png", true);
}

void StartScene::createTTF() {
    loading_ = makeLabel(VxFunc::getDataEnv(kLoadingText), 22, kFontSizeDelta);
    if (loading_) {
        loading_->setColor(kRed);
        loading_->setPosition(VxFunc::getCenterDesion() + engine::Vec2(0, -110));
        addChild(loading_, kMenuZOrder);
    }
    version_ = makeLabel(VxFunc::formatEnv(kVersionText, clientVersionText()), 18, kFontSizeDelta);
    if (version_) {
        version_->setColor(kVersionColour);
        version_->setAnchorPoint({1, 0});
        version_->setPosition(VxFunc::rightBottomDesion() + engine::Vec2(-25, 190));
        addChild(version_, kMenuZOrder);
    }
}

engine::MenuItem* StartScene::makeButton(int tag, const std::string& caption, int captionTag) {
    auto* item = engine::MenuItemImage::create(kButton, kButtonPressed,
                                               engine::menuCallback(this, &StartScene::menuCallback));
    if (!item) return nullptr;
    item->setTag(tag);
    if (engine::Label* label = makeLabel(caption, 18, kFontSizeDelta)) {
        label->setColor(VxFunc::getMainColor());
        label->setHorizontalAlignment(engine::TextHAlignment::Center);
        const engine::Size size = item->getContentSize();
        label->setPosition(size.width / 2, size.height / 2);
        // Only the start button's caption gets a tag, because setMenuWithPolicy has to find that
        // label later and change its text. kInvalidTag leaves a caption as it was made.
        if (captionTag != engine::Node::kInvalidTag) label->setTag(captionTag);
        item->addChild(label, kCaptionZOrder);
    }
    return item;
}

void StartScene::createMenu() {
    engine::MenuItem* start = makeButton(kStartTag, VxFunc::getDataEnv(kAgreeText), kStartCaptionTag);
    // The stored text marks its line break with '^', so "a^b" becomes a caption of two lines.
    engine::MenuItem* policy =
        makeButton(kPolicyTag, VxFunc::replaceChar(VxFunc::getDataEnv(kPolicyText), '^', '\n'),
                   engine::Node::kInvalidTag);
    engine::MenuItem* exit = makeButton(kExitTag, VxFunc::getDataEnv(kExitText), engine::Node::kInvalidTag);
    menu_ = engine::Menu::create(start, policy, exit);
    if (!menu_) return;
    const engine::Vec2 centre = VxFunc::getCenterDesion() + engine::Vec2(0, -120);
    // The start button stands in the middle and its width sets the distance for both neighbours:
    // 130 wide gives a step of 150, with 20 clear between buttons of equal width. Without a start
    // button the step is 0.
    const float step = start ? start->getContentSize().width + kButtonGap : 0;
    if (start) start->setPosition(centre);
    if (policy) policy->setPosition(centre + engine::Vec2(-step, 0));
    if (exit) exit->setPosition(centre + engine::Vec2(step, 0));
    menu_->setPosition(0, 0);
    // Hidden until the checks are through. keyBackClicked's answer also relies on this: a visible
    // menu is its sign that the menu has been offered.
    menu_->setVisible(false);
    addChild(menu_, kMenuZOrder);
}

void StartScene::onEnterTransitionDidFinish() {
    VxSceneLayer::onEnterTransitionDidFinish();
    // Entering again must not run the checks a second time, as they can create a save and send a
    // request. resetFields is what allows another run.
    if (checksStarted_) return;
    checksStarted_ = true;
    VxFunc::setMenuChildrenEnable(menu_, false);
    if (menu_) menu_->setVisible(false);
    if (loading_) loading_->runAction(engine::RepeatForever::create(engine::Blink::create(3, 2)));
    // The checks run on the first frame: the title is on screen while they
    // work, and the launch has seeded the random source the new army's
    // password and install identifier are drawn from.
    scheduleOnce([this](float) { runStartChecks(); }, 0, "startChecks");
}

// The order matters: files first, then the store, then the save. A stop at one step leaves before
// the next is touched. An empty store doesn't stop the start; it leaves a note behind that
// loadSave shows once the new save is written.
void StartScene::runStartChecks() {
    if (!VxFunc::checkFileSystemVX()) {
        stopStart(kStateBadData, kBadDataText);
        return;
    }
    VxSceneLayer::initMap();
    // The store comes before anything that reads or writes the save.
    switch (VxFunc::getStoreState()) {
        case VxFunc::kStoreInUse:
            stopStart(kStateInUse, kInUseText);
            return;
        case VxFunc::kStoreUnwritable:
            stopStart(kStateUnwritable, kUnwritableText);
            return;
        case VxFunc::kStoreDamaged:
            askAboutDamagedStore();
            return;
        case VxFunc::kStoreWasEmpty:
            saveNote_ = kEmptyStoreText;
            break;
        default:
            break;
    }
    loadSave();
}

void StartScene::loadSave() {
    // Opened before the first access to the save, so that what chkSaveFileOnStart and
    // chkVxIDPassEmail write is settled by the one commit below. The early returns go out before
    // that commit.
    VxSaveBatch batch;
    // 1 is a save that was read, 0 one just made, and below 0 a save that couldn't be read, for
    // which readSaveData has already put up the message. The check for newer data is needed for 1
    // alone, since a new save has just been given this client's own version.
    const int saveExisted = chkSaveFileOnStart();
    if (saveExisted < 0) return;
    // Before anything is written: data of a newer client stay as they are.
    if (saveExisted == 1 && VxFunc::chkDownGrade()) {
        stopStart(kStateNewerData, kNewerDataText);
        return;
    }
    VxFunc::chkVxIDPassEmail();
    // A failed commit stops the start before the server is asked, so the player doesn't go on with
    // an army that was never stored.
    if (!batch.commit()) {
        stopStart(kStateUnwritable, kUnwritableText);
        return;
    }
    // The request waits until the note is closed: onStartMsgClosed sees kStateSaveNote and calls
    // getHttpInfo itself. Sending here as well would ask the server twice.
    if (saveNote_ != 0) {
        startState_ = kStateSaveNote;
        showStartMsg(saveNote_);
        return;
    }
    getHttpInfo();
}

void StartScene::askAboutDamagedStore() {
    stopLoading();
    // Must be set before the dialog is shown, because onDamagedStoreAnswer ignores calls made in
    // any other state.
    startState_ = kStateDamagedStore;
    static constexpr std::array<DialogAnswer, 2> kAnswers{{{kNewArmyText, kNewArmyTag}, {kQuitText, kQuitTag}}};
    PopMsgLayer* dialog = VxDialogs::message(
        VxFunc::formatEnv(kDamagedStoreText, VxFunc::getStoreAsidePath()), kAnswers,
        [this](engine::Node* node) { onDamagedStoreAnswer(node); }, DialogLook{VxDialogs::kRed, true, 20, 0},
        PopMsgLayer::kUseCallback);
    if (!dialog) return;
    startMsgOpen_ = true;
    VxDialogs::show(this, dialog);
}

void StartScene::onDamagedStoreAnswer(engine::Node* node) {
    // Once an answer for a new army has changed the state, a later call from the same dialog, such
    // as its closing, falls out here instead of ending the game.
    if (!node || startState_ != kStateDamagedStore) return;
    startMsgOpen_ = false;
    // A new army only when asked for; the Back key quits like the button.
    if (node->getTag() != kNewArmyTag) {
        engine::Director::getInstance()->end();
        return;
    }
    startState_ = kStateNone;
    // The damaged store has to be out of the way before loadSave makes a new one. If that fails,
    // the start stops and nothing new is written.
    if (!VxFunc::setStoreAside()) {
        stopStart(kStateUnwritable, kUnwritableText);
        return;
    }
    // askAboutDamagedStore stopped the blinking and hid the label, so both are brought back for
    // the rest of the loading.
    if (loading_) {
        loading_->setVisible(true);
        loading_->runAction(engine::RepeatForever::create(engine::Blink::create(3, 2)));
    }
    loadSave();
}

// The state goes in before the message, because onStartMsgClosed decides by it what happens once
// the message is gone.
void StartScene::stopStart(int state, int text) {
    stopLoading();
    startState_ = state;
    showStartMsg(text);
}

int StartScene::chkSaveFileOnStart() {
    if (VxFunc::isHaveSaveFile()) {
        // The settings are copied into the global values before the generals are looked for, so
        // they are in place for a good save and for a lost army alike.
        VxFunc::setMusicOn(VxFunc::getBoolForKey("VxKorroMusic"));
        VxFunc::setEffOn(VxFunc::getBoolForKey("VxKorroEff"));
        VxFunc::setGString(GString::InstallId, VxFunc::getStringForKey("VX_ID"));
        VxFunc::setGInt(GInt::LittleHistoryShown, VxFunc::getIntegerForKey("VxKorro_OnlineLittleHisShowed"));
        VxFunc::setGInt(GInt::InfoNoticeCount, VxFunc::getIntegerForKey("VxKorro_OnlineTipsShowed"));
        VxFunc::setGInt(GInt::PolicyAgreed, VxFunc::getIntegerForKey(kPolicyKey));
        VxFunc::setGInt(GInt::DisplaySpeed, VxFunc::getIntegerForKey("VX_DISPLAY_SPEED"));
        // A good or unreadable save leaves the method here. The version number below is therefore
        // written for new and recreated saves alone, and an existing one keeps its own for the
        // check in loadSave.
        if (VxFunc::hasAnyRoleRecord()) return readSaveData() ? 1 : -1;
        // The flag without a single general: said so, and a new army made.
        VxFunc::recreateLostArmy(kFirstRoleRow);
        saveNote_ = kLostArmyText;
    } else {
        VxFunc::createNewSaveFile(kFirstRoleRow);
    }
    VxFunc::resetCaningValue();
    VxFunc::setIntegerForKey(kVersionKey, VxFunc::getVerNo());
    // Read again after the save was made, because a new save never went through the copying above
    // and a recreated one may hold another value.
    VxFunc::setGInt(GInt::PolicyAgreed, VxFunc::getIntegerForKey(kPolicyKey));
    return 0;
}

bool StartScene::readSaveData() {
    // Zero is success; any other result stops the start with the message for a bad save.
    if (VxFunc::readAllSaveData() == 0) return true;
    stopStart(kStateBadSave, kBadSaveText);
    return false;
}

void StartScene::getHttpInfo() {
    // The result is worked out from the army name, the last backup and today's date. It is kept as
    // a global value and also goes into the request, so the server and the game work with the same
    // one.
    const int backup = VxVersionCheck::backupState(koVxEvn.getStringForKey("ARMY_NAME"),
                                                   VxFunc::getStringForKey(VxVersionCheck::kLastBackupKey),
                                                   VxFunc::getDateVX());
    VxFunc::setGInt(GInt::Backup, backup);
    // The wait for the server is said as such, for as long as it lasts.
    if (loading_) loading_->setString(VxFunc::getDataEnv(kAskingServerText));
    VxRequest::send(VxVersionCheck::kPathText, VxVersionCheck::requestLine(backup), VxVersionCheck::kTag,
                    this, &StartScene::onHttpRequestCompleted);
}

void StartScene::onHttpRequestCompleted(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxVersionCheck::Answer answer =
        VxVersionCheck::parseAnswer(VxRequest::decodeAnswer(response).fields);
    VxVersionCheck::applyAnswer(answer);
    // Kept in members because showStartMsg is given just a number and fetches the notice's text
    // from here.
    notice1_ = answer.notice1;
    notice2_ = answer.notice2;
    // A title that has gone keeps the answer's values but shows nothing.
    if (!isRunning()) return;
    stopLoading();
    switch (VxVersionCheck::nextStep(answer)) {
        case VxVersionCheck::Next::Update:
            startState_ = kStateUpdate;
            showStartMsg(kNotice1);
            break;
        case VxVersionCheck::Next::MustUpdate:
            startState_ = kStateMustUpdate;
            showStartMsg(kNotice1);
            break;
        case VxVersionCheck::Next::Notice:
            startState_ = kStateNotice;
            showStartMsg(kNotice2);
            break;
        case VxVersionCheck::Next::Menu:
            startReady();
            break;
        case VxVersionCheck::Next::Nothing:
            break;
    }
}

void StartScene::stopLoading() {
    if (!loading_) return;
    // A blink switches visibility on and off, so it has to end before the label is hidden or it
    // would bring the label back.
    loading_->stopAllActions();
    loading_->setVisible(false);
}

void StartScene::showStartMsg(int n) {
    // The two notice numbers choose the server's texts; any other number is looked up in the text
    // table.
    const std::string text = n == kNotice1 ? notice1_ : n == kNotice2 ? notice2_ : VxFunc::getDataEnv(n);
    // Acts when the message goes, by its button or by the Back key alike.
    PopMsgLayer* dialog = VxDialogs::message(
        text, kStartMsgAnswers, [this](engine::Node* node) { onStartMsgClosed(node); },
        DialogLook{VxDialogs::kRed, true, 20, 0}, PopMsgLayer::kUseCallback);
    if (!dialog) return;
    startMsgOpen_ = true;
    VxDialogs::show(this, dialog);
}

void StartScene::onStartMsgClosed(engine::Node* node) {
    // The one button reports tag 0, which is passed over here. Just the closing itself counts, so
    // the steps below run once whether the button or Back was used.
    if (!node || node->getTag() != PopMsgLayer::kClosedTag) return;
    startMsgOpen_ = false;
    // The value of a state carries meaning: above 10, closing the message ends the game; up to 10,
    // the start goes on. A new state must be numbered with that in mind.
    if (startState_ > 10) {
        engine::Director::getInstance()->end();
        return;
    }
    if (startState_ == kStateSaveNote) {
        startState_ = kStateNone;
        getHttpInfo();
        return;
    }
    if (startState_ == kStateUpdate || startState_ == kStateNotice) startState_ = kStateNone;
    startReady();
}

void StartScene::startReady() {
    setMenuWithPolicy();
    VxFunc::playMusic(0, true);
}

// Brings the menu into its proper state from any other, so it can be called repeatedly: after the
// checks, after a kept-open exit question, and as the way back from a change of scene or a report.
// Before agreement all three buttons stay; afterwards just the start button does, with its caption
// changed.
void StartScene::setMenuWithPolicy() {
    if (!menu_) return;
    menu_->setVisible(true);
    VxFunc::setMenuChildrenEnable(menu_, true);
    if (VxFunc::getGInt(GInt::PolicyAgreed) != 1) return;
    // Has to come after the enabling of all children above, which would otherwise make the two
    // hidden buttons work again.
    for (int tag : {kPolicyTag, kExitTag}) {
        if (auto* item = menu_->getChildByTag<engine::MenuItem>(tag)) {
            item->setVisible(false);
            item->setEnabled(false);
        }
    }
    if (auto* start = menu_->getChildByTag(kStartTag)) {
        if (auto* caption = start->getChildByTag<engine::Label>(kStartCaptionTag))
            caption->setString(VxFunc::getDataEnv(kStartText));
    }
}

void StartScene::menuCallback(engine::Ref* sender) {
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kStartTag:
            VxFunc::setMenuChildrenEnable(menu_, false);
            // Tapping the start button is itself the agreement, as its caption says until then. It
            // is stored before the scene changes, so the next start finds it and shows the short
            // menu.
            if (VxFunc::getGInt(GInt::PolicyAgreed) != 1) {
                VxFunc::setGInt(GInt::PolicyAgreed, 1);
                VxFunc::setIntegerForKey(kPolicyKey, 1);
            }
            Navigation::replaceScene(SceneId::SelectBattle, this, [this] { setMenuWithPolicy(); });
            break;
        case kPolicyTag: {
            const std::string page = VxFunc::getDataEnv(kPolicyPageText);
            VxFunc::openUrlVX(page);
            // The menu is locked just when a report was really put up; its closing function
            // unlocks it through setMenuWithPolicy. Locking it without a report would leave
            // nothing to unlock it.
            if (VxDialogs::showHostReport(this, page, [this] { setMenuWithPolicy(); }))
                VxFunc::setMenuChildrenEnable(menu_, false);
            break;
        }
        case kExitTag:
            VxFunc::setMenuChildrenEnable(menu_, false);
            engine::Director::getInstance()->end();
            break;
        default:
            break;
    }
}

void StartScene::keyBackClicked() {
    // Allows one question at a time: a start message handles Back by itself, and a second exit
    // question must not open over the first.
    if (exitOpen_ || startMsgOpen_ || VxDialogs::isNoticeOpen(this)) return;
    PopMsgLayer* dialog =
        VxDialogs::confirm(VxFunc::getDataEnv(kLeaveQuestionText), kLeaveText, kStayText, this,
                           &StartScene::onExitAnswer, VxDialogs::kQuestion, PopMsgLayer::kUseCallback);
    if (!dialog) return;
    exitOpen_ = true;
    VxDialogs::show(this, dialog);
}

void StartScene::onExitAnswer(engine::Node* node) {
    // On "yes" exitOpen_ stays set, so Back can't raise the question again while the game is
    // ending.
    if (node && node->getTag() == VxDialogs::kYesTag) {
        engine::Director::getInstance()->end();
        return;
    }
    // "No", or the question closed by the Back key.
    exitOpen_ = false;
    // A menu not offered yet stays hidden until the checks are done.
    if (menu_ && menu_->isVisible()) setMenuWithPolicy();
}
