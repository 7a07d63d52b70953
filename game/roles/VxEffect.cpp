// Skill effects: animations built from the cached effect textures, and the
// effect's sound shortly after it is shown.
#include "game/roles/VxEffect.h"

#include <cstdio>

#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/CallFunc.h"
#include "engine/Sequence.h"
#include "engine/TextureCache.h"
#include "game/core/VxFunc.h"

namespace {

constexpr int kFramesPerEffect = 4;

// A millisecond stamp that is never 0 (0 means "none").
uint32_t stampNow() {
    const uint32_t now = VxFunc::getMillisecondNow();
    return now == 0 ? 1 : now;
}

}  // namespace

VxEffect* VxEffect::create() {
    return engine::createAutoreleased<VxEffect>();
}

bool VxEffect::init() {
    if (!Sprite::init()) return false;
    setTag(0);
    setAnchorPoint(engine::Vec2(0, 0));
    setVisible(false);
    scheduleUpdate();
    auto* textures = engine::TextureCache::getInstance();
    for (int i = 1; i <= kEffectCount; ++i) {
        engine::Animation* animation = engine::Animation::create();
        animation->setDelayPerUnit(kFrameDelay);
        for (int f = 1; f <= kFramesPerEffect; ++f) {
            char name[32];
            std::snprintf(name, sizeof name, "k%02d_%02d.png", i, f);
            if (engine::Texture* texture = textures->textureForKey(name))
                animation->addSpriteFrameWithTexture(texture);
        }
        // The effect is owned by its animations' target, so the call needs no retain.
        m_aAnimations[static_cast<size_t>(i - 1)] = engine::Sequence::create(
            engine::Animate::create(animation),
            engine::CallFunc::create(std::function<void()>([this] { actionFinished(); })));
    }
    return true;
}

void VxEffect::ShowEff(int n) {
    m_nEffectNo = n;
    m_nShowTime = stampNow();
    if (n < 1 || n > kEffectCount) return;
    // A running effect is cut short so the same one can start again.
    stopAllActions();
    setVisible(true);
    runAction(m_aAnimations[static_cast<size_t>(n - 1)].get());
}

void VxEffect::actionFinished() {
    setVisible(false);
}

void VxEffect::update(float /*dt*/) {
    if (m_nShowTime == 0) return;
    if (VxFunc::getMillisecondNow() - m_nShowTime <= kSoundDelayMs) return;
    m_nShowTime = 0;
    VxFunc::playEff(soundOf(m_nEffectNo));
}

int VxEffect::soundOf(int n) {
    static constexpr std::array<int, kEffectCount> kSounds = {11, 12, 13, 14, 11, 12, 13,
                                                              14, 31, 31, 32, 32, 32, 32};
    return n >= 1 && n <= kEffectCount ? kSounds[static_cast<size_t>(n - 1)] : 0;
}
