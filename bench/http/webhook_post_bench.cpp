// One webhook post against its raw equivalents, all to a local HTTP server, in one run:
//   - the POST alone through the library's client against the curl command line, as the
//     ratio of their mean times (goal: within 1.2 of curl);
//   - the whole product post as a save makes it (TProdutos::Post_Produto: the switch and the
//     document read in the host's session, then the client on its kept session: the API read,
//     the POST, the log rows and the resource's last message written and committed) against
//     a raw libcurl POST plus the same statements through raw libpq over open connections
//     (goal: within 1.5), as the ratio of the medians of paired times. The raw statements are
//     the very texts the library sent, caught from its statement trace in a warm-up post.
//
// The product post needs the private cluster (scripts/db up; the template is built by
// scripts/db template or by ctest). It runs in a database of its own, made from the template
// and dropped at the end. Without the cluster only the POST alone and curl run.
//
//   build/default/bin/webhook_post_bench
#include "default_pgport.h"
#include "framework/U_Datamodule_Library.h"
#include "integration/Webhooks.API.Produtos.h"
#include "integration/webhook_protocol.h"
#include "integration/webhook_request.h"
#include "tests/support/http/http_test_server.h"

#include "platform/db/database.h"
#include "platform/db/oracle_sql/session_settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <libpq-fe.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

using mavren::integration::ApiSettings;
using mavren::test::HttpTestServer;

const std::string kDocumento =
    R"({"documento":"Produtos","operacao":"insert","id_integracao":1234,"dados":{"codigo_produto":1234,)"
    R"("nome":"Sal grosso","tipo":"M","codigo_unidade_medida":"KG","codigo_almoxarifado":1,)"
    R"("codigo_familia":20,"codigo_grupo":5}})";

HttpTestServer& server()
{
    static HttpTestServer instance;
    return instance;
}

std::map<std::string, double>& meanNanoseconds()
{
    static std::map<std::string, double> means;
    return means;
}

double& productPostRatio()
{
    static double ratio = 0;
    return ratio;
}

void record(benchmark::State& state, const std::string& name, double totalNs)
{
    if (state.iterations() > 0)
        meanNanoseconds()[name] = totalNs / double(state.iterations());
}

// ---- the private cluster ----------------------------------------------------------------------

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    return text;
}

// Host and port of the private cluster: MAVREN_PGHOST / MAVREN_PGPORT, else the worktree's
// .pgdata folder.
std::string clusterAddress()
{
    const char* host = std::getenv("MAVREN_PGHOST");
    const char* port = std::getenv("MAVREN_PGPORT");
    const std::string base = std::string(MAVREN_SOURCE_DIR) + "/.pgdata";
    const std::string filePort = readFile(base + "/port");
    return "host=" + std::string(host ? host : (base + "/run").c_str())
        + " port=" + std::string(port ? port : (filePort.empty() ? MAVREN_DEFAULT_PGPORT : filePort.c_str()));
}

const char* const kBenchDatabase = "mavren_bench_webhook";

bool superuserExec(const std::string& database, const std::string& sql)
{
    PGconn* c = PQconnectdb((clusterAddress() + " dbname=" + database + " user=postgres").c_str());
    bool ok = PQstatus(c) == CONNECTION_OK;
    if (ok) {
        PGresult* r = PQexec(c, sql.c_str());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!ok)
            std::fprintf(stderr, "bench: %s", PQerrorMessage(c));
        PQclear(r);
    }
    PQfinish(c);
    return ok;
}

// The database of the whole post, the host's session on it and the API configured.
struct Cluster {
    std::unique_ptr<TDataModule_Library> dataModule;

    bool start()
    {
        superuserExec("postgres", std::string("DROP DATABASE IF EXISTS ") + kBenchDatabase);
        if (!superuserExec("postgres", std::string("CREATE DATABASE ") + kBenchDatabase + " TEMPLATE mavren_template"))
            return false;
        if (!superuserExec(kBenchDatabase,
                           "insert into mavren_mat.integracao_api values (1, 'ZelmarWebhooks', '" + server().baseUrl()
                               + "', 'bench', 'bench');"
                                 "insert into mavren_mat.integracao_recurso (id_integracao_recurso, "
                                 "id_integracao_api, nome_recurso, stored_procedure) values (1, 1, 'Produtos', "
                                 "'produtos');"
                                 "insert into mavren_mat.material (codigo_material, nome, tipo_material, "
                                 "codigo_unidade_medida, codigo_almoxarifado, codigo_familia, codigo_grupo) "
                                 "values (1234, 'Sal grosso', 'M', 'KG', 1, 20, 5)"))
            return false;
        dataModule = std::make_unique<TDataModule_Library>();
        DataModule_Library = dataModule.get();
        const QString login = qEnvironmentVariable("MAVREN_LOGIN_USER", QStringLiteral("mavren_app"));
        dataModule->Database1->setParams({
            QString::fromStdString("SERVER NAME=" + clusterAddress() + " dbname=" + kBenchDatabase),
            QStringLiteral("USER NAME=") + login,
            QStringLiteral("PASSWORD="),
            QStringLiteral("DEFAULT COMPANY=1"),
        });
        try {
            dataModule->Database1->open();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "bench: host session: %s\n", error.what());
            return false;
        }
        return true;
    }

    void stop()
    {
        if (!dataModule)
            return;
        dataModule.reset();
        superuserExec("postgres", std::string("DROP DATABASE IF EXISTS ") + kBenchDatabase);
    }
};

