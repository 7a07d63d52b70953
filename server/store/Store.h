// The server's storage: one interface, two implementations (SQLite embedded,
// PostgreSQL to scale out). A request runs as one transaction: transact()
// hands the handler a StoreTx, commits when it returns and rolls back when it
// throws; a write conflict with another process reruns the whole function.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// The store could not do its work (not a refusal of the request).
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Another transaction changed what this one read; transact() runs it again.
struct StoreConflict : StoreError {
    using StoreError::StoreError;
};

struct Army {
    int64_t id = 0;
    std::string key;   // stable public identity in lists; never starts with "of"
    std::string name;  // unique, as typed
    std::string email;
    std::string passwordHash;  // Argon2id string
    std::string installId;
    std::string deviceDesc;
    std::string serial;
    int channel = 0;
    int language = 0;
    int clientVersion = 0;
    int64_t createdAt = 0;
    int64_t lastSeenAt = 0;
    int level = 0;
    int vipLevel = 0;
    int vipStatus = 0;
    std::array<int64_t, 9> points{};
    int policyAgreed = 0;
    int armyGrade = 0;
    std::string infoText;
    int64_t truceUntil = 0;
    bool blocked = false;
};

// What a version check reports about the army (last seen, for the operator).
struct ArmySeen {
    std::string installId;
    std::string deviceDesc;
    int channel = 0;
    int language = 0;
    int clientVersion = 0;
    int64_t seenAt = 0;
    int64_t stagesCleared = 0;
    int64_t rolesExp = 0;
    int64_t rolesOwned = 0;
    int wins = 0;
    int fails = 0;
    int vipReported = 0;
    int topOldId = 0;
    int topExp = 0;
    int64_t totalExp = 0;  // T1
    int64_t maxExp = 0;    // T2
};

struct Backup {
    std::string envText;  // the password field blanked
    std::string rolesText;
    std::string deviceDesc;
    std::string source;  // chk_ver, createarmy, incode, armysync
    int64_t receivedAt = 0;
    int backupDate = 0;  // YYYYMMDD of the server's day
};

// One role as parsed from the army's latest uploaded texts.
struct RoleCopy {
    int recordNo = 0;
    int oldId = 0;
    std::string name;
    int level = 0;
    int kind = 0;
    int skillKind = 0;
    int64_t exp = 0;
    int64_t fame = 0;
    std::array<int, 9> abilities{};
    std::array<int, 12> waza{};
    int wins = 0;
    int fails = 0;
    std::string kamiToken;
    bool divine = false;  // the server's record of a divine-rank tool used on it
};

// Shops, tools and equipment.
struct OwnedTool {
    std::string key;
    int64_t count = 0;
};

// Ore amounts by slot 0..7; slot 0 is the equipment and ore shops' currency.
using OreAmounts = std::array<int64_t, 8>;

struct TransferCode {
    int64_t id = 0;
    int64_t armyId = 0;
    std::string codeHash;  // digest of the code; the code itself is never stored
    std::string envText;   // the snapshot, password field blanked
    std::string rolesText;
    int64_t issuedAt = 0;
    int64_t expiresAt = 0;
    int64_t usedAt = 0;
    int attempts = 0;
};

struct VersionConfig {
    int newestVersion = 119;
    int updateKind = 0;  // 0, 2 optional; 1 mandatory
    std::string updateMessage;
    std::string notice;
    std::string shareText;
    int value4 = 0;
    std::string text7;
    int value8 = 0;
    std::string text14;
};

struct Message {
    int category = 0;
    int language = 3;
    int64_t armyId = 0;  // 0: for everyone
    std::string title;
    std::string body;
    int64_t publishedAt = 0;
};

