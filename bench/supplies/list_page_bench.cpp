// The supplies list on 100 000 materials against the same translated statement run raw through
// libpq, in one run, printed as ratios (bench/supplies/README.md):
// - the first page as the list opens it: goal 1.5 times raw libpq or less;
// - pages 1, 10 and 100 through the dataset against raw libpq fetching the same rows (goal 1.5
//   times or less: a page costs what fetching its rows costs), and the growth with the page.
#include "framework/U_Datamodule_Library.h"
#include "supplies/U_Suprimentos.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/oracle_sql/session_settings.h"
#include "platform/db/oracle_sql/translator.h"

#include "bench/support/bench_support.h"
#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using mavren::bench::conninfo;
using mavren::bench::median;
using mavren::db::Query;

const char* const ScratchDatabase = "mavren_bench_supplies";
constexpr int Materials = 100000;

PGconn* connectTo(const std::string& info)
{
    PGconn* c = PQconnectdb(info.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "bench: cannot connect: %s", PQerrorMessage(c));
        std::exit(1);
    }
    return c;
}

void run(PGconn* c, const char* sql)
{
    PGresult* r = PQexec(c, sql);
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "bench: %s", PQerrorMessage(c));
        std::exit(1);
    }
    PQclear(r);
}

// A database of its own, cloned from the tests' template, with 100 000 materials over ten
// families of five groups that the benchmark's user (postgres) maintains, 1 % of them blocked.
void prepareDatabase()
{
    PGconn* admin = connectTo(conninfo("postgres"));
    run(admin, (std::string("DROP DATABASE IF EXISTS ") + ScratchDatabase + " WITH (FORCE)").c_str());
    run(admin, (std::string("CREATE DATABASE ") + ScratchDatabase + " TEMPLATE mavren_template").c_str());
    PQfinish(admin);

    PGconn* c = connectTo(conninfo(ScratchDatabase));
    run(c, "INSERT INTO mavren_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Empresa')");
    run(c, "INSERT INTO mavren.config_mavren (ativa_cad_produto_suprimento, faixa_numerica_ativar) VALUES (1, 0)");
    run(c, "INSERT INTO mavren_mat.unidade_medida VALUES ('UN', 'Unidade'), ('KG', 'Quilograma')");
    run(c, "INSERT INTO mavren_mat.identificacao VALUES (1, 'Consumo')");
    run(c, "INSERT INTO mavren_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa) VALUES (1, 'Central', 1)");
    run(c, "INSERT INTO mavren_fis.tipo_item_efd VALUES (1, '00', 'Mercadoria para Revenda')");
    run(c,
        "INSERT INTO mavren_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_classificacao, codigo_ncm, "
        "descricao) VALUES (1, 4819, '48191000', 'Caixas de papel')");
    run(c,
        "INSERT INTO mavren_mat.familia (codigo_familia, nome) SELECT f, 'FAMILIA ' || f FROM generate_series(1, 10) "
        "f");
    run(c,
        "INSERT INTO mavren_mat.grupo SELECT f, g, 'GRUPO ' || f || '.' || g, 1 "
        "FROM generate_series(1, 10) f, generate_series(1, 5) g");
    run(c,
        "INSERT INTO mavren_mat.grupo_usuario SELECT 'POSTGRES', codigo_familia, codigo_grupo, 1 FROM "
        "mavren_mat.grupo");
    run(c, "ALTER TABLE mavren_mat.material DISABLE TRIGGER material_auditoria");
    run(c,
        "INSERT INTO mavren_mat.material (codigo_material, tipo_material, nome, codigo_familia, codigo_grupo, "
        "codigo_identificacao, codigo_unidade_medida, codigo_almoxarifado, id_tipo_item_efd, "
        "id_classificacao_fiscal, peso_liquido, peso_bruto, data_criacao, usuario_criacao) "
        "SELECT n, 'M', 'MATERIAL DE TESTE ' || n, 1 + n % 10, 1 + n % 5, 1, 'UN', 1, 1, 1, 1, 1.1, "
        "timestamp '2020-01-01' + n * interval '1 hour', 'ADMIN' FROM generate_series(1, 100000) n");
    run(c, "ALTER TABLE mavren_mat.material ENABLE TRIGGER material_auditoria");
    run(c, "INSERT INTO mavren_mat.motivo_bloqueio_material VALUES (1, 'Fora de linha', 'B', 1)");
    run(c,
        "INSERT INTO mavren_mat.historico_bloqueio_material SELECT n, n, timestamp '2024-01-01', 'Fora de linha', "
        "'B', 'ADMIN', 1 FROM generate_series(100, 100000, 100) n");
    run(c, "ANALYZE");
    PQfinish(c);
}

