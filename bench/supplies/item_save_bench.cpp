// One save of a material in the editor with its product post, against a raw baseline of the same
// work, in one run (bench/supplies/README.md):
// - the save as the user's "Grava" makes it (the list's before- and after-post handlers, the row
//   written, the commit hook: supplier links and default unit checked, the product document read
//   and posted to a local HTTP server, the exchange logged over the client's own session, commit);
// - raw: the save's own statements over raw libpq in one transaction (the row's update, the
//   supplier and default-unit reads, the switch and the document read), one libcurl POST of the
//   same document with the client's headers and Basic authentication, and the log row written
//   and committed over a second raw connection.
// Where the time goes: the same save without a post (a change that posts nothing), the post
// alone (TProdutos::Post_Produto inside an open transaction), the raw POST alone, and the number
// of statements one save sends.
#include "framework/U_Datamodule_Library.h"
#include "integration/Webhooks.API.Produtos.h"
#include "integration/webhook_request.h"
#include "supplies/U_Suprimentos.h"
#include "supplies/U_SuprimentosDetalhe.h"
#include "tests/support/http/http_test_server.h"

#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/oracle_sql/session_settings.h"
#include "platform/settings/installation_settings.h"

#include "bench/support/bench_support.h"
#include "bench/support/ratios.h"

#include <QApplication>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using mavren::bench::conninfo;
using mavren::bench::median;
using mavren::test::HttpTestServer;

// The scratch database's name. prepareDatabase drops it and clones it from mavren_template,
// dropDatabase removes it at exit, and every connection in the run, the host's session's and the
// raw ones, points at it.
const char* const ScratchDatabase = "mavren_bench_item_save";

// A function-local static, built on first call and shared by the whole run. prepareDatabase stores
// its base URL as the API's address, RawSave posts to it, and the benchmarks read its request
// count and its last request's body.
HttpTestServer& server()
{
    static HttpTestServer instance;
    return instance;
}

// The installation's login from MAVREN_LOGIN_USER, falling back to mavren_app. It serves as the
// editor session's user and, upper-cased, as the grupo_usuario row that lets that user maintain
// family 1, group 1.
std::string login()
{
    return qEnvironmentVariable("MAVREN_LOGIN_USER", QStringLiteral("mavren_app")).toStdString();
}

// Any failed connection prints libpq's message and ends the process, so callers never check the
// returned handle.
PGconn* connectTo(const std::string& info)
{
    PGconn* c = PQconnectdb(info.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "bench: cannot connect: %s", PQerrorMessage(c));
        std::exit(1);
    }
    return c;
}

// Binds each value as a text parameter through its c_str, so values must outlive the call. Any
// status other than command-ok or tuples-ok prints the statement and ends the process, so one
// failed step stops the whole bench.
void run(PGconn* c, const std::string& sql, const std::vector<std::string>& values = {})
{
    std::vector<const char*> p;
    for (const auto& v : values)
        p.push_back(v.c_str());
    PGresult* r = PQexecParams(c, sql.c_str(), int(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "bench: %s: %s", sql.c_str(), PQerrorMessage(c));
        std::exit(1);
    }
    PQclear(r);
}

