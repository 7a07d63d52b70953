// Scoped reads of a numbered data file through the game's one table cache.
#include "game/data/VxDataTable.h"

#include "game/data/RecordHost.h"

VxDataTable::VxDataTable(int fileNumber)
    : name_(RecordHost::tableName(fileNumber)), csv_(&RecordHost::tables()), wasLoaded_(csv_->isLoaded(name_)) {}

VxDataTable::~VxDataTable() {
    if (!wasLoaded_) csv_->releaseFile(name_);
}

std::string VxDataTable::get(int row, int col) const { return csv_->get(row, col, name_); }

int VxDataTable::getInt(int row, int col) const { return csv_->getInt(row, col, name_); }

int VxDataTable::rows() const { return csv_->getFileRowColNum(name_).first; }

const CsvUtil::Table& VxDataTable::table() const { return csv_->table(name_); }
