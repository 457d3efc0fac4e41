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

// The role password must never reach an error text, whatever is wrong with the statement.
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