// WITH (FORCE) ends any session still on the old database before it is dropped. The seed is one
// material, 1000, with its stock row, a default unit and one supplier link, which is what the
// save's commit hook reads.
void prepareDatabase()
{
    PGconn* admin = connectTo(conninfo("postgres"));
    run(admin, std::string("DROP DATABASE IF EXISTS ") + ScratchDatabase + " WITH (FORCE)");
    run(admin, std::string("CREATE DATABASE ") + ScratchDatabase + " TEMPLATE mavren_template");
    PQfinish(admin);
    PGconn* c = connectTo(conninfo(ScratchDatabase));
    for (const char* sql : {
             "INSERT INTO mavren_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Empresa')",
             "INSERT INTO mavren.config_mavren (id_config_mavren, ativa_cad_produto_suprimento, faixa_numerica_ativar, "
             "obrigatorio_ncm) VALUES (1, 1, 0, 'O')",
             "INSERT INTO mavren_mat.unidade_medida VALUES ('UN', 'Unidade')",
             "INSERT INTO mavren_mat.identificacao VALUES (1, 'Consumo')",
             "INSERT INTO mavren_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa) VALUES (1, 'Central', 1)",
             "INSERT INTO mavren_fis.tipo_item_efd VALUES (8, '07', 'Material de Uso e Consumo')",
             "INSERT INTO mavren_mat.familia (codigo_familia, nome) VALUES (1, 'FAMILIA')",
             "INSERT INTO mavren_mat.grupo VALUES (1, 1, 'GRUPO', 1)",
             "INSERT INTO mavren_mat.material (codigo_material, tipo_material, nome, codigo_familia, codigo_grupo, "
             "codigo_identificacao, codigo_unidade_medida, codigo_almoxarifado, id_tipo_item_efd, peso_liquido, "
             "peso_bruto, habilita_faturamento) VALUES (1000, 'M', 'MATERIAL', 1, 1, 1, 'UN', 1, 8, 1, 1.1, 0)",
             "INSERT INTO mavren_mat.estoque (codigo_material, codigo_almoxarifado, codigo_unidade_medida) "
             "VALUES (1000, 1, 'UN')",
             "INSERT INTO mavren_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao, "
             "unidade_default) VALUES (1000, 'UN', 1, 1)",
             "INSERT INTO mavren_mat.fornecedor (codigo_fornecedor, razao_social) VALUES (1, 'FORNECEDOR')",
             "INSERT INTO mavren_mat.material_fornecedor (sequencial_material_fornecedor, codigo_fornecedor, "
             "codigo_material, descricao) VALUES (1, 1, 1000, 'MATERIAL')",
         })
        run(c, sql);
    // The user must be the login upper-cased, so that the list shows family 1, group 1 to the
    // session's user.
    run(c,
        "INSERT INTO mavren_mat.grupo_usuario (usuario, codigo_familia, codigo_grupo, manutencao) "
        "VALUES (upper($1), 1, 1, 1)",
        {login()});
    // The API row's name matches the raw switch read's LIKE '%ZELMARWEBHOOKS%' and the credentials
    // call's argument. Its bench/bench pair is the one rawPost sends as Basic authentication. Its
    // URL is the test server's base with a trailing slash.
    run(c, "INSERT INTO mavren_mat.integracao_api VALUES (1, 'ZelmarWebhooks', $1, 'bench', 'bench')",
        {server().baseUrl() + "/"});
    run(c,
        "INSERT INTO mavren_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, "
        "stored_procedure) VALUES (1, 1, 'Produtos', 'produtos')");
    PQfinish(c);
}

// main calls this after g_session is reset, so the host's session is closed before its database
// goes.
void dropDatabase()
{
    PGconn* admin = connectTo(conninfo("postgres"));
    run(admin, std::string("DROP DATABASE IF EXISTS ") + ScratchDatabase + " WITH (FORCE)");
    PQfinish(admin);
}

// The host's session on the scratch database as the installation's login, the list and its
// editor with the commit hook the editor's show installs.
struct EditorSession {
    // The constructor publishes this module through the global DataModule_Library before building
    // the list. The destructor clears the global only after the list is gone.
    TDataModule_Library module;
    std::unique_ptr<TF_Suprimentos> list;
    TF_SuprimentosDetalhe* editor = nullptr;
    // Counts saves. Each save writes a value derived from it, so every save is a real change to
    // the row.
    int n = 0;

    EditorSession()
    {
        DataModule_Library = &module;
        std::string address = conninfo(ScratchDatabase);
        // The scratch conninfo is cut at " user=postgres" so that the session logs on as login()
        // with an empty password. If that text is absent, find returns npos and the whole string
        // is kept.
        address = address.substr(0, address.find(" user=postgres"));
        module.Database1->setParams({QString::fromStdString("SERVER NAME=" + address),
                                     QString::fromStdString("USER NAME=" + login()), QStringLiteral("PASSWORD="),
                                     QStringLiteral("DEFAULT COMPANY=1")});
        module.Database1->open();
        list = std::make_unique<TF_Suprimentos>();
        list->show();
        QCoreApplication::processEvents();
        editor = list->F_SuprimentosDetalhe;
        // The editor is pointed at the list's dataset and given the commit hook by hand. The
        // lambda captures the editor pointer rather than this, so it stays valid for as long as
        // the editor does.
        editor->MainTable = list->Q_Material;
        editor->OnCommit = [e = editor](std::uint8_t operacao) { e->CommitSuprimento(operacao); };
        // Exactly one row, material 1000, must be listed, so every save edits that seeded row.
        if (list->Q_Material->recordCount() != 1) {
            std::fprintf(stderr, "bench: the list holds %d rows, not 1\n", list->Q_Material->recordCount());
            std::exit(1);
        }
    }
    ~EditorSession()
    {
        list.reset();
        DataModule_Library = nullptr;
    }

