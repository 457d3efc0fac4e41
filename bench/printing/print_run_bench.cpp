// Whole print runs against the same statements run alone through the dataset layer, in one
// run; prints the ratios of their median times.
// - one Lintavo page (entry point to the page in a text file, with its print mark);
// - a 60-item run of five pages in the continuous forms' way (12 items a page, carry-over lines,
//   the header repeated, asterisks in the boxes of earlier pages, the mark before the close),
//   through the run's own guard and statements.
// Goal: each whole run within 1.2x of its queries.
//
// With --ratios: paired rounds of the Lintavo page and of the Telvuna Pirsoke continuous form
// with 200 and 800 items (text and PDF) against the statements each run sends, replayed, as
// "ratio NAME MIN MEDIAN MAX" and "count NAME N" lines.
//
// Needs the private cluster with the demo invoices:
//   scripts/db reset --demo && eval "$(scripts/db env)" && build/default/bin/bench_printing_run
// (bench/printing/README.md)
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/print/character_printer.h"
#include "printing/invoice_queries.h"
#include "printing/print_entry_points.h"
#include "printing/print_run.h"

#include "bench/support/bench_support.h"
#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <libpq-fe.h>

#include <QApplication>
#include <QFile>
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
// 60 items of the client counterpart, made by main() from the 63-item demo invoice 4203.
constexpr double LongNota = 4990;
// The 200-item continuous-form demo invoice 4211 copied with its 200 items, and with them four
// times over (800), by main().
constexpr double Nota200 = 4992;
constexpr double Nota800 = 4991;
constexpr int ItemsPerPage = 12;
const QString Tag = QStringLiteral("/*PRG #7955*/");

double elapsedNs(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - since).count();
}

