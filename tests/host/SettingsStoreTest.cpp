// The SQLite settings store: typed round trips, keys and texts of any bytes,
// writes that survive a killed process, transactions, writes kept while a
// lock holds, and files that are not ours left alone until set aside.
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
#include <map>
#include <memory>
#include <string>

#include "host/desktop/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using host::SettingsStore;

// Exercises SettingsStore on real SQLite files in a temporary folder, mostly by writing through
// one store, closing it and reading through another, so that what counts is what reached the disk.
// Where a second party is needed, the tests open the same file with plain SQLite or with a
// read-only store, or fork a child process and kill it. The folder's bytes are compared before and
// after wherever the store must leave files alone. Taken together they separate the store's
// states: ready, newly made, missing, damaged and unwritable.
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
        // Only the path is set here. No file exists until a test makes one, so each test chooses
        // what the store finds.
        file = (dir / "settings.db").string();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    std::string file;
};

// The inner block closes the first store, so the checks below read from the file and not from
// memory.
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
        // The smallest positive double is lost by any rounding on the way, so it shows that the
        // value is kept bit for bit.
        EXPECT_TRUE(store.setDouble("tiny", std::numeric_limits<double>::denorm_min()));
        EXPECT_TRUE(store.setDouble("negzero", -0.0));
        EXPECT_TRUE(store.setInt("replaced", 1));
        // A second write under the same key replaces the type along with the value.
        EXPECT_TRUE(store.setString("replaced", "now a text"));
    }
    SettingsStore store(file);
    EXPECT_EQ(store.state(), SettingsStore::State::Ready);
    // The fallbacks from here on differ from the stored values, so a failed read cannot pass for a
    // good one.
    EXPECT_EQ(store.getInt("min", 5), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.getInt("max", 5), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store.getString("text", "fallback"), "VX_LINE_FIX value");
    // A stored empty text is not the same as a missing key: the fallback stays unused.
    EXPECT_EQ(store.getString("empty", "fallback"), "");
    EXPECT_EQ(store.typeOf("empty"), SettingsStore::Type::String);
    EXPECT_TRUE(store.getBool("yes", false));
    EXPECT_FALSE(store.getBool("no", true));
    EXPECT_EQ(store.getDouble("pi"), 3.141592653589793);
    EXPECT_EQ(store.getDouble("tiny"), std::numeric_limits<double>::denorm_min());
    // -0.0 compares equal to 0.0, so only the sign bit can show that it survived.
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
    // typeOf is how a caller tells a missing key from a stored value that happens to equal the
    // fallback.
    EXPECT_FALSE(store.typeOf("absent").has_value());

    // Int and bool read each other.
    EXPECT_TRUE(store.getBool("int", false));
    // The int 7 reads as true above, and the stored true reads as 1 here.
    EXPECT_EQ(store.getInt("bool", 0), 1);
    // Nothing else converts, not even a text that looks like a number.
    EXPECT_EQ(store.getInt("text", -1), -1);
    // 2.5 is not cut down to 2, and on the next line the int 7 is not widened to 7.0.
    EXPECT_EQ(store.getInt("real", -1), -1);
    EXPECT_EQ(store.getDouble("int", -1.0), -1.0);
    EXPECT_EQ(store.getString("int", "d"), "d");
    EXPECT_FALSE(store.getBool("text", false));
}

TEST_F(SettingsStoreTest, KeysAndTextsOfAnyBytesComeBackUnchanged) {
    std::string binary;
    // Holds every byte value from 1 to 255; zero is left out.
    for (int b = 1; b < 256; ++b) binary += static_cast<char>(b);
    // Quotes, SQL fragments and parameter marks would break statements built by pasting text
    // together. The others try invalid UTF-8, a very long text, printf marks and the empty key.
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
            // Each sample is used once as a key and once as a value, since the two are stored in
            // different columns.
            EXPECT_TRUE(store.setString(s, s + "#value"));
            EXPECT_TRUE(store.setString("value" + std::to_string(n++), s));
        }
    }
    SettingsStore store(file);
    int n = 0;
    for (const std::string& s : samples) {
        // Prints the index of the sample, as some samples are too long or unreadable to show in a
        // failure message.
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
        // Writing after the clear shows that the store stays usable and that the clear does not
        // swallow later keys.
        store.setInt("after", 3);
    }
    SettingsStore store(file);
    EXPECT_FALSE(store.typeOf("b").has_value());
    EXPECT_EQ(store.getInt("after"), 3);
}

