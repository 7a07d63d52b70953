// The recurring dialogs in one call each, so that no scene repeats the dozen
// configuration calls: the yes/no question, the one-button notice and the
// waiting dialog. Each comes back started; the scene adds it at z-order 10
// (show) after setting its dialog-open flag.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Geometry.h"
#include "game/ui/PopMsgLayer.h"

namespace engine {
class Node;
}  // namespace engine

class VxDialogs {
public:
    static constexpr int kYesTag = 1;  // env text 50
    static constexpr int kNoTag = 0;   // env text 51
    static constexpr int kOkTag = 1;   // the notice's one button, env text 50
    static constexpr engine::Color3B kRed{255, 0, 0};
    static constexpr engine::Color3B kBlue{0, 0, 255};

    // The text typed out, then yes (tag 1) and no (tag 0) buttons.
    static PopMsgLayer* confirm(const std::string& text, PopMsgLayer::Callback callback,
                                const engine::Color3B& color = kRed, int useKind = PopMsgLayer::kUseBattle);
    // The text at once with one button (tag 1); a touch elsewhere keeps it open.
    static PopMsgLayer* notice(const std::string& text, PopMsgLayer::Callback callback,
                               const engine::Color3B& color = kBlue, int useKind = PopMsgLayer::kUseBattle);
    // The text at once, no button; touch and Back leave it, the battle state
    // is not advanced, and the scene closes it (closeMsgLayer) when the wait ends.
    static PopMsgLayer* waiting(const std::string& text, const engine::Color3B& color = kBlue);

    // The member-function forms: VxDialogs::confirm(text, this, &Scene::onAnswer).
    template <typename T, typename N>
    static PopMsgLayer* confirm(const std::string& text, T* target, void (T::*operation)(N*),
                                const engine::Color3B& color = kRed, int useKind = PopMsgLayer::kUseBattle) {
        return confirm(text, bind(target, operation), color, useKind);
    }
    template <typename T, typename N>
    static PopMsgLayer* notice(const std::string& text, T* target, void (T::*operation)(N*),
                               const engine::Color3B& color = kBlue, int useKind = PopMsgLayer::kUseBattle) {
        return notice(text, bind(target, operation), color, useKind);
    }

    // Adds the dialog to the scene's layer at the dialog z-order; false for none.
    static bool show(engine::Node* parent, PopMsgLayer* dialog);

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
    // The common frame: "popback.png", centred and grown in, one message, a
    // 20-point content area with margins 10, 2.
    static PopMsgLayer* base(const std::string& text, int kind, const engine::Color3B& color);
    template <typename T, typename N>
    static PopMsgLayer::Callback bind(T* target, void (T::*operation)(N*)) {
        return [target, operation](engine::Node* node) { (target->*operation)(static_cast<N*>(node)); };
    }
};
