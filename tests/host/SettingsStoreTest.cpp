// The SQLite settings store: typed round trips, keys and texts of any bytes,
// writes that survive a killed process, and bad files set aside, not lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

#include "host/desktop/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using host::SettingsStore;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ov-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        file = (dir / "settings.db").string();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    std::string file;
};

TEST_F(SettingsStoreTest, EveryTypeRoundTripsAcrossReopening) {
    {
        SettingsStore store(file);
        EXPECT_TRUE(store.setInt("min", std::numeric_limits<int32_t>::min()));
        EXPECT_TRUE(store.setInt("max", std::numeric_limits<int32_t>::max()));
        EXPECT_TRUE(store.setString("text", "VX_LINE_FIX value"));
        EXPECT_TRUE(store.setString("empty", ""));
        EXPECT_TRUE(store.setBool("yes", true));
        EXPECT_TRUE(store.setBool("no", false));
        EXPECT_TRUE(store.setDouble("pi", 3.141592653589793));
        EXPECT_TRUE(store.setDouble("tiny", std::numeric_limits<double>::denorm_min()));
        EXPECT_TRUE(store.setDouble("negzero", -0.0));
        EXPECT_TRUE(store.setInt("replaced", 1));
        EXPECT_TRUE(store.setString("replaced", "now a text"));
    }
    SettingsStore store(file);
    EXPECT_FALSE(store.inMemory());
    EXPECT_TRUE(store.setAsidePath().empty());
    EXPECT_EQ(store.getInt("min", 5), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.getInt("max", 5), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store.getString("text", "fallback"), "VX_LINE_FIX value");
    EXPECT_EQ(store.getString("empty", "fallback"), "");
    EXPECT_EQ(store.typeOf("empty"), SettingsStore::Type::String);
    EXPECT_TRUE(store.getBool("yes", false));
    EXPECT_FALSE(store.getBool("no", true));
    EXPECT_EQ(store.getDouble("pi"), 3.141592653589793);
    EXPECT_EQ(store.getDouble("tiny"), std::numeric_limits<double>::denorm_min());
    EXPECT_TRUE(std::signbit(store.getDouble("negzero", 1.0)));
    EXPECT_EQ(store.getString("replaced"), "now a text");
    EXPECT_EQ(store.typeOf("replaced"), SettingsStore::Type::String);
}

TEST_F(SettingsStoreTest, MissingKeysAndOtherTypesGiveTheFallback) {
    SettingsStore store(file);
    store.setInt("int", 7);
    store.setBool("bool", true);
    store.setString("text", "12");
    store.setDouble("real", 2.5);

    EXPECT_EQ(store.getInt("absent", 42), 42);
    EXPECT_EQ(store.getString("absent", "d"), "d");
    EXPECT_TRUE(store.getBool("absent", true));
    EXPECT_EQ(store.getDouble("absent", 1.5), 1.5);
    EXPECT_FALSE(store.typeOf("absent").has_value());

    // Int and bool read each other.
    EXPECT_TRUE(store.getBool("int", false));
    EXPECT_EQ(store.getInt("bool", 0), 1);
    // Nothing else converts, not even a text that looks like a number.
    EXPECT_EQ(store.getInt("text", -1), -1);
    EXPECT_EQ(store.getInt("real", -1), -1);
    EXPECT_EQ(store.getDouble("int", -1.0), -1.0);
    EXPECT_EQ(store.getString("int", "d"), "d");
    EXPECT_FALSE(store.getBool("text", false));
}

TEST_F(SettingsStoreTest, KeysAndTextsOfAnyBytesComeBackUnchanged) {
    std::string binary;
    for (int b = 1; b < 256; ++b) binary += static_cast<char>(b);
    const std::string samples[] = {
        "plain",
        "it's a \"quote\"",
        "x'); DROP TABLE settings; --",
        "' OR '1'='1",
        "?1 ?2 :name @p $v",
        "\xe9\x97\x9c\xe7\xbe\xbd \xe5\xbc\xb5\xe9\xa3\x9b",  // UTF-8
        "\xff\xfe not UTF-8 \xc3",
        binary,
        std::string(100000, 'k'),
        "%s%n%d",
        "",
    };
    {
        SettingsStore store(file);
        int n = 0;
        for (const std::string& s : samples) {
            EXPECT_TRUE(store.setString(s, s + "#value"));
            EXPECT_TRUE(store.setString("value" + std::to_string(n++), s));
        }
    }
    SettingsStore store(file);
    int n = 0;
    for (const std::string& s : samples) {
        SCOPED_TRACE(n);
        EXPECT_EQ(store.getString(s, "missing"), s + "#value");
        EXPECT_EQ(store.getString("value" + std::to_string(n++), "missing"), s);
    }
    // Keys differ by bytes, not by any collation.
    store.setString("Key", "upper");
    store.setString("key", "lower");
    EXPECT_EQ(store.getString("Key"), "upper");
    EXPECT_EQ(store.getString("key"), "lower");
}

