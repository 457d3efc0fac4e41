#include "tests/support/test_database.h"

namespace mavren::test {

void TestDatabase::initialize(const char*) {}
void TestDatabase::finish() {}
std::string TestDatabase::conninfo() { return {}; }

} // namespace mavren::test
