// Version 1 holds every table the game's requests need, including those
// whose handlers come later, so that they add handlers, not migrations of
// what exists.
#include "server/store/Schema.h"

namespace server {

// Supplies the SQL that builds the database, and fits each statement to the database that will run
// it. The statements are written once in a common form, with BIGINT and TEXT columns and the
// "{ID}" token where the two databases differ. schemaMigrations() hands out the shared list, and
// forDialect() turns one of its statements into text ready to execute, using the key definition of
// the caller's database, such as the "BIGSERIAL PRIMARY KEY" that PostgresStore passes along when
// it migrates. The list itself is never changed, so both stores can work from it.
const std::vector<Migration>& schemaMigrations() {
    // Statements run from top to bottom, so a table must come after the ones it references: army
    // is first, battle_history follows battle_session, and league_member follows league. A
    // database that has recorded version 1 does not run it again, so a later change to the tables
    // belongs in a new entry with a higher version. In the raw strings the last parenthesis before
    // the closing quote belongs to the delimiter, so a source ending in two parentheses sends one.
    // The version_config insert names no columns: its ten values must match the table's ten
    // columns in order.
    static const std::vector<Migration> migrations = {
        {1,
         {
             // Accounts. level 0-9; p1..p9 within the point caps.
             R"(CREATE TABLE army (
                army_id {ID},
                army_key TEXT NOT NULL UNIQUE,
                name TEXT NOT NULL UNIQUE,
                email TEXT NOT NULL,
                password_hash TEXT NOT NULL,
                install_id TEXT NOT NULL DEFAULT '',
                channel BIGINT NOT NULL DEFAULT 0,
                device_desc TEXT NOT NULL DEFAULT '',
                serial TEXT NOT NULL DEFAULT '',
                language BIGINT NOT NULL DEFAULT 0,
                client_version BIGINT NOT NULL DEFAULT 0,
                created_at BIGINT NOT NULL,
                last_seen_at BIGINT NOT NULL DEFAULT 0,
                level BIGINT NOT NULL,
                vip_level BIGINT NOT NULL DEFAULT 0,
                vip_status BIGINT NOT NULL DEFAULT 0,
                p1 BIGINT NOT NULL DEFAULT 0, p2 BIGINT NOT NULL DEFAULT 0, p3 BIGINT NOT NULL DEFAULT 0,
                p4 BIGINT NOT NULL DEFAULT 0, p5 BIGINT NOT NULL DEFAULT 0, p6 BIGINT NOT NULL DEFAULT 0,
                p7 BIGINT NOT NULL DEFAULT 0, p8 BIGINT NOT NULL DEFAULT 0, p9 BIGINT NOT NULL DEFAULT 0,
                policy_agreed BIGINT NOT NULL DEFAULT 0,
                army_grade BIGINT NOT NULL DEFAULT 0,
                info_text TEXT NOT NULL DEFAULT '',
                truce_until BIGINT NOT NULL DEFAULT 0,
                blocked BIGINT NOT NULL DEFAULT 0))",
             // What the army's client last reported about itself.
             R"(CREATE TABLE army_seen (
                army_id BIGINT PRIMARY KEY REFERENCES army(army_id),
                stages_cleared BIGINT NOT NULL, roles_exp BIGINT NOT NULL, roles_owned BIGINT NOT NULL,
                wins BIGINT NOT NULL, fails BIGINT NOT NULL, vip_reported BIGINT NOT NULL,
                top_old_id BIGINT NOT NULL, top_exp BIGINT NOT NULL, seen_at BIGINT NOT NULL))",
             R"(CREATE TABLE army_consistency (
                army_id BIGINT PRIMARY KEY REFERENCES army(army_id),
                total_exp BIGINT NOT NULL DEFAULT 0, max_exp BIGINT NOT NULL DEFAULT 0,
                total_exp_plus BIGINT NOT NULL DEFAULT 0, total_ab_plus BIGINT NOT NULL DEFAULT 0,
                total_ab BIGINT NOT NULL DEFAULT 0, expected_exp BIGINT NOT NULL DEFAULT 0,
                mismatch_flags BIGINT NOT NULL DEFAULT 0))",
             R"(CREATE TABLE backup (
                army_id BIGINT NOT NULL REFERENCES army(army_id),
                backup_date BIGINT NOT NULL,
                env_text TEXT NOT NULL, roles_text TEXT NOT NULL, device_desc TEXT NOT NULL,
                source TEXT NOT NULL, received_at BIGINT NOT NULL,
                PRIMARY KEY (army_id, backup_date)))",
             R"(CREATE TABLE role_copy (
                army_id BIGINT NOT NULL REFERENCES army(army_id),
                record_no BIGINT NOT NULL, old_id BIGINT NOT NULL, name TEXT NOT NULL,
                level BIGINT NOT NULL, kind BIGINT NOT NULL, skill_kind BIGINT NOT NULL,
                exp BIGINT NOT NULL, fame BIGINT NOT NULL,
                abilities TEXT NOT NULL, waza TEXT NOT NULL,
                wins BIGINT NOT NULL, fails BIGINT NOT NULL, kami_token TEXT NOT NULL,
                divine BIGINT NOT NULL DEFAULT 0,
                PRIMARY KEY (army_id, record_no)))",
             // Work and province lists: kind 1-4, or 10n+1 / 10n+2.
             R"(CREATE TABLE stored_list (
                army_id BIGINT NOT NULL REFERENCES army(army_id),
                kind BIGINT NOT NULL, list_text TEXT NOT NULL, entries_text TEXT NOT NULL,
                saved_at BIGINT NOT NULL,
                PRIMARY KEY (army_id, kind)))",
             R"(CREATE TABLE transfer_code (
                code_id {ID},
                army_id BIGINT NOT NULL REFERENCES army(army_id),
                code_hash TEXT NOT NULL,
                env_text TEXT NOT NULL, roles_text TEXT NOT NULL,
                issued_at BIGINT NOT NULL, expires_at BIGINT NOT NULL,
                used_at BIGINT NOT NULL DEFAULT 0, revoked_at BIGINT NOT NULL DEFAULT 0,
                attempts BIGINT NOT NULL DEFAULT 0))",
             "CREATE INDEX transfer_code_army ON transfer_code(army_id)",
             // Online battles: opened by the team requests, closed by one report.
             R"(CREATE TABLE battle_session (
                report_key TEXT PRIMARY KEY,
                army_id BIGINT NOT NULL REFERENCES army(army_id),
                opponent_key TEXT NOT NULL, kind BIGINT NOT NULL, province BIGINT NOT NULL DEFAULT 0,
                opened_at BIGINT NOT NULL, cost_p1 BIGINT NOT NULL DEFAULT 0, cost_p2 BIGINT NOT NULL DEFAULT 0,
                heads BIGINT NOT NULL DEFAULT 0, served_team TEXT NOT NULL DEFAULT '',
                multiplier BIGINT NOT NULL DEFAULT 1, own_grade BIGINT NOT NULL DEFAULT 0,
                enemy_grade BIGINT NOT NULL DEFAULT 0, bonuses TEXT NOT NULL DEFAULT '',
                tactic BIGINT NOT NULL DEFAULT 0, attack_old_ids TEXT NOT NULL DEFAULT '',
                recruitable_old_ids TEXT NOT NULL DEFAULT '', reported_at BIGINT NOT NULL DEFAULT 0,
                cached_answer TEXT NOT NULL DEFAULT '', status BIGINT NOT NULL DEFAULT 0))",
             R"(CREATE TABLE battle_history (
                report_key TEXT PRIMARY KEY REFERENCES battle_session(report_key),
                result BIGINT NOT NULL, turns BIGINT NOT NULL, heads_taken BIGINT NOT NULL,
                heads_lost BIGINT NOT NULL, exp_gained BIGINT NOT NULL, recruits TEXT NOT NULL,
                survivors TEXT NOT NULL, touch_x BIGINT NOT NULL, touch_y BIGINT NOT NULL,
                rewards TEXT NOT NULL))",
             R"(CREATE TABLE friend (
                army_id BIGINT NOT NULL REFERENCES army(army_id),
                friend_army_id BIGINT NOT NULL REFERENCES army(army_id),
                since BIGINT NOT NULL,
                PRIMARY KEY (army_id, friend_army_id)))",
             R"(CREATE TABLE npc_army (
                npc_key TEXT PRIMARY KEY, name TEXT NOT NULL, level BIGINT NOT NULL,
                team TEXT NOT NULL, speech TEXT NOT NULL, cost_p1 BIGINT NOT NULL, cost_p2 BIGINT NOT NULL))",
             // Catalogues, loaded from the designer's files.
             R"(CREATE TABLE equipment_catalogue (
                eqid BIGINT PRIMARY KEY, kindid BIGINT NOT NULL, type BIGINT NOT NULL, name TEXT NOT NULL,
                picture TEXT NOT NULL, canlist TEXT NOT NULL, level BIGINT NOT NULL, price BIGINT NOT NULL,
                a BIGINT NOT NULL, d BIGINT NOT NULL, fara BIGINT NOT NULL, fard BIGINT NOT NULL,
                cea BIGINT NOT NULL, ced BIGINT NOT NULL, speed BIGINT NOT NULL, luck BIGINT NOT NULL,
                hp BIGINT NOT NULL, mp BIGINT NOT NULL, description TEXT NOT NULL,
                on_sale BIGINT NOT NULL DEFAULT 1))",
             R"(CREATE TABLE equipment_level_rule (
                eqid BIGINT NOT NULL, level BIGINT NOT NULL, needed_exp BIGINT NOT NULL,
                needed_ore TEXT NOT NULL, new_values TEXT NOT NULL, max_level BIGINT NOT NULL,
                PRIMARY KEY (eqid, level)))",
             R"(CREATE TABLE owned_equipment (
                eaid {ID},
                army_id BIGINT NOT NULL REFERENCES army(army_id),
                eqid BIGINT NOT NULL, lv BIGINT NOT NULL, roleid BIGINT NOT NULL DEFAULT 0,
                roleidb BIGINT NOT NULL DEFAULT 0, exp BIGINT NOT NULL DEFAULT 0,
                a BIGINT NOT NULL, d BIGINT NOT NULL, fara BIGINT NOT NULL, fard BIGINT NOT NULL,
                cea BIGINT NOT NULL, ced BIGINT NOT NULL, speed BIGINT NOT NULL, luck BIGINT NOT NULL,
                hp BIGINT NOT NULL, mp BIGINT NOT NULL))",
             "CREATE INDEX owned_equipment_army ON owned_equipment(army_id)",
             R"(CREATE TABLE tool_catalogue (
                tool_key TEXT PRIMARY KEY, name TEXT NOT NULL, number BIGINT NOT NULL, price BIGINT NOT NULL,
                picture TEXT NOT NULL, description TEXT NOT NULL, effect_kind BIGINT NOT NULL,
                effect_value BIGINT NOT NULL, on_sale BIGINT NOT NULL DEFAULT 1))",
             R"(CREATE TABLE owned_tool (
                army_id BIGINT NOT NULL REFERENCES army(army_id),
                tool_key TEXT NOT NULL, count BIGINT NOT NULL,
                PRIMARY KEY (army_id, tool_key)))",
             R"(CREATE TABLE tool_balance (
                army_id BIGINT PRIMARY KEY REFERENCES army(army_id), jade BIGINT NOT NULL DEFAULT 0))",
             R"(CREATE TABLE ore (
                army_id BIGINT PRIMARY KEY REFERENCES army(army_id),
                ore0 BIGINT NOT NULL DEFAULT 0, ore1 BIGINT NOT NULL DEFAULT 0, ore2 BIGINT NOT NULL DEFAULT 0,
                ore3 BIGINT NOT NULL DEFAULT 0, ore4 BIGINT NOT NULL DEFAULT 0, ore5 BIGINT NOT NULL DEFAULT 0,
                ore6 BIGINT NOT NULL DEFAULT 0, ore7 BIGINT NOT NULL DEFAULT 0))",
             R"(CREATE TABLE ore_catalogue (
                kind BIGINT PRIMARY KEY, base_price BIGINT NOT NULL, on_sale BIGINT NOT NULL))",
             R"(CREATE TABLE sign_in (
                army_id BIGINT PRIMARY KEY REFERENCES army(army_id),
                last_sign_date BIGINT NOT NULL, days_signed BIGINT NOT NULL, cycle_start BIGINT NOT NULL))",
             R"(CREATE TABLE sign_in_calendar (
                day_index BIGINT PRIMARY KEY, present_name TEXT NOT NULL, rewards TEXT NOT NULL,
                texts TEXT NOT NULL))",
             R"(CREATE TABLE message (
                message_id {ID},
                category BIGINT NOT NULL, language BIGINT NOT NULL, army_id BIGINT NOT NULL DEFAULT 0,
                title TEXT NOT NULL, body TEXT NOT NULL, published_at BIGINT NOT NULL))",
             "CREATE INDEX message_category ON message(category, army_id, published_at)",
             R"(CREATE TABLE help_text (
                number BIGINT NOT NULL, language BIGINT NOT NULL, text TEXT NOT NULL,
                PRIMARY KEY (number, language)))",
             // One row: the version answer of the title screen.
             R"(CREATE TABLE version_config (
                singleton BIGINT PRIMARY KEY CHECK (singleton = 1),
                newest_version BIGINT NOT NULL, update_kind BIGINT NOT NULL,
                update_message TEXT NOT NULL, notice TEXT NOT NULL, share_text TEXT NOT NULL,
                value4 BIGINT NOT NULL, text7 TEXT NOT NULL, value8 BIGINT NOT NULL, text14 TEXT NOT NULL))",
             "INSERT INTO version_config VALUES (1, 119, 0, '', '', '', 0, '', 0, '')",
             R"(CREATE TABLE province (
                n BIGINT PRIMARY KEY, state BIGINT NOT NULL DEFAULT 0, news_text TEXT NOT NULL DEFAULT ''))",
             R"(CREATE TABLE province_office (
                n BIGINT NOT NULL, office BIGINT NOT NULL,
                army_id BIGINT NOT NULL REFERENCES army(army_id),
                PRIMARY KEY (n, office)))",
             R"(CREATE TABLE province_standing (
                army_id BIGINT NOT NULL REFERENCES army(army_id), n BIGINT NOT NULL,
                standing_values TEXT NOT NULL DEFAULT '', tactic BIGINT NOT NULL DEFAULT 0,
                attack_price_p1 BIGINT NOT NULL DEFAULT 0, attack_price_p2 BIGINT NOT NULL DEFAULT 0,
                attacker_bonuses TEXT NOT NULL DEFAULT '',
                PRIMARY KEY (army_id, n)))",
             R"(CREATE TABLE league (
                code TEXT PRIMARY KEY, name TEXT NOT NULL UNIQUE, notice TEXT NOT NULL,
                level BIGINT NOT NULL DEFAULT 1, leader_army_id BIGINT NOT NULL REFERENCES army(army_id),
                motto TEXT NOT NULL DEFAULT '', funds BIGINT NOT NULL DEFAULT 0, created_at BIGINT NOT NULL))",
             R"(CREATE TABLE league_member (
                army_id BIGINT PRIMARY KEY REFERENCES army(army_id),
                league_code TEXT NOT NULL REFERENCES league(code),
                rank BIGINT NOT NULL DEFAULT 0, joined_at BIGINT NOT NULL))",
             R"(CREATE TABLE league_application (
                league_code TEXT NOT NULL REFERENCES league(code),
                army_id BIGINT NOT NULL REFERENCES army(army_id),
                applied_at BIGINT NOT NULL, state BIGINT NOT NULL DEFAULT 0,
                PRIMARY KEY (league_code, army_id)))",
             R"(CREATE TABLE league_gift (
                gift_id {ID},
                league_code TEXT NOT NULL, from_army BIGINT NOT NULL, to_army BIGINT NOT NULL,
                amount1 BIGINT NOT NULL, amount2 BIGINT NOT NULL, given_at BIGINT NOT NULL))",
             R"(CREATE TABLE league_war_ranking (
                n BIGINT NOT NULL, league_code TEXT NOT NULL, value1 BIGINT NOT NULL, value2 BIGINT NOT NULL,
                PRIMARY KEY (n, league_code)))",
         }},
    };
    // The list is a static local, built on the first call and kept until the program ends, so the
    // reference can be held without copying. The language makes that first build happen once even
    // if several threads arrive together. Later calls only return the same object, which is const,
    // so readers need no lock.
    return migrations;
}

