/*
 * Drives HttpClient against a local HttpTestServer that records every request it receives and
 * sends back a reply the test sets, then checks both the HttpResult and what reached the server. A
 * result is either a reply with a status code and body, including error and redirect statuses, or
 * a failure told apart by outcome and failure kind: refused connection, unknown host, bad address
 * or rejected certificate. The TLS tests give the client the test certificate authority's file and
 * let the server present a trusted, wrong-host or unknown-authority certificate; a rejected
 * handshake leaves the server's request count at zero. Several tests check that the error text
 * never carries the configured password. A reader of /proc/net/tcp checks the keep-alive timer on
 * the client's socket while a reply is slow.
 */
#include "platform/http/http_client.h"
#include "tests/support/http/http_test_server.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

using mavren::http::HttpClient;
using mavren::http::HttpResult;
using mavren::test::closedLocalPort;
using mavren::test::HttpTestServer;
using mavren::test::TestCertificates;
using mavren::test::TestReply;

namespace {

// Builds the header value the server should see: "Basic " and the base64 of user:password; for
// example, user u and password p give `u:p`, whose base64 is `dTpw`.
std::string basicCredentials(const std::string& user, const std::string& password)
{
    return "Basic " + QByteArray::fromStdString(user + ":" + password).toBase64().toStdString();
}

// The kernel's view of a TCP connection from /proc/net/tcp: the armed timer (2 = keep-alive)
// and when it fires, in clock ticks. Empty when the connection is not found.
struct TcpTimer {
    bool found = false;
    // The timer kind is the two hex digits before the colon in the timer field.
    int kind = 0;
    // The ticks are the hex value after that colon.
    long ticks = 0;
};

TcpTimer tcpTimer(int localPort, int remotePort)
{
    char local[32];
    char remote[32];
    // Rows name each end as the fixed address text, a colon and the port as four upper-case hex
    // digits; port 8080 gives `0100007F:1F90`.
    std::snprintf(local, sizeof local, "0100007F:%04X", localPort);
    std::snprintf(remote, sizeof remote, "0100007F:%04X", remotePort);
    std::ifstream table("/proc/net/tcp");
    std::string line;
    // The first line is the column header and is skipped.
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, localAddress, remoteAddress, state, queues, timer;
        // Fields are split on whitespace; the sixth is the timer, as in `02:00000BB8`.
        fields >> slot >> localAddress >> remoteAddress >> state >> queues >> timer;
        if (localAddress == local && remoteAddress == remote) {
            TcpTimer result;
            result.found = true;
            // In that example, the kind is 2 and the ticks are 0xBB8, or 3000.
            result.kind = std::stoi(timer.substr(0, 2), nullptr, 16);
            result.ticks = std::stol(timer.substr(3), nullptr, 16);
            return result;
        }
    }
    // With no matching row, or a file that could not be opened, the default result has found set
    // to false.
    return {};
}

} // namespace

TEST(HttpClient, PostsBodyWithHeadersAndBasicAuthentication)
{
    HttpTestServer server;
    HttpClient client;
    // The password holds a colon and a space, and the expected header is built from the same text
    // with no escaping.
    client.setBasicAuth("integrador", "s3gredo:com dois pontos");
    client.setHeader("Content-Type", "application/json");
    client.setHeader("X-Probe", "first");
    // Header names match without regard to case, so the later value replaces the earlier one.
    client.setHeader("x-probe", "second"); // same name, other case: replaces

    // Above 1 MiB, where libcurl would otherwise ask for "100 Continue" and wait.
    const std::string body = R"({"nome":"Carne bovina ção","obs":")" + std::string(1100 * 1024, 'x') + R"("})";
    const HttpResult result = client.post(server.baseUrl() + "/produtos", body);

    ASSERT_TRUE(result.isReply()) << result.errorText;
    EXPECT_EQ(result.statusCode, 200);
    EXPECT_EQ(result.body, R"({"status":"OK","message":""})");
    ASSERT_EQ(server.requestCount(), 1u);
    const auto request = server.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/produtos");
    // The body arrives unchanged, byte for byte, including its non-ASCII characters.
    EXPECT_EQ(request.body, body);
    EXPECT_EQ(request.header("Authorization"), basicCredentials("integrador", "s3gredo:com dois pontos"));
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("X-Probe"), "second");
    // Both spellings are counted to show that exactly one copy of the header was sent.
    EXPECT_EQ(request.headers.count("X-Probe") + request.headers.count("x-probe"), 1u);
    EXPECT_FALSE(request.hasHeader("Expect"));
    // The length is the size of the string in bytes, so the UTF-8 characters each count more than
    // once.
    EXPECT_EQ(request.header("Content-Length"), std::to_string(body.size()));
}

