// One owned equipment piece: 16 integers addressed by name, plus the run-time
// position of its catalogue entry. Rebuilt from every army sync, never stored.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"

class VxEquData : public engine::Ref {
public:
    static constexpr int kFieldCount = 16;
    // The bonuses that a level-up replaces run from "a" to "mp".
    static constexpr int kFirstBonus = 6;

    VxEquData() = default;
    bool init() { return true; }
    static VxEquData* create();

    static int getIndexByName(std::string_view name);
    // A name not in the table reads 0 and is not written.
    int32_t getValueByName(std::string_view name) const { return getValueByNo(getIndexByName(name)); }
    void setValueByName(std::string_view name, int32_t value) { setValueByNo(getIndexByName(name), value); }
    int32_t plusValueByName(std::string_view name, int32_t d) {
        return plusValueByNo(getIndexByName(name), d);
    }
    int32_t getValueByNo(int index) const;
    void setValueByNo(int index, int32_t value);
    int32_t plusValueByNo(int index, int32_t d);
    int32_t plusExp(int32_t d);

    void setRoleID(int32_t roleOldId);
    // The current wearer becomes the previous one.
    void changeRoleID(int32_t roleOldId);
    void setEqIndex(int index) { m_nEqIndex = index; }
    int getEqIndex() const { return m_nEqIndex; }

    // The values replace the bonuses from "a" on, in index order; "lv" rises by 1.
    void lvUp(std::span<const int32_t> values);
    void lvUp(const int32_t* values, int n) { lvUp(std::span<const int32_t>(values, n > 0 ? n : 0)); }

    // The 16 integers joined by "_"; fewer than 16 fields or a number field
    // that is not a whole 32-bit decimal number: -1, nothing changes.
    int readDataFromString(std::string_view text);
    std::string genSaveString() const;

private:
    std::array<int32_t, kFieldCount> m_values{};
    int m_nEqIndex = -1;
};

using VxEquDataList = std::vector<engine::RefPtr<VxEquData>>;
