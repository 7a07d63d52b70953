// The effect sprite a role carries: fourteen one-shot skill effects from the
// battle's effect sheet ("k%02d_%02d.png", four frames each). Hidden until
// ShowEff; its sound follows a tenth of a second after it appears.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Action.h"
#include "engine/Sprite.h"

class VxEffect : public engine::Sprite {
public:
    static constexpr int kEffectCount = 14;
    static constexpr float kFrameDelay = 0.41666666f;
    static constexpr uint32_t kSoundDelayMs = 100;

    VxEffect() = default;
    static VxEffect* create();
    bool init() override;
    const char* getClassName() const override { return "VxEffect"; }

    // Shows effect n (1..14) once.
    void ShowEff(int n);
    // End of an effect: hidden again.
    void actionFinished();
    void update(float dt) override;

    int getEffectNo() const { return m_nEffectNo; }
    // The effect sound of an effect number (0 for an unknown one).
    static int soundOf(int n);

private:
    std::array<engine::RefPtr<engine::Action>, kEffectCount> m_aAnimations;
    int m_nEffectNo = 0;
    uint32_t m_nShowTime = 0;  // ms stamp of the last ShowEff, 0 = sound played
};