void dropDatabase()
{
    PGconn* admin = connectTo(conninfo("postgres"));
    run(admin, (std::string("DROP DATABASE IF EXISTS ") + ScratchDatabase + " WITH (FORCE)").c_str());
    PQfinish(admin);
}

// The list on the library's "Data_Base", as the host's session holds it.
struct ListSession {
    mavren::db::Connection connection;
    TDataModule_Library module;
    std::unique_ptr<TF_Suprimentos> list;

    ListSession()
    {
        connection.open(QString::fromStdString(conninfo(ScratchDatabase)));
        DataModule_Library = &module;
        module.Database1->adoptConnection(&connection);
        list = std::make_unique<TF_Suprimentos>();
        list->resize(1000, 560);
        list->show();
        QCoreApplication::processEvents();
        if (list->Q_Material->recordCount() != 100) {
            std::fprintf(stderr, "bench: the list holds %d rows, not 100\n", list->Q_Material->recordCount());
            std::exit(1);
        }
    }
    ~ListSession()
    {
        list.reset();
        DataModule_Library = nullptr;
    }
};

std::unique_ptr<ListSession> g_session;

ListSession& session()
{
    if (!g_session)
        g_session = std::make_unique<ListSession>();
    return *g_session;
}

// The list's statement as it opens it (wrapped), translated, run through libpq on a connection
// set up as the library's are.
class RawStatement {
public:
    explicit RawStatement(int page) : m_conn(connectTo(conninfo(ScratchDatabase)))
    {
        for (const std::string& s : mavren::sql::sessionSetupStatements())
            run(m_conn, s.c_str());
        const std::string oracle = session().list->Q_Material->sqlText().toStdString();
        m_statement = mavren::sql::translate(oracle).statements.front();
        const std::map<std::string, std::string> values = {
            {"TIPO_MATERIAL", "M"}, {"SITUACAO", "T"}, {"PAGINA_INDEX", std::to_string(page)}};
        for (const std::string& name : m_statement.params)
            m_values.push_back(values.at(name));
        for (const std::string& v : m_values)
            m_pointers.push_back(v.c_str());
    }
    ~RawStatement() { PQfinish(m_conn); }

    // Runs it and walks every cell; the rows it fetched.
    int fetch()
    {
        PGresult* r = PQexecParams(m_conn, m_statement.text.c_str(), int(m_pointers.size()), nullptr, m_pointers.data(),
                                   nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "bench: %s", PQerrorMessage(m_conn));
            std::exit(1);
        }
        size_t bytes = 0;
        const int rows = PQntuples(r);
        for (int i = 0, columns = PQnfields(r); i < rows; ++i)
            for (int j = 0; j < columns; ++j)
                if (!PQgetisnull(r, i, j))
                    bytes += size_t(PQgetlength(r, i, j)) + size_t(PQgetvalue(r, i, j)[0]);
        benchmark::DoNotOptimize(bytes);
        PQclear(r);
        return rows;
    }

private:
    PGconn* m_conn;
    mavren::sql::TranslatedStatement m_statement;
    std::vector<std::string> m_values;
    std::vector<const char*> m_pointers;
};

// Both sides in one loop, alternating which goes first, so that the load of a shared machine
// falls on both alike; the counters are the medians of the paired times.
void pairedRun(benchmark::State& state, const std::function<void()>& raw, const std::function<void()>& ours)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> rawTimes, ourTimes;
    bool rawFirst = true;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const bool doRaw = (k == 0) == rawFirst;
            const auto t0 = Clock::now();
            doRaw ? raw() : ours();
            (doRaw ? rawTimes : ourTimes)
                .push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        rawFirst = !rawFirst;
    }
    state.counters["raw_us"] = median(rawTimes);
    state.counters["ours_us"] = median(ourTimes);
    state.counters["ratio"] = median(rawTimes) > 0 ? median(ourTimes) / median(rawTimes) : 0;
}

// The first page as the list opens it: its reopen runs the page wrapper, fetches 100 rows and
// rebuilds the grid.
void firstPage(benchmark::State& state)
{
    TF_Suprimentos& list = *session().list;
    RawStatement raw(1);
    pairedRun(
        state, [&] { benchmark::DoNotOptimize(raw.fetch()); },
        [&] {
            list.MudaQueries();
            benchmark::DoNotOptimize(list.Q_Material->recordCount());
        });
}
BENCHMARK(firstPage)->Name("list/first_page")->Unit(benchmark::kMicrosecond)->MinTime(3);

