// The program itself, headless under driver scripts, on the build's data pack:
// starts that must stop (damaged data, newer saved data, an unreadable save)
// leave the save as it was; the offline game runs from the title on.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "host/desktop/DesktopHost.h"
#include "host/desktop/SettingsStore.h"
#include "support/StartTestSupport.h"

namespace starttest {
namespace {

namespace fs = std::filesystem;

// Starts the program on a preference folder of its own for each test and judges it from outside:
// by its exit status, its output and what it left in the folder. run() hands a script to
// runProgram, and since the folder outlives the run, a test can make a save with firstStart(),
// damage it in a second run and watch a third run refuse it. setting() reads single values back,
// while folderBytes() is taken before and after a run to show that no file changed.
class StartProgramTest : public ::testing::Test {
protected:
    // Process id and test name keep the folders apart when tests run side by side; remove_all
    // clears what an earlier process with the same id left behind.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(testsupport::requirePack());
        dir_ = fs::temp_directory_path() / ("ov-start-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "prefs");
    }
    void TearDown() override {
        // dir_ is still empty when requirePack failed, as SetUp then returns before naming the
        // folder.
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // One run of the program with this test's preference folder: the save
    // carries over from run to run.
    ProgramRun run(const std::string& script, const std::string& dataDir = testsupport::packFolder()) {
        return runProgram((dir_ / "prefs").string(), script, dataDir);
    }

    // A setting as the program left it; nullopt when it is not there.
    std::optional<std::string> setting(const std::string& key) {
        host::SettingsStore store((dir_ / "prefs" / "settings.db").string(), host::SettingsStore::Mode::ReadOnly);
        const auto type = store.typeOf(key);
        if (!type) return std::nullopt;
        if (*type == host::SettingsStore::Type::String) return store.getString(key);
        // Numbers come back as decimal text, so a stored 1 compares equal to "1".
        return std::to_string(store.getInt(key));
    }

    // The save of a first start with the server away.
    void firstStart() {
        const ProgramRun first =
            run("frames 3\nwait-idle 600\nframes 2\nexpect-scene 10\nexpect-setting VX_MAX_VERSION_NO 119\n");
        ASSERT_EQ(first.status, 0) << first.output;
        ASSERT_TRUE(setting("VX_LINE_FIX").has_value());
    }

    static std::string readFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Every file of the preference folder (but the driver's script) with a
    // digest of its bytes.
    std::map<std::string, size_t> folderBytes() const {
        std::map<std::string, size_t> files;
        for (const auto& entry : fs::directory_iterator(dir_ / "prefs")) {
            const std::string name = entry.path().filename().string();
            // The digests are compared within this process only, which is all that std::hash
            // promises. A file added, removed or changed makes the two maps differ.
            if (name != "script.txt") files[name] = std::hash<std::string>{}(readFile(entry.path()));
        }
        return files;
    }

    fs::path dir_;
};

TEST_F(StartProgramTest, ADamagedDataFileStopsBeforeASaveIsMade) {
    DamagedPack pack("mg014.vxk");
    ASSERT_FALSE(pack.path().empty());
    const ProgramRun damaged = run(R"(frames 3
expect-scene 10
expect-text The game data are damaged.
frames 40
tap 0
)",
                                   pack.path());
    EXPECT_EQ(damaged.status, 0) << damaged.output;
    EXPECT_FALSE(setting("isHaveSaveFileXml").has_value());
    EXPECT_FALSE(setting("VX_LINE_FIX").has_value());
}

TEST_F(StartProgramTest, DataOfANewerClientAreRefusedAndKept) {
    firstStart();
    const ProgramRun upgrade = run("set-setting VX_MAX_VERSION_NO 120\n");
    ASSERT_EQ(upgrade.status, 0) << upgrade.output;
    // Read after the run that set 120, one above the program's own 119, so that the later
    // comparison covers the refused start alone.
    const auto save = setting("VX_LINE_FIX");
    const auto role = setting("VXRD1");

    const ProgramRun newer = run(R"(frames 3
expect-text These saved data were written by a newer Ostrevale.
frames 40
tap 0
expect-setting VX_MAX_VERSION_NO 120
)");
    EXPECT_EQ(newer.status, 0) << newer.output;
    EXPECT_EQ(newer.output.find("chk_ver_vx"), std::string::npos) << "no version check on refused data";
    EXPECT_EQ(setting("VX_LINE_FIX"), save);
    EXPECT_EQ(setting("VXRD1"), role);
}

TEST_F(StartProgramTest, AnUnreadableSaveStopsAndIsNotWrittenOver) {
    firstStart();
    const auto roles = std::array{setting("VXRD1"), setting("VXRD2"), setting("VXRD3")};
    const ProgramRun damage = run("set-setting VX_LINE_FIX garbage\n");
    ASSERT_EQ(damage.status, 0) << damage.output;
    // The garbage belongs to this baseline: the refused start must keep even the damaged value.
    const auto before = folderBytes();

    const ProgramRun unreadable = run(R"(frames 3
expect-text The saved data cannot be read.
frames 40
tap 0
expect-setting VX_LINE_FIX garbage
)");
    EXPECT_EQ(unreadable.status, 0) << unreadable.output;
    EXPECT_EQ(folderBytes(), before) << "not a byte is written after the start stopped";
    EXPECT_EQ(setting("VX_LINE_FIX"), "garbage");
    EXPECT_EQ((std::array{setting("VXRD1"), setting("VXRD2"), setting("VXRD3")}), roles);
}

TEST_F(StartProgramTest, ADamagedStoreIsAskedAboutAndQuittingLeavesTheFolderAsItWas) {
    const fs::path prefs = dir_ / "prefs";
    // A SQLite file begins with a fixed header, so 3000 times z is no database. The temporary
    // stream closes at the end of the statement, which hands the bytes to the file before they are
    // digested.
    std::ofstream(prefs / "settings.db", std::ios::binary) << std::string(3000, 'z');
    const auto before = folderBytes();
    const ProgramRun quit = run(R"(frames 3
expect-text The saved data cannot be read.
expect-text settings.db.corrupt-
frames 40
tap 0
)");
    EXPECT_EQ(quit.status, 0) << quit.output;
    EXPECT_EQ(folderBytes(), before);

    const ProgramRun fresh = run(R"(frames 3
frames 40
tap 1
wait-idle 600
frames 2
expect-setting VX_MAX_VERSION_NO 119
)");
    EXPECT_EQ(fresh.status, 0) << fresh.output;
    // One file is right: had the first run, which quit, set the store aside too, there would be
    // two.
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(prefs)) {
        if (entry.path().filename().string().starts_with("settings.db.corrupt-")) {
            ++kept;
            EXPECT_EQ(readFile(entry.path()), std::string(3000, 'z'));
        }
    }
    EXPECT_EQ(kept, 1);
    EXPECT_TRUE(setting("VXRD3").has_value());
}

TEST_F(StartProgramTest, ASecondCopyOnTheSameFolderIsRefused) {
    firstStart();
    host::DesktopHost::Options options;
    options.prefsDir = (dir_ / "prefs").string();
    // Holds the folder from this process until the test ends. It must come after firstStart(),
    // which would otherwise be refused as well.
    const host::DesktopHost holder(options);
    const ProgramRun second = run(R"(frames 3
expect-text Ostrevale is already running with this save.
frames 40
tap 0
)");
    EXPECT_EQ(second.status, 0) << second.output;
}

TEST_F(StartProgramTest, AStoreHeldByAnotherProgramStopsTheStartAndLosesNothing) {
    firstStart();
    ASSERT_EQ(run("frames 3\nwait-idle 600\nframes 2\ntap 101\nframes 3\n").status, 0);  // agree to the policy
    const auto before = folderBytes();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "prefs" / "settings.db").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE keeps out writers but still lets others read; the second lock keeps out
    // readers too. That one has to come last, because exclusive locking mode holds the file lock
    // past the ROLLBACK, until the connection closes.
    for (const char* lock : {"BEGIN IMMEDIATE", "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE"}) {
        SCOPED_TRACE(lock);
        ASSERT_EQ(sqlite3_exec(other, lock, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
        const ProgramRun held = run(R"(frames 3
expect-text another program is holding them.
frames 40
tap 0
)");
        EXPECT_EQ(held.status, 0) << held.output;
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // Closed before the store is read again: setting() needs the lock gone.
    sqlite3_close(other);
    EXPECT_EQ(folderBytes(), before);
    EXPECT_EQ(setting("VX_AGREE_POLICY"), "1");
}

}  // namespace
}  // namespace starttest
