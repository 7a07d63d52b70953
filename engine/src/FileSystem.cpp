// Data-folder file access. Every name is checked before it touches the disk.
#include "engine/FileSystem.h"

#include <fstream>
#include <iterator>

#include "engine/Log.h"

namespace engine {

// Turns names relative to a data folder into paths and loads whole files into memory. A name goes
// through isSafeName(), is joined to the folder by fullPathForName() and is then read by
// readFileAtPath(). A refused name turns into an empty path, which readFile() takes as a failure.
// readFileAtPath() itself takes a finished path and does not check it.
FileSystem* FileSystem::getInstance() {
    static FileSystem instance;
    return &instance;
}

// Drops trailing slashes but keeps a lone "/", so the root folder still works.
void FileSystem::setDataFolder(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    dataFolder_ = std::move(folder);
}

void FileSystem::setWritablePath(std::string folder) { writablePath_ = std::move(folder); }

const std::string& FileSystem::getWritablePath() const {
    return writablePath_.empty() ? dataFolder_ : writablePath_;
}

bool FileSystem::isSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // Looks at each part between slashes, including the last: "a/../b" is refused, while "a/..b"
    // passes because only a part that is exactly ".." counts.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string FileSystem::fullPathForName(std::string_view name) const {
    if (!isSafeName(name)) {
        log("file name refused: ", name);
        return {};
    }
    // With no folder set, names are relative to the working directory.
    if (dataFolder_.empty()) return std::string(name);
    std::string path = dataFolder_;
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

bool FileSystem::fileExists(std::string_view name) const {
    // Checked here first so that a mere probe does not log a refusal.
    if (!isSafeName(name)) return false;
    std::ifstream in(fullPathForName(name), std::ios::binary);
    return in.good();
}

bool FileSystem::readFileAtPath(const std::string& path, std::vector<uint8_t>& out) {
    out.clear();
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    // One read of the whole size where the file has one; a byte at a time
    // made every table load of a simulation slow.
    const std::streamoff size = in.tellg();
    if (size > 0 && in.seekg(0)) {
        out.resize(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
        // A short read is a failure, and the caller gets an empty buffer, not half a file.
        if (in.gcount() != static_cast<std::streamsize>(size)) {
            out.clear();
            return false;
        }
        return true;
    }
    // Reached when the size is zero or cannot be told. A failed seek leaves the stream in an error
    // state in which nothing could be read. An empty file ends here as a success with no bytes.
    in.clear();
    in.seekg(0);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        out.clear();
        return false;
    }
    return true;
}

bool FileSystem::readFile(std::string_view name, std::vector<uint8_t>& out) const {
    out.clear();
    std::string path = fullPathForName(name);
    if (path.empty()) return false;
    if (!readFileAtPath(path, out)) {
        log("cannot read file: ", name);
        return false;
    }
    return true;
}

bool FileSystem::readTextFile(std::string_view name, std::string& out) const {
    std::vector<uint8_t> bytes;
    out.clear();
    if (!readFile(name, bytes)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace engine