TEST(HttpClient, SendsNoAuthorizationWithoutUser)
{
    HttpTestServer server;
    HttpClient client;
    const HttpResult result = client.post(server.baseUrl() + "/x", "{}");
    ASSERT_TRUE(result.isReply()) << result.errorText;
    EXPECT_FALSE(server.requests().front().hasHeader("Authorization"));
}

TEST(HttpClient, ErrorStatusesArriveAsRepliesWithTheirBody)
{
    HttpTestServer server;
    HttpClient client;
    // One server is reused and its reply changed on each pass; every status, the redirect
    // included, comes back as a reply with its body and is not counted a success.
    for (const int status : {301, 403, 404, 500, 503}) {
        server.setReply({status, "corpo " + std::to_string(status), "text/plain"});
        const HttpResult result = client.post(server.baseUrl() + "/s", "{}");
        ASSERT_TRUE(result.isReply()) << status << ": " << result.errorText;
        EXPECT_EQ(result.statusCode, status);
        EXPECT_FALSE(result.isSuccessStatus());
        EXPECT_EQ(result.body, "corpo " + std::to_string(status));
    }
}

TEST(HttpClient, DoesNotFollowRedirects)
{
    HttpTestServer target;
    HttpTestServer server;
    server.setHandler([&](const auto&) { return TestReply{302, "", "text/plain"}; });
    HttpClient client;
    const HttpResult result = client.post(server.baseUrl() + "/r", "{}");
    ASSERT_TRUE(result.isReply());
    // The client returns the 302 itself instead of acting on it.
    EXPECT_EQ(result.statusCode, 302);
    EXPECT_EQ(target.requestCount(), 0u);
}

TEST(HttpClient, RefusedConnectionIsToldApart)
{
    HttpClient client;
    client.setBasicAuth("u", "senha-secreta");
    // closedLocalPort gives a local port with no listener; with no reply, the status code stays 0.
    const HttpResult result = client.post("http://127.0.0.1:" + std::to_string(closedLocalPort()) + "/x", "{}");
    EXPECT_EQ(result.outcome, HttpResult::Outcome::ConnectionRefused);
    EXPECT_EQ(result.failure, HttpResult::Failure::ConnectionRefused);
    EXPECT_EQ(result.statusCode, 0);
    EXPECT_FALSE(result.errorText.empty());
    EXPECT_EQ(result.errorText.find("senha-secreta"), std::string::npos);
}

TEST(HttpClient, UnresolvableHostIsANetworkErrorWithoutThePassword)
{
    HttpClient client;
    // A password that also appears in the host name, so that the message would carry it.
    client.setBasicAuth("u", "segredo-do-host");
    // The `.invalid` top-level domain never resolves, so the lookup fails before any connection is
    // made.
    const HttpResult result = client.post("http://segredo-do-host.invalid/x", "{}");
    EXPECT_EQ(result.outcome, HttpResult::Outcome::NetworkError);
    EXPECT_EQ(result.failure, HttpResult::Failure::HostNotFound) << result.errorText;
    EXPECT_FALSE(result.errorText.empty());
    EXPECT_EQ(result.errorText.find("segredo-do-host"), std::string::npos) << result.errorText;
}

TEST(HttpClient, OnlyHttpAndHttpsAreSpoken)
{
    HttpClient client;
    // A `file:` address is refused as a bad address, with no body read.
    const HttpResult result = client.post("file:///etc/hostname", "{}");
    EXPECT_EQ(result.outcome, HttpResult::Outcome::NetworkError);
    EXPECT_EQ(result.failure, HttpResult::Failure::BadAddress) << result.errorText;
    EXPECT_TRUE(result.body.empty());
}

