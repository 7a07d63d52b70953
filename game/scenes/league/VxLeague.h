// The league requests and their answers, shared by the league scenes and
// popups: every request line, the pure readers of the answers, the rank
// texts and the entries of the member and league lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"
#include "game/net/HttpAnswer.h"
#include "game/net/MessageLine.h"
#include "game/scenes/start/AnswerOutcome.h"

class VxLeague {
public:
    // Paths (environment texts) of the league requests.
    static constexpr int kInfoPath = 932;
    static constexpr int kMemberPath = 944;
    static constexpr int kArmyListPath = 952;
    static constexpr int kLeagueListPath = 935;
    static constexpr int kEditPath = 931;
    static constexpr int kMessagePath = 509;
    static constexpr int kArmyInfoPath = 954;
    static constexpr int kGivePath = 967;

    static constexpr const char* kHomeTag = "vx_armylg";
    static constexpr const char* kManageTag = "vx_lgmanage";
    static constexpr const char* kInfoTag = "vx_armylg2";
    static constexpr const char* kMemberTag = "vx_ko_shen";
    static constexpr const char* kArmyListTag = "vx_lgarmylist";
    static constexpr const char* kLeagueListTag = "vx_ko_lglist";
    static constexpr const char* kCreateTag = "vx_createlg";
    static constexpr const char* kEditTag = "vx_editlg";
    static constexpr const char* kMessageTag = "vx_ko_stronger";
    static constexpr const char* kArmyInfoTag = "vx_armyInfopop";
    static constexpr const char* kGiveTag = "vx_ko_lggive";

    // Membership actions of the member path.
    static constexpr int kApply = 1;
    static constexpr int kAccept = 2;
    static constexpr int kReject = 3;
    static constexpr int kLeave = 4;
    static constexpr int kRemove = 5;
    // Member list kinds.
    static constexpr int kPlainView = 0;
    static constexpr int kApplicants = 1;
    static constexpr int kMembers = 2;
    // Create or edit.
    static constexpr int kCreate = 0;
    static constexpr int kEdit = 2;
    // The message that states what founding a league takes.
    static constexpr int kFoundingMessage = 25;
    static constexpr int kMembersPerPage = 5;
    static constexpr int kLeaguesPerPage = 10;
    static constexpr int kNameLength = 3;
    static constexpr int kNoticeLength = 30;
    static constexpr int kSearchLength = 5;
    static constexpr int kNoRankText = 832;

    // A league code names a league only when longer than this.
    static constexpr size_t kNoCodeUpTo = 6;
    static bool isLeagueCode(std::string_view code) { return code.size() > kNoCodeUpTo; }
    // The league the army leads (global string 26) and the one it belongs to (27).
    static std::string ownCode();
    static std::string memberCode();
    static bool leads() { return isLeagueCode(ownCode()); }
    static bool belongs() { return isLeagueCode(memberCode()); }

    // --- request lines ------------------------------------------------------
    static MessageLine homeLine();
    static MessageLine manageLine();
    static MessageLine infoLine();
    static MessageLine leaveLine();
    static MessageLine applyLine();
    // Accept, reject or remove the army in global string 10.
    static MessageLine decideLine(int action);
    static MessageLine armyListLine(int page, int kind, std::string_view code);
    static MessageLine leagueListLine(int page, int mode, std::string_view search);
    static MessageLine createLine(int mode, std::string_view name, std::string_view notice);
    static MessageLine editLine(std::string_view notice);
    static MessageLine messageLine();
    static MessageLine armyInfoLine();
    static MessageLine giveLine(int first, int second);

    // --- answers ------------------------------------------------------------
    // Field 0 and 1 only: the leave, apply, decide, edit and give answers.
    struct Reply {
        AnswerOutcome outcome = AnswerOutcome::NoAnswer;
        std::string message;
    };
    static constexpr size_t kDetailFields = 13;
    // The league home, the manage scene and the information popup share it.
    struct Detail {
        AnswerOutcome outcome = AnswerOutcome::NoAnswer;
        std::string message;
        std::string code;
        int32_t level = 0;
        std::string name;
        std::string notice;
        std::string text;
        int32_t rank = -1;
        int32_t members = 0;
        int32_t funds = 0;
        bool exists() const { return level > 0; }
    };
    struct Page {
        AnswerOutcome outcome = AnswerOutcome::NoAnswer;
        std::string message;
        int32_t total = 0;
        std::string entries;
    };
    struct Created {
        AnswerOutcome outcome = AnswerOutcome::NoAnswer;
        std::string message;
        std::string code;
    };
    struct Army {
        AnswerOutcome outcome = AnswerOutcome::NoAnswer;
        std::string message;
        int32_t gold = 0, grain = 0, trade = 0, harvest = 0, merit = 0;
        int32_t level = 0;
        bool vip = false;
        std::string name;
        int32_t rank = -1;
        bool truce = false;
    };

    // A readable number field, and the level, must be whole numbers; fields
    // the screens do not use are read leniently.
    static Detail readDetail(const HttpAnswer& answer);
    static Page readPage(const HttpAnswer& answer);
    static Created readCreated(const HttpAnswer& answer);
    // The edit answer needs a field beyond the message to count as accepted.
    static Reply readEdited(const HttpAnswer& answer);
    static Reply readReply(const HttpAnswer& answer);
    // The founding message: its text in field 2.
    static Reply readMessage(const HttpAnswer& answer);
    static Army readArmy(const HttpAnswer& answer);

    // --- list entries -------------------------------------------------------
    struct Member {
        std::string army;   // handed to the army popup
        std::string shown;
        int32_t figure = 0;
        bool vip = false;  // selects the figure's format and colour
        int32_t rank = -1;
        bool marked = false;  // colours the name
    };
    struct League {
        std::string code;
        std::string name;
        int32_t members = 0;
        std::string line;  // under the name
    };
    static std::vector<Member> members(std::string_view entries);
    static std::vector<League> leagues(std::string_view entries);

    // Rank 0..3 as a text and its colour; other ranks give the text `other`
    // in the colour `plain` of the values beside it.
    static std::string rankText(int rank, int other);
    static engine::Color3B rankColour(int rank, const engine::Color3B& plain);
    // An army's level through its plain or VIP format.
    static std::string levelText(const Army& army);
    // A member count, through the text for one member or the text for any other number.
    static std::string membersText(int count);
    // Page indicator: empty without entries.
    static std::string pageText(int total, int page, int perPage);
    static bool hasNext(int total, int page, int perPage) { return (total - 1) / perPage >= page; }

    // A league text as the server takes it: delimiters replaced by ".", then
    // non-empty and of allowed characters; false when it cannot be sent.
    static bool cleanText(std::string_view typed, std::string& clean);
};
