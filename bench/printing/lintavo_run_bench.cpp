// One whole Lintavo run (entry point to the page in a text file, with its print mark) against
// the same statements run alone through the dataset layer, in one run; prints the ratio.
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

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

using mavren::print::CharacterPrinter;
using mavren::print::PrintOutput;
using namespace mavren::printing;

// 3 items, 3 instalments, a carrier and an observation: every block of the page.
constexpr double Nota = 4001;

std::string conninfo()
{
    if (const char* c = std::getenv("MAVREN_BENCH_CONNINFO"))
        return c;
    std::string info;
    if (const char* host = std::getenv("MAVREN_PGHOST"))
        info += std::string("host=") + host + " ";
    if (const char* port = std::getenv("MAVREN_PGPORT"))
        info += std::string("port=") + port + " ";
    const char* db = std::getenv("MAVREN_PGDATABASE");
    info += std::string("dbname=") + (db ? db : "mavren") + " user=postgres";
    return info;
}

std::map<std::string, double>& meanNanoseconds()
{
    static std::map<std::string, double> means;
    return means;
}

void record(benchmark::State& state, const std::string& name, double totalNs)
{
    if (state.iterations() > 0)
        meanNanoseconds()[name] = totalNs / double(state.iterations());
}

double elapsedNs(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - since).count();
}

void BM_WholeRun(benchmark::State& state)
{
    QTemporaryDir dir;
    QObject owner;
    CharacterPrinter printer;
    printer.setTag(1);
    printer.setOutput({PrintOutput::TextFile, dir.filePath(QStringLiteral("nota.txt"))});
    double total = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        ex_ImpressaoNotaEntradaLintavo(&owner, &printer, Nota);
        total += elapsedNs(started);
    }
    record(state, "run", total);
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

void BM_QueriesAlone(benchmark::State& state)
{
    double total = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        runQuery(masterQuerySql());
        runQuery(instalmentQuerySql());
        runQuery(itemQuerySql());
        mavren::db::Query marking;
        marking.setDatabaseName(QStringLiteral("Data_Base"));
        marking.setSql(markingBlockSql());
        marking.paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setAsFloat(Nota);
        marking.exec();
        total += elapsedNs(started);
    }
    record(state, "queries", total);
}

BENCHMARK(BM_QueriesAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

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
    const auto& means = meanNanoseconds();
    if (means.count("run") && means.count("queries"))
        std::printf("ratio whole run/queries alone: %.3f (goal <= 1.2)\n", means.at("run") / means.at("queries"));
    return 0;
}
