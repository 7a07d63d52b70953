// VxFunc: one-time initialisation, global slots, ore counts, the settings
// bridge and the other host calls, sound, clock and stored-string helpers.
#include "game/core/VxFunc.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/HostBridge.h"
#include "engine/SoundEngine.h"
#include "game/core/Clock.h"
#include "game/core/Random.h"
#include "game/data/StringUtil.h"

namespace {

using engine::HostBridge;

// JNI method descriptors: argument types in parentheses, then the result type, so
// "(Ljava/lang/String;Z)I" takes a String and a boolean and returns an int. The calls below and
// the hostMethods table share these constants, so changing one changes both what is called and
// what a host is told to provide.
constexpr const char* kSigSetInt = "(Ljava/lang/String;I)I";
constexpr const char* kSigGetInt = "(Ljava/lang/String;I)I";
constexpr const char* kSigSetString = "(Ljava/lang/String;Ljava/lang/String;)I";
constexpr const char* kSigGetString = "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";
constexpr const char* kSigSetBool = "(Ljava/lang/String;Z)I";
constexpr const char* kSigGetBool = "(Ljava/lang/String;Z)Z";
constexpr const char* kSigSetDouble = "(Ljava/lang/String;D)I";
constexpr const char* kSigGetDouble = "(Ljava/lang/String;D)D";
constexpr const char* kSigVoidInt = "()I";
constexpr const char* kSigVoidString = "()Ljava/lang/String;";
constexpr const char* kSigStringVoid = "(Ljava/lang/String;)V";
// What a desktop host says it did with an open or a share.
constexpr int kCopiedText = 1201;
constexpr int kNotCopiedText = 1202;
constexpr int kOpenedText = 1203;
constexpr int kNotOpenedText = 1204;

constexpr size_t kShortestShareText = 5;  // 4 characters or fewer fall back to text 515
constexpr int kDefaultShareText = 515;
constexpr int kRunLanguage = 3;
constexpr int kBattleTracks = 6;

// Has static lifetime because getGString returns a reference and needs something lasting to refer
// to when the slot is out of range.
const std::string kEmptyText;

// Set once by the composition root; wiring, not game state.
std::function<void()>& saveFailureHandler() {
    // Created on first use, so no static initialisation order matters. It lives outside
    // GlobalState, so resetForTests leaves the installed handler in place.
    static std::function<void()> handler;
    return handler;
}

// A host setter's result, passed through; a refusal is told to the player once.
int32_t stored(int32_t result) {
    // The "already told" flag is part of GlobalState, so resetForTests arms the notice again. A
    // result of 0 is the refusal; any other value passes without effect.
    GlobalState& g = VxFunc::state();
    if (result == 0 && !g.saveFailureShown) {
        // Raised before the handler runs: if the handler itself writes a setting and is refused,
        // the notice does not start again. It is raised even with no handler installed, so the
        // handler has to be set before the first write to hear of a refusal.
        g.saveFailureShown = true;
        if (saveFailureHandler()) saveFailureHandler()();
    }
    return result;
}

std::string host(std::string_view s) {
    return std::string(s);
}

// "mu%02d.mp3" and its kind.
std::string numbered(const char* prefix, int n, const char* suffix) {
    // %02d is a minimum width: 3 gives "mu03.mp3" and 123 gives "mu123.mp3". snprintf cuts
    // anything longer than the buffer instead of overrunning it.
    char name[48];
    std::snprintf(name, sizeof name, "%s%02d%s", prefix, n, suffix);
    return name;
}

}  // namespace

// Initialisation.

void VxFunc::initStatic() {
    GlobalState& g = state();
    if (g.staticReady) {
        // A director without a view yet reports a zero visible area; pick the
        // positions up once it has one, without initialising everything again.
        if (g.visibleRect.size.isZero()) initScreenPositions();
        return;
    }
    // Set before the steps below, so a call to initStatic from within one of them takes the short
    // path above instead of starting over.
    g.staticReady = true;
    initScreenPositions();
    // Both slot tables are emptied before the setGInt and setGString calls below; clearing them
    // later would wipe the language, channel, device and serial values.
    initGString();
    initGInt();
    g.env.initData();
    setGInt(GInt::Language, kRunLanguage);
    setGInt(GInt::Channel, getChaNoFromMeta());
    setGString(GString::DeviceInfo, getPhoneInfoFromMeta());
    setGString(GString::SerialNo, getSerialNoFromMeta());
    initCsv();
    G_initOreNum();
    addToSharedTextureCacheVX56("vxp01.vxp", "vxp01.png");
    g.roleData.clear();
    g.equData.clear();
    g.equDataM.clear();
}