// Page N through the dataset with the list's wrapped statement: N x 100 rows, read again from
// the first.
void page(benchmark::State& state)
{
    const int n = int(state.range(0));
    RawStatement raw(n);
    mavren::db::Query q;
    q.setDatabase(session().module.Database1);
    q.setSql(session().list->Q_Material->sqlText());
    q.paramByName(QStringLiteral("TIPO_MATERIAL")).setAsString(QStringLiteral("M"));
    q.paramByName(QStringLiteral("SITUACAO")).setAsString(QStringLiteral("T"));
    q.paramByName(QStringLiteral("PAGINA_INDEX")).setAsInteger(n);
    pairedRun(
        state, [&] { benchmark::DoNotOptimize(raw.fetch()); },
        [&] {
            q.open();
            size_t touched = 0;
            for (const int columns = q.fieldCount(); !q.eof(); q.next())
                for (int j = 0; j < columns; ++j)
                    touched += q.field(j).isNull() ? 0 : 1;
            benchmark::DoNotOptimize(touched);
            q.close();
        });
    state.counters["rows"] = double(n * 100);
}
BENCHMARK(page)->Name("list/page")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond)->MinTime(3);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!run.counters.count("ratio"))
                continue;
            const std::string key = run.run_name.function_name + "/" + run.run_name.args;
            m_ratio[key] = run.counters.at("ratio");
            m_ours[key] = run.counters.at("ours_us");
            m_raw[key] = run.counters.at("raw_us");
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (m_ratio.count("list/first_page/")) {
            const double r = m_ratio["list/first_page/"];
            std::printf("first page through the list / raw libpq: %.2f  (goal 1.50: %s)\n", r,
                        r <= 1.5 ? "met" : "NOT met");
        }
        const double first = m_ours["list/page/1"];
        const double firstRaw = m_raw["list/page/1"];
        for (const char* n : {"1", "10", "100"}) {
            const std::string key = std::string("list/page/") + n;
            if (!m_ratio.count(key))
                continue;
            std::printf("page %3s (%5d rows) through the dataset / raw libpq: %.2f  (goal 1.50: %s); cost x%.1f "
                        "of page 1 (raw x%.1f)\n",
                        n, std::atoi(n) * 100, m_ratio[key], m_ratio[key] <= 1.5 ? "met" : "NOT met",
                        first > 0 ? m_ours[key] / first : 0, firstRaw > 0 ? m_raw[key] / firstRaw : 0);
        }
    }

private:
    std::map<std::string, double> m_ratio, m_ours, m_raw;
};

// ---- --ratios

// One statement as the library sent it: its translated text and its values as text (a null for
// NULL), replayed through libpq on a connection set up as the library's are, in the same frame
// of transaction: the library's list reads inside the session's open transaction.
class Replay {
public:
    Replay() : m_conn(connectTo(conninfo(ScratchDatabase)))
    {
        for (const std::string& s : mavren::sql::sessionSetupStatements())
            run(m_conn, s.c_str());
        run(m_conn, "BEGIN");
    }
    ~Replay() { PQfinish(m_conn); }
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    // Keeps the statement of `oracle` with its parameters' values from `valueOf`.
    void add(const std::string& oracle, const std::function<QVariant(const std::string&)>& valueOf)
    {
        Statement st;
        const mavren::sql::TranslatedStatement translated = mavren::sql::translate(oracle).statements.front();
        st.text = translated.text;
        for (const std::string& name : translated.params) {
            const QVariant v = valueOf(name);
            st.values.push_back(v.isNull() ? std::optional<std::string>() : std::optional(v.toString().toStdString()));
        }
        m_statements.push_back(std::move(st));
    }
    // Runs every statement kept and walks every cell; the rows they fetched.
    int replay()
    {
        int rows = 0;
        for (const Statement& st : m_statements) {
            std::vector<const char*> values;
            for (const auto& v : st.values)
                values.push_back(v ? v->c_str() : nullptr);
            PGresult* r = PQexecParams(m_conn, st.text.c_str(), int(values.size()), nullptr, values.data(), nullptr,
                                       nullptr, 0);
            if (PQresultStatus(r) != PGRES_TUPLES_OK) {
                std::fprintf(stderr, "bench: %s", PQerrorMessage(m_conn));
                std::exit(1);
            }
            size_t bytes = 0;
            for (int i = 0, n = PQntuples(r), columns = PQnfields(r); i < n; ++i)
                for (int j = 0; j < columns; ++j)
                    if (!PQgetisnull(r, i, j))
                        bytes += size_t(PQgetlength(r, i, j)) + size_t(PQgetvalue(r, i, j)[0]);
            benchmark::DoNotOptimize(bytes);
            rows += PQntuples(r);
            PQclear(r);
        }
        return rows;
    }

private:
    struct Statement {
        std::string text;
        std::vector<std::optional<std::string>> values;
    };
    PGconn* m_conn;
    std::vector<Statement> m_statements;
};

