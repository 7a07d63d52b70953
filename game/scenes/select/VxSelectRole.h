// Team selection as a modal layer over the province scene: the same screen as
// SelectScene, but it swallows every touch, grows in when shown, and reports
// to its opener through one callback instead of changing scenes.
#pragma once

#include <functional>

#include "game/scenes/select/SelectScene.h"

class VxSelectRole : public SelectScene {
public:
    using Callback = std::function<void(engine::Node*)>;

    // What the province scene wants edited; its own, beside SelectScene's.
    static int& sm_nUseKind;
    // The node's tag when the layer closes without a saved list.
    static constexpr int kNoChange = 0;
    static constexpr int kTouchPriority = -128;

    static VxSelectRole* create();
    // A layer, not a scene of its own.
    static engine::Scene* scene() = delete;
    const char* getClassName() const override { return "VxSelectRole"; }
    bool init() override;

    void setCallbackFunc(Callback callback) { m_callback = std::move(callback); }
    template <typename T, typename N>
    void setCallbackFunc(T* target, void (T::*operation)(N*)) {
        m_callback = [target, operation](engine::Node* node) { (target->*operation)(static_cast<N*>(node)); };
    }

    void onEnter() override;
    // Every touch stops here: nothing of the scene below is reached.
    bool onTouchBegan(const engine::Touch&) override { return true; }

protected:
    int readUseKind() const override { return sm_nUseKind; }
    void leave() override;
    void leaveAfterSave() override;
    void leaveAfterProvinceSave() override;
    // Only the province path, the one the province scene uses, sends the bonuses.
    bool sendsEquBonus(bool provincePath) const override { return provincePath; }

private:
    // Tells the opener and goes; the scene below gets its number back.
    void close(int tag);

    Callback m_callback;
    int m_nSceneBefore = 0;
    bool m_bClosed = false;
    bool m_bShown = false;
};
