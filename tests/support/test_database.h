#pragma once

#include <string>

namespace mavren::test {

// The test program's own database: created lazily from the template the first time a test
// asks for it, dropped when the program ends.
class TestDatabase {
public:
    static void initialize(const char* programPath);
    static void finish();

    // libpq connection string of the program's own database.
    static std::string conninfo();
};

} // namespace mavren::test