// Home base: the army's figures, ore, equipment, league and sign-in.
struct OwnedPiece {
    int64_t eaid = 0;  // issued by the store, 1 or more
    int64_t eqid = 0;
    int64_t lv = 0;
    int64_t roleid = 0;  // the wearer's old ID, 0 when not worn
    int64_t roleidb = 0;
    int64_t exp = 0;
    std::array<int64_t, 10> stats{};  // a, d, fara, fard, cea, ced, speed, luck, hp, mp
};
using PieceValues = std::array<int64_t, 10>;  // a piece's stats in that order

struct LeagueCodes {
    std::string led;        // the league the army leads, "" for none
    std::string belongsTo;  // the league it is a member of, "" for none
};

struct SignInRecord {
    int lastDate = 0;    // YYYYMMDD of the server's day
    int daysSigned = 0;  // in the current cycle
    int cycleStart = 0;  // YYYYMMDD
};

// Duels and lobbies.

// A computer-run army from the designer's table: never logs in, defends
// with its table team (five-field entries).
struct NpcArmy {
    std::string key;  // starts with "of"
    std::string name;
    int level = 1;
    std::string team;
    std::string speech;  // lines joined by "_"
    int64_t costP1 = 0;
    int64_t costP2 = 0;
};

// Which armies a lobby list holds and in what order. Every value is bound,
// never spliced into the statement.
struct LobbyFilter {
    enum class Order { Ladder, NearLevel };
    int64_t viewerId = 0;
    bool friendsOnly = false;
    std::string nameContains;  // "" for any
    int minLevel = 0;
    int maxLevel = 1 << 30;
    bool vipOnly = false;
    Order order = Order::Ladder;
    int nearLevel = 0;
};

// One listable army: a player's with a defence list, or a computer-run one.
struct LobbyEntry {
    int64_t armyId = 0;  // 0 for a computer-run army
    std::string key;
    std::string name;
    int level = 0;
    std::array<int64_t, 5> points{};  // P1-P5
    int vipLevel = 0;
    int armyGrade = 0;
    bool friendOfViewer = false;
    int64_t costP1 = 0;  // the table's price of a computer-run army
    int64_t costP2 = 0;
};

// A work or province list as the server last accepted it.
struct StoredList {
    int kind = 0;
    std::string listText;     // role numbers joined by "-"
    std::string entriesText;  // role texts with the server's equipment sums, joined by "#"
    int64_t savedAt = 0;
};

struct BattleSession {
    enum Status { Open = 0, Reported = 1, Abandoned = 2, Refused = 3 };
    std::string reportKey;
    int64_t armyId = 0;
    std::string opponentKey;
    int kind = 1;  // 1 duel, 2 normal war, 3 province war
    int province = 0;  // 1-13 for a province war
    int tactic = 0;    // the defender's tactic served
    int64_t openedAt = 0;
    int64_t costP1 = 0;
    int64_t costP2 = 0;
    int heads = 0;
    std::string servedTeam;
    int multiplier = 1;
    int ownGrade = 0;
    int enemyGrade = 0;
    std::string bonuses;         // the attacker's VIP rate at the start
    std::string attackOldIds;    // "_"-joined
    std::string recruitableOldIds;
    int64_t reportedAt = 0;
    std::string cachedAnswer;
    int status = Open;
};

struct BattleRecord {
    std::string reportKey;
    int result = 0;
    int turns = 0;
    int headsTaken = 0;
    int headsLost = 0;
    int64_t expGained = 0;
    std::string recruits;
    std::string survivors;
    int touchX = 0;
    int touchY = 0;
    std::string rewards;
};

// Provinces: the designer's state and news, and each army's standing there.
struct Province {
    int n = 0;
    int state = 0;  // 0 closed, 2 league war, other open
    std::string news;
};

struct ProvinceStanding {
    int64_t merit = 0;
    int64_t honour = 0;
    int64_t wins = 0;    // wars won in the province, attacking or defending
    int64_t losses = 0;
    int tactic = 0;      // 0-4
};

// A player army as a province ranks or lists it.
struct ProvinceArmy {
    int64_t armyId = 0;
    std::string key;
    std::string name;
    int level = 0;
    int64_t merit = 0;
};