// Slots and ore.

void VxFunc::initGInt() {
    state().G_temp_Int.fill(0);
}

void VxFunc::initGString() {
    for (auto& s : state().G_temp_str) s.clear();
}

int32_t VxFunc::getGInt(GInt slot) {
    const int i = static_cast<int>(slot);
    // The range check is done on the signed value, before the cast to size_t, which would turn a
    // negative slot into a huge index.
    return i >= 0 && i < GlobalSlots::kInts ? state().G_temp_Int[static_cast<size_t>(i)] : 0;
}

void VxFunc::setGInt(GInt slot, int32_t v) {
    const int i = static_cast<int>(slot);
    if (i >= 0 && i < GlobalSlots::kInts) state().G_temp_Int[static_cast<size_t>(i)] = v;
}

// The reference is to the live slot, not a copy: a later setGString or initGString changes what
// the caller sees, so a text that must last has to be copied.
const std::string& VxFunc::getGString(GString slot) {
    const int i = static_cast<int>(slot);
    return i >= 0 && i < GlobalSlots::kStrings ? state().G_temp_str[static_cast<size_t>(i)] : kEmptyText;
}

void VxFunc::setGString(GString slot, std::string_view s) {
    const int i = static_cast<int>(slot);
    if (i >= 0 && i < GlobalSlots::kStrings) state().G_temp_str[static_cast<size_t>(i)] = s;
}

void VxFunc::G_initOreNum() {
    // -1 marks a count not yet received, which is different from a known count of 0.
    state().G_ORE_NUM.fill(-1);
}

int32_t VxFunc::G_getOreNum(int k) {
    return k >= 0 && k < GlobalState::kOreKinds ? state().G_ORE_NUM[k] : -1;
}

// Stores v as given, without the clamping of G_plusOreNum, so passing a negative value makes the
// kind count as not received again.
void VxFunc::G_setOreNum(int k, int32_t v) {
    if (k >= 0 && k < GlobalState::kOreKinds) state().G_ORE_NUM[k] = v;
}

int32_t VxFunc::G_plusOreNum(int k, int32_t d) {
    if (k < 0 || k >= GlobalState::kOreKinds) return 0;
    int32_t& count = state().G_ORE_NUM[k];
    // An unknown count stays unknown: adding 5 to -1 would otherwise produce a believable but
    // false 4.
    if (count < 0) return 0;
    // Summed in 64 bits, then held within 0 and the int32 maximum: 10 with d = -25 ends at 0, and
    // 2147483600 with d = 100 ends at 2147483647 instead of wrapping.
    const int64_t sum = int64_t{count} + d;
    count = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
    return count;
}

// Settings store.

int32_t VxFunc::setIntegerForKey(std::string_view key, int32_t v) {
    return stored(HostBridge::callStaticIntMethod(kHostClass, "setIntegerForKeyVX", kSigSetInt, {host(key), v}));
}

int32_t VxFunc::getIntegerForKey(std::string_view key) {
    // Reads do not go through stored(): a 0 here may be an ordinary value, not a refusal.
    return HostBridge::callStaticIntMethod(kHostClass, "getIntegerForKeyVX", kSigGetInt, {host(key), 0});
}

int32_t VxFunc::setStringForKey(std::string_view key, std::string_view s) {
    return stored(HostBridge::callStaticIntMethod(kHostClass, "setStringForKeyVX", kSigSetString,
                                           {host(key), host(s)}));
}

std::string VxFunc::getStringForKey(std::string_view key) {
    return HostBridge::callStaticStringMethod(kHostClass, "getStringForKeyVX", kSigGetString,
                                              {host(key), ""});
}

int32_t VxFunc::setBoolForKey(std::string_view key, bool b) {
    return stored(HostBridge::callStaticIntMethod(kHostClass, "setBoolForKeyVX", kSigSetBool, {host(key), b}));
}

bool VxFunc::getBoolForKey(std::string_view key) {
    return HostBridge::callStaticBoolMethod(kHostClass, "getBoolForKeyVX", kSigGetBool, {host(key), false});
}

int32_t VxFunc::setDoubleForKey(std::string_view key, double d) {
    return stored(HostBridge::callStaticIntMethod(kHostClass, "setDoubleForKeyVX", kSigSetDouble, {host(key), d}));
}

double VxFunc::getDoubleForKey(std::string_view key) {
    return HostBridge::callStaticDoubleMethod(kHostClass, "getDoubleForKeyVX", kSigGetDouble,
                                              {host(key), 0.0});
}

