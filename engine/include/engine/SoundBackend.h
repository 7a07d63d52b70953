// What a sound backend must implement: looping music and one-shot effects by
// resolved file path. The headless one only keeps state; the desktop one plays.
#pragma once

#include <string>

namespace engine {

class SoundBackend {
public:
    virtual ~SoundBackend() = default;

    // Returns false when the file could not be loaded or played.
    virtual bool playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // True from a successful play until stop; paused music still counts.
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual bool isBackgroundMusicPaused() const = 0;

    virtual bool playEffect(const std::string& path) = 0;

    // Volumes run from 0 (silent) to 1 (full).
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

}  // namespace engine
