// The rules of team selection without the screen: stored lists read clean,
// free roles, the list button, paging, the double-role pairs, the use-kind
// table, the duel confirmation's button order, the answers read into plain
// values and the request lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "game/net/HttpAnswer.h"
#include "game/net/MessageLine.h"

class SelectRules {
public:
    static constexpr int kSlots = 5;
    // Use kinds the screen treats apart; 1…4 are the hub's work lists and
    // 10n + 1, 10n + 2 the defence and attack lists of province n.
    static constexpr int kOfflineKind = 0;
    static constexpr int kOnlineKind = 5;
    static constexpr int kReserveKind = 6;
    // The duel confirmation's button texts.
    static constexpr int kTextFight = 684;
    static constexpr int kTextWait = 685;
    static constexpr int kTextLeave = 686;

    // The texts of a use kind: title, subtitle, confirm and back.
    struct KindTexts {
        int title;
        int subtitle;
        int confirm;
        int back;
    };
    static KindTexts kindTexts(int kind);

    // The numbers of a stored list, cleaned: pieces that are not a number of
    // an owned role (1…roleCount), and repeats, are dropped; at most 5 entries
    // unless anyLength (the reserve list pages).
    static std::vector<int> readList(std::string_view text, int roleCount, bool anyLength);
    // Every positive decimal piece of a "-"-joined text, in order.
    static std::vector<int> readNumbers(std::string_view text);
    static std::string joinList(const std::vector<int>& list);
    // The save-environment key of a use kind; empty for a kind without a list.
    static std::string listKeyOf(int kind);
    // What the property layer is told for a free role of this kind.
    static int openingModeOf(int kind);
    static bool isProvinceKind(int kind) { return kind > 10; }
    // Role numbers 1…roleCount not in the used list, ascending.
    static std::vector<int> freeRolesOf(std::string_view used, int roleCount);
    // The list button on a free role: appended while the list has fewer than
    // 5 entries, in the reserve (kind 6) always.
    static void addRole(std::vector<int>& list, int number, int kind);
    static void removeRole(std::vector<int>& list, int number);
    // Pages of 5 (1-based): the last page for a count, and a page moved back
    // until it shows something (or is 1).
    static int lastPage(size_t count) { return count == 0 ? 1 : static_cast<int>((count - 1) / kSlots) + 1; }
    static int fitPage(int page, size_t count);
    // Two identities that may not serve together, by old ID; 0 when none.
    struct Conflict {
        int first = 0;
        int second = 0;
        bool found() const { return first != 0; }
    };
    // The last pair found over the old IDs of the list's entries.
    static Conflict findDoubleRole(const std::vector<int>& oldIds);
    // The duel confirmation's button texts in the order they are added.
    static std::vector<int> confirmButtons(bool withLeave, int draw);

    // Answers, read into plain values.

    enum class Outcome {
        Accepted,   // result 0 with the fields the handler needs
        Refused,    // another result code; message is field 1
        Malformed,  // result 0 but too few fields
        NoAnswer,   // nothing readable came back
    };
    struct FriendAnswer {
        Outcome outcome = Outcome::NoAnswer;
        int flag = 0;  // mode 1: the enemy is a friend (1)
        std::string message;
    };
    // The friend status (mode 1) and the friend button's answer.
    static FriendAnswer readFriendStatus(const HttpAnswer& answer);
    static FriendAnswer readSetFriend(const HttpAnswer& answer);
    struct DuelAnswer {
        Outcome outcome = Outcome::NoAnswer;
        std::string message;
        std::string team;
        std::vector<std::string> texts;  // fields 3…8: the enemies' lines and the info format
        int vip = 0;
        bool hasExtra = false;  // 12 fields or more
        std::string extra;
        std::string reportKey;
        int playerGrade = 0;  // the army grades of the two sides
        int enemyGrade = 0;
    };
    static DuelAnswer readDuelStart(const HttpAnswer& answer);
    struct SaveAnswer {
        Outcome outcome = Outcome::NoAnswer;
        int code = -1;
        std::string message;
        bool hasP3 = false;
        int p3 = 0;
        bool hasP4 = false;
        int p4 = 0;
        int exp = 0;  // the work reward per role
        int fame = 0;
    };
    // What a save-list answer says for the kind; reward says whether the
    // work reward is read (a defence list with an old list).
    static SaveAnswer readSaveList(const HttpAnswer& answer, int kind, bool reward);
    // The defence lists pay their workers when they change.
    static bool paysWorkReward(int kind);

    // Request lines. Role info: mode 1 asks the friend status, mode 2 starts
    // the duel and carries the list's role texts. The friend button sends the
    // opposite of the friend flag. The save list carries each role's text and,
    // with equBonus, its equipment bonus after "_".
    static MessageLine roleInfoLine(int mode, const std::vector<int>& list);
    // The save strings of the list's roles joined by "#".
    static std::string roleTexts(const std::vector<int>& list);
    static MessageLine setFriendLine(int friendFlag);
    static MessageLine saveListLine(int kind, const std::vector<int>& list, bool equBonus);
};
