// Loading the server's data folder.
#include "server/core/ServerData.h"

#include <charconv>
#include <fstream>

#include "server/core/AnswerLine.h"

namespace server {
namespace {

// Reads the designer's files into one ServerData and answers lookups from it afterwards. The
// "key,value" files go through readPairs, which yields Row records whose line number lets an error
// name the row; load() then converts, checks and stores them. Catalogue, DuelTables and
// EquipmentLevels load their own data. A fault found here throws DataError, so a caller never
// receives a half-filled object. After loading, text() and envText() look values up, and fill()
// builds on text() to insert arguments.
struct Row {
    size_t line = 0;
    std::string key;
    std::string value;
};

// "key,value" rows under a header; the value is the rest of the line, so a
// text may hold commas.
std::vector<Row> readPairs(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError("cannot read " + path);
    std::vector<Row> rows;
    std::string line;
    // number counts the header and blank lines too, so it matches the line an editor shows.
    for (size_t number = 1; std::getline(in, line); ++number) {
        // Binary mode leaves the "\r" of a Windows line ending in place; left here it would become
        // part of the value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1 || line.empty()) continue;
        const size_t comma = line.find(',');
        if (comma == std::string::npos) throw DataError(path + ":" + std::to_string(number) + ": no comma");
        rows.push_back({number, line.substr(0, comma), line.substr(comma + 1)});
    }
    return rows;
}

// text is passed apart from row because the number may be the key, the value or a cell of it; row
// only supplies the line for the message.
int64_t toNumber(const Row& row, const std::string& path, std::string_view text) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used, so "12 " or "1.5" is refused, as is a number outside 64 bits.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw DataError(path + ":" + std::to_string(row.line) + ": not a number: " + std::string(text));
    return value;
}

}  // namespace

const std::vector<std::string_view>& ServerData::requiredTextNames() {
    static const std::vector<std::string_view> names = {
        "ok",           "malformed",     "login_failed",    "throttled",        "bad_name",
        "name_taken",   "code_refused",  "not_open_yet",    "bad_snapshot",     "blocked",
        "server_fault", "unknown_text",  "army_created",    "army_arrived",     "code_issued",
        "code_expiry",  "share_text",    "bad_credentials",
        // Home base.
        "synced", "army_info", "level_top", "level_short", "level_up", "signed_today", "sign_in_present",
        "needs_army", "no_messages",
        // Lobbies, friends, work lists and duels.
        "short_of_points", "no_opponent", "battle_open", "bad_team", "report_refused", "duel_won", "duel_lost",
        "duel_note", "duel_info", "duel_speech", "friend_refused", "friend_limit", "friend_ok", "list_refused",
        "list_saved", "lobby_rivals", "lobby_friends", "lobby_search", "lobby_ladder", "lobby_band_11",
        "lobby_band_12", "lobby_band_13", "lobby_band_14", "lobby_band_15", "lobby_band_16", "search_by_name",
        "bad_search", "no_league_war", "friend_status",
        // Shops, tools and equipment.
        "short_of_jade", "short_of_silver", "not_on_sale", "tool_not_owned", "piece_not_owned", "role_not_found",
        "tool_not_usable", "piece_not_wearable", "role_at_work", "piece_level_top", "short_for_level", "tool_used",
        "piece_levelled", "piece_not_worn",
        // Provinces and the province war.
        "province_closed", "bad_tactic", "tactic_saved", "under_truce", "war_running", "war_won", "war_lost",
        "war_note", "province_line",
    };
    return names;
}

