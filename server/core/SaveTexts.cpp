// Reading and rewriting uploaded save texts.
#include "server/core/SaveTexts.h"

#include <charconv>
#include <set>

#include "server/core/RequestReader.h"

namespace server {
namespace {

// Checks the texts a client uploads and turns them into environment fields and RoleCopy records;
// one field that fails its check rejects the whole text with nullopt. Where there is an
// environment text, readEnv comes first, because its role count tells readRoles how many records
// to read. joinEnv, withoutPassword and forTakeOver go the other way, from fields back to text,
// and check no values.
constexpr size_t kRoleFields = 52;
constexpr size_t kMinRoleFields = 51;
constexpr int kMaxRoles = 198;

std::optional<int64_t> number(std::string_view text) {
    int64_t value = 0;
    if (text.empty() || text.front() == '+') return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool within(std::optional<int64_t> v, int64_t low, int64_t high) { return v && *v >= low && *v <= high; }

std::optional<RoleCopy> readRole(std::string_view text, int recordNo) {
    const auto f = RequestReader::splitKeepingEmpty(text, '_');
    if (f.size() < kMinRoleFields || f.size() > kRoleFields) return std::nullopt;
    // Every field but the name (2) and the kami proof (51) is a number.
    std::vector<int64_t> n(kMinRoleFields, 0);
    // Fields 0 to 50 must all be there; the name is skipped and keeps 0 in n, and the optional
    // field 51 is not looked at until the end.
    for (size_t k = 0; k < kMinRoleFields; ++k) {
        if (k == 2) continue;
        const auto v = number(f[k]);
        if (!v) return std::nullopt;
        n[k] = *v;
    }
    RoleCopy r;
    r.recordNo = recordNo;
    if (n[0] != recordNo) return std::nullopt;
    r.oldId = static_cast<int>(n[23]);
    r.name = std::string(f[2]);
    r.level = static_cast<int>(n[4]);
    r.kind = static_cast<int>(n[5]);
    r.skillKind = static_cast<int>(n[3]);
    r.exp = n[21];
    r.fame = n[22];
    r.wins = static_cast<int>(n[49]);
    r.fails = static_cast<int>(n[50]);
    if (!within(r.oldId, 1, 99999) || !within(r.level, 1, 199) || r.exp < 0) return std::nullopt;
    // Fields 6 to 14 fill abilities 0 to 8, as fields 31 to 42 fill waza 0 to 11 below.
    for (size_t k = 0; k < 9; ++k) {
        if (!within(n[6 + k], 0, 9999)) return std::nullopt;
        r.abilities[k] = static_cast<int>(n[6 + k]);
    }
    for (size_t k = 0; k < 12; ++k) {
        if (!within(n[31 + k], 0, 9)) return std::nullopt;
        r.waza[k] = static_cast<int>(n[31 + k]);
    }
    if (f.size() == kRoleFields) r.kamiToken = std::string(f[51]);
    return r;
}

}  // namespace

// The server:: picks the free function; a bare readRole here would name this method and call
// itself without end.
std::optional<RoleCopy> SaveTexts::readRole(std::string_view role, int recordNo) { return server::readRole(role, recordNo); }

std::optional<std::vector<std::string>> SaveTexts::readEnv(std::string_view env, std::string_view armyName) {
    const auto f = RequestReader::splitKeepingEmpty(env, '#');
    if (f.size() != kEnvFields || f.back() != "END") return std::nullopt;
    if (f[0] != "110" && f[0] != "119") return std::nullopt;
    if (f[kName] != armyName) return std::nullopt;
    // Past this check the count is a plain number from 1 to 198, so callers can convert the field
    // without a test of their own.
    if (!within(number(f[kRoleCount]), 1, kMaxRoles)) return std::nullopt;
    return std::vector<std::string>(f.begin(), f.end());
}

std::optional<std::vector<RoleCopy>> SaveTexts::readRoles(std::string_view roles, size_t count) {
    const auto parts = RequestReader::splitKeepingEmpty(roles, '#');
    if (count == 0) count = parts.size();
    // Records beyond count are ignored, so 5 records with count 3 yield 3. An empty text splits
    // into one empty record, which then fails to read.
    if (parts.size() < count || count > kMaxRoles) return std::nullopt;
    std::vector<RoleCopy> out;
    std::set<int> oldIds;
    for (size_t k = 0; k < count; ++k) {
        auto role = readRole(parts[k], static_cast<int>(k + 1));
        // Equipment binds by old ID, so two roles may not share one.
        if (!role || !oldIds.insert(role->oldId).second) return std::nullopt;
        out.push_back(std::move(*role));
    }
    return out;
}

std::string SaveTexts::joinEnv(const std::vector<std::string>& fields) {
    std::string out;
    for (size_t k = 0; k < fields.size(); ++k) out += (k ? "#" : "") + fields[k];
    return out;
}

std::string SaveTexts::withoutPassword(std::vector<std::string> fields) {
    // The field is emptied but not erased, so the text keeps its 57 fields and readEnv can still
    // accept it later.
    if (fields.size() > kPassword) fields[kPassword].clear();
    return joinEnv(fields);
}

// fields must reach index 21 (kFirstPoint + 8), which holds for what readEnv returns.
std::string SaveTexts::forTakeOver(std::vector<std::string> fields, const Army& army, std::string_view password) {
    fields[kName] = army.name;
    fields[kPassword] = std::string(password);
    fields[kEmail] = army.email;
    fields[kLevel] = std::to_string(army.level);
    fields[kVipLevel] = std::to_string(army.vipLevel);
    for (size_t k = 0; k < 9; ++k) fields[kFirstPoint + k] = std::to_string(army.points[k]);
    return joinEnv(fields);
}

}  // namespace server
