// Fetching rows through Query against the same translated statement through raw libpq, in one
// run, printed as ratios. Goal: 10 000 rows through Query within 1.3x of raw libpq.
//
// Needs the private cluster: scripts/db up, then eval "$(scripts/db env)" (or set
// MAVREN_BENCH_CONNINFO to a libpq connection string) and run build/default/bin/bench_dataset_fetch.
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/oracle_sql/translator.h"

#include "bench/support/bench_support.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QCoreApplication>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using mavren::bench::conninfo;
using mavren::bench::median;

const char* const Statement =
    "SELECT codigo, nome, preco, criado FROM bench_fetch WHERE codigo <= :LIMITE ORDER BY codigo";

void prepareTable()
{
    PGconn* c = PQconnectdb(conninfo().c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "bench: cannot connect: %s", PQerrorMessage(c));
        std::exit(1);
    }
    PQclear(PQexec(c, "DROP TABLE IF EXISTS bench_fetch"));
    PGresult* r = PQexec(
        c,
        "CREATE TABLE bench_fetch AS SELECT g::numeric AS codigo, 'Material ' || g AS nome,"
        " (g * 1.25)::numeric(12,2) AS preco, timestamp '2024-01-01' + g * interval '1 minute' AS criado"
        " FROM generate_series(1, 10000) g");
    if (PQresultStatus(r) != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "bench: %s", PQerrorMessage(c));
        std::exit(1);
    }
    PQclear(r);
    PQclear(PQexec(c, "ANALYZE bench_fetch"));
    // Warm the allocator up with results of the largest size, so that neither side pays for
    // the allocator growing its heap and both compare on a settled process.
    for (int i = 0; i < 5; ++i)
        PQclear(PQexec(c, "SELECT * FROM bench_fetch"));
    PQfinish(c);
}

// Fetch: run the statement and walk every cell of every row (raw: its bytes; Query: its
// null test). Text: also turn every cell into the text a program shows (raw: the server's
// text as a QString; Query: asString(), with the decimal comma and "dd/mm/yyyy").
template <bool Text> void rawLibpq(benchmark::State& state)
{
    PGconn* c = PQconnectdb(conninfo().c_str());
    const mavren::sql::TranslatedStatement st = mavren::sql::translate(Statement).statements.front();
    const std::string limit = std::to_string(state.range(0));
    const char* values[] = {limit.c_str()};
    for (auto _ : state) {
        PGresult* r = PQexecParams(c, st.text.c_str(), 1, nullptr, values, nullptr, nullptr, 0);
        const int rows = PQntuples(r);
        const int columns = PQnfields(r);
        size_t bytes = 0;
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < columns; ++j) {
                if (PQgetisnull(r, i, j))
                    continue;
                if constexpr (Text)
                    bytes += size_t(QString::fromUtf8(PQgetvalue(r, i, j), PQgetlength(r, i, j)).size());
                else
                    bytes += size_t(PQgetlength(r, i, j)) + size_t(PQgetvalue(r, i, j)[0]);
            }
        }
        benchmark::DoNotOptimize(bytes);
        PQclear(r);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    PQfinish(c);
}

