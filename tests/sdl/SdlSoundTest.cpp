// Sound on SDL_mixer (dummy audio driver): real files play, pause, resume and
// stop; missing or broken files are refused without harm.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "SdlTestSupport.h"
#include "sdl/SdlSoundBackend.h"

namespace sdltest {
namespace {

namespace fs = std::filesystem;

// Half a second of a quiet 440 Hz square wave: 16-bit mono PCM at 22050 Hz.
std::vector<uint8_t> waveFile() {
    // Half of 22050 gives 11025 samples, and at two bytes each dataBytes comes to 22050.
    const uint32_t rate = 22050, samples = rate / 2, dataBytes = samples * 2;
    std::vector<uint8_t> out;
    // Writes the lowest byte first by shifting, so the RIFF fields come out little-endian whatever
    // the host's byte order is.
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&out](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    // Copies exactly four characters and leaves out the terminating zero, which is why "fmt "
    // needs its trailing space.
    auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk, 8 for the
    // data header, then the samples, here 36 + 22050 = 22086.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    // The sign flips every 25 samples, so a period is 50 samples and the tone is 22050 / 50 = 441
    // Hz. The cast turns -2000 into 63536, which has the same 16 bits as the signed sample.
    for (uint32_t i = 0; i < samples; ++i) u16((i / 25) % 2 ? 2000 : uint16_t(-2000));
    return out;
}

class SdlSound : public ::testing::Test {
protected:
    void SetUp() override {
        useDummyDrivers();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("ov-sdl-sound-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        write("mu00.wav", waveFile());
        write("ef01.wav", waveFile());
        // One file has content that is not audio and the other has no bytes at all, so both kinds
        // of unusable input are covered.
        write("broken.mp3", {'n', 'o', 't', ' ', 's', 'o', 'u', 'n', 'd'});
        write("empty.mp3", {});
        // Must come after useDummyDrivers(), because SDL picks its audio driver from the
        // environment when audio is opened.
        sound = sdl::SdlSoundBackend::create();
        ASSERT_TRUE(sound);
    }
    void TearDown() override {
        // The backend goes before the files it may have been playing. The pointer may already be
        // null here, which reset() accepts.
        sound.reset();
        fs::remove_all(folder);
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        // The stream is flushed and closed when it leaves scope, so the file is complete once
        // write() returns.
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }

    fs::path folder;
    std::unique_ptr<sdl::SdlSoundBackend> sound;
};

TEST_F(SdlSound, MusicPlaysPausesResumesAndStops) {
    ASSERT_TRUE(sound->playBackgroundMusic(path("mu00.wav"), true));
    EXPECT_TRUE(sound->isBackgroundMusicPlaying());
    EXPECT_FALSE(sound->isBackgroundMusicPaused());
    sound->pauseBackgroundMusic();
    // A paused track still counts as playing; only stopping it clears both states.
    EXPECT_TRUE(sound->isBackgroundMusicPlaying());
    EXPECT_TRUE(sound->isBackgroundMusicPaused());
    sound->resumeBackgroundMusic();
    EXPECT_FALSE(sound->isBackgroundMusicPaused());
    // A new track replaces the old one (whose bytes must outlive it).
    ASSERT_TRUE(sound->playBackgroundMusic(path("ef01.wav"), false));
    EXPECT_TRUE(sound->isBackgroundMusicPlaying());
    sound->stopBackgroundMusic();
    EXPECT_FALSE(sound->isBackgroundMusicPlaying());
    EXPECT_FALSE(sound->isBackgroundMusicPaused());
    // Resuming after a stop must not bring the old track back.
    sound->resumeBackgroundMusic();
    EXPECT_FALSE(sound->isBackgroundMusicPlaying());
}

TEST_F(SdlSound, EffectsAreDecodedOnce) {
    EXPECT_TRUE(sound->playEffect(path("ef01.wav")));
    EXPECT_TRUE(sound->playEffect(path("ef01.wav")));
    EXPECT_EQ(sound->getCachedEffectCount(), 1u);
}

TEST_F(SdlSound, MissingAndBrokenFilesAreRefusedAndLogged) {
    LogCapture capture;
    LogSilencer quiet;
    // A good track is started first, so that the refusals below can be shown to leave it alone.
    ASSERT_TRUE(sound->playBackgroundMusic(path("mu00.wav"), true));
    for (const char* name : {"missing.mp3", "broken.mp3", "empty.mp3"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(sound->playBackgroundMusic(path(name), true));
        EXPECT_FALSE(sound->playEffect(path(name)));
    }
    // The music already playing goes on.
    EXPECT_TRUE(sound->isBackgroundMusicPlaying());
    EXPECT_EQ(sound->getCachedEffectCount(), 0u);
    EXPECT_TRUE(capture.contains("missing.mp3"));
    EXPECT_TRUE(capture.contains("broken.mp3"));
}

TEST_F(SdlSound, OnlyOneBackendHoldsTheDevice) {
    LogSilencer quiet;
    // The fixture's own backend still holds the device, so a second one is refused until the first
    // is released.
    EXPECT_FALSE(sdl::SdlSoundBackend::create());
    sound.reset();
    sound = sdl::SdlSoundBackend::create();
    EXPECT_TRUE(sound);
}

TEST_F(SdlSound, SoundEngineFindsFilesInTheDataFolder) {
    FileSystem* files = FileSystem::getInstance();
    // FileSystem and SoundEngine are singletons that outlive this test, so the folder is
    // remembered and put back at the end.
    const std::string oldFolder = files->getDataFolder();
    files->setDataFolder(folder.string());
    SoundEngine* engine = SoundEngine::getInstance();
    engine->setFileResolver(sdl::SdlSoundBackend::dataFolderResolver());
    // The engine gets the backend here; from now on the test reaches it only through the engine.
    engine->setImplementation(std::move(sound));
    {
        LogSilencer quiet;
        engine->playBackgroundMusic("missing.mp3");
        EXPECT_FALSE(engine->isBackgroundMusicPlaying());
        engine->playBackgroundMusic("../mu00.wav");  // never outside the data folder
        EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    }
    engine->playBackgroundMusic("mu00.wav");
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    // The engine reports the name it was given, not the resolved path.
    EXPECT_EQ(engine->backgroundMusicFile(), "mu00.wav");
    engine->playEffect("ef01.wav");
    engine->setEffectsVolume(0.5f);
    engine->setBackgroundMusicVolume(0.25f);
    engine->stopBackgroundMusic();
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    // Takes the backend out of the shared engine before TearDown deletes the folder, and leaves no
    // resolver or recorded calls for later tests.
    engine->setImplementation(nullptr);
    engine->setFileResolver(nullptr);
    engine->clearCalls();
    files->setDataFolder(oldFolder);
}

}  // namespace
}  // namespace sdltest
