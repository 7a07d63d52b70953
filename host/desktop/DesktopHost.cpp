// Registers the desktop implementations of the host methods with the bridge
// and provides the device facts behind them.
#include "host/desktop/DesktopHost.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "engine/HostBridge.h"
#include "engine/Log.h"
#include "host/desktop/ProcessLauncher.h"

namespace host {
namespace {

using engine::HostArgs;
using engine::HostBridge;
using engine::HostValue;

constexpr const char* kSerialFile = "device-serial";
constexpr const char* kStoreFile = "settings.db";
constexpr const char* kLockFile = "settings.db.lock";
constexpr size_t kSerialLength = 32;

// Accepts exactly 32 lowercase hex digits. A line ending in a carriage return has 33 characters
// and is rejected.
bool isSerial(const std::string& text) {
    if (text.size() != kSerialLength) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Each draw of 32 bits yields eight digits, lowest first, so four draws fill the serial. The bits
// 0x1234abcd would add "dcba4321".
std::string makeSerial() {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string serial;
    while (serial.size() < kSerialLength) {
        uint32_t bits = device();
        for (int i = 0; i < 8; ++i, bits >>= 4) serial += kHex[bits & 0xf];
    }
    return serial;
}

// Host setters answer 1 when the value was stored, 0 when it was not.
HostValue resultCode(bool ok) {
    return HostValue(int32_t{ok ? 1 : 0});
}

// SDL's clipboard needs its video part running, which a run without a window does not start. SDL
// answers 0 for success.
bool sdlClipboard(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace

// Ends in one of three states. Read-only takes no lock and writes no serial; a folder that cannot
// be locked gets a closed store and an empty serial; otherwise the store is opened and the serial
// loaded or made. In all three settings_ is set, which registerMethods relies on.
DesktopHost::DesktopHost(Options options) : options_(std::move(options)) {
    namespace fs = std::filesystem;
    const std::string db = (fs::path(options_.prefsDir) / kStoreFile).string();
    if (options_.readOnly) {
        settings_ = std::make_unique<SettingsStore>(db, SettingsStore::Mode::ReadOnly);
        std::ifstream in(fs::path(options_.prefsDir) / kSerialFile);
        // getline may have filled serial_ with a bad line, so a failed check has to empty it
        // again.
        if (!(in && std::getline(in, serial_) && isSerial(serial_))) serial_.clear();
        return;
    }
    std::error_code ec;
    if (!options_.prefsDir.empty()) fs::create_directories(options_.prefsDir, ec);
    // The lock comes before the store and the serial, so two copies cannot both open the settings
    // or invent different serials.
    if (!lockFolder()) {
        engine::log("another copy of the game is using " + options_.prefsDir);
        settings_ = SettingsStore::closed(db);
        return;
    }
    settings_ = std::make_unique<SettingsStore>(db);
    serial_ = loadOrMakeSerial();
}

// The registered methods hold this object and a reference to its store, so they are withdrawn
// first. The store is closed next, while the lock is still held, so the next copy cannot open the
// settings before this one has let go.
DesktopHost::~DesktopHost() {
    for (const auto& [name, signature] : registered_)
        HostBridge::unregisterStaticMethod(kHostClass, name, signature);
    settings_.reset();
    if (lockFd_ >= 0) {
        // Removed while still held, so no later copy can lock a file that is gone.
        ::unlink(lockPath_.c_str());
        ::close(lockFd_);
    }
}

// Does not wait: a lock held elsewhere fails at once. Only the race described below is retried, at
// most eight times. On success the descriptor stays open, because closing it would release the
// lock.
bool DesktopHost::lockFolder() {
    lockPath_ = (std::filesystem::path(options_.prefsDir) / kLockFile).string();
    for (int attempt = 0; attempt < 8; ++attempt) {
        // O_CLOEXEC keeps the descriptor out of programs started from here; a browser that
        // inherited it would hold the lock after the game had ended.
        const int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return false;
        }
        // The holder before us may have removed the file between our open and
        // our lock: then the lock guards nothing and we try again.
        struct stat held {};
        struct stat named {};
        // Same inode and device mean that the locked file is still the one at this path. If it was
        // removed and another copy created a new one, they differ, and both copies could otherwise
        // hold a lock.
        if (::fstat(fd, &held) == 0 && ::stat(lockPath_.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev) {
            lockFd_ = fd;
            return true;
        }
        ::close(fd);
    }
    return false;
}

DesktopHost::StoreState DesktopHost::storeState() const {
    // Tested first, because a folder that is not held has a closed store, which the switch would
    // report as unwritable.
    if (!holdsFolder() && !options_.readOnly) return StoreState::InUse;
    switch (settings_->state()) {
        case SettingsStore::State::Ready:
        case SettingsStore::State::Missing: return StoreState::Ready;
        case SettingsStore::State::WasEmpty: return StoreState::WasEmpty;
        case SettingsStore::State::Damaged: return StoreState::Damaged;
        case SettingsStore::State::Unwritable:
        case SettingsStore::State::Closed: return StoreState::Unwritable;
    }
    return StoreState::Unwritable;
}

// A missing, unreadable or malformed file is treated alike: a new serial is made and replaces it
// later.
std::string DesktopHost::loadOrMakeSerial() {
    std::ifstream in(std::filesystem::path(options_.prefsDir) / kSerialFile);
    std::string text;
    if (in && std::getline(in, text) && isSerial(text)) return text;
    // Stored with the first setting the game stores: a start that stops
    // before writing anything leaves the folder as it was.
    serialUnsaved_ = true;
    return makeSerial();
}

// Wraps the result of each storing call and returns it unchanged. The first success also writes
// the pending serial; trouble with that is logged but does not turn the setting's own success into
// a failure.
bool DesktopHost::stored(bool ok) {
    if (!ok || !serialUnsaved_) return ok;
    // Cleared before the attempt, so a failed write is not repeated with every later setting in
    // this run.
    serialUnsaved_ = false;
    namespace fs = std::filesystem;
    const fs::path file = fs::path(options_.prefsDir) / kSerialFile;
    // Written whole under a temporary name, then renamed: never half a serial.
    const fs::path temporary = fs::path(file.string() + ".tmp");
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << serial_ << '\n';
        // Flushed before the test, since a full disk may show only when the buffered text is
        // written out. The stream then closes at the end of the block, ahead of the rename.
        out.flush();
        if (!out) {
            engine::log("serial number could not be stored in " + options_.prefsDir);
            return ok;
        }
    }
    std::error_code ec;
    fs::rename(temporary, file, ec);
    if (ec) engine::log("serial number could not be stored: " + ec.message());
    return ok;
}

int32_t DesktopHost::channelNumber() {
    return settings_->getInt(kChannelKey, options_.defaultChannel);
}

std::string DesktopHost::deviceDescription() const {
    std::string text;
    struct utsname name {};
    if (uname(&name) == 0) {
        text = std::string(name.sysname) + " " + name.release + " " + name.machine;
    } else {
        text = "unknown system";
    }
    text +=
        " Ostrevale/" + (options_.programVersion.empty() ? std::string("unknown") : options_.programVersion);
    // The text travels as one field of a "^"-joined line.
    for (char& c : text) {
        // The cast matters where char is signed: bytes of 0x80 and above would be negative and be
        // replaced like control characters.
        if (c == '^' || static_cast<unsigned char>(c) < 0x20) c = '-';
    }
    return text;
}

bool DesktopHost::isWebAddress(std::string_view url) {
    auto startsWithNoCase = [url](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    if (!startsWithNoCase("http://") && !startsWithNoCase("https://")) return false;
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f) return false;
    }
    return true;
}

bool DesktopHost::openUrl(const std::string& url) {
    // Set before the check, so a refused address leaves a report as well. The bridge method
    // returns nothing, and the game learns the result through takeReport.
    report_ = kReportNotOpened;
    if (!isWebAddress(url)) {
        engine::log("refused to open a non-web address: " + url);
        return false;
    }
    engine::log("opening " + url);
    const bool ok = options_.opener ? options_.opener(url) : launchDetached("xdg-open", url);
    if (!ok) engine::log("could not open " + url);
    report_ = ok ? kReportOpened : kReportNotOpened;
    return ok;
}

// report_ holds one result and is shared with openUrl, so a later action overwrites a report not
// yet fetched.
bool DesktopHost::share(const std::string& text) {
    engine::log("share: " + text);
    const bool ok = options_.clipboard ? options_.clipboard(text) : sdlClipboard(text);
    if (ok) engine::log("the shared text is on the clipboard");
    report_ = ok ? kReportCopied : kReportNotCopied;
    return ok;
}

// Reading also clears, so each report is delivered once and the next call gives kReportNone.
int32_t DesktopHost::takeReport() {
    return std::exchange(report_, kReportNone);
}

void DesktopHost::registerMethods() {
    auto reg = [this](const char* name, const char* signature, engine::HostMethod method) {
        // Only accepted registrations are noted, so the destructor does not withdraw a method that
        // this object failed to register.
        if (HostBridge::registerStaticMethod(kHostClass, name, signature, std::move(method))) {
            registered_.emplace_back(name, signature);
        }
    };
    // The methods keep this reference, so settings_ must not be replaced while they are
    // registered.
    SettingsStore& s = *settings_;
    // The bridge has checked the argument types against each signature.
    reg("setIntegerForKeyVX", "(Ljava/lang/String;I)I",
        [this, &s](const HostArgs& a) { return resultCode(stored(s.setInt(a[0].asString(), a[1].asInt()))); });
    reg("getIntegerForKeyVX", "(Ljava/lang/String;I)I",
        [&s](const HostArgs& a) { return HostValue(s.getInt(a[0].asString(), a[1].asInt())); });
    reg("setStringForKeyVX", "(Ljava/lang/String;Ljava/lang/String;)I",
        [this, &s](const HostArgs& a) { return resultCode(stored(s.setString(a[0].asString(), a[1].asString()))); });
    reg("getStringForKeyVX", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
        [&s](const HostArgs& a) { return HostValue(s.getString(a[0].asString(), a[1].asString())); });
    reg("setBoolForKeyVX", "(Ljava/lang/String;Z)I",
        [this, &s](const HostArgs& a) { return resultCode(stored(s.setBool(a[0].asString(), a[1].asBool()))); });
    reg("getBoolForKeyVX", "(Ljava/lang/String;Z)Z",
        [&s](const HostArgs& a) { return HostValue(s.getBool(a[0].asString(), a[1].asBool())); });
    reg("setDoubleForKeyVX", "(Ljava/lang/String;D)I",
        [this, &s](const HostArgs& a) { return resultCode(stored(s.setDouble(a[0].asString(), a[1].asDouble()))); });
    reg("getDoubleForKeyVX", "(Ljava/lang/String;D)D",
        [&s](const HostArgs& a) { return HostValue(s.getDouble(a[0].asString(), a[1].asDouble())); });
    // Calls that can write go through stored, as the setters do. Beginning and rolling back do
    // not, so they never cause the serial to be written.
    reg("clearAllKeyVX", "()I", [this, &s](const HostArgs&) { return resultCode(stored(s.clearAll())); });
    reg("beginTransactionVX", "()I", [&s](const HostArgs&) { return resultCode(s.begin()); });
    reg("commitTransactionVX", "()I", [this, &s](const HostArgs&) { return resultCode(stored(s.commit())); });
    reg("rollbackTransactionVX", "()I", [&s](const HostArgs&) {
        s.rollback();
        return resultCode(true);
    });
    reg("getStoreStateVX", "()I",
        [this](const HostArgs&) { return HostValue(static_cast<int32_t>(storeState())); });
    reg("getStoreAsidePathVX", "()Ljava/lang/String;",
        [&s](const HostArgs&) { return HostValue(s.asidePath()); });
    reg("setStoreAsideVX", "()I", [&s](const HostArgs&) { return resultCode(s.setAside()); });
    reg("getChaNo", "()I", [this](const HostArgs&) { return HostValue(channelNumber()); });
    reg("getPhoneInfo", "()Ljava/lang/String;",
        [this](const HostArgs&) { return HostValue(deviceDescription()); });
    reg("getSerialNo", "()Ljava/lang/String;", [this](const HostArgs&) { return HostValue(serial_); });
    reg("openUrlVX", "(Ljava/lang/String;)V", [this](const HostArgs& a) {
        openUrl(a[0].asString());
        return HostValue();
    });
    reg("shareToSNS", "(Ljava/lang/String;)V", [this](const HostArgs& a) {
        share(a[0].asString());
        return HostValue();
    });
    reg("getHostReportVX", "()I", [this](const HostArgs&) { return HostValue(takeReport()); });
}

}  // namespace host
