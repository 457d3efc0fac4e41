// Oracle text in, PostgreSQL text out: every case file under tests/fixtures/oracle_sql except the
// database ones (translator_database_test runs those against the cluster).

#include "platform/db/oracle_sql/translator.h"
#include "tests/oracle_sql/case_file.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using mavren::test::TranslatorCase;

// Gathers the cases of every subdirectory of the fixtures' oracle_sql folder except the one named
// database. Files lying directly in that folder are not read, since only directories are passed to
// readCases. The order of the subdirectories follows directory_iterator, which is unspecified.
std::vector<TranslatorCase> translationCases()
{
    std::vector<TranslatorCase> out;
    const std::filesystem::path root = std::filesystem::path(MAVREN_FIXTURES_DIR) / "oracle_sql";
    for (const auto& e : std::filesystem::directory_iterator(root)) {
        if (!e.is_directory() || e.path().filename() == "database")
            continue;
        for (auto& c : mavren::test::readCases(e.path()))
            out.push_back(std::move(c));
    }
    return out;
}

class TranslatorCaseTest : public ::testing::TestWithParam<TranslatorCase> {};

TEST_P(TranslatorCaseTest, TranslatesAsWritten)
{
    const TranslatorCase& c = GetParam();
    SCOPED_TRACE(c.file + ": " + c.name);
    // An error case passes only when translateUncached throws TranslationError with exactly the
    // written text. A translation that succeeds fails it.
    if (c.expectsError) {
        try {
            mavren::sql::translateUncached(c.oracle);
            FAIL() << "expected the error: " << c.error;
        } catch (const mavren::sql::TranslationError& e) {
            EXPECT_EQ(e.what(), c.error);
        }
        return;
    }
    mavren::sql::Translation t;
    try {
        t = mavren::sql::translateUncached(c.oracle);
    } catch (const mavren::sql::TranslationError& e) {
        // FAIL returns from the test function, so t is never read after a translation that threw.
        FAIL() << "unexpected error: " << e.what();
    }
    // ASSERT stops the test here, so the indexed loop below never reads past the end of either
    // list.
    ASSERT_EQ(t.statements.size(), c.statements.size());
    for (std::size_t i = 0; i < c.statements.size(); ++i) {
        const auto& got = t.statements[i];
        const auto& want = c.statements[i];
        using Kind = mavren::sql::TranslatedStatement::Kind;
        // Any kind other than Commit or Rollback is named "sql".
        const std::string kind = got.kind == Kind::Commit ? "commit" : got.kind == Kind::Rollback ? "rollback" : "sql";
        EXPECT_EQ(kind, want.kind) << "statement " << i;
        // Commit and rollback statements are checked by their kind alone.
        if (want.kind != "sql")
            continue;
        EXPECT_EQ(got.text, want.text) << "statement " << i;
        EXPECT_EQ(got.params, want.params) << "statement " << i;
        // A case that writes a redacted form expects the statement to carry a secret. Without one,
        // the redacted form must be the text itself.
        if (want.hasRedacted) {
            EXPECT_TRUE(got.carriesSecret);
            EXPECT_EQ(got.redacted, want.redacted);
        } else {
            EXPECT_FALSE(got.carriesSecret);
            EXPECT_EQ(got.redacted, got.text);
        }
    }
}

// caseTestName builds each test's name from the case and its index in the list.
INSTANTIATE_TEST_SUITE_P(Files, TranslatorCaseTest, ::testing::ValuesIn(translationCases()),
                         [](const auto& p) { return mavren::test::caseTestName(p.param, p.index); });

} // namespace
