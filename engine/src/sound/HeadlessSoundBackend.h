// The sound backend used without an audio device: plays nothing, but keeps the
// playing and paused state exactly as a real backend would.
#pragma once

#include "engine/SoundBackend.h"

namespace engine {

class HeadlessSoundBackend : public SoundBackend {
public:
    bool playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return playing_; }
    bool isBackgroundMusicPaused() const override { return paused_; }
    bool playEffect(const std::string& path) override;
    void setBackgroundMusicVolume(float) override {}
    void setEffectsVolume(float) override {}

private:
    bool playing_ = false;
    bool paused_ = false;
};

}  // namespace engine
