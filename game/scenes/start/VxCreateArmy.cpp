// Army creation: the two modes, the input check, registration, and the
// take-over with its question, its restore and the end of the game.
#include "game/scenes/start/VxCreateArmy.h"

#include <array>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/NineSlice.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/scenes/Navigation.h"
#include "game/scenes/start/VxRegistration.h"
#include "game/scenes/start/VxTakeOver.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxDialogs.h"

namespace {

constexpr int kFontSizeDelta = 3;
constexpr int kLabelSize = 20;
constexpr int kTitleSize = 22;
constexpr float kLineWidth = 460;
// The prompt breaks into lines of at most this many characters.
constexpr int kPromptLine = 100;
// Above the normal and pressed pictures of a button.
constexpr int kCaptionZOrder = 3;
// A caption keeps this much of its button's width clear, both sides together.
constexpr float kCaptionMargin = 6;

// Numbers of environment texts, looked up with getDataEnv. None of them may be 0: addLabel takes 0
// as "start empty", and checkInput returns 0 to mean that nothing is wrong.
constexpr int kTitleText = 557;
constexpr int kRegisterPrompt = 437;
constexpr int kTakeOverPrompt = 538;
constexpr int kNamePlaceholder = 523;
constexpr int kCodePlaceholder = 527;
constexpr int kNameCaption = 439;
constexpr int kNameHint = 528;
constexpr int kCodeCaption = 526;
constexpr int kRegisterText = 412;
constexpr int kTakeOverText = 447;
constexpr int kToTakeOverText = 448;
constexpr int kToRegisterText = 436;
constexpr int kBackText = 26;
constexpr int kBadNameText = 442;
constexpr int kBadCodeText = 532;
constexpr int kTalkingText = 350;
constexpr int kNoAnswerText = 224;
constexpr int kTakeOverQuestion = 540;
constexpr int kMovingText = 539;
constexpr int kArrivedText = 541;
constexpr int kIncompleteText = 542;
constexpr int kNotRestoredText = 585;
constexpr int kYesText = 50;
constexpr int kNoText = 51;

const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kPromptColour{0, 102, 204};
const engine::Color3B kCaptionColour{0, 153, 204};
const engine::Color3B kBlack{0, 0, 0};

}  // namespace

// The name is checked first and in both modes, so when both texts are bad the player reads about
// the name. The code counts only in a take-over: a good name with an empty code gives 532 there
// and 0 when registering. Empty texts are refused, and the request methods rely on that.
int VxCreateArmy::checkInput(Mode mode, std::string_view name, std::string_view code) {
    if (name.empty() || !VxFunc::isCanInput2(name)) return kBadNameText;
    if (mode == Mode::TakeOver && (code.empty() || !VxFunc::isCanInput(code))) return kBadCodeText;
    return 0;
}

// --- building -------------------------------------------------------------------

int VxCreateArmy::sceneNumber() const {
    return SceneNum::kCreateArmy;
}

// mode_ has to be set before createTtfMsg runs, because setLoginReg101 builds the captions and the
// code row from it. The three flags are what keyBackClicked tests, so one left true would keep the
// Back key dead.
void VxCreateArmy::resetFields() {
    mode_ = Mode::Register;
    waiting_ = false;
    confirmOpen_ = false;
    ending_ = false;
}

void VxCreateArmy::initBG() {
    addBackground("mg014.png", false);
}

// Builds a button with an empty caption in its middle. The text comes later from setCaption, which
// finds the label by kCaptionTag, so a button keeps one caption label whichever mode is on.
// Returns null when the item cannot be made, and createMenu then skips placing it.
engine::MenuItem* VxCreateArmy::makeButton(int tag, const char* picture, const char* pressed) {
    auto* item = engine::MenuItemImage::create(picture, pressed,
                                               engine::menuCallback(this, &VxCreateArmy::menuCallback));
    if (!item) return nullptr;
    item->setTag(tag);
    if (engine::Label* caption = makeLabel("", kLabelSize, kFontSizeDelta)) {
        caption->setColor(VxFunc::getMainColor());
        const engine::Size size = item->getContentSize();
        caption->setPosition(size.width / 2, size.height / 2);
        caption->setTag(kCaptionTag);
        item->addChild(caption, kCaptionZOrder);
    }
    return item;
}

