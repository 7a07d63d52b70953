// The sound engine on its headless backend and with a plugged-in backend:
// playing and paused state, missing files, the bounded call record and volumes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/FileSystem.h"
#include "engine/SoundEngine.h"

namespace {

namespace fs = std::filesystem;
using engine::SoundCall;
using engine::SoundEngine;

// Stands in for SDL_mixer: keeps what it was asked.
class FakeBackend : public engine::SoundBackend {
public:
    // The vector is borrowed, not owned: it belongs to the test and must outlive every call the
    // engine makes into this backend.
    explicit FakeBackend(std::vector<std::string>* log) : log_(log) {}
    bool playBackgroundMusic(const std::string& path, bool loop) override {
        // Entries are compared as whole strings later, so the wording and the spaces count: a
        // one-shot play gives "music <path> once".
        log_->push_back("music " + path + (loop ? " loop" : " once"));
        playing_ = true;
        return true;
    }
    void stopBackgroundMusic() override { playing_ = false; }
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    bool isBackgroundMusicPlaying() const override { return playing_; }
    bool isBackgroundMusicPaused() const override { return false; }
    bool playEffect(const std::string& path) override {
        log_->push_back("effect " + path);
        return true;
    }
    // std::to_string writes a float with six decimals, so 0.25 is logged as "music volume
    // 0.250000".
    void setBackgroundMusicVolume(float v) override { log_->push_back("music volume " + std::to_string(v)); }
    // Not logged, so a forwarded effects volume adds no entry to the list the test compares.
    void setEffectsVolume(float) override {}

private:
    std::vector<std::string>* log_;
    bool playing_ = false;
};

class SoundEngineTest : public ::testing::Test {
protected:
    // The engine is one shared instance, so each test first puts backend, resolver, volumes and
    // record into a known state. The record is cleared last, which lets the tests count calls from
    // zero.
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/ov-sound-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the engine looks for it.
        std::ofstream(dir / "mu01.mp3") << "music";
        std::ofstream(dir / "ef02.mp3") << "effect";
        sound()->setImplementation(nullptr);
        // An empty string means "not found". The lambda holds this fixture's pointer, so TearDown
        // has to replace it before the fixture is gone.
        sound()->setFileResolver([this](const std::string& name) {
            fs::path p = dir / name;
            return fs::exists(p) ? p.string() : std::string();
        });
        sound()->setBackgroundMusicVolume(1.0f);
        sound()->setEffectsVolume(1.0f);
        sound()->clearCalls();
    }
    void TearDown() override {
        sound()->setImplementation(nullptr);
        sound()->setFileResolver(nullptr);
        sound()->clearCalls();
        std::error_code ec;
        // The error_code overload reports a failed removal in ec instead of throwing out of
        // TearDown.
        fs::remove_all(dir, ec);
    }
    static SoundEngine* sound() { return SoundEngine::getInstance(); }
    fs::path dir;
};

TEST_F(SoundEngineTest, HeadlessMusicKeepsItsStateThroughPauseResumeAndStop) {
    sound()->playBackgroundMusic("mu01.mp3");
    EXPECT_TRUE(sound()->isBackgroundMusicPlaying());
    EXPECT_FALSE(sound()->isBackgroundMusicPaused());
    EXPECT_EQ(sound()->backgroundMusicFile(), "mu01.mp3");

    sound()->pauseBackgroundMusic();
    EXPECT_TRUE(sound()->isBackgroundMusicPlaying()) << "paused music can still be stopped";
    EXPECT_TRUE(sound()->isBackgroundMusicPaused());
    sound()->resumeBackgroundMusic();
    EXPECT_FALSE(sound()->isBackgroundMusicPaused());

    sound()->stopBackgroundMusic();
    EXPECT_FALSE(sound()->isBackgroundMusicPlaying());
    EXPECT_EQ(sound()->backgroundMusicFile(), "");
    // With no music this pause changes no state, yet it is still recorded: it is the fifth call
    // after play, pause, resume and stop.
    sound()->pauseBackgroundMusic();
    EXPECT_FALSE(sound()->isBackgroundMusicPaused()) << "nothing to pause";

    const auto& calls = sound()->calls();
    // An ASSERT, because the indexing below would run past the end of a shorter record.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].kind, SoundCall::Kind::PlayMusic);
    EXPECT_EQ(calls[0].file, "mu01.mp3");
    // The call above passed no loop argument, so this pins looping as the default.
    EXPECT_TRUE(calls[0].loop);
    EXPECT_TRUE(calls[0].found);
    EXPECT_EQ(calls[1].kind, SoundCall::Kind::PauseMusic);
    EXPECT_EQ(calls[2].kind, SoundCall::Kind::ResumeMusic);
    EXPECT_EQ(calls[3].kind, SoundCall::Kind::StopMusic);
}

