// The desktop host behind the bridge: every method under its exact name and
// signature, settings through the bridge, device facts, and opening pages
// without a shell.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/HostBridge.h"
#include "game/core/VxFunc.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/ProcessLauncher.h"

namespace {

namespace fs = std::filesystem;
using engine::HostBridge;
using host::DesktopHost;

// Drives a DesktopHost the way the library does: each test points one at a fresh temporary folder,
// registers its methods and calls them through HostBridge by class, name and signature text. The
// fixture replaces the opener and the clipboard with recorders, so the tests see what would have
// left the program. The bridge's registrations are shared by the whole process, which is why they
// are cleared before and after each test. Several tests end one host and build another on the same
// folder to see what is kept on disk.
constexpr const char* kClass = "com/orvelka/ostrevale/ostrevale";

// A file that cannot be opened reads as an empty string, because the iterators are at their end at
// once. The launcher test relies on this: when its script never runs, the comparison fails instead
// of the read throwing.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The recorders made by options() capture this fixture, so a host built from them must not be used
// after the test body ends.
class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's real name over the X's, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/ov-host-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        HostBridge::unregisterAll();
    }
    void TearDown() override {
        HostBridge::unregisterAll();
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Both callbacks record their argument and answer true, meaning success. A test that needs a
    // failure replaces them before it builds the host.
    DesktopHost::Options options(const fs::path& prefs) {
        DesktopHost::Options o;
        o.prefsDir = prefs.string();
        o.programVersion = "1.19";
        o.opener = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        o.clipboard = [this](const std::string& text) {
            clipboard.push_back(text);
            return true;
        };
        return o;
    }

    fs::path dir;
    std::vector<std::string> opened;
    std::vector<std::string> clipboard;
};

// The expected list comes from VxFunc::hostMethods() and not from a copy here, so a method added
// there without a matching registration in the host fails this test.
TEST_F(DesktopHostTest, RegistersEveryHostMethodUnderItsSignatureAndRemovesThemAfter) {
    // Every method the library calls.
    const auto& methods = VxFunc::hostMethods();
    {
        DesktopHost host(options(dir));
        host.registerMethods();
        for (const auto& [name, signature] : methods) {
            EXPECT_TRUE(HostBridge::hasStaticMethod(kClass, name, signature)) << name;
        }
    }
    // The host went out of scope above. A registration left behind could still be called after its
    // host is gone, so each one must have been removed.
    for (const auto& [name, signature] : methods) {
        EXPECT_FALSE(HostBridge::hasStaticMethod(kClass, name, signature)) << name;
    }
}

