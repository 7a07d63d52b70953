// A numbered data file read for a while: loaded on first use and dropped again
// when the reader goes, unless someone had it loaded before (only the env texts
// stay cached for the whole run).
#pragma once

#include <string>

#include "game/data/CsvUtil.h"

class VxDataTable {
public:
    // The roles table, the file most readers want.
    static constexpr int kRoles = 2;

    explicit VxDataTable(int fileNumber);
    ~VxDataTable();
    VxDataTable(const VxDataTable&) = delete;
    VxDataTable& operator=(const VxDataTable&) = delete;

    std::string get(int row, int col) const;
    int getInt(int row, int col) const;
    int rows() const;
    // The whole table, loaded when needed; valid while the reader lives.
    const CsvUtil::Table& table() const;

private:
    std::string name_;
    CsvUtil* csv_;
    bool wasLoaded_;
};
