// A request the server will not carry out: the handler throws it and the
// dispatcher turns it into the one refusal form, HTTP 200 with the result
// code in field 0 and the player's text (named in the server texts) in field 1.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace server {

// Result codes of refusals. 8007 and 8013 are left alone: the client reacts
// to them on paths of their own.
enum class ResultCode : int {
    Malformed = 1,      // field count, a number that is not one, a broken text
    LoginFailed = 2,    // unknown army or wrong password
    Throttled = 3,      // too many failed attempts, try later
    BadName = 4,        // a typed text breaks the input rules
    NameTaken = 5,
    CodeRefused = 6,    // take-over code wrong, used or expired
    NotOpenYet = 7,     // a request of a screen the server does not serve yet
    BadSnapshot = 8,    // save texts that do not read as a save
    Blocked = 9,        // the operator blocked the army
    ServerFault = 10,   // the store failed; nothing was changed
    UnknownText = 11,   // a help number the server has no text for
    NotEnough = 12,     // the army's own figures do not meet the price
    NotAllowed = 13,    // the rules do not allow it now: signed in today, top level reached
    // Lobbies, friends, work lists and duels (a duel short of points is NotEnough).
    NoOpponent = 14,     // unknown, itself, or without a defence team
    BattleRefused = 15,  // a battle already open, or a report that matches no open battle or breaks its bounds
    ListRefused = 16,    // a team or work list breaks the list rules
    FriendRefused = 17,  // itself, a computer-run army, or the friend limit
    // Shops, tools and equipment.
    ShortOfBalance = 20,  // the balance does not pay the server's price
    NotOnSale = 21,       // no such offer, or not on sale
    NotOwned = 22,        // a tool or piece the army does not own
    RoleNotFound = 23,    // role number, old ID or name not in the server's copy of the roster
    NotUsable = 24,       // a tool that can do nothing more, a piece that does not fit
    RoleAtWork = 25,      // the role stands in a stored list
    LevelTop = 26,        // the piece is at the top of the level table
    ShortForLevel = 27,   // too little experience or ore for the next level
    // Provinces: the province list path shows this one in a dialog and keeps the screen usable.
    ListBusy = 8013,  // the attack list of a war still under way
    // Leagues (founding short of gold is NotEnough, a gift short of funds ShortOfBalance).
    NotInLeague = 30,      // no such league, army or application, or the army is not a member
    NotLeader = 31,        // only the league's leader may do this
    InLeague = 32,         // the army belongs to a league already
    LeagueFull = 33,
    AlreadyApplied = 34,
    LeagueNameTaken = 35,
    BadAmount = 36,        // gift amounts out of range, or nothing given
};

struct Refusal {
    ResultCode code;
    std::string textName;            // a name in the server texts
    std::vector<std::string> args{};  // filled into its "{1}", "{2}", ...
};

}  // namespace server
