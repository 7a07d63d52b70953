// A fault of the server's data folder, naming the file and row; the server
// refuses to start with it.
#pragma once

#include <stdexcept>

namespace server {

struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace server
