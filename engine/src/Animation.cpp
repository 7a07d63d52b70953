// Frame lists for sprite animations.
#include "engine/Animation.h"

namespace engine {

// Holds the frames of a sprite animation with a delay and a loop count; null frames and textures
// are skipped, so they add no time.
Animation* Animation::create() { return createAutoreleased<Animation>(); }

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* f : frames) animation->addSpriteFrame(f);
    animation->delay_ = delayPerUnit;
    animation->loops_ = loops;
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frames_.emplace_back(frame);
}

void Animation::addSpriteFrameWithTexture(Texture* texture) {
    if (!texture) return;
    addSpriteFrameWithTexture(texture, Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
}

void Animation::addSpriteFrameWithTexture(Texture* texture, const Rect& rect) {
    if (texture) addSpriteFrame(SpriteFrame::create(texture, rect));
}

// Covers all loops: 4 frames at 0.1 s with 2 loops last about 0.8 s. No frames or zero loops give
// 0.
double Animation::getDuration() const { return double(frames_.size()) * double(delay_) * double(loops_); }

}  // namespace engine