TEST(HttpClient, HttpsWithTheConfiguredAuthority)
{
    // A Trusted server presents a certificate the test authority signed for the host it is reached
    // on.
    HttpTestServer server(HttpTestServer::Tls::Trusted);
    HttpClient client;
    client.setCaFile(TestCertificates::instance().caFile);
    client.setBasicAuth("integrador", "x");
    const HttpResult result = client.post(server.baseUrl() + "/produtos", "{}");
    ASSERT_TRUE(result.isReply()) << result.errorText;
    EXPECT_EQ(result.statusCode, 200);
    EXPECT_EQ(server.requests().front().header("Authorization"), basicCredentials("integrador", "x"));
}

TEST(HttpClient, HttpsWithoutTheAuthorityInTheSystemStoreIsRejected)
{
    HttpTestServer server(HttpTestServer::Tls::Trusted);
    HttpClient client;
    client.setCaFile({}); // the system's trust store, which does not hold the test CA
    const HttpResult result = client.post(server.baseUrl() + "/produtos", "{}");
    EXPECT_EQ(result.outcome, HttpResult::Outcome::CertificateRejected) << result.errorText;
    // A count of zero shows the handshake failed before any HTTP request was sent.
    EXPECT_EQ(server.requestCount(), 0u);
}

// The name becomes the suffix of each instantiated test's name, through the lambda given to the
// instantiation.
struct RejectedCertificate {
    const char* name;
    HttpTestServer::Tls tls;
};

class HttpClientCertificate : public testing::TestWithParam<RejectedCertificate> {};

TEST_P(HttpClientCertificate, IsRejectedBeforeAnythingIsSent)
{
    HttpTestServer server(GetParam().tls);
    HttpClient client;
    client.setCaFile(TestCertificates::instance().caFile);
    client.setBasicAuth("integrador", "nao-pode-vazar");
    const HttpResult result = client.post(server.baseUrl() + "/produtos", R"({"a":1})");
    EXPECT_EQ(result.outcome, HttpResult::Outcome::CertificateRejected) << result.errorText;
    EXPECT_EQ(result.failure, HttpResult::Failure::CertificateRejected);
    EXPECT_FALSE(result.errorText.empty());
    EXPECT_EQ(result.errorText.find("nao-pode-vazar"), std::string::npos);
    EXPECT_EQ(server.requestCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Certificates, HttpClientCertificate,
                         testing::Values(RejectedCertificate{"WrongHost", HttpTestServer::Tls::WrongHost},
                                         RejectedCertificate{"UnknownAuthority", HttpTestServer::Tls::UnknownCa}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(HttpClient, CaFileDefaultsToTheEnvironmentSetting)
{
    ::setenv("MAVREN_CA_FILE", "/etc/mavren/ca.pem", 1);
    // A fresh client is built after each change of the variable, and the variable is unset again
    // so later tests see the default of an empty path.
    EXPECT_EQ(HttpClient().caFile(), "/etc/mavren/ca.pem");
    ::unsetenv("MAVREN_CA_FILE");
    EXPECT_EQ(HttpClient().caFile(), "");
}

// A slow peer is waited for (no time-out of the client's own), while the kernel keeps
// probing the idle connection so that a vanished peer would be noticed.
TEST(HttpClient, WaitsForASlowPeerWithKeepAliveArmed)
{
    HttpTestServer server;
    TcpTimer seen;
    // The handler runs on the server's side: the request's remote port is the client's port, so
    // the row read is that of the client's socket. It is sampled 300 ms in, and the reply comes
    // after 3 s in all.
    server.setHandler([&](const mavren::test::RecordedRequest& request) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        seen = tcpTimer(request.remotePort, server.port());
        std::this_thread::sleep_for(std::chrono::milliseconds(2700));
        return TestReply{};
    });
    HttpClient client;
    const auto started = std::chrono::steady_clock::now();
    const HttpResult result = client.post(server.baseUrl() + "/lento", "{}");
    ASSERT_TRUE(result.isReply()) << result.errorText;
    EXPECT_EQ(result.statusCode, 200);
    // At least 3 s elapsed, which shows the client waited out the whole delay.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.kind, 2) << "keep-alive timer not armed on the client's socket";
    EXPECT_GT(seen.ticks, 0);
    EXPECT_LE(seen.ticks, 30 * 100); // 30 s idle, in clock ticks of 1/100 s
}