void VxCreateArmy::createMenu() {
    engine::MenuItem* action = makeButton(kActionTag, "btn_10045.png", "btn_10045p.png");
    engine::MenuItem* mode = makeButton(kModeTag, "btn_empty5030.png", "btn_empty5030p.png");
    engine::MenuItem* back = makeButton(kBackTag, "btn_empty5030.png", "btn_empty5030p.png");
    menu_ = engine::Menu::create(action, mode, back);
    if (!menu_) return;
    if (action) action->setPosition(VxFunc::getCenterDesion() + engine::Vec2(0, -130));
    const engine::Vec2 origin = VxFunc::getZeroDesion();
    if (mode) {
        const engine::Size size = mode->getContentSize();
        // Both small buttons use the same picture, so their places follow from one width. With a
        // width of 50 and middle anchors, back sits at x 40 and covers 15 to 65, while this one
        // sits at 100 and covers 75 to 125, which leaves a gap of 10.
        mode->setPosition(origin + engine::Vec2(1.5f * size.width + 25, size.height / 2 + 10));
    }
    if (back) {
        const engine::Size size = back->getContentSize();
        back->setPosition(origin + engine::Vec2(size.width / 2 + 15, size.height / 2 + 10));
    }
    menu_->setPosition(0, 0);
    addChild(menu_, kMenuZOrder);
    // Only this caption is the same in both modes. The other two are filled by setLoginReg101 at
    // the end of createTtfMsg, which needs menu_ to exist by then.
    setCaption(kBackTag, kBackText);
}

// The offset counts from the top left corner of the design area, so a negative y goes down. A text
// of 0 makes an empty label to be filled later. The result may be null, which is why the callers
// test it before they colour or size it.
engine::Label* VxCreateArmy::addLabel(int text, int size, const engine::Vec2& anchor,
                                      const engine::Vec2& offset) {
    engine::Label* label =
        makeLabel(text > 0 ? VxFunc::getDataEnv(text) : std::string(), size, kFontSizeDelta);
    if (!label) return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(VxFunc::leftTopDesion() + offset);
    addChild(label, kMenuZOrder);
    return label;
}

engine::EditBox* VxCreateArmy::makeBox(int tag, float width, int maxLength, int placeholder,
                                       engine::EditBoxInputMode mode) {
    engine::EditBox* box =
        engine::EditBox::create(engine::Size(width, 30), engine::NineSlice::create("inputbg.png"));
    if (!box) return nullptr;
    box->setTag(tag);
    // The same size and delta as the labels around the box, so typed text matches the captions.
    box->setFont(VxFunc::getFontName(),
                 static_cast<float>(VxFunc::getFontSizeVX(kLabelSize, kFontSizeDelta)));
    box->setFontColor(kBlack);
    box->setPlaceHolder(VxFunc::getDataEnv(placeholder));
    box->setMaxLength(maxLength);
    box->setInputMode(mode);
    box->setReturnType(engine::EditBoxReturnType::Done);
    box->setDelegate(this);
    // Anchored at the middle of its left edge: the x given in createTtfMsg is where the box
    // begins, and a caption with the same y lines up with it.
    box->setAnchorPoint({0, 0.5f});
    return box;
}