TEST_F(DesktopHostTest, SettingsCallsThroughTheBridgeReachTheStore) {
    DesktopHost host(options(dir));
    host.registerMethods();
    const char* kStr2 = "(Ljava/lang/String;Ljava/lang/String;)I";
    EXPECT_EQ(HostBridge::callStaticIntMethod(kClass, "setIntegerForKeyVX", "(Ljava/lang/String;I)I",
                                              {"VX_DISPLAY_SPEED", 3}),
              1);
    EXPECT_EQ(HostBridge::callStaticIntMethod(kClass, "setStringForKeyVX", kStr2, {"VX_ID", "119-1-x-00001"}),
              1);
    EXPECT_EQ(HostBridge::callStaticIntMethod(kClass, "setBoolForKeyVX", "(Ljava/lang/String;Z)I",
                                              {"VxKorroMusic", true}),
              1);
    EXPECT_EQ(
        HostBridge::callStaticIntMethod(kClass, "setDoubleForKeyVX", "(Ljava/lang/String;D)I", {"d", 0.5}),
        1);

    // The default passed here, 0, differs from the stored 3, so the answer can only have come from
    // the store. The text, bool and double reads below choose their defaults in the same way.
    EXPECT_EQ(HostBridge::callStaticIntMethod(kClass, "getIntegerForKeyVX", "(Ljava/lang/String;I)I",
                                              {"VX_DISPLAY_SPEED", 0}),
              3);
    EXPECT_EQ(HostBridge::callStaticStringMethod(kClass, "getStringForKeyVX",
                                                 "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                                                 {"VX_ID", ""}),
              "119-1-x-00001");
    EXPECT_TRUE(HostBridge::callStaticBoolMethod(kClass, "getBoolForKeyVX", "(Ljava/lang/String;Z)Z",
                                                 {"VxKorroMusic", false}));
    // 0.5 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(
        HostBridge::callStaticDoubleMethod(kClass, "getDoubleForKeyVX", "(Ljava/lang/String;D)D", {"d", 0.0}),
        0.5);
    // The caller's default comes back for a key never written.
    EXPECT_EQ(HostBridge::callStaticIntMethod(kClass, "getIntegerForKeyVX", "(Ljava/lang/String;I)I",
                                              {"VX_MAX_VERSION_NO", 0}),
              0);
    // The bridge and settings() must work on the same store, not on two copies.
    EXPECT_EQ(host.settings().getInt("VX_DISPLAY_SPEED"), 3);

    EXPECT_EQ(HostBridge::callStaticIntMethod(kClass, "clearAllKeyVX", "()I"), 1);
    // After the clear, VX_ID gives back the caller's default instead of the text written above.
    EXPECT_EQ(HostBridge::callStaticStringMethod(kClass, "getStringForKeyVX",
                                                 "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                                                 {"VX_ID", "none"}),
              "none");
}

TEST_F(DesktopHostTest, DeviceFactsChannelAndAPersistentSerial) {
    std::string serial;
    {
        DesktopHost host(options(dir));
        host.registerMethods();
        serial = HostBridge::callStaticStringMethod(kClass, "getSerialNo", "()Ljava/lang/String;");
        ASSERT_EQ(serial.size(), 32u);
        // npos means no character outside the set was found: 32 digits, lower case only.
        EXPECT_EQ(serial.find_first_not_of("0123456789abcdef"), std::string::npos);

        const std::string info =
            HostBridge::callStaticStringMethod(kClass, "getPhoneInfo", "()Ljava/lang/String;");
        // The expected system and machine names are asked of the running machine, so the test
        // holds on any platform that has uname.
        utsname name{};
        ASSERT_EQ(uname(&name), 0);
        EXPECT_NE(info.find(name.sysname), std::string::npos) << info;
        EXPECT_NE(info.find(name.machine), std::string::npos) << info;
        EXPECT_NE(info.find("1.19"), std::string::npos) << info;
        // The caret must not appear anywhere in the device text.
        EXPECT_EQ(info.find('^'), std::string::npos);

        // No channel has been stored yet, so this 1 is the host's default. After the write below
        // the same call answers 7.
        EXPECT_EQ(HostBridge::callStaticIntMethod(kClass, "getChaNo", "()I"), 1);
        // The serial is kept once the game has stored something.
        EXPECT_FALSE(fs::exists(dir / "device-serial"));
        HostBridge::callStaticIntMethod(kClass, "setIntegerForKeyVX", "(Ljava/lang/String;I)I",
                                        {engine::HostValue(std::string(DesktopHost::kChannelKey)),
                                         engine::HostValue(int32_t{7})});
        // Asking for the serial created no file; the first stored setting did.
        EXPECT_TRUE(fs::exists(dir / "device-serial"));
        EXPECT_EQ(HostBridge::callStaticIntMethod(kClass, "getChaNo", "()I"), 7);
    }
    // The same folder keeps the serial, even after the game clears its settings.
    DesktopHost again(options(dir));
    // The serial lives in its own file beside the settings, so clearing the store must not change
    // it.
    again.settings().clearAll();
    EXPECT_EQ(again.serialNumber(), serial);
    {
        // This folder does not exist beforehand. The host has to create it, and the damaged file
        // written below needs it, since ofstream creates no folders.
        DesktopHost elsewhere(options(dir / "other"));
        EXPECT_NE(elsewhere.serialNumber(), serial);
    }

    // A damaged serial file is replaced by a new serial.
    std::ofstream(dir / "other" / "device-serial", std::ios::trunc) << "short";
    DesktopHost repaired(options(dir / "other"));
    // The five characters of "short" are not a serial, so a full one of 32 takes their place.
    EXPECT_EQ(repaired.serialNumber().size(), 32u);
}

TEST_F(DesktopHostTest, OnlyWebAddressesAreOpenedAndSharingFillsTheClipboard) {
    DesktopHost host(options(dir));
    host.registerMethods();
    // The entries fail for different reasons: another scheme, nothing after the slashes, a single
    // slash, a space in front or inside, a line break, a leading dash that a program could take
    // for an option, and no text at all.
    const char* refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.org/",
        "http://",
        "https:/x",
        "mailto:a@b.c",
        " http://example.org",
        "http://exa mple.org",
        "http://example.org/\n--x",
        "-http://example.org",
        "",
    };
    for (const char* url : refused) {
        HostBridge::callStaticVoidMethod(kClass, "openUrlVX", "(Ljava/lang/String;)V", {url});
    }
    // Refusal happens before the opener is called, so nothing is recorded.
    EXPECT_TRUE(opened.empty());

    // Characters that mean something to a shell are legal in an address and must reach the opener
    // unchanged.
    HostBridge::callStaticVoidMethod(kClass, "openUrlVX", "(Ljava/lang/String;)V",
                                     {"https://example.org/policy?a=1&b=$(id)"});
    // The scheme is matched without regard to case, but the address is passed on as written, not
    // lowered.
    HostBridge::callStaticVoidMethod(kClass, "openUrlVX", "(Ljava/lang/String;)V", {"HTTP://EXAMPLE.ORG/"});
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://example.org/policy?a=1&b=$(id)", "HTTP://EXAMPLE.ORG/"}));

    // Shared text follows looser rules than an address: its line break is kept.
    HostBridge::callStaticVoidMethod(kClass, "shareToSNS", "(Ljava/lang/String;)V", {"line one\nline two"});
    EXPECT_EQ(clipboard, (std::vector<std::string>{"line one\nline two"}));
}

