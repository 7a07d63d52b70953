// Reading data files: raw stored bytes through a replaceable reader, and the
// unscrambled text of a table file cut into lines. By default files are read
// from the data folder the host sets; names that are absolute or contain ".."
// are refused whatever the reader, since names also come from data.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class FileLoadUtil {
public:
    using FileReader = std::function<bool(const std::string& name, std::vector<uint8_t>& bytes)>;

    static FileLoadUtil* sharedFileLoadUtil();

    // An empty reader restores the default (the data folder).
    void setFileReader(FileReader reader);
    void setDataFolder(std::string folder);
    const std::string& dataFolder() const { return folder_; }

    // The stored bytes of a data file; false (and no bytes) when it is
    // missing, unreadable or its name is refused.
    bool readFile(const std::string& name, std::vector<uint8_t>& bytes) const;

    // The file's bytes unscrambled with the table key, as one text; false
    // (and an empty text) when the file cannot be read.
    bool readDataText(const std::string& path, std::string& text) const;
    std::string getDataText(const std::string& path) const;

    // getDataText cut at line feeds.
    std::vector<std::string> getDataLines(const std::string& path) const;

    // A relative name without "..", backslashes or zero bytes.
    static bool isSafeName(std::string_view name);

private:
    bool readFromFolder(const std::string& name, std::vector<uint8_t>& bytes) const;

    FileReader reader_;
    std::string folder_;
};
