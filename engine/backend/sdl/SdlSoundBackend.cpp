// SDL_mixer playback. Music streams from a buffer we keep alive for as long as
// the music object lives; effects are decoded into chunks once and cached.
#include "sdl/SdlSoundBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/FileSystem.h"
#include "engine/Log.h"

namespace engine::sdl {
namespace {

// Plays one music track and a set of overlapping effects through SDL_mixer. The mixer is global to
// the process, so create opens it for a single backend at a time, guarded by a flag that the
// destructor clears after closing everything. Playback calls share one state object, which owns
// the current music with its bytes and the decoded effects keyed by path. This channel count
// limits how many effects can sound at once; a further one is refused until a channel is free.
constexpr int kChannels = 16;
bool deviceOpen = false;

// Whole file into memory; SDL's memory streams take an int size.
bool readSoundFile(const std::string& path, std::vector<uint8_t>& bytes) {
    // An empty file counts as unreadable. The upper limit keeps the callers' casts of the size to
    // int from overflowing.
    return FileSystem::readFileAtPath(path, bytes) && !bytes.empty() && bytes.size() <= size_t(INT32_MAX);
}

// Clamps first, then rounds to the mixer's integer scale of 0 to 128: 0.3 gives 38.4, hence 38,
// and 1.5 gives 128.
int mixerVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct SdlSoundBackend::State {
    Mix_Music* music = nullptr;
    std::vector<uint8_t> musicBytes;  // Mix_Music reads from here while it plays
    bool paused = false;
    std::unordered_map<std::string, Mix_Chunk*> effects;
    int effectsVolume = MIX_MAX_VOLUME;

    // The order matters: playback stops, the music object goes, and only then the bytes it reads
    // from. Resetting the pause flag keeps a later track from being reported as paused. Does
    // nothing when no music is loaded.
    void freeMusic() {
        if (!music) return;
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        music = nullptr;
        musicBytes.clear();
        paused = false;
    }
};

SdlSoundBackend::SdlSoundBackend() : state_(std::make_unique<State>()) {}

std::unique_ptr<SdlSoundBackend> SdlSoundBackend::create() {
    if (deviceOpen) {
        log("sound: the audio device is already in use by another backend");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("sound: no audio (", SDL_GetError(), "), playing silently");
        return nullptr;
    }
    const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    // Missing MP3 support is only logged, as other formats and effects can still play.
    if ((Mix_Init(wanted) & MIX_INIT_MP3) == 0) log("sound: MP3 decoding unavailable: ", Mix_GetError());
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        log("sound: audio device could not be opened (", Mix_GetError(), "), playing silently");
        // Undoes the earlier steps in reverse, leaving the flag unset so create can be called
        // again.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    deviceOpen = true;
    return std::unique_ptr<SdlSoundBackend>(new SdlSoundBackend());
}

SdlSoundBackend::~SdlSoundBackend() {
    state_->freeMusic();
    // Channels are silenced before their chunks are freed, and the chunks are freed while the
    // device is still open.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : state_->effects) Mix_FreeChunk(chunk);
    state_->effects.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

SoundEngine::FileResolver SdlSoundBackend::dataFolderResolver() {
    // A missing file resolves to an empty string. The lambda captures nothing, so it may outlive
    // the backend.
    return [](const std::string& file) {
        const FileSystem* fs = FileSystem::getInstance();
        return fs->fileExists(file) ? fs->fullPathForName(file) : std::string();
    };
}

bool SdlSoundBackend::playBackgroundMusic(const std::string& path, bool loop) {
    std::vector<uint8_t> bytes;
    if (!readSoundFile(path, bytes)) {
        log("sound: music file unreadable: ", path);
        return false;
    }
    // Bytes stay in a local buffer until decoding succeeds, so a bad file leaves the current track
    // playing.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The 1 hands the stream to the mixer to close; nothing here may close it again.
    Mix_Music* music = stream ? Mix_LoadMUS_RW(stream, 1) : nullptr;
    if (!music) {
        log("sound: music could not be decoded: ", path, " (", Mix_GetError(), ")");
        return false;
    }
    // The old music reads from the old buffer: free it before the buffer goes.
    state_->freeMusic();
    state_->music = music;
    state_->musicBytes = std::move(bytes);  // a moved vector keeps its storage
    // -1 repeats without end, 1 plays the track once.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        log("sound: music could not be played: ", path, " (", Mix_GetError(), ")");
        state_->freeMusic();
        return false;
    }
    return true;
}

void SdlSoundBackend::stopBackgroundMusic() {
    state_->freeMusic();
}

void SdlSoundBackend::pauseBackgroundMusic() {
    // A track that has already run out cannot be paused, so the flag stays false.
    if (!state_->music || !Mix_PlayingMusic()) return;
    Mix_PauseMusic();
    state_->paused = true;
}

void SdlSoundBackend::resumeBackgroundMusic() {
    if (!state_->music || !state_->paused) return;
    Mix_ResumeMusic();
    state_->paused = false;
}

bool SdlSoundBackend::isBackgroundMusicPlaying() const {
    // Mix_PlayingMusic stays true while paused; music that ran out is over.
    return state_->music && Mix_PlayingMusic();
}

bool SdlSoundBackend::isBackgroundMusicPaused() const {
    return isBackgroundMusicPlaying() && state_->paused;
}

// The first play of a path decodes and caches it; later plays skip the file altogether. Failures
// are not cached, so the next call reads the file again.
bool SdlSoundBackend::playEffect(const std::string& path) {
    Mix_Chunk* chunk = nullptr;
    if (auto found = state_->effects.find(path); found != state_->effects.end()) {
        chunk = found->second;
    } else {
        std::vector<uint8_t> bytes;
        if (!readSoundFile(path, bytes)) {
            log("sound: effect file unreadable: ", path);
            return false;
        }
        // The chunk holds decoded samples: the stream and bytes can go afterwards.
        // We close the stream ourselves: SDL_mixer leaks it on some undecodable data.
        SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
        if (stream) {
            chunk = Mix_LoadWAV_RW(stream, 0);
            SDL_RWclose(stream);
        }
        if (!chunk) {
            log("sound: effect could not be decoded: ", path, " (", Mix_GetError(), ")");
            return false;
        }
        state_->effects.emplace(path, chunk);
    }
    // -1 picks a free channel and 0 means no repeats.
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) {
        log("sound: no free channel for ", path);
        return false;
    }
    // Volume belongs to the channel, not the chunk, so it is set on each play.
    Mix_Volume(channel, state_->effectsVolume);
    return true;
}

void SdlSoundBackend::setBackgroundMusicVolume(float volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

void SdlSoundBackend::setEffectsVolume(float volume) {
    state_->effectsVolume = mixerVolume(volume);
    // -1 applies the level to all channels, so effects already sounding change too; the stored
    // value serves later plays.
    Mix_Volume(-1, state_->effectsVolume);
}

size_t SdlSoundBackend::getCachedEffectCount() const {
    return state_->effects.size();
}

}  // namespace engine::sdl