template <bool Text> void throughQuery(benchmark::State& state)
{
    mavren::db::Connection connection;
    connection.open(QString::fromStdString(conninfo()));
    mavren::db::Database db(QStringLiteral("Bench_DB"));
    db.adoptConnection(&connection);
    mavren::db::Query q;
    q.setDatabase(&db);
    q.setSql(QString::fromLatin1(Statement));
    q.paramByName("LIMITE").setAsFloat(double(state.range(0)));
    for (auto _ : state) {
        q.open();
        size_t touched = 0;
        const int columns = q.fieldCount();
        for (; !q.eof(); q.next()) {
            for (int j = 0; j < columns; ++j) {
                if constexpr (Text)
                    touched += size_t(q.field(j).asString().size());
                else
                    touched += q.field(j).isNull() ? 0 : 1;
            }
        }
        benchmark::DoNotOptimize(touched);
        q.close();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Both sides in one loop, alternating which goes first, so that the load of a shared machine
// falls on both alike; the ratio is of the medians of the paired times. This is the goal's
// measurement.
void paired(benchmark::State& state)
{
    PGconn* c = PQconnectdb(conninfo().c_str());
    const mavren::sql::TranslatedStatement st = mavren::sql::translate(Statement).statements.front();
    const std::string limit = std::to_string(state.range(0));
    const char* values[] = {limit.c_str()};
    mavren::db::Connection connection;
    connection.open(QString::fromStdString(conninfo()));
    mavren::db::Database db(QStringLiteral("Bench_Paired_DB"));
    db.adoptConnection(&connection);
    mavren::db::Query q;
    q.setDatabase(&db);
    q.setSql(QString::fromLatin1(Statement));
    q.paramByName("LIMITE").setAsFloat(double(state.range(0)));
    const auto raw = [&] {
        PGresult* r = PQexecParams(c, st.text.c_str(), 1, nullptr, values, nullptr, nullptr, 0);
        size_t bytes = 0;
        for (int i = 0, rows = PQntuples(r), columns = PQnfields(r); i < rows; ++i) {
            for (int j = 0; j < columns; ++j) {
                if (!PQgetisnull(r, i, j))
                    bytes += size_t(PQgetlength(r, i, j)) + size_t(PQgetvalue(r, i, j)[0]);
            }
        }
        benchmark::DoNotOptimize(bytes);
        PQclear(r);
    };
    const auto query = [&] {
        q.open();
        size_t touched = 0;
        for (const int columns = q.fieldCount(); !q.eof(); q.next()) {
            for (int j = 0; j < columns; ++j)
                touched += q.field(j).isNull() ? 0 : 1;
        }
        benchmark::DoNotOptimize(touched);
        q.close();
    };
    using Clock = std::chrono::steady_clock;
    std::vector<double> rawTimes;
    std::vector<double> queryTimes;
    bool rawFirst = true;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const bool doRaw = (k == 0) == rawFirst;
            const auto t0 = Clock::now();
            doRaw ? raw() : query();
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            (doRaw ? rawTimes : queryTimes).push_back(us);
        }
        rawFirst = !rawFirst;
    }
    state.counters["raw_us"] = median(rawTimes);
    state.counters["query_us"] = median(queryTimes);
    state.counters["ratio"] = median(rawTimes) > 0 ? median(queryTimes) / median(rawTimes) : 0;
    PQfinish(c);
}
BENCHMARK(paired)->Name("paired/fetch")->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond)->MinTime(3);

// Repeated and compared by median: the server's share of the time varies on a shared machine.
#define MAVREN_FETCH_BENCH(fn, name)                                                                                   \
    BENCHMARK_TEMPLATE(fn, false)                                                                                      \
        ->Name(name "/fetch")                                                                                          \
        ->Arg(100)                                                                                                     \
        ->Arg(10000)                                                                                                   \
        ->Unit(benchmark::kMicrosecond)                                                                                \
        ->UseRealTime()                                                                                                \
        ->Repetitions(7)                                                                                               \
        ->ReportAggregatesOnly(true);                                                                                  \
    BENCHMARK_TEMPLATE(fn, true)                                                                                       \
        ->Name(name "/text")                                                                                           \
        ->Arg(100)                                                                                                     \
        ->Arg(10000)                                                                                                   \
        ->Unit(benchmark::kMicrosecond)                                                                                \
        ->UseRealTime()                                                                                                \
        ->Repetitions(7)                                                                                               \
        ->ReportAggregatesOnly(true);
MAVREN_FETCH_BENCH(rawLibpq, "raw")
MAVREN_FETCH_BENCH(throughQuery, "query")

// Prints Query's time over raw libpq's for each row count, from the runs just made.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_name.function_name == "paired/fetch" && run.counters.count("ratio"))
                m_paired[run.run_name.args] = run.counters.at("ratio");
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
                m_times[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [rows, ratio] : m_paired) {
            std::printf("Query / raw libpq, paired fetch %5s rows: %.2f%s\n", rows.c_str(), ratio,
                        rows == "10000" ? (ratio <= 1.3 ? "  (goal 1.30: met)" : "  (goal 1.30: NOT met)") : "");
        }
        for (const char* kind : {"fetch", "text"}) {
            for (const char* rows : {"100", "10000"}) {
                const std::string suffix = std::string("/") + kind + "/" + rows;
                const auto raw = m_times.find("raw" + suffix);
                const auto query = m_times.find("query" + suffix);
                if (raw == m_times.end() || query == m_times.end() || raw->second <= 0)
                    continue;
                const double ratio = query->second / raw->second;
                std::printf("Query / raw libpq, %-5s %5s rows: %.2f (medians of separate runs)\n", kind, rows, ratio);
            }
        }
    }

private:
    std::map<std::string, double> m_times;
    std::map<std::string, double> m_paired;
};

} // namespace

int main(int argc, char** argv)
{
    // glibc would otherwise hand the heap top back to the system after each freed result and
    // fault it in again, a cost that depends on what else happens to sit on the heap: fix the
    // allocator's thresholds so that both sides run on the same settled heap.
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    prepareTable();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