ServerData ServerData::load(const std::string& dir) {
    ServerData data;
    const std::string envPath = dir + "/tables/env.csv";
    for (const Row& row : readPairs(envPath)) data.env_[static_cast<int>(toNumber(row, envPath, row.key))] = row.value;

    const std::string textPath = dir + "/server/texts.csv";
    for (const Row& row : readPairs(textPath)) {
        // clean() serves as a test here: a text it would change is refused, not quietly altered,
        // because "^" separates the fields of a line.
        if (AnswerLine::clean(row.value) != row.value)
            throw DataError(textPath + ":" + std::to_string(row.line) + ": a text may not hold \"^\"");
        data.texts_[row.key] = row.value;
    }
    // Runs after all rows are in, since the names may stand in the file in any order. Names beyond
    // the list are allowed.
    for (std::string_view name : requiredTextNames())
        if (data.texts_.find(name) == data.texts_.end()) throw DataError(textPath + ": no text \"" + std::string(name) + "\"");

    const std::string helpPath = dir + "/server/help.csv";
    for (const Row& row : readPairs(helpPath)) {
        if (AnswerLine::clean(row.value) != row.value)
            throw DataError(helpPath + ":" + std::to_string(row.line) + ": a text may not hold \"^\"");
        data.help_.push_back({static_cast<int>(toNumber(row, helpPath, row.key)), row.value});
    }

    const std::string armyPath = dir + "/server/new-army.csv";
    // The key names the field and the value is the number. A key that is left out keeps its
    // default from NewArmyValues, for example level 1.
    for (const Row& row : readPairs(armyPath)) {
        const int64_t value = toNumber(row, armyPath, row.value);
        if (row.key == "level") {
            if (value < 1 || value > 9) throw DataError(armyPath + ": level must be 1-9");
            data.newArmy_.level = static_cast<int>(value);
        } else if (row.key == "vip") {
            data.newArmy_.vipLevel = static_cast<int>(value);
        } else if (row.key == "jade") {
            if (value < 0) throw DataError(armyPath + ":" + std::to_string(row.line) + ": jade may not be negative");
            data.newArmy_.jade = value;
        } else if (row.key.size() == 2 && row.key[0] == 'p' && row.key[1] >= '1' && row.key[1] <= '9') {
            // "p1" goes to points[0] and "p9" to points[8]; the ore digits below start at 0 and
            // are used as they are.
            data.newArmy_.points[static_cast<size_t>(row.key[1] - '1')] = value;
        } else if (row.key.size() == 4 && row.key.rfind("ore", 0) == 0 && row.key[3] >= '0' && row.key[3] <= '7') {
            if (value < 0) throw DataError(armyPath + ":" + std::to_string(row.line) + ": ore may not be negative");
            data.newArmy_.ore[static_cast<size_t>(row.key[3] - '0')] = value;
        } else {
            throw DataError(armyPath + ":" + std::to_string(row.line) + ": unknown value " + row.key);
        }
    }

    // day,present,p1,p2,p3,p4,p5,p6,text: the text is the rest of the line.
    const std::string signPath = dir + "/server/sign-in.csv";
    for (const Row& row : readPairs(signPath)) {
        const std::string where = signPath + ":" + std::to_string(row.line) + ": ";
        std::vector<std::string> cells;
        size_t start = 0;
        // Takes the seven cells after the day, the name and six point values, and leaves start
        // just past the seventh comma. In "1,Jade,10,0,0,0,0,5,Hello, all" the text is then
        // "Hello, all", comma included.
        while (cells.size() < 7) {
            const size_t comma = row.value.find(',', start);
            if (comma == std::string::npos) throw DataError(where + "day,present,p1-p6,text expected");
            cells.push_back(row.value.substr(start, comma - start));
            start = comma + 1;
        }
        SignInPresent present;
        present.day = static_cast<int>(toNumber(row, signPath, row.key));
        present.name = cells[0];
        for (size_t k = 0; k < 6; ++k) present.points[k] = toNumber(row, signPath, cells[k + 1]);
        present.text = row.value.substr(start);
        // The count of days stored so far gives the number expected next, so a gap, a repeat or a
        // swap is caught at its own row. Position k in the calendar is thus day k + 1.
        if (present.day != static_cast<int>(data.signIn_.size()) + 1)
            throw DataError(where + "days must run 1, 2, 3, ... in order");
        if (present.name.empty() || AnswerLine::clean(present.name, "#") != present.name)
            throw DataError(where + "a present needs a name without \"^\" or \"#\"");
        if (AnswerLine::clean(present.text) != present.text) throw DataError(where + "a text may not hold \"^\"");
        for (int64_t p : present.points)
            if (p < 0) throw DataError(where + "a present may not take points");
        data.signIn_.push_back(std::move(present));
    }
    if (data.signIn_.empty()) throw DataError(signPath + ": no presents");

    data.catalogue_ = Catalogue::load(dir + "/catalogue");

    // The client uses this text as a format: two "%s" and no other "%".
    const std::string& info = data.text("duel_info");
    size_t marks = 0, strings = 0;
    // Counts each "%" and, apart, those followed by "s". "%%" makes two marks and no string, so it
    // is refused too.
    for (size_t at = info.find('%'); at != std::string::npos; at = info.find('%', at + 1)) {
        ++marks;
        if (info.compare(at, 2, "%s") == 0) ++strings;
    }
    if (marks != 2 || strings != 2) throw DataError(textPath + ": duel_info must hold exactly two %s and no other %");

    data.duel_ = DuelTables::load(dir);

    data.equipmentLevels_ = EquipmentLevels::load(dir + "/server/equipment-levels.csv");

    // n,state,name,news: the news is the rest of the line.
    const std::string provincePath = dir + "/server/provinces.csv";
    for (const Row& row : readPairs(provincePath)) {
        const std::string where = provincePath + ":" + std::to_string(row.line) + ": ";
        // With no first comma the second search starts at 0 and fails as well, so one test covers
        // both. For the value "1,Wei,War, then truce" first is 1 and second is 5: state "1", name
        // "Wei", news "War, then truce".
        const size_t first = row.value.find(','), second = row.value.find(',', first == std::string::npos ? 0 : first + 1);
        if (second == std::string::npos) throw DataError(where + "n,state,name,news expected");
        ProvinceRow p;
        p.n = static_cast<int>(toNumber(row, provincePath, row.key));
        p.state = static_cast<int>(toNumber(row, provincePath, row.value.substr(0, first)));
        p.name = row.value.substr(first + 1, second - first - 1);
        p.news = row.value.substr(second + 1);
        // Numbers must start at 1 and rise by one; with the size check after the loop this leaves
        // exactly 1 to 13.
        if (p.n != static_cast<int>(data.provinces_.size()) + 1) throw DataError(where + "provinces must run 1-13 in order");
        if (p.state < 0 || p.state > 9) throw DataError(where + "a state is one digit");
        if (p.name.empty() || AnswerLine::clean(p.name, "_#") != p.name || AnswerLine::clean(p.news) != p.news)
            throw DataError(where + "a name needs no \"_\", \"#\" or \"^\", the news no \"^\"");
        data.provinces_.push_back(std::move(p));
    }
    if (data.provinces_.size() != 13) throw DataError(provincePath + ": 13 provinces expected");
    return data;
}