TEST_F(SettingsStoreTest, AProcessKilledWhileWritingLosesNoCommittedKey) {
    // The child sends the number of each finished record through this pipe, so the parent knows
    // which writes the store had already confirmed.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        SettingsStore store(file);
        // Far more records than the parent waits for, so the kill lands while the child is still
        // writing.
        for (int i = 0; i < 1000000; ++i) {
            const std::string key = "VXRD" + std::to_string(i);
            // _exit ends the child without running the exit handlers and the test framework's
            // ending that it inherited from the parent.
            if (!store.setString(key, "record-" + std::to_string(i) + std::string(200, 'x'))) _exit(2);
            if (!store.setInt("count", i + 1)) _exit(2);
            // Reported only after both writes returned, so committed.
            if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
        _exit(0);
    }
    // The parent has to give up its own copy of the write end; otherwise the draining loop below
    // would wait forever for an end of file.
    close(pipeFds[1]);
    int last = -1;
    int got = 0;
    while (last < 2000 && read(pipeFds[0], &got, sizeof got) == sizeof got) last = got;
    // SIGKILL cannot be caught, so the child's store gets no chance to close its file properly.
    kill(child, SIGKILL);
    int status = 0;
    // Once the child is gone its end of the pipe is closed, so the drain below stops after the
    // last number sent.
    waitpid(child, &status, 0);
    // Drain what the child reported before it died.
    while (read(pipeFds[0], &got, sizeof got) == sizeof got) last = got;
    close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child must die mid-run, not finish";
    ASSERT_GE(last, 2000);

    SettingsStore store(file);
    EXPECT_EQ(store.state(), SettingsStore::State::Ready) << "the file must still be readable";
    // The count may be ahead of the last report, because the kill can fall between a commit and
    // its report. With last at 2000 it must be at least 2001.
    EXPECT_GE(store.getInt("count"), last + 1);
    for (int i = 0; i <= last; ++i) {
        const std::string expected = "record-" + std::to_string(i) + std::string(200, 'x');
        ASSERT_EQ(store.getString("VXRD" + std::to_string(i), "lost"), expected) << "key " << i;
    }
}

// Every file in the folder with its bytes: what "left as it was" compares.
std::map<std::string, std::string> folderBytes(const fs::path& dir) {
    std::map<std::string, std::string> files;
    // Walks subfolders too and records a folder as a marker, so a file or folder that appears,
    // vanishes or changes makes two snapshots differ.
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        files[entry.path().lexically_relative(dir).string()] =
            entry.is_regular_file() ? readFile(entry.path()) : std::string("<dir>");
    }
    return files;
}