// Leagues.
struct League {
    std::string code;  // 7 characters or more, no separators
    std::string name;
    std::string notice;
    int level = 1;
    int64_t leaderId = 0;
    std::string motto;
    int64_t funds = 0;
    int64_t createdAt = 0;
    int members = 0;  // as read, not stored
};

struct Membership {
    std::string code;
    int rank = 0;  // 0 leader .. 3 member
};

// A member or applicant as a league list shows it.
struct LeagueArmy {
    int64_t armyId = 0;
    std::string key;
    std::string name;
    int level = 0;
    int vipLevel = 0;
    int rank = 0;  // -1 for an applicant
};

class StoreTx {
public:
    virtual ~StoreTx() = default;

    virtual std::optional<Army> armyByName(std::string_view name) = 0;
    virtual std::optional<Army> armyById(int64_t id) = 0;
    // The new army's id; nullopt when its name or key is taken.
    virtual std::optional<int64_t> insertArmy(const Army& army) = 0;
    virtual void recordSeen(int64_t armyId, const ArmySeen& seen) = 0;
    virtual void setPasswordHash(int64_t armyId, const std::string& hash) = 0;
    virtual void setInstall(int64_t armyId, const std::string& installId, int channel, int language) = 0;
    virtual void setBlocked(int64_t armyId, bool blocked) = 0;

    // One backup per army and server day: a later one that day replaces it.
    virtual void putBackup(int64_t armyId, const Backup& backup) = 0;
    virtual std::optional<Backup> latestBackup(int64_t armyId) = 0;
    virtual int backupCount(int64_t armyId) = 0;
    virtual void replaceRoleCopies(int64_t armyId, const std::vector<RoleCopy>& roles) = 0;
    virtual std::vector<RoleCopy> roleCopies(int64_t armyId) = 0;

    // Issuing revokes every other live code of the army.
    virtual int64_t issueTransferCode(const TransferCode& code) = 0;
    // The army's unused, unexpired code.
    virtual std::optional<TransferCode> liveTransferCode(int64_t armyId, int64_t now) = 0;
    // Marks it used; false when another request used it first.
    virtual bool useTransferCode(int64_t codeId, int64_t now) = 0;
    // One more wrong attempt; returns the attempts so far.
    virtual int failTransferCode(int64_t codeId) = 0;
    virtual void revokeTransferCode(int64_t codeId, int64_t now) = 0;

    virtual VersionConfig versionConfig() = 0;
    virtual void setVersionConfig(const VersionConfig& config) = 0;

    virtual std::optional<std::string> helpText(int number, int language) = 0;
    virtual void putHelpText(int number, int language, const std::string& text) = 0;

    virtual int64_t postMessage(const Message& message) = 0;
    // Messages of a category in a language, those for everyone and those for
    // armyId (0: for everyone only), newest first.
    virtual int messageCount(int category, int64_t armyId, int language) = 0;
    virtual std::vector<Message> messages(int category, int64_t armyId, int language, int offset, int limit) = 0;

    // Home base.
    // Writes level and points only when the army still has before's level and
    // points; false when another request changed them first.
    virtual bool setStanding(const Army& before, int level, const std::array<int64_t, 9>& points) = 0;
    virtual void setSyncState(int64_t armyId, const std::string& serial, int policyAgreed) = 0;
    // The army's ore in slot order; a first look gives it the start amounts.
    virtual std::array<int64_t, 8> ore(int64_t armyId, const std::array<int64_t, 8>& start) = 0;
    virtual std::vector<OwnedPiece> ownedEquipment(int64_t armyId) = 0;
    virtual LeagueCodes leagueCodes(int64_t armyId) = 0;
    virtual std::optional<SignInRecord> signIn(int64_t armyId) = 0;
    // Writes after only when the stored record is still before (none: no
    // record yet); false when another sign-in came first.
    virtual bool putSignIn(int64_t armyId, const std::optional<SignInRecord>& before, const SignInRecord& after) = 0;