// The desktop says what an open or a share did, once, so the game can tell the player.
TEST_F(DesktopHostTest, OpeningAndSharingReportWhatHappenedOnce) {
    // Both callbacks read this flag by reference, so changing it later changes how the existing
    // host behaves. It is declared before the host and therefore outlives it.
    bool works = true;
    DesktopHost::Options o = options(dir);
    o.opener = [&works](const std::string&) { return works; };
    o.clipboard = [&works](const std::string&) { return works; };
    DesktopHost host(std::move(o));
    host.registerMethods();
    // Reading the report also clears it, so each call below sees only what happened since the one
    // before.
    auto report = [] { return HostBridge::callStaticIntMethod(kClass, "getHostReportVX", "()I"); };
    auto open = [](const char* url) {
        HostBridge::callStaticVoidMethod(kClass, "openUrlVX", "(Ljava/lang/String;)V", {url});
    };
    auto share = [] { HostBridge::callStaticVoidMethod(kClass, "shareToSNS", "(Ljava/lang/String;)V", {"x"}); };
    EXPECT_EQ(report(), DesktopHost::kReportNone);
    open("https://example.org/");
    EXPECT_EQ(report(), DesktopHost::kReportOpened);
    EXPECT_EQ(report(), DesktopHost::kReportNone);
    share();
    EXPECT_EQ(report(), DesktopHost::kReportCopied);
    // The flag is still true here, so this failure comes from the address check and not from the
    // opener.
    open("file:///etc/passwd");
    EXPECT_EQ(report(), DesktopHost::kReportNotOpened);
    works = false;
    // Now the address is good and the opener fails; the game gets the same report as for a refused
    // address.
    open("https://example.org/");
    EXPECT_EQ(report(), DesktopHost::kReportNotOpened);
    share();
    EXPECT_EQ(report(), DesktopHost::kReportNotCopied);
}

TEST_F(DesktopHostTest, TheLauncherPassesTheAddressAsOneWordWithoutAShell) {
    const fs::path out = dir / "argument";
    const fs::path script = dir / "opener";
    {
        // The script writes its argument count and first argument to a temporary name and then
        // renames it, so the polling loop never sees a half-written result. The inner block closes
        // the script file before it is run.
        std::ofstream s(script);
        s << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out.string() << ".tmp'\n"
          << "mv '" << out.string() << ".tmp' '" << out.string() << "'\n";
    }
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    // A shell given this text would split it at the space, run touch after the semicolon and
    // create the file "pwned".
    const std::string argument =
        "https://x.test/?q=a b;touch " + (dir / "pwned").string() + "&`id` $(id) 'q'";
    ASSERT_TRUE(host::launchDetached(script.string(), argument));

    // The launcher does not wait for the program, so the result is polled for at most ten seconds,
    // on a clock that changes to the system time cannot move.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // "1|" in front means the script received exactly one argument, and the rest must match byte
    // for byte.
    EXPECT_EQ(readFile(out), "1|" + argument);
    EXPECT_FALSE(fs::exists(dir / "pwned"));

    // A program that cannot be started is reported to the caller, both for a full path and for a
    // bare name looked up on the path.
    EXPECT_FALSE(host::launchDetached((dir / "no-such-program").string(), "x"));
    EXPECT_FALSE(host::launchDetached("ov-no-such-program-on-path", "x"));
}

TEST_F(DesktopHostTest, ASecondCopyOnTheSameFolderIsRefused) {
    // Held by pointer so that the first copy can be closed in the middle of the test.
    auto first = std::make_unique<DesktopHost>(options(dir));
    ASSERT_TRUE(first->holdsFolder());
    EXPECT_EQ(first->storeState(), DesktopHost::StoreState::Ready);
    ASSERT_TRUE(first->settings().setInt("k", 1));
    {
        DesktopHost second(options(dir));
        EXPECT_FALSE(second.holdsFolder());
        EXPECT_EQ(second.storeState(), DesktopHost::StoreState::InUse);
        EXPECT_FALSE(second.settings().setInt("k", 2));
        // The key holds 1 on disk, yet the second copy answers the fallback -1.
        EXPECT_EQ(second.settings().getInt("k", -1), -1) << "the second copy reads nothing either";
    }
    first.reset();
    EXPECT_FALSE(fs::exists(dir / "settings.db.lock")) << "the lock file goes with its holder";
    DesktopHost later(options(dir));
    EXPECT_TRUE(later.holdsFolder());
    // The value is 1 and not 2, so the refused write left no trace.
    EXPECT_EQ(later.settings().getInt("k"), 1);
}

}  // namespace
