// The desktop side of the host class the game calls through the host bridge:
// the settings store, channel number, device description, serial number,
// opening a web page and sharing a text. One host holds a preference folder
// at a time, through a lock file beside the store.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/desktop/SettingsStore.h"

namespace host {

class DesktopHost {
public:
    static constexpr const char* kHostClass = "com/orvelka/ostrevale/ostrevale";
    // The settings key an operator sets to change the channel number.
    static constexpr const char* kChannelKey = "HOST_CHANNEL_NO";
    // The settings key naming a PEM file of certificate authorities the game
    // trusts for its server, as for a server with its own CA (--ca-file wins).
    static constexpr const char* kServerCaFileKey = "HOST_SERVER_CA_FILE";

    struct Options {
        std::string prefsDir;        // settings.db and the serial number live here
        bool readOnly = false;       // reads the store and changes nothing in the folder
        std::string programVersion;  // shown in the device description
        int32_t defaultChannel = 1;  // when kChannelKey is not set
        // Opens a checked http(s) address; empty runs xdg-open. Returns false on failure.
        std::function<bool(const std::string& url)> opener;
        // Puts a text on the clipboard; empty uses SDL's clipboard when video is up.
        std::function<bool(const std::string& text)> clipboard;
    };

    explicit DesktopHost(Options options);
    // Unregisters its methods from the bridge.
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Registers every host method under kHostClass with its exact signature.
    void registerMethods();

    SettingsStore& settings() { return *settings_; }
    // What the game learns of its store at the start (getStoreStateVX).
    enum class StoreState { Ready = 0, WasEmpty = 1, Damaged = 2, Unwritable = 3, InUse = 4 };
    StoreState storeState() const;
    // False when another copy of the game holds the preference folder.
    bool holdsFolder() const { return lockFd_ >= 0; }
    int32_t channelNumber();
    // "<system> <release> <machine> Ostrevale/<version>", without "^".
    std::string deviceDescription() const;
    // 32 hexadecimal digits, made once and kept in the preference folder.
    const std::string& serialNumber() const { return serial_; }
    // Refuses and logs anything but an http:// or https:// address.
    bool openUrl(const std::string& url);
    bool share(const std::string& text);

    // What the last open or share did, for the game to tell the player: a
    // phone shows its own result, so only a desktop answers "getHostReportVX".
    // The numbers are the ones the game reads (VxFunc::HostReport).
    enum Report : int32_t { kReportNone = 0, kReportCopied = 1, kReportNotCopied = 2, kReportOpened = 3,
                            kReportNotOpened = 4 };
    // The last report, once; kReportNone after that.
    int32_t takeReport();

    // True for http:// or https:// followed by an address of visible ASCII.
    static bool isWebAddress(std::string_view url);

private:
    std::string loadOrMakeSerial();
    // Passes a store result through, keeping the serial number once the
    // folder holds a save.
    bool stored(bool ok);
    bool lockFolder();

    Options options_;
    std::unique_ptr<SettingsStore> settings_;
    std::string serial_;
    bool serialUnsaved_ = false;
    // The lock file beside the store, held while this host lives.
    std::string lockPath_;
    int lockFd_ = -1;
    // Name and signature of each method this host put on the bridge.
    std::vector<std::pair<std::string, std::string>> registered_;
    int32_t report_ = kReportNone;
};

}  // namespace host