// Goes around SettingsStore to build files the way another program would. The ASSERT macros return
// from the function they stand in, which must therefore be void; a failure here is recorded but
// does not stop the caller.
void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Each maker below puts one kind of foreign or broken file at the store's path. Every case must
// open as Damaged without a byte changing, and only setAside() may move the files away and start a
// new store.
TEST_F(SettingsStoreTest, FilesThatAreNotOurStoreAreLeftAloneUntilSetAside) {
    auto garbage = [](const std::string& path) {
        std::ofstream(path, std::ios::binary) << std::string(4096, '\x5a') << "not a database";
    };
    auto truncated = [](const std::string& path) {
        {
            SettingsStore good(path);
            for (int i = 0; i < 200; ++i) good.setString("k" + std::to_string(i), std::string(500, 'v'));
        }
        // With pages of 4096 bytes this leaves 8292 bytes: two whole pages and 100 bytes of the
        // third.
        fs::resize_file(path, 2 * 4096 + 100);  // cuts through the third page
    };
    auto otherTable = [](const std::string& path) {
        runSql(path, "CREATE TABLE settings (name TEXT, other TEXT)");
    };
    auto otherProgram = [](const std::string& path) {
        runSql(path, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes VALUES (1, 'x')");
    };
    // The table has the expected name and columns, but its keys are TEXT in an ordinary table and
    // not BLOB in one WITHOUT ROWID. The layout alone has to give it away.
    auto textKeys = [](const std::string& path) {
        runSql(path,
               "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
               "INSERT INTO settings VALUES ('isHaveSaveFileXml', 3, 1)");
    };
    // A real store in every respect except its application id, so the stamp by itself must be
    // enough to refuse it.
    auto otherStamp = [](const std::string& path) {
        { SettingsStore ours(path); }
        runSql(path, "PRAGMA application_id=1234");
    };
    auto folder = [](const std::string& path) { fs::create_directories(fs::path(path) / "inside"); };
    // There is no main file at all here, yet this must not count as an empty place where a store
    // can be created.
    auto strayJournal = [](const std::string& path) {
        // Another database's journal where no store is.
        std::ofstream(path + "-wal", std::ios::binary) << std::string(64, '\x01');
    };
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {{"garbage", garbage},
                          {"truncated", truncated},
                          {"a table of another layout", otherTable},
                          {"another program's database", otherProgram},
                          {"text keys", textKeys},
                          {"another application's stamp", otherStamp},
                          {"a folder", folder},
                          {"a stray journal", strayJournal}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folderPath = dir / c.what;
        fs::create_directories(folderPath);
        const std::string path = (folderPath / "settings.db").string();
        c.make(path);
        // Taken after the maker has finished and closed its files, so later differences can only
        // come from the store.
        const auto before = folderBytes(folderPath);

        {
            SettingsStore store(path);
            EXPECT_EQ(store.state(), SettingsStore::State::Damaged);
            EXPECT_FALSE(store.setInt("adopted", 1));
            // The refused write is not kept in memory either, unlike a write held up by a lock.
            EXPECT_EQ(store.getInt("adopted", -1), -1);
        }
        // Compared after the store has closed, so a file left behind on closing would be noticed
        // too.
        EXPECT_EQ(folderBytes(folderPath), before) << "opening and closing changes nothing";

        std::string aside;
        {
            SettingsStore store(path);
            // Asked for before the move, since the checks below need to know where the files will
            // go.
            aside = store.asidePath();
            EXPECT_NE(aside.find(".corrupt-"), std::string::npos);
            ASSERT_TRUE(store.setAside());
            EXPECT_EQ(store.state(), SettingsStore::State::Ready);
            EXPECT_TRUE(store.setInt("fresh", 1));
        }
        for (const auto& [name, bytes] : before) {
            const std::string moved = (folderPath / name).string();
            // Whatever begins with the store's path moves along and keeps its ending:
            // "settings.db-wal" becomes the aside path plus "-wal", and "settings.db/inside" the
            // aside path plus "/inside". A missing entry makes at() throw, which also fails the
            // test.
            if (moved.starts_with(path)) {
                EXPECT_EQ(folderBytes(folderPath).at(fs::path(aside + moved.substr(path.size()))
                                                         .lexically_relative(folderPath)
                                                         .string()),
                          bytes)
                    << name << " is kept as it was";
            }
        }
        SettingsStore again(path);
        EXPECT_EQ(again.state(), SettingsStore::State::Ready);
        EXPECT_EQ(again.getInt("fresh"), 1);
        // The row from the text-key case was not carried over into the new store.
        EXPECT_FALSE(again.typeOf("isHaveSaveFileXml").has_value());
    }
}

// The store's own file is sound here and only the journal beside it is foreign. SQLite looks for a
// journal by name, so the store has to notice this before SQLite is let near the file for writing.
TEST_F(SettingsStoreTest, AnotherDatabasesJournalIsNotReplayedIntoTheStore) {
    {
        SettingsStore ours(file);
        ASSERT_TRUE(ours.setString("VXRD1", "general"));
    }
    // A WAL database of another program, its journal taken while it is open.
    const std::string other = (dir / "other.db").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    // Turning off automatic checkpoints keeps the table and its row in the journal instead of
    // moving them into the main file.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                           "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);"
                           "INSERT INTO notes VALUES (1, 'intruder')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Copied while the connection is open, because closing the last connection normally empties
    // the journal into the database and deletes it.
    fs::copy_file(other + "-wal", file + "-wal");
    sqlite3_close(db);

    const auto before = folderBytes(dir);
    SettingsStore store(file);
    EXPECT_EQ(store.state(), SettingsStore::State::Damaged);
    // The store is still open at this point, so even the refused opening must not have touched
    // either file.
    EXPECT_EQ(folderBytes(dir), before);
}

TEST_F(SettingsStoreTest, ANewStoreIsStampedAndAnEmptyFileCountsAsNone) {
    {
        // The unnamed stream is destroyed at the end of the statement, which leaves a closed file
        // of no length.
        std::ofstream(file, std::ios::binary);  // 0 bytes
        SettingsStore store(file);
        // An empty file holds nothing to lose, so it is filled as a new store and not reported as
        // damaged.
        EXPECT_EQ(store.state(), SettingsStore::State::WasEmpty);
        EXPECT_TRUE(store.setInt("k", 1));
    }
    // Read with plain SQLite, so the stamp is checked in the file itself and not through the
    // store's own word.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), SettingsStore::kApplicationId);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    SettingsStore again(file);
    // The same path now answers Ready, as WasEmpty applies only to the opening that made the
    // store.
    EXPECT_EQ(again.state(), SettingsStore::State::Ready);
    EXPECT_EQ(again.getInt("k"), 1);
}

TEST_F(SettingsStoreTest, AStoreOfAnEarlierVersionWithoutStampIsKeptAndStamped) {
    // The layout matches the store's own, with BLOB keys and no rowid, but no application id is
    // set, so SQLite reports it as 0. Unlike the foreign stamp 1234 in the test above, that must
    // not lead to a refusal.
    runSql(file,
           "PRAGMA journal_mode=WAL;"
           "CREATE TABLE IF NOT EXISTS settings ( key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
           " value) WITHOUT ROWID;"
           "INSERT INTO settings VALUES (CAST('VX_ID' AS BLOB), 2, CAST('119-1-x' AS BLOB))");
    {
        SettingsStore store(file);
        ASSERT_EQ(store.state(), SettingsStore::State::Ready);
        // The type number 2 in the row makes it a text for the store.
        EXPECT_EQ(store.getString("VX_ID"), "119-1-x");
        EXPECT_TRUE(store.setInt("k", 2));
    }
    SettingsStore again(file);
    EXPECT_EQ(again.state(), SettingsStore::State::Ready);
    EXPECT_EQ(again.getInt("k"), 2);
}

TEST_F(SettingsStoreTest, ATransactionReachesTheFileWholeOrNotAtAll) {
    {
        SettingsStore store(file);
        ASSERT_TRUE(store.begin());
        EXPECT_TRUE(store.setInt("a", 1));
        ASSERT_TRUE(store.begin());  // nested: only the outermost commit counts
        EXPECT_TRUE(store.setString("b", "two"));
        // The inner commit succeeds but only closes its own level; the read-only store below shows
        // that the file has not changed yet.
        EXPECT_TRUE(store.commit());
        EXPECT_EQ(store.getString("b"), "two") << "the transaction reads its own writes";
        {
            // A second opening of the file sees only what is committed, so it stands in for what a
            // crash at this point would leave.
            SettingsStore reader(file, SettingsStore::Mode::ReadOnly);
            EXPECT_FALSE(reader.typeOf("a").has_value()) << "nothing is in the file before the commit";
        }
        EXPECT_TRUE(store.commit());

        ASSERT_TRUE(store.begin());
        store.setInt("a", 10);
        store.clearAll();
        // Undoes both the new value and the clear, so "a" is back at 1, neither 10 nor missing.
        store.rollback();
        EXPECT_EQ(store.getInt("a"), 1);
    }
    SettingsStore again(file);
    EXPECT_EQ(again.getInt("a"), 1);
    EXPECT_EQ(again.getString("b"), "two");
}

TEST_F(SettingsStoreTest, WritesRefusedByALockAreKeptAndRetried) {
    SettingsStore store(file);
    ASSERT_TRUE(store.setInt("before", 1));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once without writing anything, so the store can
    // still read but not write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    // False means the value is not in the file yet, not that it is lost.
    EXPECT_FALSE(store.setString("agreed", "yes"));
    // The transaction could not start, yet the write and the commit that follow must still be
    // accepted and their data held back.
    EXPECT_FALSE(store.begin());
    store.setInt("army", 3);
    EXPECT_FALSE(store.commit());
    // "agreed" and "army"; "before" reached the file before the lock was taken.
    EXPECT_EQ(store.pendingWrites(), 2u);
    EXPECT_EQ(store.getString("agreed"), "yes") << "the game sees what it wrote";
    EXPECT_EQ(store.getInt("army"), 3);
    // A retry that fails keeps the writes, so it can be repeated.
    EXPECT_FALSE(store.retryPending());

    {
        SettingsStore second(file);
        EXPECT_EQ(second.state(), SettingsStore::State::Unwritable) << "a held store cannot be opened for writing";
    }
    // Ending the other transaction releases the lock, and the next retry goes through.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store.retryPending());
    EXPECT_EQ(store.pendingWrites(), 0u);
    // A separate store reads the file, because the writing store would have shown these values
    // even while they were waiting.
    SettingsStore reader(file, SettingsStore::Mode::ReadOnly);
    EXPECT_EQ(reader.getString("agreed"), "yes");
    EXPECT_EQ(reader.getInt("army"), 3);
}

TEST_F(SettingsStoreTest, ReadingOnlyChangesNothingInTheFolder) {
    // The game still running: its journal holds the last write.
    auto running = std::make_unique<SettingsStore>(file);
    ASSERT_TRUE(running->setString("VX_LINE_FIX", "army"));
    // Taken while the writing store is open, so the snapshot includes its journal files.
    const auto before = folderBytes(dir);
    {
        SettingsStore reader(file, SettingsStore::Mode::ReadOnly);
        EXPECT_EQ(reader.state(), SettingsStore::State::Ready);
        // The reader has to take the journal into account to find this value, and must do so
        // without altering any of the files.
        EXPECT_EQ(reader.getString("VX_LINE_FIX"), "army");
        EXPECT_FALSE(reader.setString("VX_LINE_FIX", "changed"));
    }
    EXPECT_EQ(folderBytes(dir), before);
    // The writer has to close first; otherwise its journal files could still change during the
    // comparison below.
    running.reset();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "damaged";
    const auto damaged = folderBytes(dir);
    {
        SettingsStore reader(file, SettingsStore::Mode::ReadOnly);
        EXPECT_EQ(reader.state(), SettingsStore::State::Damaged);
    }
    EXPECT_EQ(folderBytes(dir), damaged);
    // Reading where there is no store reports Missing and creates nothing, whereas a writing store
    // would make a new file.
    SettingsStore none((dir / "none.db").string(), SettingsStore::Mode::ReadOnly);
    EXPECT_EQ(none.state(), SettingsStore::State::Missing);
    EXPECT_FALSE(fs::exists(dir / "none.db"));
}

TEST_F(SettingsStoreTest, AStoreThatCannotBeMadeIsUnwritableNotInMemory) {
    // A file where the folder should be: nothing can be created below it.
    std::ofstream(dir / "blocker") << "x";
    SettingsStore store((dir / "blocker" / "settings.db").string());
    EXPECT_EQ(store.state(), SettingsStore::State::Unwritable);
    EXPECT_FALSE(store.setString("k", "v"));
    // The refused write must not live on in memory, or the game would believe it was saved. A
    // write held up by a lock differs: it stays readable because it can still be retried.
    EXPECT_EQ(store.getString("k"), "");
    EXPECT_EQ(readFile(dir / "blocker"), "x");
}

}  // namespace