    // A change of name (posted) or of weight (not posted), saved.
    void save(bool posted)
    {
        // Marks the operation as an update before the dataset enters edit mode, then changes one
        // field.
        editor->Tipo_Operacao = QStringLiteral("U");
        list->Q_Material->edit();
        ++n;
        // A posted save renames the material, for example n = 3 gives "MATERIAL 3". Otherwise the
        // gross weight becomes 1.0 + (n % 100) / 100: n = 3 gives 1.03 and n = 100 gives 1.00.
        // Consecutive saves therefore always differ.
        if (posted)
            list->Q_Material->fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("MATERIAL %1").arg(n));
        else
            list->Q_Material->fieldByName(QStringLiteral("PESO_BRUTO")).setValue(1.0 + (n % 100) / 100.0);
        editor->Grava();
    }
};

// Built lazily by session() and reset explicitly in main before dropDatabase, so the list and its
// connection close before the database is dropped.
std::unique_ptr<EditorSession> g_session;
EditorSession& session()
{
    if (!g_session)
        g_session = std::make_unique<EditorSession>();
    return *g_session;
}

// ---- what one save sends

int g_statements = 0;
// The handler that was installed before countStatements. Messages it does not count are passed
// back to it.
QtMessageHandler g_previousHandler = nullptr;
// Counts and swallows every message in the mavren.db.sql category. All other messages go on to the
// previous handler.
void countStatements(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && std::string(context.category) == "mavren.db.sql") {
        ++g_statements;
        return;
    }
    g_previousHandler(type, context, message);
}

// Turns on debug logging for the SQL category and installs the counter for one save only, then
// clears the filter rules and restores the previous handler. The result is the number of
// statements that one save logged.
int statementsOfOneSave(bool posted)
{
    g_statements = 0;
    g_previousHandler = qInstallMessageHandler(countStatements);
    QLoggingCategory::setFilterRules(QStringLiteral("mavren.db.sql.debug=true"));
    session().save(posted);
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(g_previousHandler);
    return g_statements;
}

// ---- the raw baseline

size_t discardBody(char*, size_t size, size_t count, void* body)
{
    // Appends one space per byte received, so the reply's length equals the body's size without
    // keeping its content. Returning size * count tells libcurl every byte was taken.
    static_cast<std::string*>(body)->append(size * count, ' ');
    return size * count;
}

// Sends the same headers and Basic credentials as the client, and a fresh easy handle each call.
// The headers are freed only after the perform has finished.
std::string rawPost(const std::string& url, const std::string& document)
{
    CURL* curl = curl_easy_init();
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/json");
    headers = curl_slist_append(headers, "Content-Encoding: UTF-8");
    headers = curl_slist_append(headers, (std::string("Accept: ") + mavren::integration::kAccept).c_str());
    headers = curl_slist_append(headers, (std::string("User-Agent: ") + mavren::integration::kUserAgent).c_str());
    std::string reply;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(curl, CURLOPT_USERNAME, "bench");
    curl_easy_setopt(curl, CURLOPT_PASSWORD, "bench");
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, document.c_str());
    // The size is given explicitly, so libcurl sends exactly the document's bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(document.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discardBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_perform(curl);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return reply;
}

// Two connections: host carries the save's own transaction, and client carries the credentials
// read and the log row. This mirrors the client's separate session.
struct RawSave {
    PGconn* host;
    PGconn* client;
    std::string document;
    std::string url = server().baseUrl() + "/produtos";
    // Passed to integration_api_credentials, as the client's credentials read does.
    std::string rolePassword = mavren::settings::rolePassword().toStdString();
    int n = 0;

    RawSave() : host(connectTo(conninfo(ScratchDatabase))), client(connectTo(conninfo(ScratchDatabase)))
    {
        // Both connections run the library's session setup statements, so the raw statements run
        // under the same session settings as the library's.
        for (PGconn* c : {host, client})
            for (const std::string& s : mavren::sql::sessionSetupStatements())
                run(c, s);
        // The document is the body of the last request the server received, which is the product
        // document of the save that posted before this was built. It falls back to "{}" when
        // nothing was posted.
        document = server().requests().empty() ? std::string("{}") : server().requests().back().body;
    }
    ~RawSave()
    {
        PQfinish(host);
        PQfinish(client);
    }

    void post() { benchmark::DoNotOptimize(rawPost(url, document)); }