int32_t VxFunc::clearAllKey() {
    // Clearing counts as a write, so a refusal can trigger the player's one notice too.
    return stored(HostBridge::callStaticIntMethod(kHostClass, "clearAllKeyVX", kSigVoidInt));
}

void VxFunc::setSaveFailureHandler(std::function<void()> handler) {
    saveFailureHandler() = std::move(handler);
}

bool VxFunc::beginTransaction() {
    // A failed begin is reported only through the result, without the player's notice; a refused
    // commit goes through stored() and can raise it.
    return HostBridge::callStaticIntMethod(kHostClass, "beginTransactionVX", kSigVoidInt) != 0;
}

bool VxFunc::commitTransaction() {
    return stored(HostBridge::callStaticIntMethod(kHostClass, "commitTransactionVX", kSigVoidInt)) != 0;
}

void VxFunc::rollbackTransaction() {
    HostBridge::callStaticIntMethod(kHostClass, "rollbackTransactionVX", kSigVoidInt);
}

int32_t VxFunc::getStoreState() {
    return HostBridge::callStaticIntMethod(kHostClass, "getStoreStateVX", kSigVoidInt);
}

std::string VxFunc::getStoreAsidePath() {
    return HostBridge::callStaticStringMethod(kHostClass, "getStoreAsidePathVX", kSigVoidString);
}

bool VxFunc::setStoreAside() {
    return HostBridge::callStaticIntMethod(kHostClass, "setStoreAsideVX", kSigVoidInt) != 0;
}

std::string VxFunc::getCommonEmail() {
    // A setting stored as an empty string counts as not set and also gives the default.
    std::string email = getStringForKey(kCommonEmailKey);
    return email.empty() ? std::string(kDefaultCommonEmail) : email;
}

// Other host calls.

int32_t VxFunc::getChaNoFromMeta() {
    return HostBridge::callStaticIntMethod(kHostClass, "getChaNo", kSigVoidInt);
}

std::string VxFunc::getPhoneInfoFromMeta() {
    return HostBridge::callStaticStringMethod(kHostClass, "getPhoneInfo", kSigVoidString);
}

std::string VxFunc::getSerialNoFromMeta() {
    return HostBridge::callStaticStringMethod(kHostClass, "getSerialNo", kSigVoidString);
}

void VxFunc::openUrlVX(std::string_view url) {
    HostBridge::callStaticVoidMethod(kHostClass, "openUrlVX", kSigStringVoid, {host(url)});
}

void VxFunc::shareToSnsC() {
    const std::string& slot = getGString(GString::ShareText);
    // size() counts bytes, so two UTF-8 characters of three bytes each make 6 and are long enough.
    // The conditional yields a copy, so text does not depend on the slot afterwards.
    const std::string text = slot.size() < kShortestShareText ? getDataEnv(kDefaultShareText) : slot;
    HostBridge::callStaticVoidMethod(kHostClass, "shareToSNS", kSigStringVoid,
                                     {replaceChar(text, '`', '\n')});
}

int32_t VxFunc::getHostReport() {
    return HostBridge::callStaticIntMethod(kHostClass, "getHostReportVX", kSigVoidInt);
}

const std::vector<VxFunc::HostMethod>& VxFunc::hostMethods() {
    // Each host method called above needs its row here; a new call must be added with the same
    // name and descriptor. Built once, so the returned reference stays valid.
    static const std::vector<HostMethod> methods = {
        {"setIntegerForKeyVX", kSigSetInt},     {"getIntegerForKeyVX", kSigGetInt},
        {"setStringForKeyVX", kSigSetString},   {"getStringForKeyVX", kSigGetString},
        {"setBoolForKeyVX", kSigSetBool},       {"getBoolForKeyVX", kSigGetBool},
        {"setDoubleForKeyVX", kSigSetDouble},   {"getDoubleForKeyVX", kSigGetDouble},
        {"clearAllKeyVX", kSigVoidInt},         {"beginTransactionVX", kSigVoidInt},
        {"commitTransactionVX", kSigVoidInt},   {"rollbackTransactionVX", kSigVoidInt},
        {"getStoreStateVX", kSigVoidInt},       {"getStoreAsidePathVX", kSigVoidString},
        {"setStoreAsideVX", kSigVoidInt},       {"getChaNo", kSigVoidInt},
        {"getPhoneInfo", kSigVoidString},       {"getSerialNo", kSigVoidString},
        {"openUrlVX", kSigStringVoid},          {"shareToSNS", kSigStringVoid},
        {"getHostReportVX", kSigVoidInt},
    };
    return methods;
}