void runQuery(const QStringList& sql, double nota = Nota)
{
    mavren::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql(sql);
    query.paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setAsFloat(nota);
    query.open();
    // Looked up once, as a print run looks up its fields: the baseline reads every row, and
    // builds nothing per row that a run would not.
    mavren::db::Field& first = query.fieldByName(query.fieldNames().first());
    for (query.first(); !query.eof(); query.next())
        benchmark::DoNotOptimize(first.value());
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

QStringList longMaster()
{
    return masterQuerySql({.tag = Tag, .entryTime = true, .clientCounterpart = true, .oneLine = true});
}
QStringList longItems()
{
    return itemQuerySql({.tag = Tag, .itemCount = true});
}
QStringList longMarking()
{
    return markingBlockSql({.tag = Tag, .aligned = true});
}

// The statements of the five-page run alone: master, items, the mark read before the marking
// (to take it back if the output failed) and the marking block.
void longQueriesAlone()
{
    runQuery(longMaster(), LongNota);
    runQuery(longItems(), LongNota);
    runQuery({QStringLiteral("SELECT USO_INTERNO FROM MAVREN_MAT.NOTA_ENTRADA"),
              QStringLiteral("WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA")},
             LongNota);
    mavren::db::Query marking;
    marking.setDatabaseName(QStringLiteral("Data_Base"));
    marking.setSql(longMarking());
    marking.paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setAsFloat(LongNota);
    marking.exec();
}

QString text(mavren::db::Query& q, const char* field)
{
    return q.fieldByName(QLatin1String(field)).asString();
}

void printHeader(CharacterPrinter& rd, mavren::db::Query& nota)
{
    rd.print(3, 126, QStringLiteral("XX"));
    rd.print(2, 147, text(nota, "NOTA_ENTRADA"), 33);
    rd.print(83, 147, text(nota, "NOTA_ENTRADA"), 32);
    rd.print(9, 1, text(nota, "DESCRICAO_NATUREZA_OPERACAO").left(40), 64);
    rd.print(9, 61, text(nota, "CODIGO_NATUREZA_OPERACAO"));
    rd.print(12, 1, text(nota, "RAZAO_SOCIAL_FORNECEDOR"));
    rd.print(12, 108, text(nota, "CGC_FORNECEDOR"));
    rd.print(12, 142, text(nota, "DATA_EMISSAO"));
    rd.print(14, 1, text(nota, "ENDERECO_FORNECEDOR"));
    rd.print(14, 84, text(nota, "BAIRRO_FORNECEDOR"));
    rd.print(14, 120, text(nota, "CEP_FORNECEDOR"));
    rd.print(14, 142, text(nota, "DATA_ENTRADA"));
    rd.print(16, 1, text(nota, "CIDADE_FORNECEDOR"));
    rd.print(16, 72, text(nota, "FONE_FORNECEDOR"));
    rd.print(16, 101, text(nota, "UF_FORNECEDOR"));
    rd.print(16, 107, text(nota, "IE_FORNECEDOR"));
    rd.print(16, 142, text(nota, "HORA_ENTRADA"));
}

void fillBoxes(CharacterPrinter& rd)
{
    for (int column : {17, 50, 82, 115, 150})
        rd.print(59, column, QStringLiteral("********"));
    for (int column : {17, 50, 115, 150})
        rd.print(61, column, QStringLiteral("********"));
    for (int column : {3, 107, 135})
        rd.print(64, column, QStringLiteral("********"));
}

// A continuous-form run of the invoice's items, ItemsPerPage a page.
void fivePageRun(QObject& owner, CharacterPrinter& rd)
{
    runPrint(rd, [&] {
        auto nota = openInvoiceQuery(&owner, longMaster(), LongNota);
        rd.setPitch(CharacterPrinter::Pitch20);
        rd.setColumns(165);
        rd.setLinesPerPage(88);
        rd.setLineSpacing(CharacterPrinter::EightLinesPerInch);
        rd.setRawOutput(true);
        ClosingPrintRun run(rd, SetupDialog::FirstUseAtClose);
        run.run([&] {
            rd.open();
            for (nota->first(); !nota->eof(); nota->next()) {
                printHeader(rd, *nota);
                auto itens = openInvoiceQuery(&owner, longItems(), LongNota);
                int line = 23;
                int onPage = 0;
                double total = 0;
                for (itens->first(); !itens->eof(); itens->next()) {
                    if (++onPage > ItemsPerPage) {
                        rd.print(++line, 10,
                                 QStringLiteral("A TRANSPORTAR....           ") + QString::number(total, 'f', 2));
                        fillBoxes(rd);
                        rd.newPage();
                        printHeader(rd, *nota);
                        line = 24;
                        rd.print(line, 10,
                                 QStringLiteral("DE TRANSPORTE....           ") + QString::number(total, 'f', 2));
                        onPage = 1;
                    }
                    ++line;
                    rd.print(line, 2, text(*itens, "CODIGO_MATERIAL"));
                    rd.print(line, 11, text(*itens, "DESCRICAO").left(40));
                    rd.print(line, 79, text(*itens, "UNIDADE_ENTRADA"));
                    rd.print(line, 86, text(*itens, "QUANTIDADE_UND"));
                    rd.print(line, 105, text(*itens, "VALOR_UNITARIO"));
                    rd.print(line, 137, text(*itens, "VALOR_TOTAL"));
                    rd.print(line, 149, text(*itens, "ALIQUOTA_ICMS"));
                    total += itens->fieldByName(QStringLiteral("VALOR_TOTAL")).asFloat();
                }
                rd.print(59, 17, text(*nota, "BASE_CALCULO_ICMS"));
                rd.print(61, 145, text(*nota, "VALOR_TOTAL"));
                rd.print(64, 3, text(*nota, "RAZAO_SOCIAL_TRANSPORTADORA"));
                run.markBeforeClose(longMarking(), LongNota);
            }
        });
    });
}

double ratio = 0;
double longRatio = 0;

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

void BM_FivePageRunAgainstItsQueries(benchmark::State& state)
{
    QTemporaryDir dir;
    QObject owner;
    CharacterPrinter printer;
    printer.setTag(1);
    std::vector<double> runs, queries;
    int page = 0;
    for (auto _ : state) {
        printer.setOutput({PrintOutput::TextFile, dir.filePath(QStringLiteral("longa%1.txt").arg(++page))});
        auto started = std::chrono::steady_clock::now();
        fivePageRun(owner, printer);
        runs.push_back(elapsedNs(started));

        started = std::chrono::steady_clock::now();
        longQueriesAlone();
        queries.push_back(elapsedNs(started));
    }
    const double run = median(runs);
    const double alone = median(queries);
    state.counters["run_ms"] = run / 1e6;
    state.counters["queries_ms"] = alone / 1e6;
    longRatio = alone > 0 ? run / alone : 0;
    state.counters["ratio"] = longRatio;
    QFile last(dir.filePath(QStringLiteral("longa%1.txt").arg(page)));
    state.counters["pages"] = last.open(QIODevice::ReadOnly) ? double(last.readAll().count('\f')) : 0;
}

BENCHMARK(BM_FivePageRunAgainstItsQueries)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

// ---- --ratios

// What the continuous form sends for one invoice: the company (for the dispatch), the master
// row, the items, the mark read before the marking (to take it back if the output failed) and
// the marking block.
void continuousQueriesAlone(double nota)
{
    mavren::db::Query company;
    company.setDatabaseName(QStringLiteral("Data_Base"));
    company.setSql(companyQuerySql({.tag = Tag, .aligned = true}));
    company.paramByName(QStringLiteral("nota_entrada")).setAsFloat(nota);
    company.open();
    benchmark::DoNotOptimize(company.fieldByName(QStringLiteral("codigo_empresa")).value());
    runQuery(longMaster(), nota);
    runQuery(longItems(), nota);
    runQuery({QStringLiteral("SELECT USO_INTERNO FROM MAVREN_MAT.NOTA_ENTRADA"),
              QStringLiteral("WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA")},
             nota);
    mavren::db::Query marking;
    marking.setDatabaseName(QStringLiteral("Data_Base"));
    marking.setSql(longMarking());
    marking.paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setAsFloat(nota);
    marking.exec();
}

// Times one step in nanoseconds.
template <typename Step> double timed(Step&& step)
{
    const auto started = std::chrono::steady_clock::now();
    step();
    return elapsedNs(started);
}

int runRatios(int rounds)
{
    QTemporaryDir dir;
    QObject owner;
    CharacterPrinter printer;
    printer.setTag(1);
    int file = 0;
    const auto to = [&](PrintOutput::Kind kind) {
        const QString name = QStringLiteral("r%1.%2").arg(++file).arg(kind == PrintOutput::PdfFile ? "pdf" : "txt");
        printer.setOutput({kind, dir.filePath(name)});
        return dir.filePath(name);
    };
    const auto continuous = [&](double nota) { ex_ImpressaoNotaEntradaTelvunaPirsoke(&owner, &printer, nota); };
    const auto lintavo = [&] { ex_ImpressaoNotaEntradaLintavo(&owner, &printer, Nota); };

    // What each side sends, counted once, and the pages of the long run.
    long long runStatements = 0, replayStatements = 0;
    QString last;
    {
        mavren::bench::StatementCounter counter;
        last = to(PrintOutput::TextFile);
        continuous(Nota800);
        runStatements = counter.count();
    }
    {
        mavren::bench::StatementCounter counter;
        continuousQueriesAlone(Nota800);
        replayStatements = counter.count();
    }
    QFile pages(last);
    const long long pageCount = pages.open(QIODevice::ReadOnly) ? pages.readAll().count('\f') : 0;

    mavren::bench::Ratios ratios;
    for (int round = 0; round <= rounds; ++round) {
        // Round 0 warms the caches and the server's plans, and is not counted.
        to(PrintOutput::TextFile);
        const double onePage = timed(lintavo);
        const double onePageQueries = timed([] { queriesAlone(); });
        to(PrintOutput::TextFile);
        const double items200 = timed([&] { continuous(Nota200); });
        const double items200Queries = timed([] { continuousQueriesAlone(Nota200); });
        to(PrintOutput::TextFile);
        const double items800 = timed([&] { continuous(Nota800); });
        const double items800Queries = timed([] { continuousQueriesAlone(Nota800); });
        to(PrintOutput::PdfFile);
        const double items800Pdf = timed([&] { continuous(Nota800); });
        if (round == 0)
            continue;
        ratios.add("print_one_page_vs_queries", onePage, onePageQueries);
        ratios.add("print_200_items_vs_queries", items200, items200Queries);
        ratios.add("print_800_items_vs_queries", items800, items800Queries);
        ratios.add("print_800_vs_200_items_per_item", items800 / 800, items200 / 200);
        ratios.add("pdf_vs_text", items800Pdf, items800);
    }
    ratios.print();
    mavren::bench::printCount("print_rounds", rounds);
    mavren::bench::printCount("print_800_items_pages", pageCount);
    mavren::bench::printCount("print_800_items_statements", runStatements);
    mavren::bench::printCount("print_800_items_replayed_statements", replayStatements);
    return 0;
}

// A copy of the 200-item invoice 4211 under `nota`, its items `copies` times over, set up over
// a connection of its own in plain SQL; the copy is left unmarked.
bool copyContinuousInvoice(double nota, int copies)
{
    PGconn* conn = PQconnectdb(conninfo().c_str());
    const std::string n = std::to_string(int(nota));
    const std::string sql = "BEGIN;"
                            "DELETE FROM mavren_mat.item_entrada WHERE sequencial_nota_entrada = "
        + n
        + ";"
          "DELETE FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = "
        + n
        + ";"
          "CREATE TEMP TABLE n AS SELECT * FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = 4211;"
          "UPDATE n SET sequencial_nota_entrada = "
        + n
        + ", uso_interno = NULL;"
          "INSERT INTO mavren_mat.nota_entrada SELECT * FROM n;"
          "CREATE TEMP TABLE i AS SELECT i.* FROM mavren_mat.item_entrada i, generate_series(1, "
        + std::to_string(copies)
        + ") WHERE sequencial_nota_entrada = 4211;"
          "UPDATE i SET sequencial_nota_entrada = "
        + n
        + ", sequencial_item_entrada = nextval('mavren_mat.sq_item_entrada');"
          "INSERT INTO mavren_mat.item_entrada SELECT * FROM i;"
          "COMMIT;";
    PGresult* result = PQstatus(conn) == CONNECTION_OK ? PQexec(conn, sql.c_str()) : nullptr;
    const bool ok = result && PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!ok)
        std::fprintf(stderr, "bench: cannot make invoice %s: %s", n.c_str(), PQerrorMessage(conn));
    PQclear(result);
    PQfinish(conn);
    return ok;
}

