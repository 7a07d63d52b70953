// The static operations every scene shares: global slots, ore counts, settings
// and host calls, sound, clock, input checks, small game rules, the save and
// its records, equipment binding, data tables and environment texts, pictures,
// screen positions and UTF-8 text operations. The cipher comes from VxCodec;
// all state lives in one GlobalState.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Image.h"
#include "game/core/GlobalSlots.h"
#include "game/core/GlobalState.h"
#include "game/net/SafeFormat.h"
#include "game/net/VxCodec.h"

namespace engine {
class Menu;
class Sprite;
class Texture;
class TileMap;
}  // namespace engine

class VxFunc : public VxCodec {
public:
    // The global state.
    static GlobalState& state();
    // Everything back to the first moment of a run: slots, flags, screen,
    // table cache, save environment, experience record and record lists,
    // and the clock, the random source and the file reader they use.
    static void resetForTests();

    // The host activity class all host calls go to.
    static constexpr const char* kHostClass = "com/orvelka/ostrevale/ostrevale";
    static constexpr int kVerNo = 119;
    static int getVerNo() { return kVerNo; }

    // One-time initialisation of everything below; a no-op once it has run.
    static void initStatic();

    // Global slots and ore.
    static void initGInt();
    static void initGString();
    static void releaseGString() { initGString(); }
    // A slot outside the table reads 0 or empty and ignores a write.
    static int32_t getGInt(GInt slot);
    static void setGInt(GInt slot, int32_t v);
    static const std::string& getGString(GString slot);
    static void setGString(GString slot, std::string_view s);

    static void G_initOreNum();
    static int32_t G_getOreNum(int k);
    static void G_setOreNum(int k, int32_t v);
    // 0 and no change for a kind out of range or a count not yet received.
    static int32_t G_plusOreNum(int k, int32_t d);

    // Settings store (through the host bridge).
    static int32_t setIntegerForKey(std::string_view key, int32_t v);
    static int32_t getIntegerForKey(std::string_view key);
    static int32_t setStringForKey(std::string_view key, std::string_view s);
    static std::string getStringForKey(std::string_view key);
    static int32_t setBoolForKey(std::string_view key, bool b);
    static bool getBoolForKey(std::string_view key);
    static int32_t setDoubleForKey(std::string_view key, double d);
    static double getDoubleForKey(std::string_view key);
    static int32_t clearAllKey();
    // Writes between begin and commit reach the store together or not at all
    // (VxSaveBatch holds one); transactions nest, the outermost commit counts.
    static bool beginTransaction();
    static bool commitTransaction();
    static void rollbackTransaction();
    // What the host found of its store at the start.
    static constexpr int kStoreReady = 0;
    static constexpr int kStoreWasEmpty = 1;    // an empty file: no save, said so
    static constexpr int kStoreDamaged = 2;     // not readable or not ours: untouched so far
    static constexpr int kStoreUnwritable = 3;  // held by another program or refusing writes
    static constexpr int kStoreInUse = 4;       // another copy of the game holds the folder
    static int32_t getStoreState();
    // Where a damaged store is (or would be) kept once set aside.
    static std::string getStoreAsidePath();
    // Sets a damaged store aside and starts a fresh one; false when it failed.
    static bool setStoreAside();
    // Called at the first settings write of a run that the store refuses (it
    // keeps the write and tries again); the composition root tells the player.
    static void setSaveFailureHandler(std::function<void()> handler);
    // The host persists each write by itself.
    static void flush() {}
    static bool isHaveSaveFile() { return getBoolForKey("isHaveSaveFileXml"); }

    // The operator's common e-mail address for armies that have none: the
    // setting "VX_COMMON_EMAIL", or kDefaultCommonEmail when it is not set.
    static constexpr const char* kCommonEmailKey = "VX_COMMON_EMAIL";
    static constexpr const char* kDefaultCommonEmail = "army@ostrevale.example";
    static std::string getCommonEmail();

