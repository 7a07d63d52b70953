// Read-only access to the data folder the host names, plus the writable
// folder path. Names are relative to the data folder; a name that could
// leave it (absolute, "..", backslash, NUL) is refused with a log line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileSystem {
public:
    static FileSystem* getInstance();

    void setDataFolder(std::string folder);
    const std::string& getDataFolder() const { return dataFolder_; }
    void setWritablePath(std::string folder);
    // The host's preference folder; the data folder when none was set.
    const std::string& getWritablePath() const;

    // True when the name stays inside the folder it is looked up in.
    static bool isSafeName(std::string_view name);

    // The path of a name inside the data folder; empty when the name is refused.
    std::string fullPathForName(std::string_view name) const;
    bool fileExists(std::string_view name) const;
    // Whole file as bytes; false (and out emptied) when refused or unreadable.
    bool readFile(std::string_view name, std::vector<uint8_t>& out) const;
    bool readTextFile(std::string_view name, std::string& out) const;

    // Reads any file by path, for the host and for engine-internal lookups.
    static bool readFileAtPath(const std::string& path, std::vector<uint8_t>& out);

private:
    std::string dataFolder_;
    std::string writablePath_;
};

}  // namespace engine
