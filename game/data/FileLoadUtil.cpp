// FileLoadUtil: data-file reading and unscrambling.
#include "game/data/FileLoadUtil.h"

#include <filesystem>
#include <fstream>

#include "game/net/CodecSettings.h"
#include "game/net/FieldSplit.h"
#include "game/net/VxCodec.h"

namespace {
// Far above any data file; a larger one is not ours.
constexpr uintmax_t kMaxFileSize = uintmax_t{1} << 30;
}  // namespace

// Reads a named file as raw bytes and, for tables, decodes them into text. readFile checks the
// name, then asks the installed reader or, without one, the data folder. readDataText decodes with
// the table key, and getDataText and getDataLines build on it but drop the success flag. The
// reader and folder are shared state of the one instance, so they must be set before the first
// read.
FileLoadUtil* FileLoadUtil::sharedFileLoadUtil() {
    static FileLoadUtil instance;
    return &instance;
}

void FileLoadUtil::setFileReader(FileReader reader) {
    reader_ = std::move(reader);
}

void FileLoadUtil::setDataFolder(std::string folder) {
    folder_ = std::move(folder);
}

bool FileLoadUtil::isSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    // Any two dots in a row are refused, so "a..b" fails too.
    if (name.find("..") != std::string_view::npos) return false;
    // The explicit length of 2 keeps the zero byte in the searched set; a plain literal would end
    // before it.
    return name.find_first_of(std::string_view("\\\0", 2)) == std::string_view::npos;
}

bool FileLoadUtil::readFromFolder(const std::string& name, std::vector<uint8_t>& bytes) const {
    std::filesystem::path path =
        folder_.empty() ? std::filesystem::path(name) : std::filesystem::path(folder_) / name;
    // A directory opens like a file but reports a nonsense size.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxFileSize) return false;
    std::ifstream in(path, std::ios::binary);
    bytes.resize(static_cast<size_t>(size));
    // Exactly the measured size must arrive, so a file that shrank in between fails. An empty file
    // succeeds with no bytes.
    return in && in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
}

bool FileLoadUtil::readFile(const std::string& name, std::vector<uint8_t>& bytes) const {
    bytes.clear();
    // The name is checked first, so a refused name never reaches the installed reader.
    bool ok = isSafeName(name) && (reader_ ? reader_(name, bytes) : readFromFolder(name, bytes));
    // A reader may have filled part of the buffer before failing.
    if (!ok) bytes.clear();
    return ok;
}

bool FileLoadUtil::readDataText(const std::string& path, std::string& text) const {
    std::vector<uint8_t> bytes;
    bool found = readFile(path, bytes);
    // The decoded text is as long as the stored bytes; after a failed read both are empty.
    text.assign(bytes.size(), '\0');
    VxCodec::Decode(bytes.data(), reinterpret_cast<uint8_t*>(text.data()), bytes.size(),
                    CodecSettings::kTableKey);
    return found;
}

std::string FileLoadUtil::getDataText(const std::string& path) const {
    std::string text;
    readDataText(path, text);
    return text;
}

std::vector<std::string> FileLoadUtil::getDataLines(const std::string& path) const {
    return FieldSplit::split(getDataText(path), '\n');
}