const std::string& ServerData::envText(int n) const {
    // Static, so that the returned reference stays valid after the call.
    static const std::string none;
    auto it = env_.find(n);
    return it == env_.end() ? none : it->second;
}

const std::string& ServerData::text(std::string_view name) const {
    static const std::string none;
    auto it = texts_.find(name);
    return it == texts_.end() ? none : it->second;
}

std::string ServerData::fill(std::string_view name, const std::vector<std::string>& args) const {
    const std::string& pattern = text(name);
    std::string out;
    for (size_t k = 0; k < pattern.size(); ++k) {
        // Matches exactly "{", one digit from 1 to 9 and "}"; the length test keeps k + 2 inside
        // the pattern.
        if (pattern[k] == '{' && k + 2 < pattern.size() && pattern[k + 2] == '}' && pattern[k + 1] >= '1' &&
            pattern[k + 1] <= '9') {
            const size_t index = static_cast<size_t>(pattern[k + 1] - '1');
            // A number without an argument stays in the text: "Hi {1}{2}" with the one argument
            // "Bo" gives "Hi Bo{2}".
            if (index < args.size()) {
                out += args[index];
                // Moves to the "}", and the loop's own step passes it. The inserted argument is
                // not scanned, so a "{2}" inside it stays as it is.
                k += 2;
                continue;
            }
        }
        out.push_back(pattern[k]);
    }
    return out;
}

}  // namespace server
