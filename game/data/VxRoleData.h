// The saved record of one owned role: 54 integer fields addressed by name, a
// name and a proof text. Owned roles are G_aRoleData in record-number order;
// each record is stored scrambled under "VXRD%d" of its record number.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"

class VxRoleData : public engine::Ref {
public:
    static constexpr int kFieldCount = 54;
    static constexpr int kNameIndex = 2;   // held in the name text
    static constexpr int kKamiIndex = 51;  // held in the proof text
    // The run-time integers a battle leaves in an owned record (the player
    // list shows them): current and maximum HP, current and maximum MP.
    enum RunValue { kRunHp = 0, kRunMaxHp = 1, kRunMp = 2, kRunMaxMp = 3 };
    static constexpr int kRunValueCount = 4;

    VxRoleData() = default;
    bool init() { return true; }
    // A new, empty record in the deferred-release pool.
    static VxRoleData* create();

    // Index of a field name (exact match); -1 when absent.
    static int getIndexByName(std::string_view name);
    // The field name of an index; empty out of range.
    static std::string_view getFieldName(int index);

    // A name not in the table reads 0 and is not written.
    int32_t getValueByName(std::string_view name) const { return getValueByNo(getIndexByName(name)); }
    void setValueByName(std::string_view name, int32_t value) { setValueByNo(getIndexByName(name), value); }
    int32_t plusValueByName(std::string_view name, int32_t d) {
        return plusValueByNo(getIndexByName(name), d);
    }
    int32_t getValueByNo(int index) const;
    void setValueByNo(int index, int32_t value);
    // Adds d and returns the new value (0 for an index out of range).
    int32_t plusValueByNo(int index, int32_t d);
    int32_t plusExp(int32_t d);

    // The nine abilities plus the twelve special-skill values.
    int64_t getRoleAbTotal() const;

    // The two texts travel inside "_"-joined records that are themselves
    // joined by "#": both separators (and zero bytes) become spaces.
    const std::string& getName() const { return m_strName; }
    void setName(std::string_view name);
    const std::string& getKamiNo() const { return m_strKamiNo; }
    void setKamiNo(std::string_view kami);

    // Run-time integers, 0 at creation, never saved.
    int32_t getRunValue(int i) const { return i >= 0 && i < kRunValueCount ? m_runValues[i] : 0; }
    void setRunValue(int i, int32_t v) {
        if (i >= 0 && i < kRunValueCount) m_runValues[i] = v;
    }

    // Name and integers cleared; the proof text stays.
    void clear();

    // "%d" of 0, of 1, the name, "_%d" of 3…50, "_" and the proof text.
    std::string genSaveString() const;
    // The settings key of a record number.
    static std::string saveKey(int recordNumber);
    // The picture number a roles-table picture stands for: the variants of a
    // surrendered general share their base picture.
    static int getSurrendBmpNo(int n);
    // Stores the scrambled save string under the key of the record number;
    // false when the store did not take it.
    bool saveRoleData() const;

    // Fills the record from a save string: fewer than 51 fields is -1 and
    // nothing changes. The worn equipment is cleared (it is rebuilt from the
    // server's list) and old ID 27 always has skill kind 110.
    int readSaveDataFromString(std::string_view line);
    // Record n from "VXRD<n>": -1 when there is none or it cannot be read.
    // The record number is n, whatever the string holds, so that the record
    // is saved back where it came from.
    int readSaveData111(int n);
    // Record n from the oldest clients' one-key-per-value form ("p<n>_Bmp",
    // ...); -1 when the old store has no record n (no name, level or old ID).
    int readSaveData110(int n);
    // The stored record n; only when "VXRD<n>" is empty, the migration from
    // the old keys, saved in the new form. A stored string that cannot be
    // read is reported (-1) and never written over.
    int readSaveData(int n);

    // A record made from row `row` of the roles table (see VxRoleData.cpp).
    // -1, nothing changed, for a row the table does not have.
    int createNewData(int row, bool reuse, int number, bool countExp, bool saveEnv);

private:
    // What every load does: worn equipment cleared, old ID 27's skill kind.
    void afterLoad();
    // Record n from its stored (scrambled) string; -1 when empty or unreadable.
    int readStoredString(int n, std::string_view stored);

    std::array<int32_t, kFieldCount> m_values{};
    std::array<int32_t, kRunValueCount> m_runValues{};
    std::string m_strName;
    std::string m_strKamiNo;
};

using VxRoleDataList = std::vector<engine::RefPtr<VxRoleData>>;

// The owned roles in record order; the list lives in the game's global state.
extern VxRoleDataList& G_aRoleData;
