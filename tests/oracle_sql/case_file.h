#pragma once

// Translator cases kept as data files under tests/fixtures/oracle_sql/<construct>/*.txt.
//
// A file holds one or more cases:
//   === case: <name>
//   --- oracle                 the Oracle text (lines up to the next marker, joined by "\n")
//   --- postgres: A B          one translated statement, with the bind name of each $n
//   --- commit / --- rollback  a statement of that kind
//   --- redacted               what may be shown of the statement before it (it carries a secret)
//   --- error                  instead of statements: the translation error's text
// Database cases (tests/fixtures/oracle_sql/database) add:
//   --- setup                  PostgreSQL run before the case (several statements allowed)
//   --- binds                  NAME=value per line, in the order of the statement's $n;
//                              an empty value is bound as NULL, as the driver binds ''
//   --- check                  PostgreSQL query whose rows are compared (default: the last
//                              statement's rows)
//   --- rows / --- rows unordered   expected rows, columns joined by '|', NULL as NULL
//   --- count                  the expected number of rows only
// A "--- setup" before the first case of a file runs before every case of that file.
// Lines starting with "#" before the first marker of a case are comments.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace mavren::test {

struct ExpectedStatement {
    std::string kind; // "sql", "commit", "rollback"
    std::string text;
    std::vector<std::string> params;
    std::string redacted;
    bool hasRedacted = false;
};

struct TranslatorCase {
    std::string file;
    std::string name;
    std::string oracle;
    std::vector<ExpectedStatement> statements;
    std::string error;
    bool expectsError = false;
    std::string setup;
    std::vector<std::pair<std::string, std::string>> binds;
    std::string check;
    std::vector<std::string> rows;
    bool hasRows = false;
    int count = -1;
    bool unordered = false;
};

// gtest prints a case by its file and name.
inline void PrintTo(const TranslatorCase& c, std::ostream* os)
{
    *os << c.file << ": " << c.name;
}

// A test name gtest takes: the case's file and name, other characters than letters and digits
// as '_', then its index.
std::string caseTestName(const TranslatorCase& c, size_t index);

std::vector<TranslatorCase> readCaseFile(const std::filesystem::path& file);
// Every case of every .txt file under `dir`, sorted by file name.
std::vector<TranslatorCase> readCases(const std::filesystem::path& dir);

} // namespace mavren::test
