// The version check the title screen sends on every start: the daily backup
// decision, the request line, and the answer read into plain values, so that
// the scene only orchestrates and every rule here is tested on its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/net/MessageLine.h"

class VxVersionCheck {
public:
    static constexpr const char* kTag = "chk_ver_vx";
    static constexpr int kPathText = 200;
    static constexpr const char* kLastBackupKey = "VX_LASD";

    // What the title screen does after the answer.
    enum class Next {
        Menu,        // offer the menu at once
        Update,      // an optional update: show notice 1, then the menu
        MustUpdate,  // a mandatory update: show notice 1, then the end
        Notice,      // the server's notice: show notice 2, then the menu
        Nothing,     // a newer version of an unknown kind: the screen stays as it is
    };

    struct Answer {
        bool usable = false;  // at least 7 fields came back
        int version = 0;
        int kind = 0;
        std::string notice1;  // the update message
        std::string notice2;  // the server's notice
        int field4 = 0;
        std::string share;
        bool hasExtra = false;  // more than 8 fields: fields 7 and 8
        std::string field7;
        int field8 = 0;
        bool hasField14 = false;  // more than 14 fields
        std::string field14;
    };

    // The daily backup state (BackupState): kNoArmy without an army name; otherwise 1 when the last backup
    // date differs from today ("%lu" of YYYYMMDD), 2 when it is today.
    static int backupState(std::string_view armyName, std::string_view lastBackup, unsigned long today);
    // Today as the settings store keeps it.
    static std::string dateText(unsigned long today);

    // The 19 fields of the request from the owned roles, the save and the
    // global slots; the save texts go along only when the backup is due.
    static MessageLine requestLine(int backupState);

    // Fewer than 7 fields is a failed answer: version 0, kind 0, no notices.
    static Answer parseAnswer(const std::vector<std::string>& fields);
    static Next nextStep(const Answer& answer);
    // Keeps the answer's numbers and texts in the global slots; a usable
    // answer also records today's backup when one was due.
    static void applyAnswer(const Answer& answer);

    // A notice shorter than this is no notice.
    static constexpr size_t kShortestNotice = 7;
};
