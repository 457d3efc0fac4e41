// One webhook post through the library's client against the same POST made by the curl
// command line, both to a local HTTP server; prints the ratio of their mean times.
//
//   build/default/bin/webhook_post_bench
#include "integration/webhook_protocol.h"
#include "integration/webhook_request.h"
#include "tests/support/http/http_test_server.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <map>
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

void BM_CurlCommandLine(benchmark::State& state)
{
    const std::string body = std::string(P_tmpdir) + "/mavren-bench-body.json";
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
    record(state, "curl", total);
}

BENCHMARK(BM_LibraryPost)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurlCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& means = meanNanoseconds();
    if (means.count("library") && means.count("curl"))
        std::printf("ratio library/curl: %.3f (goal <= 1.2)\n", means.at("library") / means.at("curl"));
    return 0;
}