TEST_F(SoundEngineTest, AMissingFileIsRecordedAndOtherwiseIgnored) {
    sound()->playBackgroundMusic("mu01.mp3");
    // The failed lookup must neither stop the current music nor replace its file name, but it
    // still takes slot 1 of the record with found false.
    sound()->playBackgroundMusic("mu09.mp3");
    EXPECT_TRUE(sound()->isBackgroundMusicPlaying());
    EXPECT_EQ(sound()->backgroundMusicFile(), "mu01.mp3") << "the music already playing goes on";
    sound()->playEffect("ef02.mp3");
    sound()->playEffect("ef99.mp3");

    const auto& calls = sound()->calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_FALSE(calls[1].found);
    EXPECT_EQ(calls[2].kind, SoundCall::Kind::PlayEffect);
    EXPECT_TRUE(calls[2].found);
    EXPECT_EQ(calls[3].file, "ef99.mp3");
    EXPECT_FALSE(calls[3].found);
}

TEST_F(SoundEngineTest, TheRecordKeepsTheLatestCallsAndCountsTheRest) {
    const size_t extra = 5;
    // None of these names exists in the folder, and missing files are recorded too. With limit L
    // the names run from ef0 to ef(L+4); ef0 to ef4 are pushed out, leaving ef5 in front and
    // ef(L+4) at the back.
    for (size_t i = 0; i < SoundEngine::kCallLimit + extra; ++i) sound()->playEffect("ef" + std::to_string(i));
    const auto& calls = sound()->calls();
    ASSERT_EQ(calls.size(), SoundEngine::kCallLimit);
    EXPECT_EQ(sound()->droppedCalls(), extra);
    EXPECT_EQ(calls.front().file, "ef" + std::to_string(extra)) << "the oldest calls go first";
    EXPECT_EQ(calls.back().file, "ef" + std::to_string(SoundEngine::kCallLimit + extra - 1));

    // Clearing also resets the dropped count, and the next call starts a new record at index 0.
    sound()->clearCalls();
    sound()->stopBackgroundMusic();
    EXPECT_EQ(sound()->droppedCalls(), 0u);
    ASSERT_EQ(sound()->calls().size(), 1u);
    EXPECT_EQ(sound()->calls()[0].kind, SoundCall::Kind::StopMusic);
}

TEST_F(SoundEngineTest, APluggedBackendGetsResolvedPathsAndTheVolumes) {
    std::vector<std::string> log;
    // Volumes are clamped to the range 0 to 1: 1.7 becomes 1.0 here, and -2.0 becomes 0.0 below.
    sound()->setBackgroundMusicVolume(1.7f);
    EXPECT_EQ(sound()->backgroundMusicVolume(), 1.0f);
    sound()->setEffectsVolume(-2.0f);
    EXPECT_EQ(sound()->effectsVolume(), 0.0f);
    // Set before the backend is plugged in, so the first log entry shows that the engine hands
    // over the current volume on its own. The value also differs from the 1.0 of SetUp.
    sound()->setBackgroundMusicVolume(0.25f);
    sound()->clearCalls();

    sound()->setImplementation(std::make_unique<FakeBackend>(&log));
    sound()->playBackgroundMusic("mu01.mp3", false);
    sound()->playEffect("ef02.mp3");
    // The file does not resolve, so the backend is not asked at all and the log has no third sound
    // entry.
    sound()->playEffect("ef99.mp3");
    EXPECT_TRUE(sound()->isBackgroundMusicPlaying());
    EXPECT_EQ(log, (std::vector<std::string>{"music volume 0.250000",
                                             "music " + (dir / "mu01.mp3").string() + " once",
                                             "effect " + (dir / "ef02.mp3").string()}));
    EXPECT_TRUE(sound()->calls().empty()) << "only the headless backend keeps a record";

    // Unplugs the fake before the local log goes out of scope. The music state went with the
    // backend, so the headless one reports nothing playing.
    sound()->setImplementation(nullptr);
    EXPECT_FALSE(sound()->isBackgroundMusicPlaying());
}

TEST_F(SoundEngineTest, ByDefaultSoundsAreLookedUpInTheDataFolder) {
    engine::FileSystem* files = engine::FileSystem::getInstance();
    // The data folder is shared by the whole process, so the old value is kept to be put back.
    const std::string oldFolder = files->getDataFolder();
    files->setDataFolder(dir.string());
    // A null resolver brings back the default lookup, replacing the one from SetUp.
    sound()->setFileResolver(nullptr);

    sound()->playBackgroundMusic("mu01.mp3");
    sound()->playEffect("../ef02.mp3");
    // Restored before the first ASSERT, since a failing one leaves the test at once and would hand
    // the temporary folder to later tests.
    files->setDataFolder(oldFolder);

    const auto& calls = sound()->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].found);
    EXPECT_FALSE(calls[1].found) << "a name leaving the data folder is refused";
    EXPECT_TRUE(sound()->isBackgroundMusicPlaying());
}

}  // namespace
