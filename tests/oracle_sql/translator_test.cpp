// Behaviour of the translator beyond single cases: the cache, secrets in errors.

#include "platform/db/oracle_sql/translator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using mavren::sql::translate;
using mavren::sql::translateUncached;
using mavren::sql::TranslationError;
using namespace std::string_literals;

TEST(TranslatorCache, ReturnsTheSameEntryForTheSameText)
{
    const std::string text = "SELECT A FROM T WHERE B = :B";
    const auto& first = translate(text);
    const auto& second = translate(std::string(text)); // another buffer, same text
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(first.statements.at(0).text, "SELECT A FROM T WHERE B = $1");
}

TEST(TranslatorCache, KeepsTextsApart)
{
    const auto& a = translate("SELECT A FROM T WHERE B = :B");
    const auto& b = translate("SELECT A FROM T WHERE C = :C");
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(b.statements.at(0).params, std::vector<std::string>{"C"});
}

TEST(TranslatorCache, RepeatsTheErrorOfAnUntranslatableText)
{
    const std::string text = "SELECT A FROM T CONNECT BY PRIOR A = B";
    EXPECT_THROW(translate(text), TranslationError);
    try {
        translate(text);
        FAIL();
    } catch (const TranslationError& e) {
        EXPECT_STREQ(e.what(), "not supported: CONNECT BY / START WITH");
    }
}

TEST(TranslatorCache, GivesOneEntryToThreadsAskingAtOnce)
{
    constexpr int threads = 8;
    std::vector<const mavren::sql::Translation*> seen(threads);
    std::atomic<bool> go{false};
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i)
        pool.emplace_back([&, i] {
            while (!go)
                std::this_thread::yield();
            for (int k = 0; k < 200; ++k)
                translate("SELECT " + std::to_string(k) + " FROM DUAL WHERE X = :X");
            seen[static_cast<std::size_t>(i)] = translate("SELECT 1 FROM DUAL WHERE X = :X").get();
        });
    go = true;
    for (auto& t : pool)
        t.join();
    for (const auto* p : seen)
        EXPECT_EQ(p, seen.front());
}

// The filter dialog writes the values a user types into its statement text: every criterion
// tried is a text of its own, and the cache must not keep them all.
TEST(TranslatorCache, StaysWithinItsLimitInBytesDroppingTheLeastRecentlyUsed)
{
    const std::size_t limit = mavren::sql::translationCacheUse().limit;
    mavren::sql::setTranslationCacheLimit(256 * 1024);
    const std::string used = "SELECT A FROM T WHERE B = :B AND C = 'used all along'";
    const std::string unused = "SELECT A FROM T WHERE B = :B AND C = 'used once'";
    const auto usedFirst = translate(used);
    const auto unusedFirst = translate(unused);
    constexpr int criteria = 20000;
    for (int i = 0; i < criteria; ++i) {
        translate("SELECT M.CODIGO_MATERIAL, M.NOME FROM MAVREN_MAT.MATERIAL M WHERE UPPER(M.NOME) LIKE '%"
                  + std::to_string(i) + "%' AND M.CODIGO_EMPRESA = :EMPRESA");
        if (i % 100 == 0) {
            EXPECT_EQ(translate(used).get(), usedFirst.get()) << "an entry in use stays";
        }
        const auto use = mavren::sql::translationCacheUse();
        ASSERT_LE(use.bytes, use.limit) << "after " << i << " criteria";
    }
    const auto use = mavren::sql::translationCacheUse();
    EXPECT_GT(use.entries, 100u) << "the limit holds a useful number of statements";
    EXPECT_LT(use.entries, static_cast<std::size_t>(criteria));
    EXPECT_EQ(translate(used).get(), usedFirst.get());
    const auto unusedAgain = translate(unused);
    EXPECT_NE(unusedAgain.get(), unusedFirst.get()) << "the least recently used entry was dropped";
    EXPECT_EQ(unusedFirst.statements.at(0).text, "SELECT A FROM T WHERE B = $1 AND C = 'used once'")
        << "a handle keeps its translation after the cache let go of it";
    EXPECT_EQ(unusedAgain.statements.at(0).text, unusedFirst.statements.at(0).text);
    mavren::sql::setTranslationCacheLimit(1024);
    EXPECT_LE(mavren::sql::translationCacheUse().bytes, 1024u) << "a lower limit applies at once";
    mavren::sql::setTranslationCacheLimit(limit);
}

// libpq sends a statement as a C string: a NUL byte would end it there, and what follows it
// (the WHERE after a comment, the rest of a string) would be lost without a word.
TEST(TranslatorText, RefusesANulByteWhereverItStands)
{
    struct Case {
        std::string text;
        std::size_t offset;
    };
    const std::vector<Case> cases = {
        {"DELETE FROM T --\0\nWHERE ID = 2"s, 16},    {"DELETE FROM T /* \0 */ WHERE ID = 2"s, 17},
        {"UPDATE T SET A = 'x\0' WHERE ID = 2"s, 19}, {"SELECT 1 \"A\0B\" FROM DUAL"s, 11},
        {"SELECT 1 FROM DUAL WHERE A = 1\0"s, 30},
    };
    for (const Case& c : cases) {
        for (const bool cached : {false, true}) {
            try {
                cached ? (void)translate(c.text) : (void)translateUncached(c.text);
                ADD_FAILURE() << "no error for a NUL at " << c.offset;
            } catch (const TranslationError& e) {
                EXPECT_EQ(std::string(e.what()), "not supported: NUL character at offset " + std::to_string(c.offset));
            }
        }
    }
}

