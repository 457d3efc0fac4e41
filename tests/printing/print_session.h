#pragma once

#include "platform/print/character_printer.h"
#include "tests/support/fixtures.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace mavren::db {
class Connection;
class Database;
} // namespace mavren::db

namespace mavren::test {

// The program's database with the demo invoices, and the library's "Data_Base" bound to a
// session on it, as the host's DBSync leaves it. Set up once per program.
class PrintSession {
public:
    static db::Connection& connection();
    static db::Database& database();

    // Runs SQL as the superuser on a connection of its own (committed at once): what another
    // session sees.
    static void exec(const std::string& sql);
    // The first column of the first row, or "<null>" / "<none>".
    static std::string scalar(const std::string& sql);

    // USO_INTERNO of the invoice as committed: "I", "<null>", or "<none>" without the invoice.
    static std::string usoInterno(double sequencial);
    static void clearMark(double sequencial);
};

// A print test: the session ready, every invoice unmarked, the engine closed before and after.
class PrintTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace mavren::test
