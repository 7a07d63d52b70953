// The designer's catalogue the server sells from and sends to clients:
// equipment, tools and ores, read once at start from catalogue/*.csv of the
// data folder. The files are the one source; the records are read-only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace server {

struct EquipmentRecord {
    int64_t eqid = 0;
    int64_t kindid = 0;
    int64_t type = 0;
    std::string name;
    std::string picture;
    std::string canlist;  // "-" list of role ids that may wear it; "0" for everyone
    int64_t level = 0;
    int64_t price = 0;
    int64_t a = 0, d = 0, fara = 0, fard = 0, cea = 0, ced = 0, speed = 0, luck = 0, hp = 0, mp = 0;
    std::string description;

    // The ten values in wire order, as an owned piece holds them.
    std::array<int64_t, 10> stats() const { return {a, d, fara, fard, cea, ced, speed, luck, hp, mp}; }
};

struct ToolRecord {
    std::string key;
    std::string name;
    int64_t number = 0;
    int64_t price = 0;
    std::string picture;
    std::string description;
    int64_t effect = 0;
    int64_t value = 0;
};

struct OreRecord {
    int64_t kind = 0;   // 1-8
    int64_t index = 0;  // slot 0-7 of an army's ore list
    int64_t env = 0;    // environment text of its name
    std::string picture;
    int64_t basePrice = 0;
    bool onSale = false;
};

class Catalogue {
public:
    // Reads dir/equipment.csv, dir/tools.csv and dir/ores.csv. Throws
    // DataError naming the file and line of the first bad row.
    static Catalogue load(const std::string& dir);

    const std::vector<EquipmentRecord>& equipment() const { return equipment_; }
    const std::vector<ToolRecord>& tools() const { return tools_; }
    const std::vector<OreRecord>& ores() const { return ores_; }

    // nullptr when there is no such entry.
    const EquipmentRecord* findEquipment(int64_t eqid) const;
    const ToolRecord* findTool(const std::string& key) const;
    const OreRecord* findOre(int64_t kind) const;

private:
    std::vector<EquipmentRecord> equipment_;
    std::vector<ToolRecord> tools_;
    std::vector<OreRecord> ores_;
};

}  // namespace server
