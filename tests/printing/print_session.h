#pragma once

#include "platform/print/character_printer.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A text placed on a printed page, as the layout's own description positions it: page and
// line counted from 1, the column where the text starts. A text of blanks checks that those
// cells stay empty.
struct PagePosition {
    int page;
    int line;
    int column;
    QString text;
};

// The pages of a text capture (each ends with a form feed on a line of its own).
QStringList capturePages(const QString& capture);
// `count` characters of a page's line from `column`, blanks past the line's end.
QString pageCells(const QString& page, int line, int column, int count);
// Every position of the table holds its text in `capture`.
void expectPositions(const QString& capture, const std::vector<PagePosition>& positions);

} // namespace mavren::test