Cluster& cluster()
{
    static Cluster instance;
    return instance;
}

// ---- the benchmarks ---------------------------------------------------------------------------

void BM_LibraryPost(benchmark::State& state)
{
    const ApiSettings api{server().baseUrl(), "bench", "bench"};
    double total = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        const auto outcome = mavren::integration::assessExchange(
            mavren::integration::postJson(api, "produtos", kDocumento));
        total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - started).count();
        if (outcome.result != "OK")
            state.SkipWithError("post failed");
    }
    record(state, "library", total);
}

// ---- the whole product post against raw libcurl and raw libpq -----------------------------

// The statements the library sends, caught from its trace ("mavren.db.sql"), in order.
QStringList& caught()
{
    static QStringList statements;
    return statements;
}

QtMessageHandler g_previousHandler = nullptr;

void catchStatements(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && std::string(context.category) == "mavren.db.sql") {
        // The read-only frame's own time-out is the library's, not one of the post's statements.
        if (message != u"COMMIT" && message != u"ROLLBACK"
            && !message.startsWith(u"SELECT pg_catalog.set_config('statement_timeout'"))
            caught() << message;
        return;
    }
    g_previousHandler(type, context, message);
}

QString postProduct()
{
    mavren::integration::TProdutos produtos;
    return produtos.Post_Produto(QStringLiteral("1234"), QStringLiteral("I"), QStringLiteral("N"));
}

// Raw libpq with the library's session settings, as the superuser.
PGconn* rawSession()
{
    PGconn* c = PQconnectdb((clusterAddress() + " dbname=" + kBenchDatabase + " user=postgres").c_str());
    for (const std::string& statement : mavren::sql::sessionSetupStatements())
        PQclear(PQexec(c, statement.c_str()));
    return c;
}

