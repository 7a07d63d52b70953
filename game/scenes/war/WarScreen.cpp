// The province war screens' menu, status line, dialogs and help texts.
#include "game/scenes/war/WarScreen.h"

#include "engine/Label.h"
#include "engine/Menu.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/scenes/shop/VxHelpText.h"
#include "game/scenes/war/ProvinceRules.h"

namespace {

// Gives the screens built on it one menu, one red status line and a gate that holds back button
// presses while a dialog is open. addButton() creates the menu on first use and tags the caption,
// so later changes find both item and caption by tag. A press passes through menuPressed(), which
// hands its tag to the screen's onButton() unless a dialog is open. Help requests and scene
// changes switch the menus off first. They come back through the virtual setMenusEnabled(), so a
// screen's own rules decide which items really return.
constexpr int kFontSizeDelta = 3;
constexpr float kCaptionMargin = 6;
constexpr int kCaptionZOrder = 3;
const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kHelpColour{51, 102, 204};

}  // namespace

engine::MenuItem* WarScreen::getItem(int tag) const {
    // Null until the first addButton() has made the menu, so setCaption() and setItemEnabled()
    // simply do nothing before that.
    return menu_ ? menu_->getChildByTag<engine::MenuItem>(tag) : nullptr;
}

std::string WarScreen::getStatus() const {
    return status_ ? status_->getString() : std::string();
}

engine::MenuItem* WarScreen::addButton(int tag, const ButtonPictures& pictures, const std::string& caption,
                                       const engine::Vec2& pos, int captionSize) {
    if (!menu_) {
        menu_ = engine::Menu::create();
        if (!menu_) return nullptr;
        menu_->setPosition(0, 0);
        addChild(menu_, kMenuZOrder);
    }
    // The caption is added here, tagged, so that it can change with the screen.
    engine::MenuItem* item =
        addCaptionedButton(menu_, tag, pictures, 0, captionSize, engine::menuCallback(this, &WarScreen::menuPressed));
    if (!item) return nullptr;
    item->setPosition(pos);
    if (engine::Label* label = makeLabel("", captionSize, kFontSizeDelta)) {
        label->setColor(VxFunc::getMainColor());
        const engine::Size size = item->getContentSize();
        label->setPosition(size.width / 2, size.height / 2);
        label->setTag(kCaptionTag);
        item->addChild(label, kCaptionZOrder);
    }
    // The first text takes the same way as later ones, so it is fitted to the button too.
    setCaption(tag, caption);
    return item;
}

void WarScreen::setCaption(int tag, const std::string& text) {
    engine::MenuItem* item = getItem(tag);
    auto* label = item ? item->getChildByTag<engine::Label>(kCaptionTag) : nullptr;
    if (!label) return;
    // Undoes any scale left by the previous caption before the new text is fitted. An item 60 wide
    // leaves 54 for the caption.
    label->setScale(1);
    label->setString(text);
    fitToWidth(label, item->getContentSize().width - kCaptionMargin);
}

void WarScreen::setStatus(const std::string& text) {
    if (!status_) {
        // Starts 10 to the right of the corner and 4 below it. If no label can be made, status_
        // stays null and the next call tries again.
        status_ = addCornerLabel("", kStatusSize, {10, -4});
        if (!status_) return;
        status_->setColor(kRed);
    }
    status_->setString(text);
}

engine::Label* WarScreen::addCornerLabel(const std::string& text, int size, const engine::Vec2& offset,
                                         const engine::Vec2& anchor) {
    engine::Label* label = makeLabel(text, size, kFontSizeDelta);
    if (!label) return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(VxFunc::leftTopDesion() + offset);
    addChild(label, kMenuZOrder);
    return label;
}

void WarScreen::setItemEnabled(int tag, bool on) {
    if (engine::MenuItem* item = getItem(tag)) item->setEnabled(on);
}

void WarScreen::setMenusEnabled(bool on) {
    VxFunc::setMenuChildrenEnable(menu_, on);
}

void WarScreen::menuPressed(engine::Ref* sender) {
    if (dialogOpen_) return;
    onButton(static_cast<engine::Node*>(sender)->getTag());
}

void WarScreen::showDialog(PopMsgLayer* dialog, std::function<void(int)> handler, int zOrder) {
    if (!dialog) {
        if (handler) handler(PopMsgLayer::kClosedTag);
        return;
    }
    dialogOpen_ = true;
    dialogHandler_ = std::move(handler);
    // A button reports first, the close after it: the first report counts.
    dialog->setUseKind(PopMsgLayer::kUseCallback);
    dialog->setCallbackFunc([this](engine::Node* node) {
        if (!dialogOpen_) return;
        dialogOpen_ = false;
        // Flag and member are cleared before the call, so the handler already sees isDialogOpen()
        // as false.
        const std::function<void(int)> next = std::move(dialogHandler_);
        dialogHandler_ = nullptr;
        if (next) next(node ? node->getTag() : PopMsgLayer::kClosedTag);
    });
    addChild(dialog, zOrder);
}

void WarScreen::showText(const std::string& text, const DialogLook& look, std::function<void(int)> handler) {
    showDialog(VxDialogs::notice(text, nullptr, look, PopMsgLayer::kUseCallback), std::move(handler));
}

void WarScreen::askHelp(int kind, int size, int speed, std::function<void(const std::string&)> onAnswer,
                        std::function<void()> onClose) {
    setMenusEnabled(false);
    setStatus(VxFunc::getDataEnv(kWaitText));
    VxRequest::send(
        VxHelpText::kPathText, VxHelpText::requestLine(kind), VxHelpText::kTag, this,
        [this, size, speed, onAnswer = std::move(onAnswer), onClose = std::move(onClose)](
            engine::HttpClient*, engine::HttpResponse* response) {
            const VxHelpText::Answer answer = VxHelpText::read(VxRequest::decodeAnswer(response));
            const std::string text = VxHelpText::shown(answer);
            const std::string refusal = answer.outcome == AnswerOutcome::Accepted ? std::string() : text;
            // The wait text is still in the status line here and nothing below clears it, so
            // onAnswer is the place to replace it.
            if (onAnswer) onAnswer(refusal);
            showText(ProvinceRules::lineBreaks(text), DialogLook{kHelpColour, true, size, speed},
                     [this, onClose](int) {
                         // Menus first, so that onClose can switch them off again, for instance
                         // through leaveTo().
                         setMenusEnabled(true);
                         if (onClose) onClose();
                     });
        });
}

bool WarScreen::accepted(AnswerOutcome outcome, const std::string& message) {
    // Acceptance changes nothing here: the menus stay off and the wait text stays up until the
    // caller settles both.
    if (outcome == AnswerOutcome::Accepted) return true;
    if (outcome == AnswerOutcome::Refused)
        setStatus(message);
    else
        setStatus(VxFunc::getDataEnv(outcome == AnswerOutcome::Malformed ? kUnreadableText : kNoAnswerText));
    setMenusEnabled(true);
    return false;
}

bool WarScreen::leaveTo(SceneId id) {
    // Off before the call, so that no further press reaches the menu while the scene changes.
    setMenusEnabled(false);
    return Navigation::replaceScene(id, this, [this] { setMenusEnabled(true); });
}
