// The settings bridge and the other host calls against a fake host registered
// under the exact names and signatures; music and effects read back from the
// headless sound recorder; the clock operations on a fixed clock.
#include <set>

#include "support/CoreTestSupport.h"
#include "engine/HostBridge.h"
#include "engine/SoundEngine.h"
#include "game/core/Clock.h"
#include "game/core/VxFunc.h"

namespace {

using coretest::CoreTest;
using engine::SoundCall;

class HostCalls : public CoreTest {};

TEST_F(HostCalls, SettingsGoThroughTheNamedMethods) {
    VxFunc::setIntegerForKey("VX_DISPLAY_SPEED", 3);
    VxFunc::setStringForKey("VX_ID", "119-7-x-00001");
    VxFunc::setBoolForKey("VxKorroMusic", true);
    VxFunc::setDoubleForKey("D", 2.5);
    EXPECT_EQ(VxFunc::getIntegerForKey("VX_DISPLAY_SPEED"), 3);
    EXPECT_EQ(VxFunc::getStringForKey("VX_ID"), "119-7-x-00001");
    EXPECT_TRUE(VxFunc::getBoolForKey("VxKorroMusic"));
    EXPECT_DOUBLE_EQ(VxFunc::getDoubleForKey("D"), 2.5);
    const std::vector<std::string> expected = {
        "setIntegerForKeyVX", "setStringForKeyVX", "setBoolForKeyVX", "setDoubleForKeyVX",
        "getIntegerForKeyVX", "getStringForKeyVX", "getBoolForKeyVX", "getDoubleForKeyVX"};
    // The host records each call by name in order, so this comparison must come before the reads
    // below, which would add more entries.
    EXPECT_EQ(host.calls, expected);

    // Missing keys answer the defaults the library passes.
    EXPECT_EQ(VxFunc::getIntegerForKey("none"), 0);
    EXPECT_EQ(VxFunc::getStringForKey("none"), "");
    EXPECT_FALSE(VxFunc::getBoolForKey("isHaveSaveFileXml"));
    EXPECT_FALSE(VxFunc::isHaveSaveFile());
    EXPECT_DOUBLE_EQ(VxFunc::getDoubleForKey("none"), 0.0);

    VxFunc::clearAllKey();
    // Clearing drops everything in the store, not only the keys written by this library.
    EXPECT_TRUE(host.store.empty());
    EXPECT_EQ(host.calls.back(), "clearAllKeyVX");
}

TEST_F(HostCalls, ARefusedWriteIsToldOncePerRun) {
    int told = 0;
    // The handler is told about the first refused write only: the integer, the string and the
    // commit below all fail, yet the count stays at 1.
    VxFunc::setSaveFailureHandler([&told] { ++told; });
    VxFunc::setIntegerForKey("VX_AGREE_POLICY", 1);
    EXPECT_EQ(told, 0);
    host.refuseWrites = true;
    EXPECT_EQ(VxFunc::setIntegerForKey("VX_AGREE_POLICY", 0), 0);
    VxFunc::setStringForKey("VX_LINE_FIX", "x");
    EXPECT_FALSE(VxFunc::commitTransaction());
    EXPECT_EQ(told, 1);
    // The reset forgets that the failure was told but keeps the handler, and the host still
    // refuses writes, so the next write raises the count to 2.
    VxFunc::resetForTests();
    VxFunc::setBoolForKey("VxKorroMusic", false);
    EXPECT_EQ(told, 2) << "a new run tells again";
    // The handler holds a reference to the local counter, so it must be taken out before this
    // function returns.
    VxFunc::setSaveFailureHandler(nullptr);
}

TEST_F(HostCalls, WithoutAHostEveryGetterIsNeutral) {
    // With no host registered, setters must do nothing and getters must answer 0, false or an
    // empty text. The URL call at the end has no result to compare; it only has to return.
    engine::HostBridge::unregisterAll();
    VxFunc::setIntegerForKey("k", 5);
    EXPECT_EQ(VxFunc::getIntegerForKey("k"), 0);
    EXPECT_EQ(VxFunc::getStringForKey("k"), "");
    EXPECT_FALSE(VxFunc::getBoolForKey("k"));
    EXPECT_EQ(VxFunc::getChaNoFromMeta(), 0);
    EXPECT_EQ(VxFunc::getPhoneInfoFromMeta(), "");
    EXPECT_EQ(VxFunc::getSerialNoFromMeta(), "");
    VxFunc::openUrlVX("http://x/");
}

TEST_F(HostCalls, DeviceFactsUrlAndShare) {
    EXPECT_EQ(VxFunc::getChaNoFromMeta(), 7);
    EXPECT_EQ(VxFunc::getPhoneInfoFromMeta(), "Desk Phone 2");
    EXPECT_EQ(VxFunc::getSerialNoFromMeta(), "SN-0042");
    VxFunc::openUrlVX("http://example.invalid/policy");
    EXPECT_EQ(host.opened, std::vector<std::string>{"http://example.invalid/policy"});

    // Entry 515 is the text shared in place of one that is too short: "abcd" is replaced by it,
    // while "Join`me`now" goes out as it is. In both cases a backtick becomes a line break.
    writeEnv({{0, "font"}, {515, "Play`Ostrevale"}});
    VxFunc::setGString(GString::ShareText, "Join`me`now");
    VxFunc::shareToSnsC();
    VxFunc::setGString(GString::ShareText, "abcd");
    VxFunc::shareToSnsC();
    EXPECT_EQ(host.shared, (std::vector<std::string>{"Join\nme\nnow", "Play\nOstrevale"}));
}

TEST_F(HostCalls, CommonEmailIsASettingWithADefault) {
    EXPECT_EQ(VxFunc::getCommonEmail(), VxFunc::kDefaultCommonEmail);
    VxFunc::setStringForKey(VxFunc::kCommonEmailKey, "ops@example.org");
    EXPECT_EQ(VxFunc::getCommonEmail(), "ops@example.org");
    // The default address must pass the same character check that typed input goes through.
    EXPECT_TRUE(VxFunc::isCanInput(VxFunc::kDefaultCommonEmail));
}

class Sound : public CoreTest {
protected:
    // The recorder belongs to the one shared engine, so its list keeps growing within a test until
    // clearCalls.
    static const std::vector<SoundCall>& calls() { return engine::SoundEngine::getInstance()->calls(); }
};

TEST_F(Sound, MusicByNumber) {
    // The false is passed on purpose: the recorded call must loop all the same.
    VxFunc::playMusic(0, false);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].kind, SoundCall::Kind::PlayMusic);
    EXPECT_EQ(calls()[0].file, "mu00.mp3");
    EXPECT_TRUE(calls()[0].loop) << "music always loops";

    std::set<std::string> battle;
    // Numbers outside 0 to 6 pick one of the battle tracks 1 to 6. With 400 picks, a track that
    // never comes up would point to a wrong range rather than to chance, and the exact set also
    // shows that mu00 is never picked. The list is cleared before each call so that entry 0 is the
    // current one.
    for (int i = 0; i < 200; ++i) {
        for (int n : {-1, 7}) {
            engine::SoundEngine::getInstance()->clearCalls();
            VxFunc::playMusic(n, true);
            ASSERT_EQ(calls().size(), 1u);
            battle.insert(calls()[0].file);
        }
    }
    EXPECT_EQ(battle, (std::set<std::string>{"mu01.mp3", "mu02.mp3", "mu03.mp3", "mu04.mp3", "mu05.mp3",
                                             "mu06.mp3"}));
    engine::SoundEngine::getInstance()->clearCalls();
    VxFunc::playMusic(6, true);
    EXPECT_EQ(calls().at(0).file, "mu06.mp3");
}