// Places the texts and boxes in rows. In the name row the caption is anchored on its right and
// ends at x 158, the box runs from 160 to 310 (150 wide), and the hint starts at 312. A wider name
// box would run under the hint unless that moves too. The code row uses the same left edge, 32
// lower.
void VxCreateArmy::createTtfMsg() {
    if (engine::Label* title = addLabel(kTitleText, kTitleSize, {0, 1}, {12, -8})) title->setColor(kRed);
    prompt_ = addLabel(0, kLabelSize, {0, 1}, {15, -30});
    if (prompt_) {
        prompt_->setColor(kPromptColour);
        prompt_->setDimensions({kLineWidth, 0});
    }
    message_ = addLabel(0, kLabelSize, {0, 1}, {13, -138});
    if (message_) {
        message_->setColor(kRed);
        message_->setDimensions({kLineWidth, 0});
    }
    nameCaption_ = addLabel(kNameCaption, kLabelSize, {1, 0.5f}, {158, -197});
    if (nameCaption_) nameCaption_->setColor(kCaptionColour);
    hint_ = addLabel(kNameHint, kLabelSize, {0, 0.5f}, {312, -197});
    if (hint_) hint_->setColor(kRed);
    codeCaption_ = addLabel(kCodeCaption, kLabelSize, {1, 0.5f}, {158, -229});
    if (codeCaption_) codeCaption_->setColor(kCaptionColour);

    nameBox_ = makeBox(kNameBoxTag, 150, kNameLength, kNamePlaceholder, engine::EditBoxInputMode::SingleLine);
    if (nameBox_) {
        nameBox_->setPosition(VxFunc::leftTopDesion() + engine::Vec2(160, -197));
        addChild(nameBox_, kMenuZOrder);
    }
    codeBox_ =
        makeBox(kCodeBoxTag, 260, kCodeLength, kCodePlaceholder, engine::EditBoxInputMode::EmailAddress);
    if (codeBox_) {
        codeBox_->setPosition(VxFunc::leftTopDesion() + engine::Vec2(160, -229));
        addChild(codeBox_, kMenuZOrder);
    }
    // Comes last because it fills the prompt, hides the code row and clears the message, so those
    // children must already be there. A label or box made after this call would miss the mode's
    // settings.
    setLoginReg101();
}

// --- the two modes ---------------------------------------------------------------

void VxCreateArmy::setCaption(int tag, int text) {
    if (!menu_) return;
    if (engine::Node* item = menu_->getChildByTag(tag)) {
        if (auto* caption = item->getChildByTag<engine::Label>(kCaptionTag)) {
            caption->setString(VxFunc::getDataEnv(text));
            // Fitted after the text is set, as the width to fit is that of the new text. A button
            // 100 wide leaves 94 for its caption.
            fitToWidth(caption, item->getContentSize().width - kCaptionMargin);
        }
    }
}

// Brings the prompt, the code row and two captions in line with mode_, and clears the message,
// since a complaint from one mode may not apply in the other. The mode button is captioned with
// the mode it leads to, not the current one. Typed texts stay in the boxes.
void VxCreateArmy::setLoginReg101() {
    const bool takeOver = mode_ == Mode::TakeOver;
    if (prompt_)
        prompt_->setString(VxFunc::addReturnChar(
            VxFunc::getDataEnv(takeOver ? kTakeOverPrompt : kRegisterPrompt), kPromptLine));
    if (codeCaption_) codeCaption_->setVisible(takeOver);
    if (codeBox_) codeBox_->setVisible(takeOver);
    setCaption(kActionTag, takeOver ? kTakeOverText : kRegisterText);
    setCaption(kModeTag, takeOver ? kToRegisterText : kToTakeOverText);
    setMessage("");
}

void VxCreateArmy::setMessage(const std::string& text, bool blink) {
    if (!message_) return;
    // A blinking message may be stopped while it is in its hidden phase, and useIncode hides the
    // label outright. Stopping the actions and then showing the label makes sure the new text can
    // be seen.
    message_->stopAllActions();
    message_->setVisible(true);
    message_->setString(text);
    if (blink) message_->runAction(engine::RepeatForever::create(engine::Blink::create(3, 2)));
}

// The menu is hidden as well as disabled, while the boxes are only enabled or disabled. Their
// visibility belongs to setLoginReg101, showAllAgain and onConfirmTakeOver, so switching the
// inputs on does not bring back the code box while registering.
void VxCreateArmy::setInputsUsable(bool on) {
    if (menu_) {
        menu_->setVisible(on);
        VxFunc::setMenuChildrenEnable(menu_, on);
    }
    for (engine::EditBox* box : {nameBox_, codeBox_}) {
        if (box) box->setEnabled(on);
    }
}