std::string rawValue(PGconn* c, const QString& sql, const std::vector<std::string>& values)
{
    std::vector<const char*> p;
    for (const auto& v : values)
        p.push_back(v.c_str());
    const QByteArray text = sql.toUtf8();
    PGresult* r = PQexecParams(c, text.constData(), int(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
    std::string first;
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
        first = PQgetvalue(r, 0, 0);
    else if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
        std::fprintf(stderr, "bench: raw statement failed: %s", PQerrorMessage(c));
    PQclear(r);
    return first;
}

// BEGIN and the first statement in one pipeline, as the library opens a transaction.
void rawOpening(PGconn* c, const QString& sql, const std::vector<std::string>& values)
{
    std::vector<const char*> p;
    for (const auto& v : values)
        p.push_back(v.c_str());
    const QByteArray text = sql.toUtf8();
    PQenterPipelineMode(c);
    PQsendQueryParams(c, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0);
    PQsendQueryParams(c, text.constData(), int(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
    PQpipelineSync(c);
    for (int i = 0; i < 2; ++i) {
        PQclear(PQgetResult(c));
        while (PGresult* more = PQgetResult(c))
            PQclear(more);
    }
    PQclear(PQgetResult(c));
    PQexitPipelineMode(c);
}

size_t discardBody(char*, size_t size, size_t count, void* body)
{
    static_cast<std::string*>(body)->append(size * count, ' ');
    return size * count;
}

// The POST as the client makes it, on a new easy handle: the same headers, Basic
// authentication and body.
std::string rawPost(const std::string& url)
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
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, kDocumento.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(kDocumento.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discardBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_perform(curl);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return reply;
}

void BM_ProductPost(benchmark::State& state)
{
    if (!cluster().dataModule) {
        state.SkipWithError("no private cluster (scripts/db up, scripts/db template)");
        return;
    }
    mavren::db::Database& host = *cluster().dataModule->Database1;
    // Warm-up: the first post logs the client on; the second shows what one post sends.
    postProduct();
    g_previousHandler = qInstallMessageHandler(catchStatements);
    QLoggingCategory::setFilterRules(QStringLiteral("mavren.db.sql.debug=true"));
    const QString warm = postProduct();
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(g_previousHandler);
    const QStringList sql = caught();
    // Host: the switch, the document, the service name. Client: the API, then the log (the
    // resource's name, the resource, the id, the pending rows, the row, the last message).
    if (warm != u"OK" || sql.size() != 10) {
        for (const QString& statement : sql)
            std::fprintf(stderr, "bench: sent: %s\n", qPrintable(statement.section(u'\n', 0, 0)));
        state.SkipWithError("the product post did not send the ten statements expected");
        return;
    }

    PGconn* rawHost = rawSession();
    PGconn* rawClient = rawSession();
    const std::string url = server().baseUrl() + "/produtos";
    const std::string requestText = kDocumento;
    const std::string retorno = R"({"status":"OK","message":""})";
    const auto raw = [&] {
        rawValue(rawHost, sql[0], {"Produtos", "ZelmarWebhooks"});
        rawValue(rawHost, sql[1], {"1234"});
        rawValue(rawHost, sql[2], {"Produtos", "ZelmarWebhooks"});
        rawValue(rawClient, sql[3], {"ZELMARWEBHOOKS"});
        benchmark::DoNotOptimize(rawPost(url));
        const std::string now = QDateTime::currentDateTime().toString(Qt::ISODate).toStdString();
        rawOpening(rawClient, sql[4], {"produtos", "ZelmarWebhooks"});
        rawValue(rawClient, sql[5], {"Produtos", "PRODUTOS"});
        const std::string id = rawValue(rawClient, sql[6], {});
        rawValue(rawClient, sql[7], {"1", id, "INCLUSÃO", "1234"});
        rawValue(rawClient, sql[8],
                 {id, "1", now, "INCLUSÃO", "1234", "Integração Concluida", requestText, retorno, retorno, "0"});
        rawValue(rawClient, sql[9], {now, "Integração OK", "1"});
        rawValue(rawClient, QStringLiteral("COMMIT"), {});
    };
    const auto library = [&] {
        if (postProduct() != u"OK")
            state.SkipWithError("post failed");
    };
    // The host's side runs inside an open transaction on both sides, as in a save; a fresh
    // one now and then.
    rawValue(rawHost, QStringLiteral("BEGIN"), {});
    std::vector<double> rawTimes;
    std::vector<double> libraryTimes;
    int n = 0;
    for (auto _ : state) {
        if (++n % 50 == 0) {
            rawValue(rawHost, QStringLiteral("ROLLBACK"), {});
            rawValue(rawHost, QStringLiteral("BEGIN"), {});
            host.rollback();
        }
        for (int k = 0; k < 2; ++k) {
            const bool doRaw = (k == 0) == (n % 2 == 0);
            const auto t0 = std::chrono::steady_clock::now();
            doRaw ? raw() : library();
            const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            (doRaw ? rawTimes : libraryTimes).push_back(us);
        }
    }
    rawValue(rawHost, QStringLiteral("ROLLBACK"), {});
    host.rollback();
    PQfinish(rawHost);
    PQfinish(rawClient);
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["raw_us"] = median(rawTimes);
    state.counters["product_post_us"] = median(libraryTimes);
    productPostRatio() = median(rawTimes) > 0 ? median(libraryTimes) / median(rawTimes) : 0;
}

void BM_CurlCommandLine(benchmark::State& state)
{
    const std::string body = std::string(P_tmpdir) + "/mavren-bench-body-" + std::to_string(::getpid()) + ".json";
    std::ofstream(body, std::ios::binary) << kDocumento;
    const std::string url = server().baseUrl() + "/produtos";
    std::vector<std::string> args = {"curl",
                                     "-s",
                                     "-o",
                                     "/dev/null",
                                     "-X",
                                     "POST",
                                     "--http1.1",
                                     "-u",
                                     "bench:bench",
                                     "-H",
                                     "Content-Type: application/json",
                                     "-H",
                                     "Content-Encoding: UTF-8",
                                     "--data-binary",
                                     "@" + body,
                                     url};
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    double total = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("curl not found");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - started).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("curl failed");
    }
    std::remove(body.c_str());
    record(state, "curl", total);
}

BENCHMARK(BM_LibraryPost)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProductPost)->Unit(benchmark::kMillisecond)->Iterations(400);
BENCHMARK(BM_CurlCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The installation's settings (the role password) of the private cluster.
    ::setenv("MAVREN_SETTINGS_FILE", MAVREN_SOURCE_DIR "/db/settings.conf", 0);
    benchmark::Initialize(&argc, argv);
    if (!cluster().start())
        std::fprintf(stderr, "bench: the whole post is skipped: the private cluster is not reachable\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cluster().stop();
    const auto& means = meanNanoseconds();
    if (means.count("library") && means.count("curl"))
        std::printf("ratio POST/curl: %.3f (goal <= 1.2)\n", means.at("library") / means.at("curl"));
    if (productPostRatio() > 0)
        std::printf("ratio product post / (raw libcurl POST + the same statements over raw libpq): %.3f "
                    "(goal <= 1.5: %s)\n",
                    productPostRatio(), productPostRatio() <= 1.5 ? "met" : "NOT met");
    return 0;
}
