// One entry of the equipment catalogue the server sends with every army sync:
// three integers (eqid, kindid, type) and the name, picture and can-list texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"

class VxEquDataM : public engine::Ref {
public:
    static constexpr int kIntCount = 3;
    static constexpr size_t kFieldCount = 6;

    VxEquDataM() = default;
    bool init() { return true; }
    static VxEquDataM* create();

    // "eqid", "kindid", "type"; -1 for any other name.
    static int getIndexByName(std::string_view name);
    int32_t getValueByName(std::string_view name) const;
    void setValueByName(std::string_view name, int32_t value);

    const std::string& getEqName() const { return m_strName; }
    const std::string& getEqPic() const { return m_strPic; }
    // "0" for every role, otherwise role numbers joined by "-".
    const std::string& getCanList() const { return m_strCanList; }

    // eqid_kindid_type_name_picture_canlist; fewer than 6 fields or a number
    // that is not a whole 32-bit decimal number: -1, nothing changes.
    int readDataFromString(std::string_view text);
    std::string genSaveString() const;

private:
    std::array<int32_t, kIntCount> m_values{};
    std::string m_strName;
    std::string m_strPic;
    std::string m_strCanList;
};

using VxEquDataMList = std::vector<engine::RefPtr<VxEquDataM>>;