// Undoes what useIncode and onConfirmTakeOver hid, whichever step the take-over stopped at. The
// code row follows the mode rather than being shown outright. The inputs come last and end the
// lock that onAction set.
void VxCreateArmy::showAllAgain(const std::string& message) {
    for (engine::Node* node : {static_cast<engine::Node*>(prompt_), static_cast<engine::Node*>(nameCaption_),
                               static_cast<engine::Node*>(hint_), static_cast<engine::Node*>(nameBox_)}) {
        if (node) node->setVisible(true);
    }
    const bool takeOver = mode_ == Mode::TakeOver;
    if (codeCaption_) codeCaption_->setVisible(takeOver);
    if (codeBox_) codeBox_->setVisible(takeOver);
    setMessage(message);
    setInputsUsable(true);
}

void VxCreateArmy::editBoxTextChanged(engine::EditBox* /*box*/, const std::string& /*text*/) {
    // Typing wipes an old complaint, but while a request is out the line holds the progress text
    // and has to stay.
    if (!waiting_) setMessage("");
}

// --- the menu --------------------------------------------------------------------

void VxCreateArmy::menuCallback(engine::Ref* sender) {
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kActionTag:
            onAction();
            break;
        case kModeTag:
            mode_ = mode_ == Mode::Register ? Mode::TakeOver : Mode::Register;
            setLoginReg101();
            break;
        case kBackTag:
            leave();
            break;
        default:
            break;
    }
}

void VxCreateArmy::leave() {
    VxFunc::setMenuChildrenEnable(menu_, false);
    Navigation::replaceScene(SceneId::BaseArea, this, [this] { setInputsUsable(true); });
}

void VxCreateArmy::keyBackClicked() {
    // Nothing leaves while the server is asked or a dialog decides.
    if (waiting_ || confirmOpen_ || ending_ || VxDialogs::isNoticeOpen(this)) return;
    leave();
}

void VxCreateArmy::onAction() {
    // The inputs go off before the texts are read and stay off when the check passes. From there
    // the registration answer, or showAllAgain after a take-over that stopped, switches them on
    // again, so a second press cannot start another request meanwhile.
    setInputsUsable(false);
    const std::string name = nameBox_ ? nameBox_->getText() : std::string();
    const std::string code = codeBox_ ? codeBox_->getText() : std::string();
    // A missing box counts as an empty text and is refused here. That is why connectRegURL and
    // getHttpUseIncode can use the boxes they need without testing them for null.
    if (const int refusal = checkInput(mode_, name, code)) {
        setMessage(VxFunc::getDataEnv(refusal));
        setInputsUsable(true);
        return;
    }
    setMessage("");
    if (mode_ == Mode::Register) {
        connectRegURL();
    } else {
        useIncode();
    }
}

// --- registration ----------------------------------------------------------------

void VxCreateArmy::connectRegURL() {
    // Set before the request goes out, so the Back key is already held off and an answer handled
    // during the send would still leave the flag false.
    waiting_ = true;
    setMessage(VxFunc::getDataEnv(kTalkingText), true);
    VxRequest::send(VxRegistration::kPathText, VxRegistration::requestLine(nameBox_->getText()),
                    VxRegistration::kTag, this, &VxCreateArmy::onHttpRequestCompletedReg);
}

// Takes the answer in a fixed order: show its message, free the inputs, and only for an accepted
// one store the army and leave. After a refusal the player stays here and can change the name at
// once.
void VxCreateArmy::onHttpRequestCompletedReg(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    waiting_ = false;
    const VxRegistration::Answer answer = VxRegistration::read(VxRequest::decodeAnswer(response));
    const bool answered =
        answer.outcome == AnswerOutcome::Accepted || answer.outcome == AnswerOutcome::Refused;
    // Only an accepted or refused answer has a message fit to show. Any other outcome, a malformed
    // answer included, gets the general text about no answer.
    setMessage(answered ? answer.message : VxFunc::getDataEnv(kNoAnswerText));
    setInputsUsable(true);
    if (answer.outcome != AnswerOutcome::Accepted) return;
    // Stored before the scene changes, so the home base finds the new army in the save. leave()
    // then disables the menu that was switched on above.
    VxRegistration::apply(answer);
    leave();
}

// --- take-over -------------------------------------------------------------------

