// vxtool save against a real desktop settings store: import the two backup
// texts, export them again, and refuse texts that do not make a save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

#include "game/data/VxEnv.h"
#include "host/desktop/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    // The -1 stays when the pipe or the fork fails, or when the tool is ended by a signal, so no
    // such run can pass for a real exit code.
    int exitCode = -1;
    std::string out;  // standard output only
};

ToolRun runVxtool(std::vector<std::string> words, const fs::path& errorFile) {
    // The list is taken by value because argv points into its strings, which must stay in place
    // until execv.
    words.insert(words.begin(), std::string(OSTREVALE_BINARY_DIR) + "/tools/vxtool");
    ToolRun run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        const int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err >= 0) dup2(err, 2);
        // Descriptor 1 is already a copy of the write end, so the child needs neither original.
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv fails. _exit leaves without the exit handlers and buffered output
        // that the child copied from the test process.
        _exit(127);
    }
    // The parent has to close its own write end, or the read loop would never see the end of the
    // output.
    close(fds[1]);
    std::array<char, 4096> buf{};
    // The output is read to its end before waitpid. Waiting first could hang for good once the
    // tool had filled the pipe.
    ssize_t n;
    while ((n = read(fds[0], buf.data(), buf.size())) > 0) run.out.append(buf.data(), static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

class SaveTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The process ID and a random number keep parallel runs apart. The "prefs" folder inside
        // is not made here, since one test needs it to be absent.
        dir = fs::temp_directory_path() /
              ("ov-savetool-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ignored;
        // The overload with an error code does not throw, so a failed clean-up cannot fail a test.
        fs::remove_all(dir, ignored);
    }
    // The error output goes beside the "prefs" folder, not into it, where it would upset the
    // before-and-after comparisons.
    ToolRun tool(std::vector<std::string> words) { return runVxtool(std::move(words), dir / "stderr.txt"); }
    std::string prefs() const { return (dir / "prefs").string(); }

    static std::string envText(int roles) {
        VxEnv env;
        env.setStringForKey("ARMY_NAME", "Wu");
        env.setStringForKey("ARMY_PASS", "81726354");
        env.setIntegerForKey("VxKorro_PlayerNum", roles);
        env.setStringForKey("VX_ZHOU_DEF_2", "2-1");
        return env.genSaveString();
    }
    static std::string role(int n) {
        std::string text = std::to_string(n) + "_" + std::to_string(20 + n) + "_Role" + std::to_string(n);
        // Field i holds i times n, so field 3 of role 2 is "6". Fields 15 to 19 are 0 because
        // loading clears the equipment and the text has to come back unchanged.
        for (int i = 3; i <= 50; ++i) text += "_" + std::to_string(i >= 15 && i <= 19 ? 0 : i * n);
        // The closing "_" adds an empty field 51, so the record has the full 52 fields and no
        // proof.
        return text + "_";
    }

    // The names and bytes of the preference folder's files.
    std::map<std::string, std::string> folder() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(prefs())) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    }

    fs::path dir;
};

TEST_F(SaveTool, ImportThenExportGivesTheTextsBack) {
    fs::create_directories(prefs());
    {
        // The inner block destroys this store object before the tool opens the same database.
        host::SettingsStore store((fs::path(prefs()) / "settings.db").string());
        ASSERT_TRUE(store.setInt("VX_AGREE_POLICY", 1));
        // Record 9 lies beyond the two roles restored below, so the import does not overwrite it;
        // it can vanish only if the old save is deleted.
        ASSERT_TRUE(store.setString("VXRD9", "a role of the army this folder held before"));
    }
    const std::string env = envText(2);
    // Three roles are offered to an army that counts two.
    const std::string roles = role(1) + "#" + role(2) + "#" + role(3);
    const ToolRun imported = tool({"save", "import", "--prefs", prefs(), env, roles});
    ASSERT_EQ(imported.exitCode, 0) << imported.out;
    EXPECT_NE(imported.out.find("restored 2 roles"), std::string::npos) << imported.out;
    {
        host::SettingsStore store((fs::path(prefs()) / "settings.db").string());
        EXPECT_EQ(store.getInt("VX_AGREE_POLICY"), 1) << "the policy agreement survives";
        EXPECT_FALSE(store.typeOf("VXRD9").has_value()) << "the old save is gone";
        EXPECT_FALSE(store.typeOf("VXRD3").has_value()) << "only the roles the army counts";
        EXPECT_TRUE(store.getBool("isHaveSaveFileXml"));
    }

    const ToolRun exported = tool({"save", "export", "--prefs=" + prefs()});
    ASSERT_EQ(exported.exitCode, 0);
    // The output is compared as a whole: the environment on one line, the roles on the next, and
    // nothing else on standard output.
    EXPECT_EQ(exported.out, env + "\n" + role(1) + "#" + role(2) + "\n");

    // Texts that do not make a save change nothing.
    EXPECT_EQ(
        tool({"save", "import", "--prefs", prefs(), envText(3), roles.substr(0, roles.rfind('#'))}).exitCode,
        1);
    EXPECT_EQ(tool({"save", "import", "--prefs", prefs(), "1#2#3", roles}).exitCode, 1);
    // A further export gives the same bytes, so neither refused import has touched the save.
    EXPECT_EQ(tool({"save", "export", "--prefs", prefs()}).out, exported.out);
}

TEST_F(SaveTool, RefusesFoldersWithoutASaveAndWrongUsage) {
    EXPECT_EQ(tool({"save", "export", "--prefs", prefs()}).exitCode, 1);
    EXPECT_FALSE(fs::exists(prefs())) << "an export creates nothing";
    fs::create_directories(prefs());
    { host::SettingsStore store((fs::path(prefs()) / "settings.db").string()); }
    // Here the folder and its database exist but hold no save, which gives the same exit code 1 as
    // a missing folder. Code 2 is kept for wrong usage.
    EXPECT_EQ(tool({"save", "export", "--prefs", prefs()}).exitCode, 1) << "a store without a save";
    EXPECT_EQ(tool({"save", "export"}).exitCode, 2);

    // A damaged store is neither set aside nor replaced by an export.
    std::ofstream(fs::path(prefs()) / "settings.db", std::ios::binary | std::ios::trunc) << "not a store";
    // With the serial file out of the way before the snapshot, a run that created it would show up
    // as a difference.
    fs::remove(fs::path(prefs()) / "device-serial");
    const auto before = folder();
    const ToolRun damaged = tool({"save", "export", "--prefs", prefs()});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_EQ(folder(), before);
    // Both texts are valid here, so the refusal is down to the damaged store.
    EXPECT_EQ(tool({"save", "import", "--prefs", prefs(), envText(1), role(1)}).exitCode, 1);
    EXPECT_EQ(folder(), before) << "an import does not write over a store that is not a save";
    // The role text is missing here, and the next line uses an unknown command. Both count as
    // wrong usage, whatever state the store is in.
    EXPECT_EQ(tool({"save", "import", "--prefs", prefs(), envText(1)}).exitCode, 2);
    EXPECT_EQ(tool({"save", "copy", "--prefs", prefs()}).exitCode, 2);
}

}  // namespace
