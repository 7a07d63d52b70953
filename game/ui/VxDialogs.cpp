// The recurring dialogs, built the one way every scene builds them.
#include "game/ui/VxDialogs.h"

#include <array>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/core/VxFunc.h"
#include "game/core/VxSceneLayer.h"

namespace {

// Builds ready-configured dialogs in layers. A common base creates the dialog and sets its look
// and its single message; the button dialogs add callback, answers and use kind on top and start
// it, while the waiting dialog takes the base directly. Questions and notices are just fixed
// answer lists passed to the same function. Attaching to a parent is a separate step, except for
// the informing notices, which also carry a tag so that a parent holds one at a time.
constexpr int kYesText = 50;
constexpr int kNoText = 51;
constexpr const char* kPicture = "popback.png";
constexpr const char* kBigPicture = "popbackbig.png";
constexpr const char* kButton = "btn_empty5030.png";
constexpr const char* kButtonPressed = "btn_empty5030p.png";
constexpr const char* kWideButton = "btn_10045.png";
constexpr const char* kWideButtonPressed = "btn_10045p.png";

}  // namespace

PopMsgLayer* VxDialogs::base(const std::string& text, int kind, const DialogLook& look) {
    PopMsgLayer* dialog = PopMsgLayer::create(look.big ? kBigPicture : kPicture);
    if (!dialog) return nullptr;
    dialog->setAlignX(1);
    dialog->setAlignY(1);
    dialog->setTitleColor(0, 0, 0);
    dialog->setTextColor(look.color.r, look.color.g, look.color.b);
    // The 3 is in seconds, so 180 frames.
    dialog->addMsg(kind, 3, 18, text);
    // Sets the size and margins; the words come from the message added above. The right margin of
    // -1 repeats the left one, 10.
    dialog->setContentText("", look.textSize, 10, 2, -1);
    // A speed of 4 keeps typing on with that step; 0 turns typing off, and the true keeps touches
    // from closing the dialog.
    if (look.speed > 0)
        dialog->setShowSpeed(look.speed);
    else
        dialog->setTyping(false, true, 0);
    return dialog;
}

PopMsgLayer* VxDialogs::message(const std::string& text, std::span<const DialogAnswer> answers,
                                PopMsgLayer::Callback callback, const DialogLook& look, int useKind) {
    PopMsgLayer* dialog = base(text, VxMsg::kKindButton, look);
    if (!dialog) return nullptr;
    dialog->setCallbackFunc(std::move(callback));
    // The order of the answers decides the placement, starting from the right. Captions are looked
    // up by number, while the tag is what the callback can tell the buttons apart by.
    for (const DialogAnswer& answer : answers)
        dialog->addButton(look.wide ? kWideButton : kButton, look.wide ? kWideButtonPressed : kButtonPressed,
                          VxFunc::getDataEnv(answer.text), answer.tag);
    dialog->setUseKind(useKind);
    dialog->startShowMsg();
    return dialog;
}

PopMsgLayer* VxDialogs::confirm(const std::string& text, PopMsgLayer::Callback callback,
                                const DialogLook& look, int useKind) {
    return confirm(text, kYesText, kNoText, std::move(callback), look, useKind);
}

PopMsgLayer* VxDialogs::confirm(const std::string& text, int yesText, int noText,
                                PopMsgLayer::Callback callback, const DialogLook& look, int useKind) {
    // Yes comes first so that it lands on the right.
    const std::array<DialogAnswer, 2> answers{{{yesText, kYesTag}, {noText, kNoTag}}};
    return message(text, answers, std::move(callback), look, useKind);
}

PopMsgLayer* VxDialogs::notice(const std::string& text, PopMsgLayer::Callback callback,
                               const DialogLook& look, int useKind) {
    const std::array<DialogAnswer, 1> ok{{{kYesText, kOkTag}}};
    return message(text, ok, std::move(callback), look, useKind);
}

PopMsgLayer* VxDialogs::waiting(const std::string& text, const engine::Color3B& color) {
    PopMsgLayer* dialog = base(text, VxMsg::kKindTimed, DialogLook{color, false, 20, 0});
    if (!dialog) return nullptr;
    // No callback is set and there is no button, so the owner must keep the pointer and close the
    // dialog itself.
    dialog->setUseKind(PopMsgLayer::kUseModal);
    dialog->startShowMsg();
    return dialog;
}

bool VxDialogs::show(engine::Node* parent, PopMsgLayer* dialog) {
    if (!parent || !dialog) return false;
    parent->addChild(dialog, VxSceneLayer::kDialogZOrder);
    return true;
}

bool VxDialogs::showNotice(engine::Node* parent, const std::string& text, std::function<void()> onClose) {
    // Checked before anything is built: when this returns false, the new text and its onClose are
    // dropped.
    if (!parent || isNoticeOpen(parent)) return false;
    PopMsgLayer* dialog = notice(
        text,
        [onClose = std::move(onClose)](engine::Node* node) {
            // The button reports through this callback as well, with tag 1. Reacting only to the
            // closing tag, 20, keeps one press from running onClose twice.
            if (node && node->getTag() == PopMsgLayer::kClosedTag && onClose) onClose();
        },
        kNotice, PopMsgLayer::kUseCallback);
    if (!dialog) return false;
    // This tag is what isNoticeOpen looks for, so without it a second notice could open on top.
    dialog->setTag(kNoticeTag);
    return show(parent, dialog);
}

bool VxDialogs::isNoticeOpen(const engine::Node* parent) {
    return parent && parent->getChildByTag(kNoticeTag);
}

bool VxDialogs::showHostReport(engine::Node* parent, std::string_view url, std::function<void()> onClose) {
    const std::string text = VxFunc::hostReportText(VxFunc::getHostReport(), url);
    // False can also mean that a notice was already open, so onClose will not run and the caller
    // has to go on by itself.
    return !text.empty() && showNotice(parent, text, std::move(onClose));
}

bool VxDialogs::noticeOnRunningScene(const std::string& text) {
    // With no running scene the parent is null, which showNotice turns into false.
    return showNotice(engine::Director::getInstance()->getRunningScene(), text, {});
}