// A FROM written after the WHERE (or after GROUP BY, ORDER BY ...) of its query is no FROM
// clause: a (+) join there has no FROM items to join, and is refused like any other text the
// translator cannot turn into PostgreSQL, never a crash.
TEST(TranslatorText, FromAfterWhereIsNoFromClauseOfItsQuery)
{
    struct Case {
        std::string text;
        std::string error;
    };
    const std::string noFrom = "not supported: (+) in a query without FROM";
    const std::vector<Case> cases = {
        {"SELECT 1 WHERE A.X = B.X(+) FROM A, B", noFrom},
        {"SELECT 1 WHERE FROM A, B WHERE A.X = B.X(+) AND (A.Y = 1 OR A.Y = 2)", noFrom},
        {"SELECT * FROM (SELECT A.X FROM A, B WHERE A.X = B.X(+)) Q WHERE Q.X IN (SELECT C.X WHERE C, D FROM C.X = D.X "
         "(+))",
         noFrom},
        // Its WHERE is part of the ORDER BY too.
        {"SELECT 1 ORDER BY 1 FROM A, B WHERE A.X = B.X(+)", "not supported: (+) outside WHERE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            translateUncached(c.text);
            ADD_FAILURE() << "translated";
        } catch (const TranslationError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
    // Without a rewrite that needs the clauses, the text goes to the server as written.
    EXPECT_EQ(translateUncached("SELECT 1 WHERE A = 1 FROM (SELECT 1 FROM DUAL)").statements.at(0).text,
              "SELECT 1 WHERE A = 1 FROM (SELECT 1 FROM DUAL)");
}

// The role password must never reach an error text, whatever is wrong with the statement.
// Texts of tens of kilobytes: lists longer than the translator's memory blocks, and texts past
// the size from which it takes its memory from the heap instead, translate as short ones do.
TEST(TranslatorText, LongTextsTranslateAsShortOnesDo)
{
    for (const int columns : {3, 900, 1100, 2000}) {
        std::string oracle = "SELECT ";
        std::string expected = "SELECT ";
        for (int i = 0; i < columns; ++i) {
            const std::string n = std::to_string(i);
            const std::string comma = i > 0 ? ", " : "";
            oracle += comma + "NVL(T.A" + n + ", 0) C" + n + ", DECODE(T.B" + n + ", 1, 'x', 'y') D" + n;
            expected += comma + "COALESCE(T.A" + n + ", 0) C" + n + ", (CASE T.B" + n
                + " WHEN 1 THEN 'x' ELSE 'y' END) D" + n;
        }
        oracle += " FROM T, U WHERE T.ID = U.ID(+) AND T.K = :K";
        expected += " FROM T LEFT JOIN U ON T.ID = U.ID WHERE T.K = $1";
        SCOPED_TRACE(std::to_string(oracle.size()) + " characters");
        const auto t = mavren::sql::translateUncached(oracle);
        ASSERT_EQ(t.statements.size(), 1u);
        EXPECT_EQ(t.statements[0].text, expected);
        EXPECT_EQ(t.statements[0].params, std::vector<std::string>{"K"});
    }
}

TEST(TranslatorSecrets, ErrorsAboutSetRoleNeverQuoteThePassword)
{
    const std::string password = "Segr3do_muito";
    const std::vector<std::string> broken = {
        "SET ROLE MAVREN_USER IDENTIFIED BY " + password + " EXTRA",
        "SET ROLE MAVREN_USER IDENTIFIED BY \"" + password,
        "SET ROLE MAVREN_USER IDENTIFIED BY " + password + "@x",
        "SET ROLE IDENTIFIED BY " + password,
        "SET ROLE MAVREN_USER IDENTIFIED BY " + password + "; SELECT 1 FROM DUAL",
    };
    for (const std::string& text : broken) {
        try {
            translateUncached(text);
            ADD_FAILURE() << "no error for a malformed SET ROLE";
        } catch (const TranslationError& e) {
            EXPECT_EQ(std::string(e.what()).find("Segr3do"), std::string::npos) << e.what();
        }
    }
}

TEST(TranslatorSecrets, TheRedactedFormHidesThePassword)
{
    const auto t = translateUncached("SET ROLE MAVREN_USER IDENTIFIED BY \"it's\"");
    ASSERT_EQ(t.statements.size(), 1u);
    EXPECT_TRUE(t.statements[0].carriesSecret);
    EXPECT_EQ(t.statements[0].text, "SELECT mavren.set_role_identified('mavren_user', 'it''s')");
    EXPECT_EQ(t.statements[0].redacted.find("it"), std::string::npos);
}

} // namespace
