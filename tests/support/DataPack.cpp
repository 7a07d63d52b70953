// Finding the build's data pack.
#include "support/DataPack.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace testsupport {

std::string packFolder() {
    return (std::filesystem::path(OSTREVALE_BINARY_DIR) / "data").string();
}

void requirePack() {
    const std::filesystem::path index = std::filesystem::path(packFolder()) / "vx99.vxk";
    std::error_code error;
    if (!std::filesystem::is_regular_file(index, error))
        FAIL() << "no data pack in " << packFolder() << " (its index vx99.vxk is missing): build the data_pack target";
}

}  // namespace testsupport
