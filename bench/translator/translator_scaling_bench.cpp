// Translation time and memory against statement length, 1 kB to 2 MB, one construct repeated until
// the text is long enough: routine names without parentheses, NEXTVAL, CURRVAL, LIKE, DECODE,
// NVL, an IN list, (+) joins, and plain columns (no rewrite at all: the floor the others are compared with).
//
// Linear means the same "bytes_per_second" at every length of a case and a BigO of about N in the
// complexity line. The copy baseline of the same lengths (BM_CopyBaseline) shows what merely
// touching the text costs. "peak_per_byte" is the most memory the translation held at once, per
// byte of text, counted by this program's own operator new.

#include "platform/db/oracle_sql/translator.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <new>
#include <string>

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void noteAllocation(void* p)
{
    const std::size_t now = liveBytes.fetch_add(malloc_usable_size(p), std::memory_order_relaxed)
        + malloc_usable_size(p);
    std::size_t peak = peakBytes.load(std::memory_order_relaxed);
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

void* allocate(std::size_t n)
{
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    noteAllocation(p);
    return p;
}

void release(void* p)
{
    if (!p)
        return;
    liveBytes.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}

} // namespace

void* operator new(std::size_t n)
{
    return allocate(n);
}
void* operator new[](std::size_t n)
{
    return allocate(n);
}
void operator delete(void* p) noexcept
{
    release(p);
}
void operator delete[](void* p) noexcept
{
    release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}

namespace {

// One construct per index; the cases write each occurrence differently where the translator
// refuses repeats (NEXTVAL of one sequence twice in a row of a query).
struct Shape {
    std::string head;
    std::function<std::string(std::size_t)> item;
    std::string separator;
    std::string tail;
};

const std::map<std::string, Shape>& shapes()
{
    static const std::map<std::string, Shape> s = {
        {"plain",
         {"SELECT ", [](std::size_t i) { return "T.COLUNA_" + std::to_string(i % 1000); }, ", ",
          " FROM MAVREN_MAT.MATERIAL T"}},
        {"routine_names",
         {"SELECT ", [](std::size_t) { return std::string("MAVREN.PKG_MAVREN.GET_EMPRESA"); }, ", ", " FROM DUAL"}},
        {"nextval",
         {"SELECT ", [](std::size_t i) { return "MAVREN_MAT.SQ_" + std::to_string(i) + ".NEXTVAL"; }, ", ",
          " FROM DUAL"}},
        {"currval",
         {"SELECT ", [](std::size_t) { return std::string("MAVREN_MAT.SQ_CODIGO_MATERIAL.CURRVAL"); }, ", ",
          " FROM DUAL"}},
        {"like",
         {"SELECT 1 FROM MAVREN_MAT.MATERIAL M WHERE ",
          [](std::size_t i) { return i % 2 ? std::string("M.NOME LIKE :P || '%'") : std::string("M.NOME LIKE 'A%'"); },
          " OR ", ""}},
        {"decode",
         {"SELECT ", [](std::size_t) { return std::string("DECODE(M.TIPO, 'M', 'Material', 'S', 'Serviço', M.TIPO)"); },
          ", ", " FROM MAVREN_MAT.MATERIAL M"}},
        {"nvl",
         {"SELECT ", [](std::size_t i) { return "NVL(M.PESO_" + std::to_string(i % 100) + ", 0)"; }, ", ",
          " FROM MAVREN_MAT.MATERIAL M"}},
        {"in_list",
         {"SELECT 1 FROM MAVREN_MAT.MATERIAL M WHERE M.CODIGO_MATERIAL IN (",
          [](std::size_t i) { return std::to_string(1000 + i); }, ", ", ")"}},
        {"outer_join", {"SELECT 1 FROM T0", [](std::size_t i) { return ", T" + std::to_string(i + 1); }, "", ""}},
    };
    return s;
}

// The (+) case needs its conditions after the FROM list; the other cases are one list.
std::string statement(const std::string& name, std::size_t length)
{
    const Shape& shape = shapes().at(name);
    std::string text = shape.head;
    std::string where;
    for (std::size_t i = 0; text.size() + where.size() + shape.tail.size() < length; ++i) {
        if (i > 0)
            text += shape.separator;
        text += shape.item(i);
        if (name == "outer_join")
            where += (i ? " AND T" : " WHERE T") + std::to_string(i) + ".ID = T" + std::to_string(i + 1) + ".ID(+)";
    }
    return text + where + shape.tail;
}

void BM_Translate(benchmark::State& state, const std::string& name)
{
    const std::string text = statement(name, static_cast<std::size_t>(state.range(0)));
    // One translation first, for the memory it holds at its peak.
    const std::size_t before = liveBytes.load();
    peakBytes.store(before);
    {
        auto t = mavren::sql::translateUncached(text);
        benchmark::DoNotOptimize(t.statements.data());
    }
    const double peak = static_cast<double>(peakBytes.load() - before);
    // The translator keeps its memory per thread between calls; the benchmark library may run
    // each case on a thread of its own, whose first translations of a text of megabytes still
    // take their pages from the system. One more untimed call, and what is timed is the cost of
    // every later call on a thread.
    {
        auto t = mavren::sql::translateUncached(text);
        benchmark::DoNotOptimize(t.statements.data());
    }
    for (auto _ : state) {
        auto t = mavren::sql::translateUncached(text);
        benchmark::DoNotOptimize(t.statements.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.SetComplexityN(static_cast<std::int64_t>(text.size()));
    state.counters["peak_per_byte"] = peak / static_cast<double>(text.size());
}

void BM_CopyBaseline(benchmark::State& state)
{
    const std::string text = statement("plain", static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string copy = text;
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

constexpr std::int64_t shortest = 1 << 10;
constexpr std::int64_t longest = 2 << 20;

[[maybe_unused]] const bool registered = [] {
    benchmark::RegisterBenchmark("BM_CopyBaseline", BM_CopyBaseline)
        ->RangeMultiplier(4)
        ->Range(shortest, longest)
        ->Unit(benchmark::kMicrosecond);
    for (const auto& [name, shape] : shapes())
        benchmark::RegisterBenchmark(("BM_Translate/" + name).c_str(), BM_Translate, name)
            ->RangeMultiplier(4)
            ->Range(shortest, longest)
            ->Unit(benchmark::kMicrosecond)
            ->Complexity(benchmark::oN);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
