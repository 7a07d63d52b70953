// The tactics layer over the province scene: one of five tactics for the
// province, saved on the server before the layer closes. It reports the
// saved tactic, or −1 when nothing changed, and never closes mid-save.
#pragma once

#include <functional>

#include "engine/Layer.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Label;
class Menu;
class MenuItem;
class Node;
class Ref;
class Touch;
}  // namespace engine

class VxTactics : public engine::Layer {
public:
    using Callback = std::function<void(engine::Node*)>;
    static constexpr int kCircleTag = 7700;  // + tactic
    static constexpr int kTextTag = 7600;    // + tactic
    static constexpr int kOkTag = 8;
    static constexpr int kCancelTag = 9;
    static constexpr int kNoChange = -1;
    static constexpr int kTouchPriority = -128;

    static VxTactics* create();
    bool init() override;
    const char* getClassName() const override { return "VxTactics"; }
    void onEnter() override;
    bool onTouchBegan(const engine::Touch&) override { return true; }
    void keyBackClicked() override;

    void setCallbackFunc(Callback callback) { m_callback = std::move(callback); }

    // --- read back (tests) ------------------------------------------------------
    int getSelected() const { return m_nSelected; }
    bool isSaving() const { return m_bSaving; }
    engine::Menu* getMenu() const { return m_menu; }
    engine::MenuItem* getItem(int tag) const;
    std::string getMessage() const;

private:
    void select(int tactic);
    void pressed(engine::Ref* sender);
    void save();
    void onSaved(engine::HttpClient* client, engine::HttpResponse* response);
    void vxExit(int result);
    void setButtonsEnabled(bool on);
    void showMessage(const std::string& text);

    engine::Menu* m_menu = nullptr;
    engine::Label* m_message = nullptr;
    Callback m_callback;
    int m_nSelected = -1;
    bool m_bSaving = false;
    bool m_bClosed = false;
    bool m_bShown = false;
};
