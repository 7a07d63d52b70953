// Small number and text scanners shared by the file-format readers.
// Strict: a number must fill its whole field, and range errors are failures.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::formats {

std::string_view trim(std::string_view s);
bool parseInteger(std::string_view s, int64_t& out);
bool parseInt(std::string_view s, int& out);
bool parseReal(std::string_view s, double& out);
// Shortest text that reads back as the same double.
std::string formatReal(double v);

}  // namespace engine::formats
