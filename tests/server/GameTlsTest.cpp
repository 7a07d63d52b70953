// The real game, headless, against the real server speaking HTTPS with a
// throwaway CA: told to trust that CA (by the setting or by --ca-file) it gets
// the operator's notice on the title; trusting another CA, or only the
// system's store, the version check fails as a network failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ServerProcess.h"
#include "ServerTestSupport.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/SettingsStore.h"
#include "support/DataPack.h"
#include "support/ProgramSupport.h"

namespace servertest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNotice = "The northern passes are open again, generals!";

class GameTls : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = tempFolder("tls-game");
        fs::create_directories(dir_ + "/ours");
        fs::create_directories(dir_ + "/other");
        ASSERT_TRUE(makeCertificates(dir_ + "/ours")) << "the openssl tool could not make the test certificates";
        ASSERT_TRUE(makeCertificates(dir_ + "/other")) << "the openssl tool could not make the test certificates";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The title with a fresh save; the script expects the notice over it.
    testsupport::ProgramRun playTitle(const std::string& url, const std::string& settingCa,
                                      const std::vector<std::string>& flags) {
        const std::string prefs = dir_ + "/prefs-" + std::to_string(++runs_);
        fs::create_directories(prefs);
        if (!settingCa.empty()) {
            host::SettingsStore settings(prefs + "/settings.db");
            EXPECT_TRUE(settings.setString(host::DesktopHost::kServerCaFileKey, settingCa));
        }
        const std::string script = dir_ + "/title.txt";
        // Frames run flat out: loading the system's whole store under the sanitizers outlasts 600.
        std::ofstream(script) << "frames 3\nwait-idle 60000\nframes 2\nexpect-scene 10\nexpect-text " << kNotice
                              << "\n";
        std::vector<std::string> args = {"--data", testsupport::packFolder(), "--prefs", prefs, "--script", script};
        args.insert(args.end(), flags.begin(), flags.end());
        return testsupport::runOstrevale(args, url);
    }

    std::string dir_;
    int runs_ = 0;
};

TEST_F(GameTls, TheTrustedCaPassesTheTitleAnyOtherIsANetworkFailure) {
    const std::string store = "sqlite:" + dir_ + "/server.db";
    ServerProcess server({"--store", store, "--data", OSTREVALE_SERVER_DATA, "--tls-cert", dir_ + "/ours/server.pem",
                          "--tls-key", dir_ + "/ours/server.key"},
                         dir_ + "/server.log");
    ASSERT_EQ(server.url().rfind("https://127.0.0.1:", 0), 0u) << server.url();
    ASSERT_EQ(runServerCommand({"--store", store, "admin", "notice", kNotice}).status, 0);

    const std::string ours = dir_ + "/ours/ca.pem";
    const std::string other = dir_ + "/other/ca.pem";
    struct Case {
        const char* what;
        std::string settingCa;
        std::vector<std::string> flags;
        bool trusted;
    };
    const Case cases[] = {
        {"the setting names our CA", ours, {}, true},
        {"the flag names our CA", "", {"--ca-file", ours}, true},
        {"the flag wins over the setting", ours, {"--ca-file", other}, false},
        {"another CA", other, {}, false},
        {"the system's store alone", "", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = playTitle(server.url(), c.settingCa, c.flags);
        if (c.trusted) {
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_EQ(run.output.find("response failed"), std::string::npos) << run.output;
        } else {
            // The title goes on offline: the request failed in the transport, no notice is shown.
            EXPECT_EQ(run.status, 1) << run.output;
            EXPECT_NE(run.output.find("response failed"), std::string::npos) << run.output;
            EXPECT_NE(run.output.find("certificate"), std::string::npos) << run.output;
            EXPECT_NE(run.output.find(std::string("expect-text ") + kNotice + ": no visible label"), std::string::npos)
                << run.output;
        }
    }
    EXPECT_EQ(server.stop(), 0);
}

TEST_F(GameTls, ACaFileThatIsNotThereIsRefusedAtTheCommandLine) {
    const auto run = testsupport::runOstrevale({"--ca-file", dir_ + "/none.pem", "--prefs", dir_ + "/prefs"});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("--ca-file"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace servertest