    // Other host calls.
    static int32_t getChaNoFromMeta();
    static std::string getPhoneInfoFromMeta();
    static std::string getSerialNoFromMeta();
    static void openUrlVX(std::string_view url);
    // GString::ShareText, or environment text 515 when it is too short; "`" → line feed.
    static void shareToSnsC();
    // What the host did with the last open or share, when it says: a desktop
    // answers, a phone (which shows its own result) stays silent (none).
    enum HostReport : int32_t {
        kHostReportNone = 0,
        kHostReportCopied = 1,
        kHostReportNotCopied = 2,
        kHostReportOpened = 3,
        kHostReportNotOpened = 4,
    };
    static int32_t getHostReport();
    // Every host method the calls above reach, by name and signature: what a
    // host must provide (or answer for with the neutral value).
    struct HostMethod {
        const char* name;
        const char* signature;
    };
    static const std::vector<HostMethod>& hostMethods();
    // The text that tells the player about a report (url for the page that
    // did not open); empty for none or a report this game does not know.
    static std::string hostReportText(int32_t report, std::string_view url);

    // Music and effects.
    static void playMusic(int n, bool loop = true);
    static void stopMusic();
    static void pauseMusic();
    static void resumeMusic();
    static void playEff(int n);
    static void setMusicOn(bool on);
    static void setEffOn(bool on);
    static bool IsMusicOn() { return state().bMusic; }
    static bool IsEffOn() { return state().bEff; }

    // Clock (through game::Clock).
    static int64_t getSecondVX();
    static uint32_t getMillisecondNow();
    static unsigned long getDateVX();
    static std::string getDateTimeVX();

    // Input checks and random texts.
    static bool isCanInput(std::string_view s);   // e-mail and password
    static bool isCanInput2(std::string_view s);  // names
    static bool isCanInput3(std::string_view s);  // league texts
    static std::string getRandomPass(int n);
    static std::string getRandomCode(int n);

    // Small game rules.
    static int32_t getArmyPtMax(int k);
    static int32_t getArmyPt(int k);
    static int getSuccessPlus(int a, int b);
    static int getBaojiPlus(int a, int b, int c, int unused, int d);
    static int getHeadNum(int level) { return level / 10 + 1; }
    static int getRoleKind(int p);
    static int getSurrendBmpNo(int n);
    static int getVipLevel();
    static int getVipRate(bool flag);
    // The army-level VIP state set by the VIP tool; kept in the save
    // environment's spare field "qiyong1" so that it travels with backups.
    static bool isVipArmy();
    static void setVipArmy(bool on);
    static int getFontSizeVX(int size, int d);
    static engine::Color3B getMainColor() { return engine::Color3B(255, 255, 255); }
    static int getSumFromString(std::string_view s);
    static int getNewID(int oldID);
    static int isInWork(int n);
    static std::string getUsedRoleList(int type, std::string_view list, std::string_view key);
    static std::string getRoleNameFormCSV(int row, int* bmp, int* kind, int* x);
    static int GetBmpNo(int row);
    static int getCanUseOldID(int id, int fallback);
    static void editRoleKindTo8(int n);
    static void editRoleKindTo9(int n);

    // Start-up checks and the install identifier.
    static bool checkFileSystemVX();
    // True when the saved data were written by a newer client.
    static bool chkDownGrade();
    static void chkVxIDPassEmail();
    // "%d-%d-%s-%05d": version, channel, local date-time, random 1…99999.
    static std::string genVxID();

    // The experience-consistency record.
    // Stored under kCaningKey as the line "2^totalExp^totalExpPlus^totalAb^
    // totalAbPlus^maxExp^proof", the proof being VxKami::sign of everything
    // before it, scrambled and Base64-encoded like every other stored string.
    // At start (readCaningValue) the totals are recomputed from the owned
    // roles and the earned figures taken from the stored line; a line whose
    // proof fails was edited, and its earned figures count as nothing. The
    // one-battle figure is never stored.
    enum class CaningState {
        Missing,       // nothing stored: every figure starts at 0
        Intact,        // the stored line passed its check and matches the roles
        Edited,        // the stored line was edited or cannot be read
        RolesChanged,  // the line is intact but the roles' totals differ from it
    };
    static constexpr const char* kCaningKey = "VX_CANING";
    static int64_t& G_lnTotalExp;
    static int64_t& G_S_lnTotalExpPlus;
    static int64_t& G_lnTotalAb;
    static int64_t& G_S_lnTotalAbPlus;
    static int64_t& G_lnExpOneBattle;
    static int64_t& G_S_lnMaxExp;
    static void saveCaningValue();
    // Reads the stored figures, checks them and reconciles the totals with
    // the roles; the record is stored again in every case.
    static CaningState readCaningValue();
    // Earned figures to 0, totals from the roles, stored.
    static void resetCaningValue();
    // Totals recomputed from the first "VxKorro_PlayerNum" owned roles.
    static void reconcileCaningValue();

