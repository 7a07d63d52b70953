// The game's dialogs in one call each, so that no scene repeats the dozen
// configuration calls: a message with its own buttons, the yes/no question
// (whose answers can say what they do), the one-button notice and the waiting
// dialog. Each comes back started; the scene adds it at z-order 10 (show)
// after setting its dialog-open flag.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/Geometry.h"
#include "game/ui/PopMsgLayer.h"

namespace engine {
class Node;
}  // namespace engine

// One button of a dialog: its caption (an environment text) and the tag it reports.
struct DialogAnswer {
    int text = 0;
    int tag = 0;
};

// How a dialog shows its text.
struct DialogLook {
    engine::Color3B color{0, 0, 255};
    bool big = false;  // "popbackbig.png" instead of "popback.png", for long texts
    int textSize = 20;
    int speed = 0;      // frames per typed step; 0 shows the text at once
    bool wide = false;  // "btn_10045.png" buttons, for answers longer than a word
};

class VxDialogs {
public:
    static constexpr int kYesTag = 1;  // env text 50 unless the question names it
    static constexpr int kNoTag = 0;   // env text 51 unless the question names it
    static constexpr int kOkTag = 1;   // the notice's one button, env text 50
    static constexpr engine::Color3B kRed{255, 0, 0};
    static constexpr engine::Color3B kBlue{0, 0, 255};
    // A question is typed out in red; a notice shows at once in blue.
    static constexpr DialogLook kQuestion{kRed, false, 20, 4};
    static constexpr DialogLook kNotice{kBlue, false, 20, 0};

    // The text, then the buttons in the order given (the first is the
    // right-most); they appear when the text has been typed out.
    static PopMsgLayer* message(const std::string& text, std::span<const DialogAnswer> answers,
                                PopMsgLayer::Callback callback, const DialogLook& look,
                                int useKind = PopMsgLayer::kUseBattle);
    // Yes (tag 1, on the right) and no (tag 0), captioned env texts 50 and 51.
    static PopMsgLayer* confirm(const std::string& text, PopMsgLayer::Callback callback,
                                const DialogLook& look = kQuestion, int useKind = PopMsgLayer::kUseBattle);
    // The same question with answers that say what they do ("Leave", "Stay").
    static PopMsgLayer* confirm(const std::string& text, int yesText, int noText,
                                PopMsgLayer::Callback callback, const DialogLook& look = kQuestion,
                                int useKind = PopMsgLayer::kUseBattle);
    // One button (tag 1, env text 50); a touch elsewhere keeps it open.
    static PopMsgLayer* notice(const std::string& text, PopMsgLayer::Callback callback,
                               const DialogLook& look = kNotice, int useKind = PopMsgLayer::kUseBattle);
    // The text at once, no button; touch and Back leave it, the battle state
    // is not advanced, and the scene closes it (closeMsgLayer) when the wait ends.
    static PopMsgLayer* waiting(const std::string& text, const engine::Color3B& color = kBlue);

    // The member-function forms: VxDialogs::confirm(text, this, &Scene::onAnswer).
    template <typename T, typename N>
    static PopMsgLayer* confirm(const std::string& text, T* target, void (T::*operation)(N*),
                                const DialogLook& look = kQuestion, int useKind = PopMsgLayer::kUseBattle) {
        return confirm(text, bind(target, operation), look, useKind);
    }
    template <typename T, typename N>
    static PopMsgLayer* confirm(const std::string& text, int yesText, int noText, T* target,
                                void (T::*operation)(N*), const DialogLook& look = kQuestion,
                                int useKind = PopMsgLayer::kUseBattle) {
        return confirm(text, yesText, noText, bind(target, operation), look, useKind);
    }
    template <typename T, typename N>
    static PopMsgLayer* notice(const std::string& text, T* target, void (T::*operation)(N*),
                               const DialogLook& look = kNotice, int useKind = PopMsgLayer::kUseBattle) {
        return notice(text, bind(target, operation), look, useKind);
    }

    // Adds the dialog to the scene's layer at the dialog z-order; false for none.
    static bool show(engine::Node* parent, PopMsgLayer* dialog);
    // A notice over whatever scene is running (for news that belongs to no
    // scene, such as a save the store refused); false when none runs.
    static bool noticeOnRunningScene(const std::string& text);

    // A notice that only informs, on the parent under kNoticeTag and never a
    // second one: onClose runs once when it goes, by its button or by Back.
    // False (and onClose not called) when one is open already.
    static constexpr int kNoticeTag = 9970;
    static bool showNotice(engine::Node* parent, const std::string& text, std::function<void()> onClose = {});
    // While it is open the scene's own Back handling waits: Back closes it.
    static bool isNoticeOpen(const engine::Node* parent);
    // After an open or a share: what the host reports it did, as a notice;
    // false when it reports nothing (a phone shows its own result).
    static bool showHostReport(engine::Node* parent, std::string_view url, std::function<void()> onClose = {});

private:
    // The common frame: centred and grown in, one message, content margins 10, 2.
    static PopMsgLayer* base(const std::string& text, int kind, const DialogLook& look);
    template <typename T, typename N>
    static PopMsgLayer::Callback bind(T* target, void (T::*operation)(N*)) {
        return [target, operation](engine::Node* node) { (target->*operation)(static_cast<N*>(node)); };
    }
};
