// A strict reader for the data-pack source tables (UTF-8, line-feed lines,
// comma cells, no quoting). Every fault is kept with its file, row and column
// so a failing check says where the designer has to look.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SourceTable {
public:
    // Parses text that was read from the file called name.
    static SourceTable parse(std::string_view text, std::string_view name);
    // Loads a file below the source tree, e.g. "assets/tables/env.csv".
    static SourceTable load(const std::string& relativePath);
    // The raw bytes of a file below the source tree; empty when it cannot be read.
    static std::string readSource(const std::string& relativePath);

    const std::string& name() const { return m_name; }
    const std::vector<std::string>& faults() const { return m_faults; }
    size_t rowCount() const { return m_rows.size(); }
    size_t columnCount() const { return m_rows.empty() ? 0 : m_rows[0].size(); }
    const std::vector<std::string>& row(size_t r) const { return m_rows.at(r); }
    const std::string& cell(size_t r, size_t c) const { return m_rows.at(r).at(c); }

    // The cell as a strict decimal integer (optional minus sign, digits only).
    std::optional<long long> number(size_t r, size_t c) const;
    // "file:row:col" for messages.
    std::string where(size_t r, size_t c) const;

private:
    std::string m_name;
    std::vector<std::vector<std::string>> m_rows;
    std::vector<std::string> m_faults;
};

// Strict decimal integer: optional leading minus, then one or more digits.
std::optional<long long> parseInteger(std::string_view text);

// One number per line, as in the picture, effect and sound lists; nullopt when
// a line is not a plain number.
std::optional<std::vector<long long>> parseNumberList(std::string_view text);