    // Duels and lobbies.
    // Replaces the computer-run armies with these (by key): the table is the truth.
    virtual void putNpcArmies(const std::vector<NpcArmy>& armies) = 0;
    virtual std::vector<NpcArmy> npcArmies() = 0;
    virtual std::optional<NpcArmy> npcArmy(std::string_view key) = 0;
    virtual std::optional<Army> armyByKey(std::string_view key) = 0;
    virtual int lobbyCount(const LobbyFilter& filter) = 0;
    virtual std::vector<LobbyEntry> lobbyPage(const LobbyFilter& filter, int offset, int limit) = 0;
    virtual bool isFriend(int64_t armyId, int64_t friendId) = 0;
    virtual int friendCount(int64_t armyId) = 0;
    virtual void setFriend(int64_t armyId, int64_t friendId, bool on, int64_t now) = 0;
    virtual std::optional<StoredList> storedList(int64_t armyId, int kind) = 0;
    virtual std::vector<StoredList> storedLists(int64_t armyId) = 0;
    virtual void putStoredList(int64_t armyId, const StoredList& list) = 0;
    // Sums of the army's pieces worn by this old ID: mp, a, d, fara, fard, cea, ced, speed, luck, hp.
    virtual std::array<int64_t, 10> equipmentBonus(int64_t armyId, int oldId) = 0;
    virtual void setPoints(int64_t armyId, const std::array<int64_t, 9>& points) = 0;
    // The figures a team request carries, and the experience the server granted.
    virtual void recordFigures(int64_t armyId, int64_t expPlus, int64_t abPlus, int64_t ab, int64_t grantedExp) = 0;
    virtual std::optional<BattleSession> openBattleSession(int64_t armyId) = 0;
    virtual std::optional<BattleSession> battleSession(std::string_view reportKey) = 0;
    virtual void insertBattleSession(const BattleSession& session) = 0;
    virtual void closeBattleSession(std::string_view reportKey, int status, int64_t at, const std::string& answer) = 0;
    virtual void putBattleRecord(const BattleRecord& record) = 0;
    virtual std::optional<BattleRecord> battleRecord(std::string_view reportKey) = 0;
    // Shops, tools and equipment. A change that would take a balance or a
    // count below zero changes nothing and answers nullopt / false, decided
    // by the store in the one statement that writes it.
    virtual int64_t toolBalance(int64_t armyId) = 0;
    virtual std::optional<int64_t> changeToolBalance(int64_t armyId, int64_t delta) = 0;
    // The amounts after the change; an army's first ore starts at start, as in ore().
    virtual std::optional<OreAmounts> changeOre(int64_t armyId, const OreAmounts& start, const OreAmounts& delta) = 0;
    // Tools with a count above zero, by key.
    virtual std::vector<OwnedTool> ownedTools(int64_t armyId) = 0;
    virtual bool changeTool(int64_t armyId, std::string_view key, int64_t delta) = 0;
    // The new piece's eaid (1 or more).
    virtual int64_t insertPiece(int64_t armyId, const OwnedPiece& piece) = 0;
    virtual std::optional<OwnedPiece> piece(int64_t armyId, int64_t eaid) = 0;
    virtual void setWearer(int64_t armyId, int64_t eaid, int64_t roleid, int64_t roleidb) = 0;
    // The piece at level fromLv rises one level with these values and spends
    // exp; false when it is no longer at fromLv or has less experience.
    virtual bool levelUpPiece(int64_t armyId, int64_t eaid, int64_t fromLv, const PieceValues& values, int64_t exp) = 0;
    // The role copy's level, kind, experience and abilities as a tool changed them.
    virtual void updateRoleCopy(int64_t armyId, const RoleCopy& role) = 0;
    virtual void setDivine(int64_t armyId, int oldId) = 0;
    virtual void setVipStatus(int64_t armyId, int vipStatus) = 0;

