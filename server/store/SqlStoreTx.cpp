// Store operations in the SQL both databases speak: "?" values only,
// RETURNING for new ids and for "did this update happen", ON CONFLICT for
// upserts, so an error never has to be caught inside a transaction.
#include "server/store/SqlStoreTx.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <thread>

#include "server/store/Schema.h"

namespace server {
namespace {

// readArmy reads these thirty columns by position, 0 to 29, so a column added in the middle shifts
// every index after it.
constexpr const char* kArmyColumns =
    "army_id, army_key, name, email, password_hash, install_id, device_desc, serial, channel, language, "
    "client_version, created_at, last_seen_at, level, vip_level, vip_status, p1, p2, p3, p4, p5, p6, p7, p8, p9, "
    "policy_agreed, army_grade, info_text, truce_until, blocked";

int num(const SqlRow& r, size_t k) { return static_cast<int>(r.integer(k)); }

Army readArmy(const SqlRow& r) {
    Army a;
    a.id = r.integer(0);
    a.key = r.text(1);
    a.name = r.text(2);
    a.email = r.text(3);
    a.passwordHash = r.text(4);
    a.installId = r.text(5);
    a.deviceDesc = r.text(6);
    a.serial = r.text(7);
    a.channel = num(r, 8);
    a.language = num(r, 9);
    a.clientVersion = num(r, 10);
    a.createdAt = r.integer(11);
    a.lastSeenAt = r.integer(12);
    a.level = num(r, 13);
    a.vipLevel = num(r, 14);
    a.vipStatus = num(r, 15);
    // p1 to p9 fill columns 16 to 24, which is why the next field is read from 25.
    for (size_t k = 0; k < 9; ++k) a.points[k] = r.integer(16 + k);
    a.policyAgreed = num(r, 25);
    a.armyGrade = num(r, 26);
    a.infoText = r.text(27);
    a.truceUntil = r.integer(28);
    a.blocked = r.integer(29) != 0;
    return a;
}

// Packs an array into one text column: {3, 0, 7} becomes "3_0_7", with no separator at either end.
// splitNumbers reads it back.
template <typename T, size_t N>
std::string joinNumbers(const std::array<T, N>& values) {
    std::string out;
    for (size_t k = 0; k < N; ++k) out += (k ? "_" : "") + std::to_string(values[k]);
    return out;
}

// The array starts as zeros and the text may hold fewer or more than N numbers: absent ones stay 0
// and surplus ones are ignored.
template <size_t N>
std::array<int, N> splitNumbers(const std::string& text) {
    std::array<int, N> values{};
    size_t k = 0, start = 0;
    // For "3__7" and N = 4, the passes read 3, then an empty part that stays 0, then 7. The start
    // is then 5, past the length of 4, so the loop ends and the fourth value is 0. The k < N test
    // keeps longer text from writing past the array.
    while (k < N && start <= text.size()) {
        const size_t end = std::min(text.find('_', start), text.size());
        std::from_chars(text.data() + start, text.data() + end, values[k++]);
        start = end + 1;
    }
    return values;
}

// Used in the RETURNING clause of changeOre; readOre takes the columns by position from 0.
constexpr const char* kOreColumns = "ore0, ore1, ore2, ore3, ore4, ore5, ore6, ore7";

OreAmounts readOre(const SqlRow& r) {
    OreAmounts out{};
    for (size_t k = 0; k < out.size(); ++k) out[k] = r.integer(k);
    return out;
}

// The ten values from a to mp sit at positions 6 to 15 and fill stats in this order. insertPiece
// and levelUpPiece bind their values in the same order, so the three have to change together.
constexpr const char* kPieceColumns =
    "eaid, eqid, lv, roleid, roleidb, exp, a, d, fara, fard, cea, ced, speed, luck, hp, mp";

OwnedPiece readPiece(const SqlRow& r) {
    OwnedPiece p;
    p.eaid = r.integer(0);
    p.eqid = r.integer(1);
    p.lv = r.integer(2);
    p.roleid = r.integer(3);
    p.roleidb = r.integer(4);
    p.exp = r.integer(5);
    for (size_t k = 0; k < p.stats.size(); ++k) p.stats[k] = r.integer(6 + k);
    return p;
}

// Gives 0 when there is no row, so callers can't tell a missing row from a stored 0. That suits
// counts and balances; where the difference matters, the methods test rows.empty() themselves.
int64_t one(const std::vector<SqlRow>& rows) { return rows.empty() ? 0 : rows.front().integer(0); }

}  // namespace

// Parsing stops at the first character that isn't part of the number, so "12.5" gives 12. Empty
// text, which is how NULL arrives, and a number too large for 64 bits both leave 0. A column past
// the end throws from at().
int64_t SqlRow::integer(size_t k) const {
    const std::string& t = cells.at(k);
    int64_t v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

// Applies the migrations above the highest recorded version, in the order the list gives them. On
// a new database MAX is NULL and becomes 0, so all with a version above 0 run. It opens no
// transaction itself; migrate() supplies one.
void SqlStoreTx::migrateInside(SqlSession& db, const std::string& idColumn) {
    db.exec("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
    const int64_t current = one(db.query("SELECT COALESCE(MAX(version), 0) FROM schema_version", {}));
    for (const Migration& m : schemaMigrations()) {
        if (m.version <= current) continue;
        for (const std::string& statement : m.statements) db.exec(forDialect(statement, idColumn));
        // The version is recorded in the same transaction as its statements, so a failure undoes
        // both and the next start tries this migration again.
        db.query("INSERT INTO schema_version (version) VALUES (?)", {int64_t{m.version}});
    }
}

std::optional<Army> SqlStoreTx::armyByName(std::string_view name) {
    const auto rows = q(std::string("SELECT ") + kArmyColumns + " FROM army WHERE name = ?", {std::string(name)});
    if (rows.empty()) return std::nullopt;
    return readArmy(rows.front());
}

std::optional<Army> SqlStoreTx::armyById(int64_t id) {
    const auto rows = q(std::string("SELECT ") + kArmyColumns + " FROM army WHERE army_id = ?", {id});
    if (rows.empty()) return std::nullopt;
    return readArmy(rows.front());
}

// The values follow the column list of the INSERT: fifteen here, nine points and five more make
// 29, and the database assigns the id. nullopt means a unique value was already taken; no error is
// thrown, so the transaction stays usable.
std::optional<int64_t> SqlStoreTx::insertArmy(const Army& a) {
    std::vector<SqlValue> v = {a.key,         a.name,          a.email,      a.passwordHash, a.installId,
                               a.deviceDesc,  a.serial,        a.channel,    a.language,     a.clientVersion,
                               a.createdAt,   a.lastSeenAt,    a.level,      a.vipLevel,     a.vipStatus};
    for (int64_t p : a.points) v.emplace_back(p);
    v.insert(v.end(), {a.policyAgreed, a.armyGrade, a.infoText, a.truceUntil, int64_t{a.blocked ? 1 : 0}});
    const auto rows = q(
        "INSERT INTO army (army_key, name, email, password_hash, install_id, device_desc, serial, channel, "
        "language, client_version, created_at, last_seen_at, level, vip_level, vip_status, "
        "p1, p2, p3, p4, p5, p6, p7, p8, p9, policy_agreed, army_grade, info_text, truce_until, blocked) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT DO NOTHING RETURNING army_id",
        v);
    if (rows.empty()) return std::nullopt;
    const int64_t id = rows.front().integer(0);
    // recordSeen only updates army_consistency. Without this row its UPDATE would match nothing
    // and the totals would be lost without an error.
    q("INSERT INTO army_consistency (army_id) VALUES (?)", {id});
    return id;
}

// Spreads one report over three tables: the device and client on the army row, the progress
// figures in army_seen, and the experience totals in army_consistency. The army's own level and
// points are left alone; setStanding changes those.
void SqlStoreTx::recordSeen(int64_t id, const ArmySeen& s) {
    q("UPDATE army SET install_id = ?, device_desc = ?, channel = ?, language = ?, client_version = ?, "
      "last_seen_at = ? WHERE army_id = ?",
      {s.installId, s.deviceDesc, s.channel, s.language, s.clientVersion, s.seenAt, id});
    // The first report creates the row and later ones overwrite it, so the table holds the latest
    // figures and no history.
    q("INSERT INTO army_seen (army_id, stages_cleared, roles_exp, roles_owned, wins, fails, vip_reported, "
      "top_old_id, top_exp, seen_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
      "ON CONFLICT (army_id) DO UPDATE SET stages_cleared = excluded.stages_cleared, "
      "roles_exp = excluded.roles_exp, roles_owned = excluded.roles_owned, wins = excluded.wins, "
      "fails = excluded.fails, vip_reported = excluded.vip_reported, top_old_id = excluded.top_old_id, "
      "top_exp = excluded.top_exp, seen_at = excluded.seen_at",
      {id, s.stagesCleared, s.rolesExp, s.rolesOwned, s.wins, s.fails, s.vipReported, s.topOldId, s.topExp,
       s.seenAt});
    q("UPDATE army_consistency SET total_exp = ?, max_exp = ? WHERE army_id = ?", {s.totalExp, s.maxExp, id});
}

void SqlStoreTx::setPasswordHash(int64_t id, const std::string& hash) {
    q("UPDATE army SET password_hash = ? WHERE army_id = ?", {hash, id});
}

void SqlStoreTx::setInstall(int64_t id, const std::string& installId, int channel, int language) {
    q("UPDATE army SET install_id = ?, channel = ?, language = ? WHERE army_id = ?", {installId, channel, language, id});
}

void SqlStoreTx::setBlocked(int64_t id, bool blocked) {
    q("UPDATE army SET blocked = ? WHERE army_id = ?", {int64_t{blocked ? 1 : 0}, id});
}

// There is one backup per army and date, so a second one for the same date replaces the first. The
// pruning afterwards keeps the thirty newest dates: a 31st pushes out the oldest, and a new backup
// dated before all thirty kept ones is itself removed.
void SqlStoreTx::putBackup(int64_t id, const Backup& b) {
    q("INSERT INTO backup (army_id, backup_date, env_text, roles_text, device_desc, source, received_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (army_id, backup_date) DO UPDATE SET "
      "env_text = excluded.env_text, roles_text = excluded.roles_text, device_desc = excluded.device_desc, "
      "source = excluded.source, received_at = excluded.received_at",
      {id, b.backupDate, b.envText, b.rolesText, b.deviceDesc, b.source, b.receivedAt});
    // A month of days is enough to undo a bad one.
    q("DELETE FROM backup WHERE army_id = ? AND backup_date NOT IN "
      "(SELECT backup_date FROM backup WHERE army_id = ? ORDER BY backup_date DESC LIMIT 30)",
      {id, id});
}

// The newest is judged by backup_date and not by when it was received. The date is selected last
// because the aggregate below fills the fields of Backup in column order.
std::optional<Backup> SqlStoreTx::latestBackup(int64_t id) {
    const auto rows = q(
        "SELECT env_text, roles_text, device_desc, source, received_at, backup_date FROM backup "
        "WHERE army_id = ? ORDER BY backup_date DESC LIMIT 1",
        {id});
    if (rows.empty()) return std::nullopt;
    const SqlRow& r = rows.front();
    return Backup{r.text(0), r.text(1), r.text(2), r.text(3), r.integer(4), num(r, 5)};
}

int SqlStoreTx::backupCount(int64_t id) {
    return static_cast<int>(one(q("SELECT COUNT(*) FROM backup WHERE army_id = ?", {id})));
}

// The list replaces all of the army's rows, so an empty list leaves none.
void SqlStoreTx::replaceRoleCopies(int64_t id, const std::vector<RoleCopy>& roles) {
    // Divine rank is the server's record, not the upload's: it outlives every backup.
    std::vector<int64_t> divine;
    for (const SqlRow& r : q("SELECT old_id FROM role_copy WHERE army_id = ? AND divine = 1", {id}))
        divine.push_back(r.integer(0));
    // The divine ids have to be read before this delete, since the old rows are the only place
    // they are kept.
    q("DELETE FROM role_copy WHERE army_id = ?", {id});
    for (const RoleCopy& r : roles) {
        // A role is divine if either the new list or the old rows say so, so an upload can add the
        // mark but not clear it. The match is on old_id, which still finds the role when its
        // record_no has changed.
        const bool keep = r.divine || std::find(divine.begin(), divine.end(), r.oldId) != divine.end();
        q("INSERT INTO role_copy (army_id, record_no, old_id, name, level, kind, skill_kind, exp, fame, "
          "abilities, waza, wins, fails, kami_token, divine) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {id, r.recordNo, r.oldId, r.name, r.level, r.kind, r.skillKind, r.exp, r.fame, joinNumbers(r.abilities),
           joinNumbers(r.waza), r.wins, r.fails, r.kamiToken, int64_t{keep ? 1 : 0}});
    }
}

std::vector<RoleCopy> SqlStoreTx::roleCopies(int64_t id) {
    std::vector<RoleCopy> roles;
    for (const SqlRow& s : q("SELECT record_no, old_id, name, level, kind, skill_kind, exp, fame, abilities, waza, "
                             "wins, fails, kami_token, divine FROM role_copy WHERE army_id = ? ORDER BY record_no",
                             {id})) {
        RoleCopy r;
        r.recordNo = num(s, 0);
        r.oldId = num(s, 1);
        r.name = s.text(2);
        r.level = num(s, 3);
        r.kind = num(s, 4);
        r.skillKind = num(s, 5);
        r.exp = s.integer(6);
        r.fame = s.integer(7);
        // Both arrays come from single text columns written by joinNumbers. Text with too few
        // numbers gives zeros for the rest, so an empty column reads as all zeros.
        r.abilities = splitNumbers<9>(s.text(8));
        r.waza = splitNumbers<12>(s.text(9));
        r.wins = num(s, 10);
        r.fails = num(s, 11);
        r.kamiToken = s.text(12);
        r.divine = s.integer(13) != 0;
        roles.push_back(std::move(r));
    }
    return roles;
}

// Open codes are revoked before the new one is inserted, which leaves the army with one usable
// code. In the reverse order the UPDATE would revoke the new code as well.
int64_t SqlStoreTx::issueTransferCode(const TransferCode& c) {
    q("UPDATE transfer_code SET revoked_at = ? WHERE army_id = ? AND used_at = 0 AND revoked_at = 0",
      {c.issuedAt, c.armyId});
    return one(q("INSERT INTO transfer_code (army_id, code_hash, env_text, roles_text, issued_at, expires_at) "
                 "VALUES (?, ?, ?, ?, ?, ?) RETURNING code_id",
                 {c.armyId, c.codeHash, c.envText, c.rolesText, c.issuedAt, c.expiresAt}));
}

// Live means not used, not revoked and not yet expired. The comparison is strict, so a code that
// expires at 1000 is already dead when now is 1000. The failed attempts are returned but not
// judged; any limit on them is up to the caller.
std::optional<TransferCode> SqlStoreTx::liveTransferCode(int64_t armyId, int64_t now) {
    const auto rows = q(
        "SELECT code_id, army_id, code_hash, env_text, roles_text, issued_at, expires_at, used_at, attempts "
        "FROM transfer_code WHERE army_id = ? AND used_at = 0 AND revoked_at = 0 AND expires_at > ? "
        "ORDER BY code_id DESC LIMIT 1",
        {armyId, now});
    if (rows.empty()) return std::nullopt;
    const SqlRow& r = rows.front();
    return TransferCode{r.integer(0), r.integer(1), r.text(2),    r.text(3), r.text(4),
                        r.integer(5), r.integer(6), r.integer(7), num(r, 8)};
}

// The conditions make the code single-use: the first call sets used_at and returns true, and a
// second matches no row and returns false. Expiry is tested in liveTransferCode and not here.
bool SqlStoreTx::useTransferCode(int64_t codeId, int64_t now) {
    return !q("UPDATE transfer_code SET used_at = ? WHERE code_id = ? AND used_at = 0 AND revoked_at = 0 "
              "RETURNING code_id",
              {now, codeId})
                .empty();
}

// Returns the count including this failure, or 0 if there is no such code. The addition happens in
// the database, so no attempt is lost to a stale read. It lasts only if the transaction commits:
// throwing out of the work afterwards would undo it.
int SqlStoreTx::failTransferCode(int64_t codeId) {
    return static_cast<int>(
        one(q("UPDATE transfer_code SET attempts = attempts + 1 WHERE code_id = ? RETURNING attempts", {codeId})));
}

// A code that was revoked earlier keeps its first time of revocation.
void SqlStoreTx::revokeTransferCode(int64_t codeId, int64_t now) {
    q("UPDATE transfer_code SET revoked_at = ? WHERE code_id = ? AND revoked_at = 0", {now, codeId});
}

// The settings are one row marked singleton = 1. If it is missing, the defaults of VersionConfig
// are returned and not an error.
VersionConfig SqlStoreTx::versionConfig() {
    const auto rows = q(
        "SELECT newest_version, update_kind, update_message, notice, share_text, value4, text7, value8, text14 "
        "FROM version_config WHERE singleton = 1");
    VersionConfig c;
    if (rows.empty()) return c;
    const SqlRow& r = rows.front();
    c.newestVersion = num(r, 0);
    c.updateKind = num(r, 1);
    c.updateMessage = r.text(2);
    c.notice = r.text(3);
    c.shareText = r.text(4);
    c.value4 = num(r, 5);
    c.text7 = r.text(6);
    c.value8 = num(r, 7);
    c.text14 = r.text(8);
    return c;
}

// Updates the existing row and creates none, so without that row the call changes nothing.
void SqlStoreTx::setVersionConfig(const VersionConfig& c) {
    q("UPDATE version_config SET newest_version = ?, update_kind = ?, update_message = ?, notice = ?, "
      "share_text = ?, value4 = ?, text7 = ?, value8 = ?, text14 = ? WHERE singleton = 1",
      {c.newestVersion, c.updateKind, c.updateMessage, c.notice, c.shareText, c.value4, c.text7, c.value8, c.text14});
}

// The CASE gives 0 to the wanted language and 1 to the others, and the language number breaks
// ties. Asking for 2 when only 1 and 3 exist returns the text for 1. nullopt means the number has
// no text in any language.
std::optional<std::string> SqlStoreTx::helpText(int number, int language) {
    // The player's language first, then any.
    const auto rows = q(
        "SELECT text FROM help_text WHERE number = ? ORDER BY CASE WHEN language = ? THEN 0 ELSE 1 END, language "
        "LIMIT 1",
        {number, language});
    if (rows.empty()) return std::nullopt;
    return rows.front().text(0);
}

void SqlStoreTx::putHelpText(int number, int language, const std::string& text) {
    q("INSERT INTO help_text (number, language, text) VALUES (?, ?, ?) "
      "ON CONFLICT (number, language) DO UPDATE SET text = excluded.text",
      {number, language, text});
}

// An armyId of 0 addresses the message to all armies, since messageCount and messages match 0 as
// well as the reader's own id.
int64_t SqlStoreTx::postMessage(const Message& m) {
    return one(q("INSERT INTO message (category, language, army_id, title, body, published_at) "
                 "VALUES (?, ?, ?, ?, ?, ?) RETURNING message_id",
                 {m.category, m.language, m.armyId, m.title, m.body, m.publishedAt}));
}

// Uses the same conditions as messages(), so that the total fits the pages. Change them together.
int SqlStoreTx::messageCount(int category, int64_t armyId, int language) {
    return static_cast<int>(one(q("SELECT COUNT(*) FROM message WHERE category = ? AND language = ? AND "
                                  "(army_id = 0 OR army_id = ?)",
                                  {category, language, armyId})));
}

std::vector<Message> SqlStoreTx::messages(int category, int64_t armyId, int language, int offset, int limit) {
    std::vector<Message> out;
    // Messages published at the same moment are ordered by id, newest first, so that none is
    // repeated or skipped between pages for want of a fixed order.
    for (const SqlRow& r : q("SELECT category, language, army_id, title, body, published_at FROM message "
                             "WHERE category = ? AND language = ? AND (army_id = 0 OR army_id = ?) "
                             "ORDER BY published_at DESC, message_id DESC LIMIT ? OFFSET ?",
                             {category, language, armyId, limit, offset}))
        out.push_back(Message{num(r, 0), num(r, 1), r.integer(2), r.text(3), r.text(4), r.integer(5)});
    return out;
}

// Home base.

bool SqlStoreTx::setStanding(const Army& before, int level, const std::array<int64_t, 9>& points) {
    // The values must follow the marks: the new level and nine points, the army id, then the old
    // level and nine points, 21 in all. The old values sit in the WHERE clause, so the update
    // takes effect only if the row is still as the caller read it. False means that something
    // changed in between or the army is missing, and nothing was written.
    std::vector<SqlValue> v = {level};
    for (int64_t p : points) v.emplace_back(p);
    v.emplace_back(before.id);
    v.emplace_back(before.level);
    for (int64_t p : before.points) v.emplace_back(p);
    return !q("UPDATE army SET level = ?, p1 = ?, p2 = ?, p3 = ?, p4 = ?, p5 = ?, p6 = ?, p7 = ?, p8 = ?, p9 = ? "
              "WHERE army_id = ? AND level = ? AND p1 = ? AND p2 = ? AND p3 = ? AND p4 = ? AND p5 = ? AND p6 = ? "
              "AND p7 = ? AND p8 = ? AND p9 = ? RETURNING army_id",
              v)
                .empty();
}

void SqlStoreTx::setSyncState(int64_t id, const std::string& serial, int policyAgreed) {
    q("UPDATE army SET serial = ?, policy_agreed = ? WHERE army_id = ?", {serial, policyAgreed, id});
}

// The starting amounts count only on the first call for an army. Later calls leave the stored row
// alone, whatever start holds, and return what is there.
std::array<int64_t, 8> SqlStoreTx::ore(int64_t id, const std::array<int64_t, 8>& start) {
    std::vector<SqlValue> v = {id};
    for (int64_t amount : start) v.emplace_back(amount);
    q("INSERT INTO ore (army_id, ore0, ore1, ore2, ore3, ore4, ore5, ore6, ore7) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
      "ON CONFLICT (army_id) DO NOTHING",
      v);
    const auto rows = q("SELECT ore0, ore1, ore2, ore3, ore4, ore5, ore6, ore7 FROM ore WHERE army_id = ?", {id});
    std::array<int64_t, 8> amounts{};
    // The test for rows guards front(), which must not be called on an empty result; the amounts
    // would then stay 0.
    for (size_t k = 0; k < amounts.size() && !rows.empty(); ++k) amounts[k] = rows.front().integer(k);
    return amounts;
}

std::vector<OwnedPiece> SqlStoreTx::ownedEquipment(int64_t id) {
    std::vector<OwnedPiece> pieces;
    for (const SqlRow& r :
         q(std::string("SELECT ") + kPieceColumns + " FROM owned_equipment WHERE army_id = ? ORDER BY eaid", {id}))
        pieces.push_back(readPiece(r));
    return pieces;
}

// Leading and belonging are looked up in different tables, so either code can be left unset
// without the other. If an army leads several leagues, the oldest is reported.
LeagueCodes SqlStoreTx::leagueCodes(int64_t id) {
    LeagueCodes codes;
    const auto led = q("SELECT code FROM league WHERE leader_army_id = ? ORDER BY created_at LIMIT 1", {id});
    if (!led.empty()) codes.led = led.front().text(0);
    const auto member = q("SELECT league_code FROM league_member WHERE army_id = ?", {id});
    if (!member.empty()) codes.belongsTo = member.front().text(0);
    return codes;
}

std::optional<SignInRecord> SqlStoreTx::signIn(int64_t id) {
    const auto rows = q("SELECT last_sign_date, days_signed, cycle_start FROM sign_in WHERE army_id = ?", {id});
    if (rows.empty()) return std::nullopt;
    return SignInRecord{num(rows.front(), 0), num(rows.front(), 1), num(rows.front(), 2)};
}

// before is what the caller read earlier, and the write goes through only if that still holds.
// With no earlier record the insert must create the row; if another request did so first, the
// result is false.
bool SqlStoreTx::putSignIn(int64_t id, const std::optional<SignInRecord>& before, const SignInRecord& after) {
    if (!before)
        return !q("INSERT INTO sign_in (army_id, last_sign_date, days_signed, cycle_start) VALUES (?, ?, ?, ?) "
                  "ON CONFLICT (army_id) DO NOTHING RETURNING army_id",
                  {id, after.lastDate, after.daysSigned, after.cycleStart})
                    .empty();
    // All three old values are compared, so of two requests that read the same record only one can
    // sign the day, as long as after differs from before.
    return !q("UPDATE sign_in SET last_sign_date = ?, days_signed = ?, cycle_start = ? "
              "WHERE army_id = ? AND last_sign_date = ? AND days_signed = ? AND cycle_start = ? RETURNING army_id",
              {after.lastDate, after.daysSigned, after.cycleStart, id, before->lastDate, before->daysSigned,
               before->cycleStart})
                .empty();
}

int64_t SqlStoreTx::toolBalance(int64_t id) {
    return one(q("SELECT jade FROM tool_balance WHERE army_id = ?", {id}));
}

// Returns the new balance, or nullopt if it would fall below zero. From 50, a change of -50 gives
// 0, while -60 would give -10 and is refused. The insert comes first because the UPDATE needs a
// row to work on.
std::optional<int64_t> SqlStoreTx::changeToolBalance(int64_t id, int64_t delta) {
    q("INSERT INTO tool_balance (army_id) VALUES (?) ON CONFLICT DO NOTHING", {id});
    const auto rows = q("UPDATE tool_balance SET jade = jade + ? WHERE army_id = ? AND jade + ? >= 0 RETURNING jade",
                        {delta, id, delta});
    if (rows.empty()) return std::nullopt;
    return rows.front().integer(0);
}

std::optional<OreAmounts> SqlStoreTx::changeOre(int64_t id, const OreAmounts& start, const OreAmounts& delta) {
    // Called for its side effect and not its result: it creates the row with the starting amounts
    // if the army has none, so that the UPDATE below finds one.
    ore(id, start);
    std::string set, where;
    std::vector<SqlValue> values;
    // Builds "ore0 = ore0 + ?, ore1 = ore1 + ?" and so on. Only the index goes into the text; the
    // amounts are bound as values.
    for (size_t k = 0; k < delta.size(); ++k) {
        set += (k ? ", ore" : "ore") + std::to_string(k) + " = ore" + std::to_string(k) + " + ?";
        values.emplace_back(delta[k]);
    }
    values.emplace_back(id);
    // Each kind adds its own condition, so the change is all or nothing: with ore1 at 5 and a
    // change of -6, no other kind changes either. The deltas are bound a second time, after the
    // id, because these marks come later in the statement.
    for (size_t k = 0; k < delta.size(); ++k) {
        where += " AND ore" + std::to_string(k) + " + ? >= 0";
        values.emplace_back(delta[k]);
    }
    const auto rows =
        q("UPDATE ore SET " + set + " WHERE army_id = ?" + where + " RETURNING " + kOreColumns, values);
    if (rows.empty()) return std::nullopt;
    return readOre(rows.front());
}

std::vector<OwnedTool> SqlStoreTx::ownedTools(int64_t id) {
    std::vector<OwnedTool> tools;
    // A tool used up stays in the table with a count of 0, so the filter keeps it out of the list.
    for (const SqlRow& r : q("SELECT tool_key, count FROM owned_tool WHERE army_id = ? AND count > 0 ORDER BY tool_key",
                             {id}))
        tools.push_back({r.text(0), r.integer(1)});
    return tools;
}

// Works like changeToolBalance, for one tool: a row with count 0 is made if needed, then changed
// unless the result would be negative. Taking 1 from a tool the army never had returns false and
// leaves the zero row behind.
bool SqlStoreTx::changeTool(int64_t id, std::string_view key, int64_t delta) {
    const std::string k(key);
    q("INSERT INTO owned_tool (army_id, tool_key, count) VALUES (?, ?, 0) ON CONFLICT DO NOTHING", {id, k});
    return !q("UPDATE owned_tool SET count = count + ? WHERE army_id = ? AND tool_key = ? AND count + ? >= 0 "
              "RETURNING count",
              {delta, id, k, delta})
                .empty();
}

// The caller's eaid is ignored; the database assigns one and it is returned. Six values and the
// ten stats fill the sixteen marks.
int64_t SqlStoreTx::insertPiece(int64_t id, const OwnedPiece& p) {
    std::vector<SqlValue> v = {id, p.eqid, p.lv, p.roleid, p.roleidb, p.exp};
    for (int64_t value : p.stats) v.emplace_back(value);
    return one(q("INSERT INTO owned_equipment (army_id, eqid, lv, roleid, roleidb, exp, a, d, fara, fard, cea, ced, "
                 "speed, luck, hp, mp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING eaid",
                 v));
}

// The army id is part of the condition, so a piece that belongs to another army is reported as
// nullopt, just like one that doesn't exist.
std::optional<OwnedPiece> SqlStoreTx::piece(int64_t id, int64_t eaid) {
    const auto rows =
        q(std::string("SELECT ") + kPieceColumns + " FROM owned_equipment WHERE army_id = ? AND eaid = ?", {id, eaid});
    if (rows.empty()) return std::nullopt;
    return readPiece(rows.front());
}

void SqlStoreTx::setWearer(int64_t id, int64_t eaid, int64_t roleid, int64_t roleidb) {
    q("UPDATE owned_equipment SET roleid = ?, roleidb = ? WHERE army_id = ? AND eaid = ?", {roleid, roleidb, id, eaid});
}

// Raises the piece by one level if it is still at fromLv and has the experience. At level 3 with
// 120, a cost of 100 gives level 4 with 20 left; sending the same request again fails because the
// level is no longer 3. The stats are replaced by the given values, not added to.
bool SqlStoreTx::levelUpPiece(int64_t id, int64_t eaid, int64_t fromLv, const PieceValues& values, int64_t exp) {
    std::vector<SqlValue> v = {exp};
    for (int64_t value : values) v.emplace_back(value);
    // The cost is bound twice, first for the subtraction and here for the check that enough is
    // there.
    v.insert(v.end(), {id, eaid, fromLv, exp});
    return !q("UPDATE owned_equipment SET lv = lv + 1, exp = exp - ?, a = ?, d = ?, fara = ?, fard = ?, cea = ?, "
              "ced = ?, speed = ?, luck = ?, hp = ?, mp = ? WHERE army_id = ? AND eaid = ? AND lv = ? AND exp >= ? "
              "RETURNING eaid",
              v)
                .empty();
}

// Writes four columns and leaves the rest of the copy, including the divine mark, as it was. The
// row is found by record_no, whereas setDivine finds it by old_id.
void SqlStoreTx::updateRoleCopy(int64_t id, const RoleCopy& r) {
    q("UPDATE role_copy SET level = ?, kind = ?, exp = ?, abilities = ? WHERE army_id = ? AND record_no = ?",
      {r.level, r.kind, r.exp, joinNumbers(r.abilities), id, r.recordNo});
}

// Sets the mark without a way to clear it, and replaceRoleCopies carries it over when the copies
// are replaced.
void SqlStoreTx::setDivine(int64_t id, int oldId) {
    q("UPDATE role_copy SET divine = 1 WHERE army_id = ? AND old_id = ?", {id, oldId});
}

void SqlStoreTx::setVipStatus(int64_t id, int vipStatus) {
    q("UPDATE army SET vip_status = ? WHERE army_id = ?", {vipStatus, id});
}

// Runs all migrations in one transaction, so a failure takes the schema back to where it started.
// The begin and lock statements are passed in because they differ between the databases.
void SqlStoreTx::migrate(SqlSession& session, const std::string& begin, const std::string& lock,
                         const std::string& idColumn) {
    session.exec(begin);
    try {
        // The lock must come before the version is read. Otherwise two servers starting together
        // could both see the old version and apply the same migration. An empty lock means that
        // begin needs no further statement.
        if (!lock.empty()) session.exec(lock);
        migrateInside(session, idColumn);
        session.exec("COMMIT");
    } catch (...) {
        session.exec("ROLLBACK");
        throw;
    }
}

void SqlStoreTx::run(SqlSession& session, const std::string& begin, int attempts,
                     const std::function<void(StoreTx&)>& work) {
    // A failed statement may already have ended the transaction.
    auto rollback = [&] {
        try {
            session.exec("ROLLBACK");
        } catch (const StoreError&) {
        }
    };
    // The work can run several times, so it should do nothing outside the transaction that can't
    // be repeated, and should reset what it collects in captured variables. attempts counts all
    // tries, and with 1 or less there is a single one.
    for (int attempt = 1;; ++attempt) {
        try {
            session.exec(begin);
            SqlStoreTx tx(session);
            work(tx);
            // The commit is inside the try because a conflict may show up only at this point, and
            // it then has to be retried like any other.
            session.exec("COMMIT");
            return;
        } catch (const StoreConflict&) {
            rollback();
            // With three attempts, the waits are 2 ms and 4 ms, and a third conflict goes to the
            // caller. The growing pause gives the other transaction time to finish.
            if (attempt >= attempts) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(2 * attempt));
        } catch (...) {
            // Other errors, including those the work throws on purpose to abandon its changes, are
            // undone and passed on without a retry.
            rollback();
            throw;
        }
    }
}

// A health check that does a real read in a transaction. It needs a positive newest version, so a
// database that replies but holds no such setting does not count as answering. A StoreError
// becomes false; other exceptions pass through.
bool SqlStoreTx::answers(Store& store) {
    try {
        bool ok = false;
        store.transact([&](StoreTx& tx) { ok = tx.versionConfig().newestVersion > 0; });
        return ok;
    } catch (const StoreError&) {
        return false;
    }
}

}  // namespace server