    // Saves: creation, deletion, the two backup texts and the restore.
    // The settings of a new save: the save flag, sound flags, three counters.
    static void initEnvData();
    // initEnvData, then (row > 0) three roles from rows row, 24 and 26, then
    // the environment saved, all in one transaction: the save flag is never
    // stored without the records it promises. False when it did not commit.
    static bool createNewSaveFile(int row);
    // A save that says it exists but has no role record at all (a first
    // start cut short by an earlier version): a new army in its place,
    // keeping the account of a readable environment.
    static bool recreateLostArmy(int row);
    // Whether role record 1 is stored, in either form.
    static bool hasAnyRoleRecord();
    // A role record from the roles table appended to G_aRoleData; null, and
    // nothing changed, for a row the table does not have.
    static VxRoleData* createNewSaveData(int row, bool reuse, int number, bool countExp, bool saveEnv);
    // Erases every setting but the policy agreement (GInt::PolicyAgreed); the
    // lists in memory are not touched.
    static bool deleteSaveData();
    // The environment text, role n's save string (1-based; empty when not
    // owned) and the roles text (the first "VxKorro_PlayerNum" joined by "#").
    static std::string getVirDataTxt();
    static std::string getRoleDataTxt(int n);
    static std::string getAllRoleDataTxt();
    // Each false, with nothing written, for a text that does not read.
    static bool recoveryVirData(std::string_view text);
    static bool recoveryRoleData(std::string_view text);
    // Rebuilds the save from the two backup texts. Both are checked first
    // (the environment reads, the roles text has a readable record for every
    // role the environment counts); only then is the old save deleted, and
    // the deletion and the restore are one transaction.
    static bool recoveryData(std::string_view envText, std::string_view rolesText);
    // Role records 1 … "VxKorro_PlayerNum" into G_aRoleData (emptied first);
    // -1 at the first record that cannot be read.
    static int readAllRoleData();
    // The save environment, then every role record: 0, or -1 at the first failure.
    static int readAllSaveData();
    // Adds experience to owned role n outside a battle and to the running
    // totals; with save, the record and the totals are stored. The role's new
    // experience, or 0 when n is not owned.
    static int32_t addExpByTool(int n, int32_t amount, bool save);

    // Equipment lookups and binding (in memory only; nothing is saved).
    // Position in G_aEquData of the piece with that "eaid"; -1 when eaid ≤ 0 or absent.
    static int getEquIndex(int eaid);
    // Position in G_aEquDataM of that catalogue entry; -1 when eqid ≤ 0 or absent.
    static int getEquMIndex(int eqid);
    // getEquIndex(eaid); *catPos = that piece's "eqindex", or -1 when absent.
    static int getEqu2Index(int eaid, int* catPos);
    // Puts the piece into (or takes it out of) its wearer's slot for its
    // catalogue type, when it has a wearer that is owned.
    static void setEquToRoleByIndex(int pos);
    static void setEquToRoleByID(int eaid);
    static void clearEquToRoleByIndex(int pos);
    static void clearEquToRoleByID(int eaid);
    // The two equipment fields of an army sync: a field longer than 5
    // characters replaces its list whole; a replaced owned list is bound to
    // the roles afresh.
    static void readEquListFromSync(std::string_view catalogueField, std::string_view ownedField);

