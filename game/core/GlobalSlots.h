// The global integer and string slots through which scenes hand values to one
// another (VxFunc::getGInt / getGString), each named once for what it holds.
// A number missing from a list is a slot the game never uses.
#pragma once

namespace GlobalSlots {
constexpr int kInts = 45;
constexpr int kStrings = 66;
}  // namespace GlobalSlots

enum class GInt : int {
    PolicyAgreed = 0,        // 1 once the player agreed to the policy; mirrors "VX_AGREE_POLICY"
    Channel = 1,             // distribution channel number from the host
    Language = 2,            // data-file language code 1…3; 3 for the whole run
    VersionField4 = 3,       // version-check answer field 4, kept for the run
    VersionField8 = 4,       // version-check answer field 8, kept for the run
    LittleHistoryShown = 6,  // mirrors "VxKorro_OnlineLittleHisShowed"
    InfoNoticeCount = 7,     // information notice counter; mirrors "VxKorro_OnlineTipsShowed"
    TipsPage = 8,            // help-tips page last shown; mirrors "VxKorro_TipsShowed"
    ListCount = 9,           // entries of the team list whose free role the property layer shows
    OpponentLevel = 10,      // chosen opponent army's level, the battles' reward multiplier
    OpponentFigure1 = 11,    // 11…15: figures of the chosen opponent army
    OpponentFigure2 = 12,
    OpponentFigure3 = 13,
    OpponentFigure4 = 14,
    OpponentFigure5 = 15,
    OnlineBattles = 16,  // online battles started in this run
    OpponentCost1 = 17,  // price of fighting the chosen opponent, in point 1 (per head in a war)
    OpponentCost2 = 18,  // the same in point 2
    Stage = 19,          // the chosen offline stage
    DisplaySpeed = 20,   // battle message speed (1 fast); mirrors "VX_DISPLAY_SPEED"
    Backup = 21,         // daily backup: 1 due today, 2 done today, 3 no army yet
    BattleKind = 22,     // which battle a dialog advances: 1 team war, 0 duel
    Province = 23,       // the chosen province, 1…13 (0 outside the province war)
    HeadSum = 24,        // summed head numbers of the chosen attack team
    DefenceRate = 25,    // enemy defence bonus multiplier (times DefenceBonus)
    PlayerGrade = 26,    // army grade of the player's side in an online battle
    EnemyGrade = 27,     // army grade of the enemy side in an online battle
    AttackBonus = 28,    // attack bonus percent of a team war
    DefenceBonus = 29,   // enemy defence bonus percent of a team war
    EnemyListTotal = 30,  // total of the lobby's ladder list kept for the run
    FacesLoaded = 31,    // 1 once the face sprite sheet is in the cache
    TouchX = 32,         // last touch on a battle dialog, whole design units
    TouchY = 33,
    SignInDays = 34,         // days signed in, from the sign-in answer
    TacticsOrOre = 35,       // chosen tactic (province war) or ore kind (ore scene)
    EnemyTactics = 36,       // the enemy's tactic in a team war
    LeagueMemberKind = 37,   // kind of the chosen league member
    ProvinceLeagueWar = 38,  // league-war flag of the chosen province
    ShopItem = 40,           // chosen shop item (pack size or level)
    ShopAmount = 41,         // chosen amount to buy
    ArmySynced = 42,         // 1 once the army synced since the stage list last opened
    EquListReceived = 43,    // 1 once the owned equipment list came in this run
    SignInColour = 44,       // colour kind of the sign-in message
};

enum class GString : int {
    ArmySummary = 0,   // army summary line of the last army sync
    EnemySpeech1 = 1,  // 1…4: speech lines of the first four enemies
    EnemySpeech2 = 2,
    EnemySpeech3 = 3,
    EnemySpeech4 = 4,
    EnemyMoreSpeech = 5,   // the further enemies' lines, joined by "_"
    BattleInfoFormat = 6,  // format of the battle info text (the two army names)
    OpponentExtra = 7,     // a further role-info text, kept for the run
    BattleReportKey = 8,   // sent back with the battle report
    OpponentTeam = 9,      // the opponent's team, entries joined by "#"
    OpponentKey = 10,      // key of the chosen opponent army or league member
    OpponentName = 11,     // display name of the chosen opponent
    InstallId = 12,        // install identifier; mirrors "VX_ID"
    VersionText14 = 13,    // version-check answer field 14, kept for the run
    ShareText = 14,        // text to share (version-check answer field 6)
    VersionText7 = 15,     // version-check answer field 7, kept for the run
    ToolKey = 16,          // the chosen tool
    ShopItemKey = 17,      // the chosen shop item
    ProvinceList = 18,     // province states, 13 integers joined by "_"
    EnemyList = 19,        // the lobby's ladder list, kept for the run
    DeviceInfo = 20,       // device description from the host
    SerialNo = 21,         // device serial number from the host
    SignInPresents = 24,   // present names of the sign-in calendar, joined by "#"
    SignInMessage = 25,    // the sign-in message
    LeagueId1 = 26,        // league identifiers of the army sync (fields 10 and 11)
    LeagueId2 = 27,
    LeagueName = 28,
    LeagueNotice = 29,
    ChosenLeague = 30,
    OreText1 = 31,  // the ore scene's two texts
    OreText2 = 51,
    LeagueMessage = 64,
    OreMessage = 65,  // explanation of the ore scene, fetched once
};

// Values of GInt::BattleKind.
namespace BattleKind {
constexpr int kDuel = 0;
constexpr int kTeamWar = 1;
}  // namespace BattleKind

// Values of GInt::Backup.
namespace BackupState {
constexpr int kDue = 1;     // the save goes up with today's version check or the next sync
constexpr int kDone = 2;    // backed up today
constexpr int kNoArmy = 3;  // nothing to back up yet
}  // namespace BackupState

// Speech line of enemy i (0…kEnemySpeeches − 1) of an online battle; later
// enemies speak the lines of GString::EnemyMoreSpeech.
namespace GlobalSlots {
constexpr int kEnemySpeeches = 4;
}  // namespace GlobalSlots
constexpr GString enemySpeech(int i) {
    return static_cast<GString>(static_cast<int>(GString::EnemySpeech1) + i);
}

// The province scene's two texts of province n (1…13); they share numbers
// with the league and ore texts, which never live at the same time.
constexpr GString provinceNotice(int n) {
    return static_cast<GString>(30 + n);
}
constexpr GString provinceInfo(int n) {
    return static_cast<GString>(50 + n);
}