std::string VxFunc::hostReportText(int32_t report, std::string_view url) {
    switch (report) {
        case kHostReportCopied: return getDataEnv(kCopiedText);
        case kHostReportNotCopied: return getDataEnv(kNotCopiedText);
        case kHostReportOpened: return getDataEnv(kOpenedText);
        // The page address is an argument of the text's format, so the environment text decides
        // where it appears.
        case kHostReportNotOpened: return formatEnv(kNotOpenedText, std::string(url));
        default: return {};
    }
}

// Music and effects.

void VxFunc::playMusic(int n, bool /*loop: music always loops*/) {
    if (!state().bMusic) return;
    // Track 0 is kept and plays "mu00.mp3"; -1 or 7 becomes a random track from 1 to 6. That draw
    // comes from the game's one generator, and with music off the early return skips it, so in a
    // seeded run the music switch shifts the draws that follow.
    if (n < 0 || n > kBattleTracks) n = random_range(1, kBattleTracks);
    engine::SoundEngine::getInstance()->playBackgroundMusic(numbered("mu", n, ".mp3"), true);
}

void VxFunc::stopMusic() {
    auto* sound = engine::SoundEngine::getInstance();
    if (sound->isBackgroundMusicPlaying()) sound->stopBackgroundMusic();
}

void VxFunc::pauseMusic() {
    auto* sound = engine::SoundEngine::getInstance();
    if (sound->isBackgroundMusicPlaying()) sound->pauseBackgroundMusic();
}

void VxFunc::resumeMusic() {
    // Only resuming depends on the music switch; stopping and pausing work whatever its setting,
    // so music can still be silenced after it is turned off.
    if (state().bMusic) engine::SoundEngine::getInstance()->resumeBackgroundMusic();
}

void VxFunc::playEff(int n) {
    if (!state().bEff) return;
    engine::SoundEngine::getInstance()->playEffect(numbered("ef", n, ".mp3"));
}

void VxFunc::setMusicOn(bool on) {
    // Only the flag and the stored setting change here; music already playing goes on until the
    // caller stops it. The flag holds for this run even when the store refuses the write.
    state().bMusic = on;
    setBoolForKey("VxKorroMusic", on);
}

void VxFunc::setEffOn(bool on) {
    state().bEff = on;
    setBoolForKey("VxKorroEff", on);
}

// Clock.

int64_t VxFunc::getSecondVX() {
    return game::Clock::nowMicros() / 1000000;
}

uint32_t VxFunc::getMillisecondNow() {
    const int64_t micros = game::Clock::nowMicros();
    // Whole seconds and the remainder are converted separately: 5250999 microseconds give 5 * 1000
    // + 250 = 5250.
    const uint64_t millis =
        static_cast<uint64_t>(micros / 1000000) * 1000 + static_cast<uint64_t>(micros % 1000000) / 1000;
    // Keeps the low 32 bits, so the value wraps about every 49.7 days. Subtract two readings as
    // uint32_t to get a correct interval across one wrap; do not compare them by size.
    return static_cast<uint32_t>(millis);
}

unsigned long VxFunc::getDateVX() {
    const std::tm t = game::Clock::localNow();
    // tm_year counts from 1900 and tm_mon from 0, so the fields 124, 2 and 7 become 2024 * 10000 +
    // 3 * 100 + 7 = 20240307. Later days give larger numbers.
    return static_cast<unsigned long>((t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday);
}

std::string VxFunc::getDateTimeVX() {
    const std::tm t = game::Clock::localNow();
    char text[32];
    // Fixed-width, zero-padded fields make 14 digits for a four-digit year, so these texts sort in
    // time order as plain strings.
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

// Stored strings and numbers.

std::string VxFunc::encodeStoredString(std::string_view text) {
    const std::vector<uint8_t> buffer = EncodeForHttp(text);
    // The buffer's trailing zero bytes are not part of the stored text.
    const auto end = std::find(buffer.begin(), buffer.end(), uint8_t{0});
    // Cutting at the first zero byte loses nothing, since Base64 text contains none; a buffer
    // without a zero is taken whole.
    return std::string(buffer.begin(), end);
}

std::string VxFunc::decodeStoredString(std::string_view stored) {
    return DecodeForHttp(stored);
}

int64_t VxFunc::toInt64(std::string_view text) {
    return StringUtil::toInt64(text);
}

int32_t VxFunc::toInt(std::string_view text) {
    return StringUtil::toInt(text);
}
