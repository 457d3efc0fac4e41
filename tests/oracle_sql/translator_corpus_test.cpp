// The translator's output, byte for byte, on every statement the library sent during a run of the
// whole test suite and on the Oracle text of every case file (tests/fixtures/oracle_sql/corpus):
// rewrites made faster or leaner must not change a single byte of what reaches the server.
// Each entry holds the Oracle text and what it became when the file was written: the statements
// (kind, text, bind names, and the redacted form of one that carries a secret) or the error.

#include "platform/db/oracle_sql/translator.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Json = nlohmann::json;

Json corpus()
{
    const auto file = std::filesystem::path(MAVREN_FIXTURES_DIR) / "oracle_sql" / "corpus" / "statements.json";
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return Json::parse(in);
}

std::string kindName(mavren::sql::TranslatedStatement::Kind kind)
{
    using Kind = mavren::sql::TranslatedStatement::Kind;
    switch (kind) {
    case Kind::Sql:
        return "sql";
    case Kind::Commit:
        return "commit";
    case Kind::Rollback:
        return "rollback";
    }
    return "?";
}

TEST(TranslatorCorpus, EveryStatementTranslatesByteForByteAsBefore)
{
    const Json entries = corpus();
    ASSERT_GT(entries.size(), 500u) << "the corpus lost its statements";
    for (const Json& e : entries) {
        const std::string oracle = e.at("oracle");
        SCOPED_TRACE(oracle.substr(0, 200));
        if (e.contains("error")) {
            try {
                mavren::sql::translateUncached(oracle);
                ADD_FAILURE() << "expected the error: " << e.at("error").get<std::string>();
            } catch (const mavren::sql::TranslationError& x) {
                EXPECT_EQ(x.what(), e.at("error").get<std::string>());
            }
            continue;
        }
        mavren::sql::Translation t;
        try {
            t = mavren::sql::translateUncached(oracle);
        } catch (const mavren::sql::TranslationError& x) {
            ADD_FAILURE() << "unexpected error: " << x.what();
            continue;
        }
        const Json& want = e.at("statements");
        ASSERT_EQ(t.statements.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            const auto& got = t.statements[i];
            EXPECT_EQ(kindName(got.kind), want[i].at("kind").get<std::string>()) << "statement " << i;
            if (got.kind != mavren::sql::TranslatedStatement::Kind::Sql)
                continue;
            EXPECT_EQ(got.text, want[i].at("text").get<std::string>()) << "statement " << i;
            EXPECT_EQ(got.params, want[i].at("params").get<std::vector<std::string>>()) << "statement " << i;
            EXPECT_EQ(got.carriesSecret, want[i].contains("redacted")) << "statement " << i;
            EXPECT_EQ(got.redacted, want[i].value("redacted", want[i].at("text").get<std::string>()))
                << "statement " << i;
        }
    }
}

// Each thread translates in memory of its own: threads that translate the corpus at the same
// time must each get what one thread alone gets.
TEST(TranslatorCorpus, ThreadsTranslatingAtOnceGetWhatOneThreadGets)
{
    const Json entries = corpus();
    std::vector<std::string> texts;
    for (const Json& e : entries)
        if (!e.contains("error"))
            texts.push_back(e.at("oracle"));
    const auto translateAll = [&] {
        std::vector<std::string> out;
        out.reserve(texts.size());
        for (const std::string& text : texts) {
            std::string joined;
            for (const auto& st : mavren::sql::translateUncached(text).statements)
                joined += st.text + '\n';
            out.push_back(std::move(joined));
        }
        return out;
    };
    const std::vector<std::string> alone = translateAll();
    constexpr int threads = 4;
    std::vector<std::vector<std::string>> together(threads);
    std::vector<std::thread> running;
    std::atomic<int> ready{0};
    for (int k = 0; k < threads; ++k) {
        running.emplace_back([&, k] {
            ++ready;
            while (ready < threads)
                std::this_thread::yield();
            for (int round = 0; round < 3; ++round)
                together[k] = translateAll();
        });
    }
    for (std::thread& t : running)
        t.join();
    for (int k = 0; k < threads; ++k) {
        ASSERT_EQ(together[k].size(), alone.size());
        for (std::size_t i = 0; i < alone.size(); ++i)
            ASSERT_EQ(together[k][i], alone[i]) << "thread " << k << ", text " << texts[i].substr(0, 200);
    }
}

} // namespace
