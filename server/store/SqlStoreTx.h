// The store's operations written once in SQL that SQLite and PostgreSQL both
// speak, over whichever connection the transaction holds.
#pragma once

#include <functional>
#include <string>

#include "server/store/SqlSession.h"
#include "server/store/Store.h"

namespace server {

// A LIKE pattern (with ESCAPE '\\') matching texts that hold text: its "%"
// and "_" match only themselves.
std::string likePattern(const std::string& text);

// Besides the session reference an object has no state, so it costs nothing to make and is valid
// only as long as that session. The static functions take the session directly and deal with whole
// transactions; the overrides are the single steps a work function calls through StoreTx while its
// transaction is open.
class SqlStoreTx : public StoreTx {
public:
    explicit SqlStoreTx(SqlSession& session) : db_(session) {}

    // Applies the migrations not applied yet, in one transaction opened with
    // `begin`; `lock` (when not empty) runs first, so two processes starting
    // at once migrate one after the other.
    static void migrate(SqlSession& session, const std::string& begin, const std::string& lock,
                        const std::string& idColumn);
    // One request's transaction: opened with `begin`, the work run and
    // committed; a conflict rolls back and runs the work again, up to
    // `attempts` times; any other failure rolls back and propagates.
    static void run(SqlSession& session, const std::string& begin, int attempts,
                    const std::function<void(StoreTx&)>& work);
    // The store answers: its version row reads in a transaction.
    static bool answers(Store& store);

