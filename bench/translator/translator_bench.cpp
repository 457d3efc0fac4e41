// The translator on the longest statements the library sends (the corpus of the translator's
// tests: every text the library translated during a run of the whole test suite, and every case
// file's): uncached (every phase, the goal is at most 25 µs) and through the cache (at most
// 0.5 µs). The baseline copies the same text, so the ratio shows what translating costs beyond
// touching it.

#include "platform/db/oracle_sql/translator.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The three longest texts of the corpus, longest first.
std::vector<std::string> longestStatements()
{
    std::ifstream in(std::filesystem::path(MAVREN_FIXTURES_DIR) / "oracle_sql" / "corpus" / "statements.json");
    std::vector<std::string> texts;
    for (const auto& entry : nlohmann::json::parse(in))
        if (!entry.contains("error"))
            texts.push_back(entry.at("oracle"));
    std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    texts.resize(std::min<std::size_t>(texts.size(), 3));
    return texts;
}

const std::vector<std::string>& statements()
{
    static const std::vector<std::string> s = longestStatements();
    return s;
}

void BM_CopyBaseline(benchmark::State& state)
{
    const std::string& text = statements().at(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string copy = text;
        benchmark::DoNotOptimize(copy.data());
    }
    state.counters["chars"] = static_cast<double>(text.size());
}

void BM_TranslateUncached(benchmark::State& state)
{
    const std::string& text = statements().at(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto t = mavren::sql::translateUncached(text);
        benchmark::DoNotOptimize(t.statements.data());
    }
    state.counters["chars"] = static_cast<double>(text.size());
}

void BM_TranslateCached(benchmark::State& state)
{
    const std::string& text = statements().at(static_cast<std::size_t>(state.range(0)));
    mavren::sql::translate(text);
    for (auto _ : state) {
        const auto& t = mavren::sql::translate(text);
        benchmark::DoNotOptimize(&t);
    }
    state.counters["chars"] = static_cast<double>(text.size());
}

BENCHMARK(BM_CopyBaseline)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TranslateUncached)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TranslateCached)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