    // Provinces. The designer's table replaces the stored states and news.
    virtual void putProvinces(const std::vector<Province>& provinces) = 0;
    virtual std::vector<Province> provinces() = 0;
    virtual std::optional<ProvinceStanding> provinceStanding(int64_t armyId, int n) = 0;
    virtual void putProvinceStanding(int64_t armyId, int n, const ProvinceStanding& standing) = 0;
    // Player armies with merit above zero in n, highest first (ties: the older army).
    virtual std::vector<ProvinceArmy> provinceLeaders(int n, int limit) = 0;
    // Player armies, not blocked, with a non-empty defence list of n, by name.
    virtual std::vector<ProvinceArmy> provinceDefenders(int n) = 0;
    // Adds exp to every piece of the army worn by this old ID.
    virtual void addPieceExp(int64_t armyId, int oldId, int64_t exp) = 0;
    // Leagues. Membership is one row per army; the conditional writes decide
    // in the statement itself, so two requests at once cannot both pass.
    virtual std::optional<League> league(std::string_view code) = 0;
    virtual std::optional<Membership> membership(int64_t armyId) = 0;
    // False when the code or the name is taken.
    virtual bool insertLeague(const League& league) = 0;
    virtual void deleteLeague(std::string_view code) = 0;
    virtual void setLeader(std::string_view code, int64_t armyId) = 0;
    virtual void setNotice(std::string_view code, const std::string& notice) = 0;
    // Adds the army when it is in no league and the league has fewer than
    // limit members; false otherwise.
    virtual bool addMember(std::string_view code, int64_t armyId, int rank, int64_t now, int limit) = 0;
    virtual void removeMember(int64_t armyId) = 0;
    virtual void setRank(int64_t armyId, int rank) = 0;
    // The member with the highest rank (lowest number) who joined first, leader excluded.
    virtual std::optional<int64_t> successor(std::string_view code, int64_t leaderId) = 0;
    virtual int memberCount(std::string_view code) = 0;
    virtual std::vector<LeagueArmy> members(std::string_view code, int offset, int limit) = 0;
    // False when the army applied there already.
    virtual bool addApplication(std::string_view code, int64_t armyId, int64_t now) = 0;
    virtual bool hasApplication(std::string_view code, int64_t armyId) = 0;
    virtual void dropApplication(std::string_view code, int64_t armyId) = 0;
    virtual void dropApplications(int64_t armyId) = 0;
    virtual int applicationCount(std::string_view code) = 0;
    virtual std::vector<LeagueArmy> applicants(std::string_view code, int offset, int limit) = 0;
    // Leagues whose name holds nameContains ("" for all), largest first.
    virtual int leagueCount(const std::string& nameContains) = 0;
    virtual std::vector<League> leagues(const std::string& nameContains, int offset, int limit) = 0;
    // Takes amount from the funds when they cover it; false otherwise.
    virtual bool spendFunds(std::string_view code, int64_t amount) = 0;
    virtual void addFunds(std::string_view code, int64_t amount) = 0;
    virtual void putGift(std::string_view code, int64_t fromArmy, int64_t toArmy, int64_t amount1, int64_t amount2,
                         int64_t at) = 0;
};

class Store {
public:
    virtual ~Store() = default;

    // Runs work in one transaction on a pooled connection; StoreConflict
    // reruns it (a few times), any other exception rolls back and propagates.
    virtual void transact(const std::function<void(StoreTx&)>& work) = 0;
    // True when the store answers a trivial query.
    virtual bool healthy() = 0;
    // How many requests may use the store at once: the worker pool's size.
    virtual int connections() const = 0;
};

// "sqlite:PATH" (or a bare path) and "postgresql://..." name a store; throws
// StoreError for anything else or when it cannot be opened and migrated.
std::unique_ptr<Store> openStore(const std::string& spec, int connections);

}  // namespace server