    std::optional<Army> armyByName(std::string_view name) override;
    std::optional<Army> armyById(int64_t id) override;
    std::optional<int64_t> insertArmy(const Army& army) override;
    void recordSeen(int64_t armyId, const ArmySeen& seen) override;
    void setPasswordHash(int64_t armyId, const std::string& hash) override;
    void setInstall(int64_t armyId, const std::string& installId, int channel, int language) override;
    void setBlocked(int64_t armyId, bool blocked) override;
    // Backup::backupDate is what tells days apart, so three uploads with the same backupDate raise
    // backupCount() by one, not three.
    void putBackup(int64_t armyId, const Backup& backup) override;
    std::optional<Backup> latestBackup(int64_t armyId) override;
    int backupCount(int64_t armyId) override;
    void replaceRoleCopies(int64_t armyId, const std::vector<RoleCopy>& roles) override;
    std::vector<RoleCopy> roleCopies(int64_t armyId) override;
    int64_t issueTransferCode(const TransferCode& code) override;
    // The time comes from the caller, so one request can use the same now for this lookup and for
    // the useTransferCode() that follows.
    std::optional<TransferCode> liveTransferCode(int64_t armyId, int64_t now) override;
    // Two requests may both have read the same live code; only the one that gets true here may go
    // on to hand out the snapshot.
    bool useTransferCode(int64_t codeId, int64_t now) override;
    // The count is part of the caller's transaction: a work function that throws after this call
    // rolls the attempt back too, so a refusal that should count has to return normally.
    int failTransferCode(int64_t codeId) override;
    void revokeTransferCode(int64_t codeId, int64_t now) override;
    VersionConfig versionConfig() override;
    void setVersionConfig(const VersionConfig& config) override;
    std::optional<std::string> helpText(int number, int language) override;
    void putHelpText(int number, int language, const std::string& text) override;
    int64_t postMessage(const Message& message) override;
    // Takes the same three filters as messages(), and a caller must pass the same values to both
    // for paging to add up: with 25 messages and a limit of 10, offset 20 gives the last 5.
    int messageCount(int category, int64_t armyId, int language) override;
    std::vector<Message> messages(int category, int64_t armyId, int language, int offset, int limit) override;
    // Pass before exactly as it was read, since its level and points are the condition: if it says
    // level 4 and the row is at 5 by now, nothing is written and the result is false.
    bool setStanding(const Army& before, int level, const std::array<int64_t, 9>& points) override;
    void setSyncState(int64_t armyId, const std::string& serial, int policyAgreed) override;
    std::array<int64_t, 8> ore(int64_t armyId, const std::array<int64_t, 8>& start) override;
    std::vector<OwnedPiece> ownedEquipment(int64_t armyId) override;
    LeagueCodes leagueCodes(int64_t armyId) override;
    std::optional<SignInRecord> signIn(int64_t armyId) override;
    // before is the unchanged result of signIn(), nullopt included; nullopt for an army that
    // already has a record gives false.
    bool putSignIn(int64_t armyId, const std::optional<SignInRecord>& before, const SignInRecord& after) override;
    void putNpcArmies(const std::vector<NpcArmy>& armies) override;
    std::vector<NpcArmy> npcArmies() override;
    std::optional<NpcArmy> npcArmy(std::string_view key) override;
    std::optional<Army> armyByKey(std::string_view key) override;
    int lobbyCount(const LobbyFilter& filter) override;
    std::vector<LobbyEntry> lobbyPage(const LobbyFilter& filter, int offset, int limit) override;
    bool isFriend(int64_t armyId, int64_t friendId) override;
    int friendCount(int64_t armyId) override;
    void setFriend(int64_t armyId, int64_t friendId, bool on, int64_t now) override;
    std::optional<StoredList> storedList(int64_t armyId, int kind) override;
    std::vector<StoredList> storedLists(int64_t armyId) override;
    void putStoredList(int64_t armyId, const StoredList& list) override;
    // The order is not that of OwnedPiece::stats: mp comes first here and last there. stats[0] (a)
    // adds to element 1, stats[8] (hp) to element 9 and stats[9] (mp) to element 0.
    std::array<int64_t, 10> equipmentBonus(int64_t armyId, int oldId) override;
    // Unlike setStanding() this has no before to compare with, so points computed from a read must
    // come from a read in the same transaction.
    void setPoints(int64_t armyId, const std::array<int64_t, 9>& points) override;
    void recordFigures(int64_t armyId, int64_t expPlus, int64_t abPlus, int64_t ab, int64_t grantedExp) override;
    std::optional<BattleSession> openBattleSession(int64_t armyId) override;
    std::optional<BattleSession> battleSession(std::string_view reportKey) override;
    void insertBattleSession(const BattleSession& session) override;
    void closeBattleSession(std::string_view reportKey, int status, int64_t at, const std::string& answer) override;
    void putBattleRecord(const BattleRecord& record) override;
    void putProvinces(const std::vector<Province>& provinces) override;
    std::vector<Province> provinces() override;
    std::optional<ProvinceStanding> provinceStanding(int64_t armyId, int n) override;
    void putProvinceStanding(int64_t armyId, int n, const ProvinceStanding& standing) override;
    std::vector<ProvinceArmy> provinceLeaders(int n, int limit) override;
    std::vector<ProvinceArmy> provinceDefenders(int n) override;
    void addPieceExp(int64_t armyId, int oldId, int64_t exp) override;
    std::optional<BattleRecord> battleRecord(std::string_view reportKey) override;
    int64_t toolBalance(int64_t armyId) override;
    // Test whether the result holds a value, not whether it is zero: a balance of 30 changed by
    // -30 answers 0, while -50 answers nullopt and leaves 30.
    std::optional<int64_t> changeToolBalance(int64_t armyId, int64_t delta) override;
    // The eight slots change together or not at all: with 4 in slot 0, a delta of -5 there and +3
    // in slot 1 answers nullopt, and slot 1 stays as it was.
    std::optional<OreAmounts> changeOre(int64_t armyId, const OreAmounts& start, const OreAmounts& delta) override;
    std::vector<OwnedTool> ownedTools(int64_t armyId) override;
    bool changeTool(int64_t armyId, std::string_view key, int64_t delta) override;
    int64_t insertPiece(int64_t armyId, const OwnedPiece& piece) override;
    std::optional<OwnedPiece> piece(int64_t armyId, int64_t eaid) override;
    void setWearer(int64_t armyId, int64_t eaid, int64_t roleid, int64_t roleidb) override;
    // fromLv keeps one upgrade from being applied twice: when two requests both saw level 3, the
    // first moves the piece to 4 and the second gets false.
    bool levelUpPiece(int64_t armyId, int64_t eaid, int64_t fromLv, const PieceValues& values, int64_t exp) override;
    void updateRoleCopy(int64_t armyId, const RoleCopy& role) override;
    void setDivine(int64_t armyId, int oldId) override;
    void setVipStatus(int64_t armyId, int vipStatus) override;
    std::optional<League> league(std::string_view code) override;
    std::optional<Membership> membership(int64_t armyId) override;
    bool insertLeague(const League& league) override;
    void deleteLeague(std::string_view code) override;
    void setLeader(std::string_view code, int64_t armyId) override;
    void setNotice(std::string_view code, const std::string& notice) override;
    // false does not say which condition failed; a caller that must tell a full league from an
    // army already in one has to ask membership() or memberCount().
    bool addMember(std::string_view code, int64_t armyId, int rank, int64_t now, int limit) override;
    void removeMember(int64_t armyId) override;
    void setRank(int64_t armyId, int rank) override;
    // With rank 2 joined at 50, rank 1 at 200 and rank 1 at 100, the last is chosen: rank decides
    // before the joining time. nullopt means the leader has no other member to follow.
    std::optional<int64_t> successor(std::string_view code, int64_t leaderId) override;
    int memberCount(std::string_view code) override;
    std::vector<LeagueArmy> members(std::string_view code, int offset, int limit) override;
    bool addApplication(std::string_view code, int64_t armyId, int64_t now) override;
    bool hasApplication(std::string_view code, int64_t armyId) override;
    void dropApplication(std::string_view code, int64_t armyId) override;
    void dropApplications(int64_t armyId) override;
    int applicationCount(std::string_view code) override;
    std::vector<LeagueArmy> applicants(std::string_view code, int offset, int limit) override;
    int leagueCount(const std::string& nameContains) override;
    std::vector<League> leagues(const std::string& nameContains, int offset, int limit) override;
    bool spendFunds(std::string_view code, int64_t amount) override;
    void addFunds(std::string_view code, int64_t amount) override;
    void putGift(std::string_view code, int64_t fromArmy, int64_t toArmy, int64_t amount1, int64_t amount2,
                 int64_t at) override;

private:
    // Gets neither begin nor lock, so the transaction must be open already. idColumn is the
    // engine's own wording for a self-numbering key, which SQLite and PostgreSQL spell
    // differently.
    static void migrateInside(SqlSession& session, const std::string& idColumn);
    // The filter's values leave through `values`, not in the returned text. A session binds them
    // by position, so their order has to match the statement's parameters, and anything a caller
    // adds must keep to that order.
    std::string lobbyFrom(const LobbyFilter& filter, std::vector<SqlValue>& values) const;
    // Keep the SQL text constant and pass what varies in values: SqliteSession keeps one prepared
    // statement per distinct text, so an id written into the text would add a statement for each
    // id.
    std::vector<SqlRow> q(const std::string& sql, const std::vector<SqlValue>& values = {}) {
        return db_.query(sql, values);
    }

    // Borrowed, not owned: the store's lease keeps the connection for the length of the
    // transaction.
    SqlSession& db_;
};

}  // namespace server