void VxCreateArmy::useIncode() {
    if (prompt_) prompt_->setVisible(false);
    if (message_) message_->setVisible(false);
    const std::array<DialogAnswer, 2> answers{{{kYesText, VxDialogs::kYesTag}, {kNoText, VxDialogs::kNoTag}}};
    PopMsgLayer* dialog = VxDialogs::message(
        VxFunc::getDataEnv(kTakeOverQuestion), answers,
        [this](engine::Node* node) { onConfirmTakeOver(node); }, DialogLook{kRed, true, 20, 0},
        PopMsgLayer::kUseCallback);
    if (!dialog) {
        showAllAgain("");
        return;
    }
    // Set before the dialog is shown, since onConfirmTakeOver drops every call that finds it
    // false.
    confirmOpen_ = true;
    VxDialogs::show(this, dialog);
}

void VxCreateArmy::onConfirmTakeOver(engine::Node* node) {
    // The pressed button comes first, then the close; Back brings the close alone.
    if (!confirmOpen_ || !node) return;
    // Cleared at the first call so that one question gives one answer. After Yes, the close that
    // follows stops at the test above. Without this it could be taken for a No and bring the
    // inputs back while the request is out.
    confirmOpen_ = false;
    if (node->getTag() != VxDialogs::kYesTag) {
        showAllAgain("");
        return;
    }
    // The prompt went in useIncode and the menu in onAction, so with these gone only the message
    // line is left on screen while the army is moved.
    for (engine::Node* hidden : {static_cast<engine::Node*>(nameBox_), static_cast<engine::Node*>(codeBox_),
                                 static_cast<engine::Node*>(nameCaption_), static_cast<engine::Node*>(hint_),
                                 static_cast<engine::Node*>(codeCaption_)}) {
        if (hidden) hidden->setVisible(false);
    }
    setMessage(VxFunc::getDataEnv(kMovingText));
    getHttpUseIncode();
}

void VxCreateArmy::getHttpUseIncode() {
    waiting_ = true;
    // The boxes are hidden and disabled by now but still hold their texts, the same ones
    // checkInput passed.
    VxRequest::send(VxTakeOver::kPathText, VxTakeOver::requestLine(nameBox_->getText(), codeBox_->getText()),
                    VxTakeOver::kTag, this, &VxCreateArmy::onHttpRequestCompletedUseIncode);
}

void VxCreateArmy::onHttpRequestCompletedUseIncode(engine::HttpClient* /*client*/,
                                                   engine::HttpResponse* response) {
    // The first three outcomes change nothing in the save and return to the form through
    // showAllAgain. An accepted answer goes on to the restore, and from there the game ends
    // whether or not it worked. Only the text of the last dialog differs.
    waiting_ = false;
    const VxTakeOver::Answer answer = VxTakeOver::read(VxRequest::decodeAnswer(response));
    switch (answer.outcome) {
        case AnswerOutcome::NoAnswer:
            showAllAgain(VxFunc::getDataEnv(kNoAnswerText));
            return;
        case AnswerOutcome::Refused:
            showAllAgain(answer.message);
            return;
        case AnswerOutcome::Malformed:
            showAllAgain(VxFunc::getDataEnv(kIncompleteText));
            return;
        case AnswerOutcome::Accepted:
            break;
    }
    // The restore reads both texts before it deletes anything: a damaged
    // answer leaves this device's army as it was.
    const bool restored = VxFunc::recoveryData(answer.envText, answer.rolesText);
    if (message_) message_->setVisible(false);
    const std::array<DialogAnswer, 1> ok{{{kYesText, 0}}};
    PopMsgLayer* dialog = VxDialogs::message(
        VxFunc::getDataEnv(restored ? kArrivedText : kNotRestoredText), ok,
        [this](engine::Node* node) { onTakenOverClosed(node); }, DialogLook{kRed, false, 20, 3},
        PopMsgLayer::kUseCallback);
    // Holds off the Back key while the last message is up, so the only way on is to close it.
    ending_ = true;
    // When the dialog cannot be shown its callback will not come, and the menu is still hidden, so
    // the game is ended here directly.
    if (!VxDialogs::show(this, dialog)) engine::Director::getInstance()->end();
}

void VxCreateArmy::onTakenOverClosed(engine::Node* /*node*/) {
    // The next start reads the save that came (or the one that stayed).
    engine::Director::getInstance()->end();
}
