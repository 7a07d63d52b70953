// A panel laid over the scene that opened it (the role property layer, the
// owned-equipment list): its background picture, its place by alignment and
// growing in, its own popups above it, and the one report to its opener
// after which it removes itself.
#pragma once

#include <functional>
#include <string>

#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class PopMsgLayer;

class VxPanel : public engine::Layer {
public:
    using Callback = std::function<void(engine::Node*)>;
    // Popups go at least this high in the opener's layer.
    static constexpr int kPopupZOrder = 12;

    // 1 centre, 2 right (bottom), anything else left (top).
    void setAlignX(int v) { m_nAlignX = v; }
    void setAlignY(int v) { m_nAlignY = v; }
    void setCallbackFunc(Callback callback) { m_callback = std::move(callback); }
    template <typename T, typename N>
    void setCallbackFunc(T* target, void (T::*operation)(N*)) {
        m_callback = [target, operation](engine::Node* node) { (target->*operation)(static_cast<N*>(node)); };
    }
    bool isPopupOpen() const { return m_bPopupOpen; }
    // A label in the game's font at the language's size.
    static engine::Label* gameLabel(const std::string& text, int size);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(const engine::Touch& touch) override;
    void keyMenuClicked() override {}

protected:
    VxPanel() = default;
    ~VxPanel() override;
    // The background sets the panel's size; false when the picture is missing.
    bool initWithBackground(const std::string& background);
    // Builds what the panel shows, once, when it first enters the scene
    // (placed by its alignment, the background in, before it grows in).
    virtual void build() = 0;
    virtual void setMenusEnabled(bool on) = 0;

    // Tells the opener and goes; nothing after the first time. Without a
    // node, one with the tag is made.
    void finish(int tag, engine::Node* node = nullptr);
    // Puts a popup into the opener's layer above the panel, the panel's menus
    // off meanwhile; the handler gets the pressed tag, or
    // PopMsgLayer::kClosedTag when Back closed the popup.
    void showPopup(PopMsgLayer* popup, std::function<void(int)> handler);
    // Adds a layer above the panel in the opener's layer, as popups go.
    void addAbove(engine::Node* node);

    bool m_bFinished = false;
    bool m_bPopupOpen = false;

private:
    Callback m_callback;
    int m_nAlignX = 0;
    int m_nAlignY = 0;
    bool m_bLaidOut = false;
    engine::RefPtr<engine::Sprite> m_pBackground;
    engine::RefPtr<PopMsgLayer> m_pPopup;
    std::function<void(int)> m_popupHandler;
};