    // Data tables and environment texts.
    static void initCsvFileName();
    static void initCsv();
    static CsvUtil* getCsv();
    static void ReleaseCsv();
    static std::string getDataEnv(int n);
    static std::string getMsgFromEnv(int n);
    static std::string getFontName();
    // The server base address (environment text 596, or the one the program
    // was given) followed by environment text n.
    static std::string getUrlVX(int n);
    // Replaces the pack's server base address for this run; empty: the pack's.
    static void setServerBase(std::string base);
    static std::string getEnvFileName(int n);
    static std::string getFileNameByLanguage(std::string_view name);
    // Environment text n used as a format, through the type-checked
    // formatter: a mismatch is logged and the safe text returned.
    template <typename... Args>
    static std::string formatEnv(int n, const Args&... args) {
        const std::string format = getDataEnv(n);
        return checkedFormat(format, SafeFormat(format, args...));
    }
    // Any outside text used as a format, with the same safety.
    template <typename... Args>
    static std::string formatText(std::string_view format, const Args&... args) {
        return checkedFormat(format, SafeFormat(format, args...));
    }

    // Pictures.
    // x.png is stored as x.vxk, scrambled with key type 1.
    static std::string pictureFileName(std::string_view pngName);
    static bool getImageFromFile(engine::Texture* texture, std::string_view pngName);
    static engine::Image CreateImageFromFileByName(std::string_view pngName);
    static engine::Texture* addToSharedTextureCacheVX1(std::string_view pngName);
    static bool addToSharedTextureCacheVX56(std::string_view plistName, std::string_view pngName);
    static void removeFromSharedTextureCacheVX56(std::string_view plistName);
    static bool addSpriteToCache(int n);
    // Drops the frames of role sheet n again (battles unload what they loaded).
    static void removeSpriteFromCache(int n);
    static engine::Image sprite2Image(engine::Sprite* sprite);
    static engine::Image CreateImageFromCacheByName(std::string_view frameName);
    // A TMX map from the data folder whose tileset pictures are scrambled like
    // every other picture (a plain PNG tileset is read as it is). Never null.
    static engine::TileMap* loadTileMap(const std::string& name);

    // Screen positions (design units).
    static engine::Vec2 getCenterDesion();
    static engine::Vec2 getZeroDesion();
    static engine::Vec2 getCenterWin();
    static engine::Vec2 topCenterDesion();
    static engine::Vec2 bottomCenterDesion();
    static engine::Vec2 leftCenterDesion();
    static engine::Vec2 rightCenterDesion();
    static engine::Vec2 leftTopDesion();
    static engine::Vec2 rightTopDesion();
    static engine::Vec2 leftBottomDesion();
    static engine::Vec2 rightBottomDesion();
    static engine::Vec2 leftBottom();
    static engine::Vec2 rightBottom();
    static engine::Vec2 leftTop();
    static engine::Vec2 rightTop();
    static engine::Vec2 center();
    static engine::Vec2 bottom();
    static engine::Vec2 top();
    static engine::Vec2 left();
    static engine::Vec2 right();
    static engine::Rect getVisibleRect();
    static engine::Vec2 cellToPixel(int cx, int cy);
    static engine::Vec2 pixelToCell(float x, float y);

    // UTF-8 texts, character by character; results are cut to the label buffers.
    static int GetLenUnicode(std::string_view s);
    static std::string substrUnicode(std::string_view s, int start, int count);
    static std::string addReturnChar(std::string_view s, int n);
    static std::string replaceChar(std::string_view s, char a, char b);
    static std::string replaceDeli(std::string_view s, char c);

    // Menus: every item but the page buttons 7777…7780, then the menu.
    static void setMenuChildrenEnable(engine::Menu* menu, bool on);

    // Stored strings and numbers.
    // A stored value: the text scrambled with key type 3 and Base64-encoded.
    static std::string encodeStoredString(std::string_view text);
    static std::string decodeStoredString(std::string_view stored);
    // The leading decimal integer of a text (0 when there is none), clamped to 32 bits.
    static int32_t toInt(std::string_view text);
    static int64_t toInt64(std::string_view text);

private:
    static void initScreenPositions();
    static std::string checkedFormat(std::string_view format, const FormatResult& result);
};
