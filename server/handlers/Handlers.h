// The request handlers the server answers today, by area. Each reads its
// fields through call.in, authenticates first, and returns an answer line.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "server/core/Call.h"
#include "server/store/Store.h"

namespace server {

// Account (title, army creation, settings).
std::string versionCheck(Call& call);       // chk_ver: newest version, notices, daily backup
std::string createArmy(Call& call);         // createarmy: register an army
std::string useTransferCode(Call& call);    // useincode: take an army over with a code
std::string issueTransferCode(Call& call);  // incode: a take-over code for this army

// Messages.
std::string helpText(Call& call);  // message, 11 fields: a help text by number

// Home base (hub, sign-in popup, information scene).
std::string armySync(Call& call);     // armysync: the army's figures, ore and equipment; stores a backup
std::string levelUp(Call& call);      // levelup: raise the army level for its price
std::string signIn(Call& call);       // signin: the day's present from the sign-in calendar
std::string messagePage(Call& call);  // message, 12 fields: one page of messages by category

// Lobbies, friends, work lists and the online duel.
std::string lobbyList(Call& call);      // enemylist: one page of a lobby list kind
std::string leagueWarList(Call& call);  // enemylistlg: the province lobby in league-war mode
std::string roleInfo(Call& call);       // roleinfo: mode 1 friend status, mode 2 duel start
std::string setFriend(Call& call);      // setfriend: make or undo a friend
std::string saveWorkList(Call& call);   // savelist: a work list (kinds 1-4) and its reward
std::string reportDuel(Call& call);     // battlereport, 18 fields: the duel's one report
// Checks and stores the savelist line's list as kind (work or province) and
// answers with the time-based reward of the old list; kinds ending in 2 earn none.
std::string storeList(Call& call, const Army& army, int kind);
// Adds deltas to P1, P2 and P5 within the caps; returns what was added.
std::array<int64_t, 3> grantPoints(StoreTx& tx, const Army& army, int64_t p1, int64_t p2, int64_t p5);
// An open session younger than this is a battle under way; an older one was
// left without a report (the leave dialog sends nothing).
inline constexpr int64_t kBattleFreshSeconds = 120;
// Opens the army's one battle session with a new report key and charges its
// cost; a start while a fresh session is open is refused, an older open one
// is closed as given up.
void openBattle(Call& call, const Army& army, BattleSession& session);
// The start answer's fields 0-11: the team served, its speech lines (a
// default where the table has none), the info format, VIP level, name and key.
AnswerLine battleStart(Call& call, const std::string& team, const std::vector<std::string>& speech, int vipLevel,
                       std::string_view opponentName, std::string_view reportKey);
// The open session of this army, kind and opponent a report closes; nullopt
// with answered set when it was answered already. Refuses any other key.
std::optional<BattleSession> sessionToReport(Call& call, const Army& army, int kind, std::string_view opponentKey,
                                             std::string_view reportKey, std::string& answered);
// Writes the designer's computer-run armies into the store (by key, so a
// restart changes only what the table changed).
void seedNpcArmies(Store& store, const ServerData& data);

// Tools, shops and equipment.
std::string ownedTools(Call& call);       // mytools: a page of the army's tools, a role's divine flag
std::string useTool(Call& call);          // usetool: a tool's catalogue effect on a role
std::string pieceLevelQuote(Call& call);  // equlvinfo: what a piece's next level costs and gives
std::string pieceLevelUp(Call& call);     // equlvup: the piece rises a level, paid in experience and ore
std::string changeEquipment(Call& call);  // equchange: put a piece on a role, swap or take it off
std::string toolOffers(Call& call);       // toollist: a page of tool offers and the jade balance
std::string buyTool(Call& call);          // toolbuy
std::string equipmentOffers(Call& call);  // equlist: a page of equipment offers and the silver balance
std::string orePrices(Call& call);        // orelist: base prices of ore kinds 2..8
std::string buyEquipment(Call& call);     // equbuy: a new piece with a server-issued eaid
std::string buyOre(Call& call);           // orebuy: a pack of 1, 10 or 50
// Provinces and the province war.
std::string provinceStates(Call& call);     // zhoulist: the thirteen states
std::string provinceInfo(Call& call);       // zhouinfo: the army's standing, the offices and news of n
std::string saveTactic(Call& call);         // tactics: the army's tactic for n
std::string saveProvinceList(Call& call);   // savelistzhou: a defence or attack list of n
std::string provinceLobby(Call& call);      // enemylistzhou: the armies defending n
std::string provinceArmyInfo(Call& call);   // armyinfo: another army's standing and defence in n
std::string startProvinceWar(Call& call);   // roleinfozhou: pays and opens a province war
std::string reportProvinceWar(Call& call);  // battlereportzhou: the province war's one report
std::string reportWar(Call& call);          // battlereport, 16 fields: the normal war's one report
// Writes the designer's province states and news into the store.
void seedProvinces(Store& store, const ServerData& data);

// The role of the army's roster copy with this number and old ID, or a Refusal.
RoleCopy rosterRole(Call& call, int64_t armyId, int number, int oldId);

// Leagues.
std::string leagueInfo(Call& call);        // armylg, lgmanage, armylg2: a league's information
std::string leagueMembership(Call& call);  // lgmember: apply, accept, reject, leave, remove
std::string leagueArmies(Call& call);      // lgarmylist: a page of members or applicants
std::string leagueList(Call& call);        // lglist: a page of leagues, all or by name
std::string leagueEdit(Call& call);        // lgedit: found a league, or edit the led league's notice
std::string armyPanel(Call& call);         // armyinfopop: one army's figures for its league
std::string leagueGift(Call& call);        // lggive: the leader gives a member gold and grain from the funds
// The province lobby's kind-17 answer: a page of the leagues as lobby records.
std::string leagueWarLeagues(Call& call, int offset, int limit);
// authenticate() for a league-layout line with this many own fields after
// the army name: the channel, version and tail are checked as numbers too.
Army authenticateLeague(Call& call, size_t ownFields);

// The army named by name and password, or a Refusal: throttled, unknown or
// wrong (one text for both), blocked. Counts failures per army and address.
Army authenticate(Call& call, std::string_view name, std::string_view password);
// authenticate() for a common-layout line whose tail T1 starts at tailAt:
// the channel, version and tail are checked as numbers too.
Army authenticateCommon(Call& call, size_t tailAt);

// YYYYMMDD of the server's (UTC) day.
int serverDate(int64_t now);
// Stores an uploaded backup when it reads as this army's save; a backup that
// does not read is dropped (false): it could not restore anywhere.
bool keepBackup(Call& call, const Army& army, std::string_view envText, std::string_view rolesText,
                const std::string& deviceDesc, const std::string& source);

}  // namespace server
