// The sound engine front: resolves file names, skips missing files, forwards
// to the backend and, while headless, records the latest calls.
#include "engine/SoundEngine.h"

#include <algorithm>

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "sound/HeadlessSoundBackend.h"

namespace engine {
namespace {

// Sounds ship in the data folder.
std::string resolveInDataFolder(const std::string& file) {
    // An empty string is the sign for a missing file that the play methods test for.
    const FileSystem* files = FileSystem::getInstance();
    return files->fileExists(file) ? files->fullPathForName(file) : std::string();
}

// NaN counts as silence.
float clampVolume(float v) {
    // 1.5 becomes 1 and -0.2 becomes 0; NaN fails the comparison and takes the same branch as
    // negative values.
    return v > 0.0f ? std::min(v, 1.0f) : 0.0f;
}

}  // namespace

SoundEngine* SoundEngine::getInstance() {
    static SoundEngine instance;
    return &instance;
}

SoundEngine::SoundEngine()
    : backend_(std::make_unique<HeadlessSoundBackend>()), resolver_(resolveInDataFolder) {}

SoundEngine::~SoundEngine() = default;

void SoundEngine::setImplementation(std::unique_ptr<SoundBackend> backend) {
    // The old backend is silenced before it is replaced, and the music does not carry over to the
    // new one.
    backend_->stopBackgroundMusic();
    musicFile_.clear();
    // Has to be read before the move below, which leaves backend null.
    headless_ = backend == nullptr;
    backend_ = backend ? std::move(backend) : std::make_unique<HeadlessSoundBackend>();
    // A new backend knows nothing of earlier volume calls, so the stored values are handed to it.
    backend_->setBackgroundMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

void SoundEngine::setFileResolver(FileResolver resolver) {
    // An empty resolver restores the default, because resolve() calls resolver_ without testing
    // it.
    resolver_ = resolver ? std::move(resolver) : FileResolver(resolveInDataFolder);
}

std::string SoundEngine::resolve(const std::string& file) const {
    return resolver_(file);
}

void SoundEngine::record(SoundCall call) {
    if (!headless_) return;
    // When the record is full, the oldest call makes room and droppedCalls_ counts the loss, so
    // the latest kCallLimit calls remain.
    if (calls_.size() >= kCallLimit) {
        // Sounds are rare next to frames: shifting the record costs nothing that matters.
        calls_.erase(calls_.begin());
        ++droppedCalls_;
    }
    calls_.push_back(std::move(call));
}

void SoundEngine::playBackgroundMusic(const std::string& file, bool loop) {
    std::string path = resolve(file);
    // Recorded before the outcome is known: the flag says that the file name was resolved, not
    // that the backend played it.
    record({SoundCall::Kind::PlayMusic, file, loop, !path.empty(), 0.0f});
    // A missing file leaves the current music and musicFile_ untouched, whereas a backend failure
    // below clears the name.
    if (path.empty()) {
        engine::log("music file not found: " + file);
        return;
    }
    if (!backend_->playBackgroundMusic(path, loop)) {
        engine::log("music could not be played: " + file);
        musicFile_.clear();
        return;
    }
    // Keeps the name the caller used, not the resolved path.
    musicFile_ = file;
}

void SoundEngine::stopBackgroundMusic() {
    record({SoundCall::Kind::StopMusic, {}, false, false, 0.0f});
    backend_->stopBackgroundMusic();
    musicFile_.clear();
}

void SoundEngine::pauseBackgroundMusic() {
    record({SoundCall::Kind::PauseMusic, {}, false, false, 0.0f});
    backend_->pauseBackgroundMusic();
}

void SoundEngine::resumeBackgroundMusic() {
    record({SoundCall::Kind::ResumeMusic, {}, false, false, 0.0f});
    backend_->resumeBackgroundMusic();
}

bool SoundEngine::isBackgroundMusicPlaying() const {
    return backend_->isBackgroundMusicPlaying();
}

bool SoundEngine::isBackgroundMusicPaused() const {
    return backend_->isBackgroundMusicPaused();
}

void SoundEngine::playEffect(const std::string& file) {
    std::string path = resolve(file);
    // Missing effects are recorded too, with the flag false, so a headless run can show which
    // names did not resolve.
    record({SoundCall::Kind::PlayEffect, file, false, !path.empty(), 0.0f});
    if (path.empty()) {
        engine::log("effect file not found: " + file);
        return;
    }
    if (!backend_->playEffect(path)) engine::log("effect could not be played: " + file);
}

void SoundEngine::setBackgroundMusicVolume(float volume) {
    // The clamped value is stored, recorded and forwarded alike, and setImplementation() reuses it
    // for a later backend.
    musicVolume_ = clampVolume(volume);
    record({SoundCall::Kind::MusicVolume, {}, false, false, musicVolume_});
    backend_->setBackgroundMusicVolume(musicVolume_);
}

void SoundEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    record({SoundCall::Kind::EffectsVolume, {}, false, false, effectsVolume_});
    backend_->setEffectsVolume(effectsVolume_);
}

}  // namespace engine
