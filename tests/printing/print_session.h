#pragma once

#include "platform/print/character_printer.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace mavren::db {
class Connection;
class Database;
}

namespace mavren::test {

// The program's database with the demo invoices, and the library's "Data_Base" bound to a
// session on it, as the host's DBSync leaves it. Set up once per program.
class PrintSession {
public:
    static db::Connection& connection();
    static db::Database& database();

    // Runs SQL on a connection of its own (committed at once): what another session sees.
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

// The text of a file, UTF-8; empty when it cannot be read.
QString readText(const QString& path);
QByteArray readBytes(const QString& path);
// A golden file under tests/fixtures/printing/. With MAVREN_UPDATE_GOLDEN=1 in the environment
// the test writes `actual` there instead of comparing (to review with git diff).
void expectGolden(const QString& name, const QByteArray& actual);

} // namespace mavren::test
