// vxtool save: a save in a desktop preference folder as the two backup texts
// the server keeps, and back. Both go through the game's own save code, with
// the folder's settings store put on the host bridge as the game would see it.
#include <filesystem>
#include <iostream>
#include <memory>

#include "game/core/VxFunc.h"
#include "host/desktop/DesktopHost.h"
#include "tools/vxtool/Command.h"

namespace vxtool {
namespace {

constexpr const char* kName = "save";

// Reads "--prefs DIR" (or "--prefs=DIR") out of args.
bool takePrefsOption(std::vector<std::string>& args, std::string& dir, std::string& error) {
    std::vector<std::string> rest;
    for (size_t k = 0; k < args.size(); ++k) {
        if (args[k] == "--prefs") {
            if (k + 1 >= args.size()) {
                error = "--prefs needs a folder";
                return false;
            }
            dir = args[++k];
        } else if (args[k].starts_with("--prefs=")) {
            dir = args[k].substr(8);
        } else {
            rest.push_back(args[k]);
        }
    }
    if (dir.empty()) {
        error = "--prefs DIR is required";
        return false;
    }
    args = std::move(rest);
    return true;
}

std::unique_ptr<host::DesktopHost> openHost(const std::string& dir, bool readOnly) {
    host::DesktopHost::Options options;
    options.prefsDir = dir;
    options.programVersion = "vxtool";
    options.readOnly = readOnly;
    auto desktop = std::make_unique<host::DesktopHost>(options);
    desktop->registerMethods();
    return desktop;
}

// Why the store in dir cannot be used, or empty when it can.
std::string storeProblem(const host::DesktopHost& desktop, const std::string& dir) {
    using State = host::DesktopHost::StoreState;
    switch (desktop.storeState()) {
        case State::Ready:
        case State::WasEmpty: return {};
        case State::Damaged: return "the settings store in " + dir + " cannot be read or is not a save; left as it is";
        case State::Unwritable: return "the settings store in " + dir + " cannot be opened for writing";
        case State::InUse: return "the game is running on " + dir + "; close it first";
    }
    return "the settings store in " + dir + " cannot be used";
}

// The stored record, or the oldest clients' form read in memory: an export
// never writes to the folder.
bool readEnvironment() {
    if (koVxEvn.readSaveData111() == 0) return true;
    return VxFunc::getStringForKey(VxEnv::kSaveKey).empty() && koVxEvn.readSaveData110() == 0;
}

bool readRole(int n) {
    engine::RefPtr<VxRoleData> role(VxRoleData::create());
    const bool read =
        role->readSaveData111(n) == 0 ||
        (VxFunc::getStringForKey(VxRoleData::saveKey(n)).empty() && role->readSaveData110(n) == 0);
    if (read) G_aRoleData.push_back(role);
    return read;
}

int exportSave(const std::string& dir) {
    if (!std::filesystem::exists(std::filesystem::path(dir) / "settings.db"))
        return fail("no settings store in " + dir);
    // Read-only: an export never changes a byte of the folder it reads.
    const auto desktop = openHost(dir, true);
    if (const std::string problem = storeProblem(*desktop, dir); !problem.empty()) return fail(problem);
    if (!VxFunc::isHaveSaveFile()) return fail("there is no save in " + dir);
    if (!readEnvironment()) return fail("the save environment in " + dir + " cannot be read");
    const int count = koVxEvn.getIntegerForKey("VxKorro_PlayerNum");
    for (int n = 1; n <= count; ++n) {
        if (!readRole(n)) return fail("role record " + std::to_string(n) + " in " + dir + " cannot be read");
    }
    std::cout << VxFunc::getVirDataTxt() << "\n" << VxFunc::getAllRoleDataTxt() << "\n";
    return std::cout ? kExitOk : fail("cannot write to standard output");
}

int importSave(const std::string& dir, const std::string& envText, const std::string& rolesText) {
    const auto desktop = openHost(dir, false);
    if (const std::string problem = storeProblem(*desktop, dir); !problem.empty()) return fail(problem);
    // The policy agreement is the one setting a restore keeps.
    VxFunc::setGInt(GInt::PolicyAgreed, VxFunc::getIntegerForKey("VX_AGREE_POLICY"));
    if (!VxFunc::recoveryData(envText, rolesText)) {
        return fail(
            "the texts do not make a save (the roles text needs a readable record for every role "
            "the environment counts); nothing was changed");
    }
    std::cout << "restored " << koVxEvn.getIntegerForKey("VxKorro_PlayerNum") << " roles of \""
              << koVxEvn.getStringForKey("ARMY_NAME") << "\" into " << dir << "\n";
    return kExitOk;
}

// Records made by the game code sit in the deferred-release pool, which the
// game drains every frame; the tool has no frames.
struct PoolDrain {
    ~PoolDrain() { engine::AutoreleasePool::shared().drain(); }
};

int run(const std::vector<std::string>& words) {
    const PoolDrain drain;
    std::vector<std::string> args = words;
    std::string dir;
    std::string error;
    if (!takePrefsOption(args, dir, error)) return usageError(kName, error);
    if (args.empty()) return usageError(kName, "say export or import");
    if (args[0] == "export" && args.size() == 1) return exportSave(dir);
    if (args[0] == "import" && args.size() == 3) return importSave(dir, args[1], args[2]);
    if (args[0] != "export" && args[0] != "import")
        return usageError(kName, "unknown mode '" + args[0] + "'");
    return usageError(kName, "unexpected arguments");
}

const CommandRegistrar registrar(
    {kName, "export --prefs DIR | import --prefs DIR ENV ROLES",
     "print the save in DIR/settings.db as its two backup texts (environment, roles), one a line; "
     "or rebuild that save from them, changing nothing when they do not make a save",
     run});

}  // namespace
}  // namespace vxtool
