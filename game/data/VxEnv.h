// The save environment: the army's account, progress, points and role lists,
// 57 text fields addressed through a fixed table of key names. One instance,
// koVxEvn, lives in the global state; integers are kept as decimal text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class VxEnv {
public:
    static constexpr int kFieldCount = 57;
    // Only 1…55 can be written by name; 0 is the format version, 56 the end marker.
    static constexpr int kFirstWritable = 1;
    static constexpr int kLastWritable = 55;
    static constexpr const char* kNewVersion = "110";
    static constexpr const char* kMigratedVersion = "119";
    static constexpr const char* kEndMarker = "END";
    // The settings key that holds the scrambled save string.
    static constexpr const char* kSaveKey = "VX_LINE_FIX";

    VxEnv() { initData(); }

    // A new record: "110", 55 empty fields, "END".
    void initData();

    // The index of a key name (exact, case-sensitive); -1 when absent.
    static int getIndexByName(std::string_view name);
    // The key name of an index; empty for the reserved field 24 and out of range.
    static std::string_view getKeyName(int index);

    // Empty for a name not in the table.
    std::string getStringForKey(std::string_view name) const;
    // Writes only fields 1…55; other names are ignored. A "#" or zero byte in
    // the text (here and in setStringAt) becomes a space: either would shift
    // or cut off every later field of the save string.
    void setStringForKey(std::string_view name, std::string_view text);
    // The field read as a leading decimal integer; 0 when empty, not numeric or absent.
    int32_t getIntegerForKey(std::string_view name) const;
    void setIntegerForKey(std::string_view name, int64_t value);

    // Raw field access by index, for the save-string reader and writer.
    const std::string& getStringAt(int index) const;
    void setStringAt(int index, std::string_view text);

    // The 57 fields in index order joined by "#".
    std::string genSaveString() const;
    // Stores the scrambled save string under "VX_LINE_FIX"; false when the
    // store did not take it.
    bool saveEnvData() const;
    // Fills the record from a save string of any of the older, shorter forms;
    // 0 when read, -1 (record unchanged) when it has fewer than 21 fields.
    int readSaveDataFromString(std::string_view line);
    // The stored save string: -1 when there is none, otherwise as above.
    int readSaveData111();
    // The oldest clients kept every value under its own settings key: a new
    // record filled from those keys, version "119"; always 0.
    int readSaveData110();
    // The stored save string; only when there is none at all, the migration
    // from the old keys, saved in the new form. A save string that is there
    // but cannot be read is reported (-1) and never written over.
    int readSaveData();

private:
    std::array<std::string, kFieldCount> m_fields;
};

// The one save environment; it lives in the game's global state.
extern VxEnv& koVxEvn;
