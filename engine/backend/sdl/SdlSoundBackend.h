// Music and effects on SDL_mixer for the engine's SoundEngine. Files are read
// into memory through the engine's FileSystem and decoded from there; a file
// that is missing or does not decode is logged and the game goes on silently.
#pragma once

#include <memory>
#include <string>

#include "engine/SoundBackend.h"
#include "engine/SoundEngine.h"

namespace engine::sdl {

class SdlSoundBackend : public SoundBackend {
public:
    // Opens the audio device; null (logged) when there is none, so the caller
    // keeps the silent backend. One at a time: SDL_mixer has one music stream.
    static std::unique_ptr<SdlSoundBackend> create();
    ~SdlSoundBackend() override;
    SdlSoundBackend(const SdlSoundBackend&) = delete;
    SdlSoundBackend& operator=(const SdlSoundBackend&) = delete;

    // Maps a sound file name to its path in the engine's data folder, or ""
    // (for SoundEngine::setFileResolver).
    static SoundEngine::FileResolver dataFolderResolver();

    bool playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    bool isBackgroundMusicPaused() const override;
    // Effects are decoded once and kept by path.
    bool playEffect(const std::string& path) override;
    void setBackgroundMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;

    size_t getCachedEffectCount() const;

private:
    struct State;
    SdlSoundBackend();
    std::unique_ptr<State> state_;
};

}  // namespace engine::sdl