TEST_F(Sound, SwitchedOffPlaysNothingAndIsStored) {
    VxFunc::setMusicOn(false);
    VxFunc::setEffOn(false);
    VxFunc::playMusic(0, true);
    VxFunc::playEff(3);
    // Resuming is silent too while music is off, so a pause and resume can't get around the
    // switch.
    VxFunc::resumeMusic();
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(VxFunc::IsMusicOn());
    EXPECT_FALSE(VxFunc::IsEffOn());
    EXPECT_FALSE(host.store.at("VxKorroMusic").asBool());
    EXPECT_FALSE(host.store.at("VxKorroEff").asBool());

    // The two switches are independent: effects play again while music is still off.
    VxFunc::setEffOn(true);
    VxFunc::playEff(3);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].kind, SoundCall::Kind::PlayEffect);
    EXPECT_EQ(calls()[0].file, "ef03.mp3");
    EXPECT_TRUE(host.store.at("VxKorroEff").asBool());
}

TEST_F(Sound, StopAndPauseOnlyWhatPlays) {
    // With nothing playing, stop and pause must not reach the engine at all, so no call is
    // recorded.
    VxFunc::stopMusic();
    VxFunc::pauseMusic();
    EXPECT_TRUE(calls().empty());
    // The file is put in place before playing, because this test goes on to pause and stop the
    // track. Its content doesn't matter to the headless engine.
    data.writeText("mu00.mp3", "not really music");
    VxFunc::playMusic(0, true);
    VxFunc::pauseMusic();
    VxFunc::resumeMusic();
    VxFunc::stopMusic();
    std::vector<SoundCall::Kind> kinds;
    for (const auto& c : calls()) kinds.push_back(c.kind);
    EXPECT_EQ(kinds,
              (std::vector<SoundCall::Kind>{SoundCall::Kind::PlayMusic, SoundCall::Kind::PauseMusic,
                                            SoundCall::Kind::ResumeMusic, SoundCall::Kind::StopMusic}));
}

class ClockCalls : public CoreTest {};

TEST_F(ClockCalls, DatesAndTimesFromTheOneClock) {
    game::Clock::setFixed(1700000000);  // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(VxFunc::getSecondVX(), 1700000000);
    // The date is one number, year * 10000 + month * 100 + day, so dates compare in order as plain
    // integers.
    EXPECT_EQ(VxFunc::getDateVX(), 20231114ul);
    EXPECT_EQ(VxFunc::getDateTimeVX(), "20231114221320");
    game::Clock::advance(0.25);
    // 1700000000250 ms, wrapped to 32 bits.
    EXPECT_EQ(VxFunc::getMillisecondNow(), static_cast<uint32_t>(1700000000250ull));
    // One second before the year 2000 every field is at its end, and a shift to a time zone ahead
    // of UTC would change the date.
    game::Clock::setFixed(946684799);  // 1999-12-31 23:59:59
    EXPECT_EQ(VxFunc::getDateVX(), 19991231ul);
    EXPECT_EQ(VxFunc::getDateTimeVX(), "19991231235959");
}

}  // namespace
