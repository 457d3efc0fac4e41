// One whole Lintavo run (entry point to the page in a text file, with its print mark) against
// the same statements run alone through the dataset layer, in one run; prints the ratio of
// their median times.
// Goal: the whole run within 1.2x of its queries.
//
// Needs the private cluster with the demo invoices:
//   scripts/db reset --demo && eval "$(scripts/db env)" && build/default/bin/bench_printing_lintavo
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/print/character_printer.h"
#include "printing/invoice_queries.h"
#include "printing/print_entry_points.h"

#include "bench/support/bench_support.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using mavren::print::CharacterPrinter;
using mavren::print::PrintOutput;
using namespace mavren::printing;
using mavren::bench::conninfo;
using mavren::bench::median;

// 3 items, 3 instalments, a carrier and an observation: every block of the page.
constexpr double Nota = 4001;

double elapsedNs(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - since).count();
}

void runQuery(const QStringList& sql)
{
    mavren::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql(sql);
    query.paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setAsFloat(Nota);
    query.open();
    for (query.first(); !query.eof(); query.next())
        benchmark::DoNotOptimize(query.fieldByName(query.fieldNames().first()).value());
}

// The statements of the run alone: master, instalments, items and the marking block.
void queriesAlone()
{
    runQuery(masterQuerySql());
    runQuery(instalmentQuerySql());
    runQuery(itemQuerySql());
    mavren::db::Query marking;
    marking.setDatabaseName(QStringLiteral("Data_Base"));
    marking.setSql(markingBlockSql());
    marking.paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setAsFloat(Nota);
    marking.exec();
}

double ratio = 0;

// The two alternate within one loop so that both meet the same load on a shared machine; the
// medians keep a stray slow commit from deciding the ratio.
void BM_WholeRunAgainstItsQueries(benchmark::State& state)
{
    QTemporaryDir dir;
    QObject owner;
    CharacterPrinter printer;
    printer.setTag(1);
    std::vector<double> runs, queries;
    int page = 0;
    for (auto _ : state) {
        // A new file each time: ext4 flushes a file that is truncated and written again when it
        // is closed (auto_da_alloc), which would time the disk rather than the run.
        printer.setOutput({PrintOutput::TextFile, dir.filePath(QStringLiteral("nota%1.txt").arg(++page))});
        auto started = std::chrono::steady_clock::now();
        ex_ImpressaoNotaEntradaLintavo(&owner, &printer, Nota);
        runs.push_back(elapsedNs(started));

        started = std::chrono::steady_clock::now();
        queriesAlone();
        queries.push_back(elapsedNs(started));
    }
    const double run = median(runs);
    const double alone = median(queries);
    state.counters["run_ms"] = run / 1e6;
    state.counters["queries_ms"] = alone / 1e6;
    ratio = alone > 0 ? run / alone : 0;
    state.counters["ratio"] = ratio;
}

BENCHMARK(BM_WholeRunAgainstItsQueries)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    mavren::db::Connection connection;
    try {
        connection.open(QString::fromStdString(conninfo()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench: cannot connect: %s\n", e.what());
        return 1;
    }
    mavren::db::Database database(QStringLiteral("Data_Base"));
    database.adoptConnection(&connection);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("ratio whole run/queries alone (medians): %.3f (goal <= 1.2)\n", ratio);
    return 0;
}