double elapsedUs(const std::function<void()>& step)
{
    const auto t0 = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// The list's next-page statement (its wrapper's rows after those loaded), as the list builds it.
QString nextPageSql(const QString& wrapped)
{
    const QString start = QStringLiteral("SELECT TMP.* FROM (");
    const QString end = QStringLiteral(") TMP WHERE ROWNUM <= (:PAGINA_INDEX * 100)");
    return start + wrapped.mid(start.size(), wrapped.size() - start.size() - end.size())
        + QStringLiteral(") TMP OFFSET :LOADED_ROWS ROWS FETCH NEXT 100 ROWS ONLY");
}

int runRatios(int pairs)
{
    TF_Suprimentos& list = *session().list;
    Query& q = *list.Q_Material;
    const auto paramValue = [&q](const std::string& name) {
        const mavren::db::Param* p = q.findParam(QString::fromStdString(name));
        return p ? p->value() : QVariant();
    };
    // The first page: what the list's reopen sends (its one statement: the page wrapper around the
    // list's statement, with the list's values), replayed.
    long long sent = 0;
    {
        mavren::bench::StatementCounter counter;
        list.MudaQueries();
        sent = counter.count();
    }
    mavren::bench::printCount("list_first_page_statements", sent);
    Replay firstRaw;
    firstRaw.add(q.sqlText().toStdString(), paramValue);

    // Page 30 against page 1 through the dataset, with the list's own statements: page 1 is the
    // wrapped statement's open, page 30 the next-page statement after 29 pages loaded.
    const QString wrapped = q.sqlText();
    const QString next = nextPageSql(wrapped);
    Query pages;
    pages.setDatabase(session().module.Database1);
    pages.setSql(wrapped);
    pages.paramByName(QStringLiteral("TIPO_MATERIAL")).setAsString(QStringLiteral("M"));
    pages.paramByName(QStringLiteral("SITUACAO")).setAsString(QStringLiteral("T"));
    pages.paramByName(QStringLiteral("PAGINA_INDEX")).setAsInteger(1);
    const auto touchFrom = [&pages](int first) {
        size_t touched = 0;
        for (int r = first; r < pages.recordCount(); ++r)
            for (int j = 0; j < pages.fieldCount(); ++j)
                touched += pages.valueAt(r, j).isNull() ? 0 : 1;
        benchmark::DoNotOptimize(touched);
    };
    const auto pageOne = [&] {
        pages.close();
        pages.open();
        touchFrom(0);
    };
    const auto pageThirty = [&] {
        const int before = pages.recordCount();
        if (pages.appendRows(next, {{QStringLiteral("LOADED_ROWS"), 2900}}) != 100) {
            std::fprintf(stderr, "bench: page 30 did not bring 100 rows\n");
            std::exit(1);
        }
        touchFrom(before);
    };

    // One round of each untimed, then the pairs, alternating which side goes first.
    firstRaw.replay();
    list.MudaQueries();
    pageOne();
    pageThirty();
    mavren::bench::Ratios ratios;
    for (int i = 0; i < pairs; ++i) {
        const bool oursFirst = i % 2 == 0;
        double ours = 0, raw = 0, one = 0, thirty = 0;
        const auto first = [&] { ours = elapsedUs([&] { list.MudaQueries(); }); };
        const auto second = [&] { raw = elapsedUs([&] { benchmark::DoNotOptimize(firstRaw.replay()); }); };
        oursFirst ? (first(), second()) : (second(), first());
        const auto a = [&] { one = elapsedUs(pageOne); };
        const auto b = [&] { thirty = elapsedUs(pageThirty); };
        oursFirst ? (a(), b()) : (b(), a());
        ratios.add("list_first_page_vs_raw", ours, raw);
        ratios.add("list_page_30_vs_page_1", thirty, one);
    }
    mavren::bench::printCount("list_items", Materials);
    ratios.print();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool ratiosOnly = mavren::bench::takeRatiosFlag(argc, argv);
    benchmark::Initialize(&argc, argv);
    prepareDatabase();
    if (ratiosOnly) {
        const int status = runRatios(9);
        g_session.reset();
        dropDatabase();
        return status;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_session.reset(); // the list and its connection go before their database
    dropDatabase();
    return 0;
}