// Works on plain text and knows nothing of SQL. The column definition must bring the primary key
// clause with it, because the statements say nothing more about the key: "army_id {ID}," becomes
// "army_id BIGSERIAL PRIMARY KEY,". Tables that refer to such a key declare their own column as
// BIGINT, so the definition given here has to produce a matching integer type. A statement without
// the token, such as an index or the version_config insert, comes back unchanged, so a caller can
// pass every statement through without sorting them first.
std::string forDialect(const std::string& statement, const std::string& idColumn) {
    // The replacement happens in a copy because the argument usually belongs to the shared list,
    // which must keep its tokens for a store with another dialect.
    std::string out = statement;
    // The match is exact, braces and capitals included: "{id}" or "{ ID }" would stay in the
    // statement and reach the database as a syntax error.
    const std::string token = "{ID}";
    // The search resumes just past the inserted text, so a definition that itself held the token
    // could not make the loop endless. Take "a {ID}, b {ID}" and the 21 characters of "BIGSERIAL
    // PRIMARY KEY": the first token is at 2, and the search goes on from 23. The second token, at
    // 10 before the replacement, is now found at 27. The next search starts at 48, the end of the
    // text, finds nothing and ends the loop. An empty definition just removes the tokens, and the
    // loop still ends because the text gets shorter each time.
    for (size_t at = out.find(token); at != std::string::npos; at = out.find(token, at + idColumn.size()))
        out.replace(at, token.size(), idColumn);
    // The result is a string of its own, independent of both arguments, so the caller may keep or
    // change it without touching the migration list.
    return out;
}

}  // namespace server
