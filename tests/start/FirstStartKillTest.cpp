// A first start on the real settings store, cut off at every disk sync: the
// folder as a kill at that moment leaves it is copied aside, and each copy
// must start into either no save (and make one) or the whole new army.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/scenes/start/StartScene.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/SettingsStore.h"
#include "support/StartTestSupport.h"

namespace starttest {
namespace {

namespace fs = std::filesystem;

// A VFS over the default one whose sync first copies the watched folder: the
// copy is what the disk holds when a kill lands on that sync.
class SyncSnapshots {
public:
    SyncSnapshots(fs::path watched, fs::path out) : watched_(std::move(watched)), out_(std::move(out)) {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "sync-snapshots";
        vfs_.pAppData = this;
        vfs_.xOpen = &SyncSnapshots::open;
        instance_ = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~SyncSnapshots() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
        instance_ = nullptr;
    }
    SyncSnapshots(const SyncSnapshots&) = delete;
    SyncSnapshots& operator=(const SyncSnapshots&) = delete;

    // Copies the folder as it is now; returns the copy.
    fs::path snapshot() {
        const fs::path copy = out_ / std::to_string(count_++);
        fs::create_directories(copy);
        for (const auto& entry : fs::directory_iterator(watched_)) {
            if (entry.is_regular_file()) fs::copy_file(entry.path(), copy / entry.path().filename());
        }
        return copy;
    }
    int count() const { return count_; }

private:
    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<SyncSnapshots*>(vfs->pAppData);
        const int code = self->real_->xOpen(self->real_, name, file, flags, outFlags);
        if (code != SQLITE_OK || !file->pMethods) return code;
        // The real file's methods, with the sync taking a snapshot first.
        auto& methods = self->methods_[file->pMethods];
        if (!methods) {
            methods = std::make_unique<sqlite3_io_methods>(*file->pMethods);
            self->originals_[methods.get()] = file->pMethods;
            methods->xSync = &SyncSnapshots::sync;
        }
        file->pMethods = methods.get();
        return code;
    }
    static int sync(sqlite3_file* file, int flags) {
        instance_->snapshot();
        return instance_->originals_.at(file->pMethods)->xSync(file, flags);
    }

    static inline SyncSnapshots* instance_ = nullptr;
    fs::path watched_;
    fs::path out_;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    std::map<const sqlite3_io_methods*, std::unique_ptr<sqlite3_io_methods>> methods_;
    std::map<const sqlite3_io_methods*, const sqlite3_io_methods*> originals_;
    int count_ = 0;
};

class FirstStartKillTest : public PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        char pattern[] = "/tmp/ov-kill-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        PackTest::TearDown();
    }

    // One start of the title on the real store in prefs, until its checks are done.
    static void startOn(const fs::path& prefs) {
        host::DesktopHost::Options options;
        options.prefsDir = prefs.string();
        options.programVersion = "test";
        host::DesktopHost desktop(options);
        desktop.registerMethods();
        engine::Director::resetForTests();
        setScreen(960, 640);
        VxFunc::resetForTests();
        VxFunc::initStatic();
        engine::Director::getInstance()->runWithScene(StartScene::scene());
        frames(3);
        auto* title = runningLayer<StartScene>();
        ASSERT_NE(title, nullptr);
        EXPECT_LT(title->getStartState(), 10) << "the start must not stop";
        EXPECT_NE(title->getStartState(), StartScene::kStateSaveNote) << "no repair is needed";
        engine::Director::resetForTests();
    }

    fs::path dir_;
};

TEST_F(FirstStartKillTest, EveryLaterStartFindsNoSaveOrTheWholeArmy) {
    const fs::path prefs = dir_ / "prefs";
    fs::create_directories(prefs);
    {
        SyncSnapshots syncs(prefs, dir_ / "kills");
        startOn(prefs);
        syncs.snapshot();  // the run went through
        ASSERT_GE(syncs.count(), 3) << "a first start syncs the disk several times";
    }
    int withoutSave = 0;
    int whole = 0;
    for (const auto& entry : fs::directory_iterator(dir_ / "kills")) {
        const fs::path folder = entry.path();
        SCOPED_TRACE("killed at sync " + folder.filename().string());
        fs::remove(folder / "settings.db.lock");
        {
            host::SettingsStore store((folder / "settings.db").string(), host::SettingsStore::Mode::ReadOnly);
            ASSERT_NE(store.state(), host::SettingsStore::State::Damaged);
            if (!store.getBool("isHaveSaveFileXml")) {
                ++withoutSave;
                EXPECT_FALSE(store.typeOf("VXRD1").has_value());
            } else {
                ++whole;
                EXPECT_FALSE(store.getString("VX_LINE_FIX").empty());
                for (const char* key : {"VXRD1", "VXRD2", "VXRD3", "VX_MAX_VERSION_NO"})
                    EXPECT_TRUE(store.typeOf(key).has_value()) << key;
            }
        }
        startOn(folder);
        ASSERT_EQ(G_aRoleData.size(), 3u);
        EXPECT_EQ(koVxEvn.getIntegerForKey("VxKorro_PlayerNum"), 3);
        EXPECT_EQ(G_aRoleData[0]->getValueByName("m_nOldID"), StartScene::kFirstRoleRow);
    }
    EXPECT_GT(withoutSave, 0);
    EXPECT_GT(whole, 0);
}

}  // namespace
}  // namespace starttest
