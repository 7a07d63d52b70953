// What the server reads from its data folder at start: the request paths of
// the data pack (tables/env.csv), the texts it shows players
// (server/texts.csv), the help texts (server/help.csv) and the starting values
// of a new army (server/new-army.csv), the sign-in calendar
// (server/sign-in.csv), the catalogue (catalogue/*.csv) and the duel's tables
// (DuelRules.h). All are files a designer edits; the server has no display
// texts of its own.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "server/core/Catalogue.h"
#include "server/core/DuelRules.h"
#include "server/core/EquipmentLevels.h"

namespace server {


struct HelpText {
    int number = 0;
    std::string text;
};

struct NewArmyValues {
    int level = 1;
    int vipLevel = 0;
    std::array<int64_t, 9> points{};
    std::array<int64_t, 8> ore{};  // slot order; slot 0 is the shop currency
    int64_t jade = 0;              // the tool shop's currency
};

// One day of the sign-in calendar (server/sign-in.csv): day n of a cycle
// gives this present.
struct SignInPresent {
    int day = 0;
    std::string name;
    std::array<int64_t, 6> points{};  // added to P1-P6
    std::string text;                 // an extra line of the message, may be empty
};

// One province of the designer's table (server/provinces.csv): its number
// 1-13, its state (0 closed, 2 league war, other open), name and news.
struct ProvinceRow {
    int n = 0;
    int state = 1;
    std::string name;
    std::string news;
};

class ServerData {
public:
    // Throws DataError naming the file and row of the first fault.
    static ServerData load(const std::string& dir);

    // Environment text n of the data pack ("" when there is none).
    const std::string& envText(int n) const;

    // A player text by name. A missing name is a fault of the data folder,
    // found at load time for every name the server uses.
    const std::string& text(std::string_view name) const;
    // The text with "{1}", "{2}", ... replaced by the arguments. Nothing else
    // in the text is read as a placeholder.
    std::string fill(std::string_view name, const std::vector<std::string>& args) const;

    const std::vector<HelpText>& helpTexts() const { return help_; }
    const NewArmyValues& newArmy() const { return newArmy_; }
    const Catalogue& catalogue() const { return catalogue_; }
    // Day 1, 2, ... in order; never empty.
    const std::vector<SignInPresent>& signInCalendar() const { return signIn_; }
    const DuelTables& duel() const { return duel_; }
    const EquipmentLevels& equipmentLevels() const { return equipmentLevels_; }
    // Provinces 1-13 in order.
    const std::vector<ProvinceRow>& provinces() const { return provinces_; }

    // The names every handler may ask for; load() refuses a folder without them.
    static const std::vector<std::string_view>& requiredTextNames();

private:
    std::map<int, std::string> env_;
    std::map<std::string, std::string, std::less<>> texts_;
    std::vector<HelpText> help_;
    NewArmyValues newArmy_;
    Catalogue catalogue_;
    std::vector<SignInPresent> signIn_;
    DuelTables duel_;
    EquipmentLevels equipmentLevels_;
    std::vector<ProvinceRow> provinces_;
};

}  // namespace server