    // Order of steps: the host opens its transaction and runs the update and reads, then the
    // client reads the credentials, posts, and commits the log row. The host commits last, so its
    // transaction stays open across the HTTP round trip, as the header describes for the save.
    void save()
    {
        run(host, "BEGIN");
        run(host, "UPDATE mavren_mat.material SET nome = $1 WHERE codigo_material = 1000",
            {"RAW " + std::to_string(++n)});
        run(host, "SELECT * FROM mavren_mat.v_material_fornecedor WHERE codigo_material = 1000");
        run(host, "SELECT * FROM mavren_mat.conversao_unidade WHERE codigo_material = 1000 AND unidade_default = 1");
        run(host,
            "SELECT 1 FROM mavren_mat.integracao_api a JOIN mavren_mat.integracao_recurso r "
            "ON r.id_integracao_api = a.id_integracao_api WHERE upper(a.nome) LIKE '%ZELMARWEBHOOKS%' "
            "AND upper(r.nome_recurso) = 'PRODUTOS' AND a.url IS NOT NULL");
        run(host,
            "SELECT material.codigo_material \"codigo_produto\", material.nome \"nome\", "
            "material.tipo_material \"tipo\", material.codigo_unidade_medida \"codigo_unidade_medida\", "
            "material.codigo_almoxarifado \"codigo_almoxarifado\", material.codigo_familia \"codigo_familia\", "
            "material.codigo_grupo \"codigo_grupo\" FROM mavren_mat.material material "
            "WHERE material.codigo_material = $1",
            {"1000"});
        // Runs outside a transaction block on the client connection, before the log transaction
        // begins.
        run(client, "SELECT url, usuario, senha FROM mavren_mat.integration_api_credentials('ZELMARWEBHOOKS', $1)",
            {rolePassword});
        post();
        // The log row is committed on the client before the host commits, so it does not depend on
        // the host's transaction.
        run(client, "BEGIN");
        run(client,
            "INSERT INTO mavren_mat.integracao_log (id_integracao_log, id_integracao_recurso, timestamp_log, "
            "identificador, chave, situacao, json_envio, json_retorno, mensagem_retorno, resolve_integracao) "
            "VALUES (nextval('mavren_mat.sq_integracao_log'), 1, localtimestamp(0), 'ALTERAÇÃO', '1000', "
            "'Integração Concluida', $1, '{\"status\":\"OK\"}', '', 0)",
            {document});
        run(client, "COMMIT");
        run(host, "COMMIT");
    }
};

// ---- the benchmarks: both sides alternate in one loop; counters are medians

void paired(benchmark::State& state, const char* oursName, const std::function<void()>& ours, const char* rawName,
            const std::function<void()>& raw)
{
    // Each iteration runs both sides once, and rawFirst flips every iteration. With 200
    // iterations, iteration 0 runs raw then ours, iteration 1 runs ours then raw, and each side
    // goes first 100 times.
    std::vector<double> oursTimes, rawTimes;
    bool rawFirst = true;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const bool doRaw = (k == 0) == rawFirst;
            const auto t0 = std::chrono::steady_clock::now();
            doRaw ? raw() : ours();
            (doRaw ? rawTimes : oursTimes)
                .push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
        rawFirst = !rawFirst;
    }
    // The counters are medians in microseconds. The ratio is 0 when the raw median is 0, so it
    // never divides by zero. For example, 3000 ours over 2000 raw gives 1.5.
    state.counters[oursName] = median(oursTimes);
    state.counters[rawName] = median(rawTimes);
    state.counters["ratio"] = median(rawTimes) > 0 ? median(oursTimes) / median(rawTimes) : 0;
}

void saveWithPost(benchmark::State& state)
{
    // The first save is untimed. before is taken after it, so posts counts the counted save and
    // the paired loop. The raw side posts to the same server too, so with one post per save that
    // is 1 + 200 + 200.
    session().save(true); // the client's session logs on once
    const int before = int(server().requestCount());
    state.counters["statements"] = statementsOfOneSave(true);
    // Built after the counted save, so its document is that save's posted body.
    RawSave raw;
    paired(
        state, "save_us", [] { session().save(true); }, "raw_us", [&] { raw.save(); });
    state.counters["posts"] = double(int(server().requestCount()) - before);
}
BENCHMARK(saveWithPost)->Name("item_save/with_post")->Unit(benchmark::kMillisecond)->Iterations(200);

void saveWithoutPost(benchmark::State& state)
{
    state.counters["statements"] = statementsOfOneSave(false);
    // Here the raw side only posts. Its document is whatever body the server last received.
    RawSave raw;
    paired(
        state, "save_us", [] { session().save(false); }, "raw_post_us", [&] { raw.post(); });
}
BENCHMARK(saveWithoutPost)->Name("item_save/without_post")->Unit(benchmark::kMillisecond)->Iterations(200);