// The 60-item invoice: 4203 (63 items of a client) under another number, without its last
// three items, set up over a connection of its own in plain SQL.
bool makeLongInvoice()
{
    PGconn* conn = PQconnectdb(conninfo().c_str());
    const std::string sql =
        "BEGIN;"
        "DELETE FROM mavren_mat.item_entrada WHERE sequencial_nota_entrada = 4990;"
        "DELETE FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = 4990;"
        "CREATE TEMP TABLE n AS SELECT * FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = 4203;"
        "UPDATE n SET sequencial_nota_entrada = 4990, uso_interno = NULL;"
        "INSERT INTO mavren_mat.nota_entrada SELECT * FROM n;"
        "CREATE TEMP TABLE i AS SELECT * FROM mavren_mat.item_entrada WHERE sequencial_nota_entrada = 4203"
        "  ORDER BY codigo_material LIMIT 60;"
        "UPDATE i SET sequencial_nota_entrada = 4990, sequencial_item_entrada = nextval('mavren_mat.sq_item_entrada');"
        "INSERT INTO mavren_mat.item_entrada SELECT * FROM i;"
        "COMMIT;";
    PGresult* result = PQstatus(conn) == CONNECTION_OK ? PQexec(conn, sql.c_str()) : nullptr;
    const bool ok = result && PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!ok)
        std::fprintf(stderr, "bench: cannot make invoice 4990: %s", PQerrorMessage(conn));
    PQclear(result);
    PQfinish(conn);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool ratiosOnly = mavren::bench::takeRatiosFlag(argc, argv);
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
    if (!makeLongInvoice() || !copyContinuousInvoice(Nota200, 1) || !copyContinuousInvoice(Nota800, 4))
        return 1;
    if (ratiosOnly)
        return runRatios(7);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("ratio whole run/queries alone (medians): one page %.3f, 60 items on five pages %.3f (goal <= 1.2)\n",
                ratio, longRatio);
    return 0;
}
