// The sound engine: background music and effects by file name, on a
// pluggable backend. Without one it runs headless and keeps a record of the
// latest calls, which tests read.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/SoundBackend.h"

namespace engine {

struct SoundCall {
    enum class Kind { PlayMusic, StopMusic, PauseMusic, ResumeMusic, PlayEffect, MusicVolume, EffectsVolume };
    Kind kind;
    std::string file;     // as asked for; empty for calls without a file
    bool loop = false;    // PlayMusic
    bool found = false;   // PlayMusic, PlayEffect: the file was found
    float volume = 0.0f;  // the volume calls
};

class SoundEngine {
public:
    static SoundEngine* getInstance();

    // nullptr goes back to the headless backend. Stops music on the old one.
    void setImplementation(std::unique_ptr<SoundBackend> backend);
    // Maps a file name to a readable path, or "" when there is none.
    using FileResolver = std::function<std::string(const std::string& file)>;
    void setFileResolver(FileResolver resolver);

    // A missing file is logged and ignored.
    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    bool isBackgroundMusicPaused() const;
    // The file of the music last started, while it plays.
    const std::string& backgroundMusicFile() const { return musicFile_; }

    void playEffect(const std::string& file);

    void setBackgroundMusicVolume(float volume);
    float backgroundMusicVolume() const { return musicVolume_; }
    void setEffectsVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }

    // Recorded only while the headless backend is in use: the latest
    // kCallLimit calls, oldest first, so a long headless run stays bounded.
    static constexpr size_t kCallLimit = 1024;
    const std::vector<SoundCall>& calls() const { return calls_; }
    // Calls that fell out of the record since it was last cleared.
    size_t droppedCalls() const { return droppedCalls_; }
    void clearCalls() {
        calls_.clear();
        droppedCalls_ = 0;
    }

    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

private:
    SoundEngine();
    ~SoundEngine();
    void record(SoundCall call);
    std::string resolve(const std::string& file) const;

    std::unique_ptr<SoundBackend> backend_;
    bool headless_ = true;
    FileResolver resolver_;
    std::string musicFile_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::vector<SoundCall> calls_;
    size_t droppedCalls_ = 0;
};

}  // namespace engine