void postAlone(benchmark::State& state)
{
    RawSave raw;
    mavren::db::Database& db = *session().module.Database1;
    paired(
        state, "post_us",
        [&] {
            // Each Post_Produto call runs inside a transaction rolled back right after, so
            // whatever it writes on the host's session is undone between iterations.
            db.startTransaction();
            mavren::integration::TProdutos produtos;
            benchmark::DoNotOptimize(
                produtos.Post_Produto(QStringLiteral("1000"), QStringLiteral("U"), QStringLiteral("N")));
            db.rollback();
        },
        "raw_post_us", [&] { raw.post(); });
}
BENCHMARK(postAlone)->Name("item_save/post_alone")->Unit(benchmark::kMillisecond)->Iterations(200);

// Keeps every counter under "name.counter", for example "item_save/with_post.ratio", to print the
// summary after the console output.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            for (const auto& [name, counter] : run.counters)
                m_values[run.run_name.function_name + "." + name] = counter.value;
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // A missing key reads as 0, so a run that filters out some benchmarks still prints its
        // summary.
        const auto v = [this](const char* key) { return m_values.count(key) ? m_values[key] : 0.0; };
        const double ratio = v("item_save/with_post.ratio");
        // The goal counts as met only for a positive ratio up to 1.5, so a missing ratio (0)
        // reports NOT met.
        std::printf("item save with its post / raw (same work over libpq + one libcurl POST): %.2f  (goal 1.50: %s)\n",
                    ratio, ratio > 0 && ratio <= 1.5 ? "met" : "NOT met");
        // The rest is the posting save minus the save without a post minus the post alone. For
        // example, 5000 − 2500 − 2000 leaves 500.
        std::printf(
            "where the time goes (medians, us): save with post %.0f = save without post %.0f + post %.0f "
            "(+ %.0f rest); raw save %.0f, raw POST alone %.0f\n",
            v("item_save/with_post.save_us"), v("item_save/without_post.save_us"), v("item_save/post_alone.post_us"),
            v("item_save/with_post.save_us") - v("item_save/without_post.save_us") - v("item_save/post_alone.post_us"),
            v("item_save/with_post.raw_us"), v("item_save/post_alone.raw_post_us"));
        std::printf("statements one save sends: %.0f with the post, %.0f without\n",
                    v("item_save/with_post.statements"), v("item_save/without_post.statements"));
    }

private:
    std::map<std::string, double> m_values;
};

// `--ratios`: the save with its post against its replay, in interleaved pairs, and every
// statement one save sends (frame included), as lines a script reads.
int runRatios(int rounds)
{
    // An untimed save first, then exactly one save counted by StatementCounter, which is scoped to
    // that block.
    session().save(true); // the client's session logs on once
    long long statements = 0;
    {
        mavren::bench::StatementCounter counter(true);
        session().save(true);
        statements = counter.count();
    }
    RawSave raw;
    // Runs a step ten times and returns the total in microseconds, so each ratio compares ten
    // saves with ten replays.
    const auto timed = [](const std::function<void()>& step) {
        const auto started = std::chrono::steady_clock::now();
        for (int i = 0; i < 10; ++i)
            step();
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
    };
    mavren::bench::Ratios ratios;
    // Runs rounds + 1 rounds: with 7, rounds 0 to 7 run and 7 are counted. Odd rounds run the
    // replay first and even rounds run ours first.
    for (int round = 0; round <= rounds; ++round) {
        // Round 0 warms the caches and the server's plans, and is not counted; the side that
        // goes first changes every round.
        double ours = 0, replay = 0;
        if (round % 2) {
            replay = timed([&] { raw.save(); });
            ours = timed([] { session().save(true); });
        } else {
            ours = timed([] { session().save(true); });
            replay = timed([&] { raw.save(); });
        }
        if (round > 0)
            ratios.add("save_vs_replay", ours, replay);
    }
    ratios.print();
    mavren::bench::printCount("save_statements", statements);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform unless one is set, so the widgets can be shown without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The installation's settings (the role password) of the private cluster.
    ::setenv("MAVREN_SETTINGS_FILE", MAVREN_SOURCE_DIR "/db/settings.conf", 0);
    QApplication app(argc, argv);
    const bool ratiosOnly = mavren::bench::takeRatiosFlag(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The database is prepared before anything calls session(), which connects lazily on its first
    // use.
    prepareDatabase();
    if (ratiosOnly) {
        const int status = runRatios(7);
        // The session goes before the drop, so no host connection still holds the database.
        g_session.reset();
        dropDatabase();
        return status;
    }
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_session.reset();
    dropDatabase();
    return 0;
}
