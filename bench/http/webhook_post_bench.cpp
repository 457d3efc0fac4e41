// One webhook post against the same POST made by the curl command line, all to a local HTTP
// server, printed as ratios of their mean times:
//   - the POST alone through the library's client (goal: within 1.2 of curl);
//   - the whole post as the save makes it: TConexao logs on, reads the API, posts, writes and
//     commits its log rows and the resource's last message, and logs off;
//   - the client's log-on and log-off alone. The whole post less the POST and the log-on is
//     the price of the API read and the log writes.
//
// The whole post needs the private cluster (scripts/db up; the template is built by
// scripts/db template or by ctest). It runs in a database of its own, made from the template
// and dropped at the end. Without the cluster only the POST alone and curl run.
//
//   build/default/bin/webhook_post_bench
#include "framework/U_Datamodule_Library.h"
#include "integration/Webhooks.API.Conn.h"
#include "integration/webhook_protocol.h"
#include "integration/webhook_request.h"
#include "tests/support/http/http_test_server.h"

#include "platform/db/database.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

using mavren::integration::DadosApi;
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
    return "host=" + std::string(host ? host : (base + "/run").c_str()) + " port="
        + std::string(port ? port : (filePort.empty() ? "54320" : filePort.c_str()));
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
                                 "'produtos')"))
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
    const DadosApi api{server().baseUrl(), "bench", "bench"};
    double total = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        const auto desfecho = mavren::integration::avaliaTroca(mavren::integration::enviaJson(api, "produtos", kDocumento));
        total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - started).count();
        if (desfecho.resultado != "OK")
            state.SkipWithError("post failed");
    }
    record(state, "library", total);
}

void BM_PostWithLogWrites(benchmark::State& state)
{
    if (!cluster().dataModule) {
        state.SkipWithError("no private cluster (scripts/db up, scripts/db template)");
        return;
    }
    const auto documento = nlohmann::ordered_json::parse(kDocumento);
    double total = 0;
    long chave = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        QString resultado;
        {
            mavren::integration::TConexao conexao;
            long status = 0;
            resultado = conexao.RequestJson(QStringLiteral("ZelmarWebhooks"), QStringLiteral("I"),
                                            QStringLiteral("produtos"), QString::number(++chave), documento, status,
                                            QStringLiteral("I"), QStringLiteral("N"));
        }
        total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - started).count();
        if (resultado != QStringLiteral("OK"))
            state.SkipWithError("post failed");
    }
    record(state, "with log", total);
}

// The client's log-on and log-off alone, to tell them apart from the log writes.
void BM_ClientLogOn(benchmark::State& state)
{
    if (!cluster().dataModule) {
        state.SkipWithError("no private cluster (scripts/db up, scripts/db template)");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        bool open = false;
        {
            mavren::integration::TConexao conexao;
            open = conexao.Conexao().isOpen();
        }
        total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - started).count();
        if (!open)
            state.SkipWithError("log-on failed");
    }
    record(state, "log-on", total);
}

void BM_CurlCommandLine(benchmark::State& state)
{
    const std::string body = std::string(P_tmpdir) + "/mavren-bench-body-" + std::to_string(::getpid()) + ".json";
    std::ofstream(body, std::ios::binary) << kDocumento;
    const std::string url = server().baseUrl() + "/produtos";
    std::vector<std::string> args = {"curl", "-s", "-o", "/dev/null", "-X", "POST", "--http1.1",
                                     "-u", "bench:bench", "-H", "Content-Type: application/json",
                                     "-H", "Content-Encoding: UTF-8", "--data-binary", "@" + body, url};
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
BENCHMARK(BM_PostWithLogWrites)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClientLogOn)->Unit(benchmark::kMillisecond)->UseRealTime();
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
    if (means.count("with log") && means.count("curl"))
        std::printf("ratio post with log-on and log writes/curl: %.3f\n", means.at("with log") / means.at("curl"));
    if (means.count("with log") && means.count("library") && means.count("log-on")) {
        const double logWrites = means.at("with log") - means.at("library") - means.at("log-on");
        std::printf("per post: log-on %.3f ms, API read and log writes %.3f ms\n", means.at("log-on") / 1e6,
                    logWrites / 1e6);
        std::printf("ratio (POST + API read and log writes)/curl: %.3f\n",
                    (means.at("library") + logWrites) / means.at("curl"));
    }
    return 0;
}