TEST_F(SettingsStoreTest, ClearAllErasesEveryKeyAndStaysErased) {
    {
        SettingsStore store(file);
        store.setInt("a", 1);
        store.setString("b", "2");
        EXPECT_TRUE(store.clearAll());
        EXPECT_FALSE(store.typeOf("a").has_value());
        store.setInt("after", 3);
    }
    SettingsStore store(file);
    EXPECT_FALSE(store.typeOf("b").has_value());
    EXPECT_EQ(store.getInt("after"), 3);
}

TEST_F(SettingsStoreTest, AProcessKilledWhileWritingLosesNoCommittedKey) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        SettingsStore store(file);
        for (int i = 0; i < 1000000; ++i) {
            const std::string key = "VXRD" + std::to_string(i);
            if (!store.setString(key, "record-" + std::to_string(i) + std::string(200, 'x'))) _exit(2);
            if (!store.setInt("count", i + 1)) _exit(2);
            // Reported only after both writes returned, so committed.
            if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
        _exit(0);
    }
    close(pipeFds[1]);
    int last = -1;
    int got = 0;
    while (last < 2000 && read(pipeFds[0], &got, sizeof got) == sizeof got) last = got;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Drain what the child reported before it died.
    while (read(pipeFds[0], &got, sizeof got) == sizeof got) last = got;
    close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child must die mid-run, not finish";
    ASSERT_GE(last, 2000);

    SettingsStore store(file);
    EXPECT_TRUE(store.setAsidePath().empty()) << "the file must still be readable";
    EXPECT_FALSE(store.inMemory());
    EXPECT_GE(store.getInt("count"), last + 1);
    for (int i = 0; i <= last; ++i) {
        const std::string expected = "record-" + std::to_string(i) + std::string(200, 'x');
        ASSERT_EQ(store.getString("VXRD" + std::to_string(i), "lost"), expected) << "key " << i;
    }
}

TEST_F(SettingsStoreTest, ABadFileIsSetAsideAndAFreshStoreWorks) {
    auto garbage = [](const std::string& path) {
        std::ofstream(path, std::ios::binary) << std::string(4096, '\x5a') << "not a database";
    };
    auto truncated = [](const std::string& path) {
        {
            SettingsStore good(path);
            for (int i = 0; i < 200; ++i) good.setString("k" + std::to_string(i), std::string(500, 'v'));
        }
        fs::resize_file(path, 2 * 4096 + 100);  // cuts through the third page
    };
    auto foreign = [](const std::string& path) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE settings (name TEXT, other TEXT)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"garbage", garbage}, {"truncated", truncated}, {"another program's file", foreign}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = (dir / (std::string(c.what) + ".db")).string();
        c.make(path);
        const std::string before = readFile(path);

        {
            SettingsStore store(path);
            ASSERT_FALSE(store.setAsidePath().empty());
            EXPECT_FALSE(store.inMemory());
            EXPECT_TRUE(readFile(store.setAsidePath()) == before) << "the bad file is kept as it was";
            EXPECT_NE(store.setAsidePath().find(".corrupt-"), std::string::npos);
            EXPECT_TRUE(store.setInt("fresh", 1));
        }
        SettingsStore again(path);
        EXPECT_TRUE(again.setAsidePath().empty());
        EXPECT_EQ(again.getInt("fresh"), 1);
    }
}

TEST_F(SettingsStoreTest, AStoreThatCannotBeMadeLivesInMemory) {
    // A file where the folder should be: nothing can be created below it.
    std::ofstream(dir / "blocker") << "x";
    SettingsStore store((dir / "blocker" / "settings.db").string());
    EXPECT_TRUE(store.inMemory());
    EXPECT_TRUE(store.setString("k", "v"));
    EXPECT_EQ(store.getString("k"), "v");
    EXPECT_EQ(readFile(dir / "blocker"), "x");
}

}  // namespace
