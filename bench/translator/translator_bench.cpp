// The translator on the longest statements the library sends (taken from the database cases):
// uncached (every phase, the goal is under 50 µs) and through the cache (under 1 µs). The
// baseline copies the same text, so the ratio shows what translating costs beyond touching it.

#include "platform/db/oracle_sql/translator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The Oracle text of every database case, longest first.
std::vector<std::string> longestStatements()
{
    std::vector<std::string> texts;
    const auto dir = std::filesystem::path(MAVREN_FIXTURES_DIR) / "oracle_sql" / "database";
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(e.path());
        std::string line, text;
        bool inOracle = false;
        while (std::getline(in, line)) {
            if (line.rfind("--- ", 0) == 0 || line.rfind("=== ", 0) == 0) {
                if (inOracle)
                    texts.push_back(text);
                inOracle = line == "--- oracle";
                text.clear();
            } else if (inOracle) {
                text += (text.empty() ? "" : "\n") + line;
            }
        }
    }
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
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
