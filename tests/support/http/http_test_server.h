#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace mavren::test {

// A certificate authority and the certificates signed for the test servers, made with OpenSSL
// once per test program in a temporary folder (PEM files, EC P-256 keys).
class TestCertificates {
public:
    static const TestCertificates& instance();

    std::string caFile;         // the test CA that clients are told to trust
    std::string serverCertFile; // 127.0.0.1 and localhost, signed by the test CA
    std::string serverKeyFile;
    std::string wrongHostCertFile; // "wrong-host.invalid" only, signed by the test CA
    std::string wrongHostKeyFile;
    std::string unknownCaCertFile; // 127.0.0.1 and localhost, signed by a CA nobody trusts
    std::string unknownCaKeyFile;

private:
    TestCertificates();
};

// One request as the server received it.
struct RecordedRequest {
    std::string method;
    std::string path;
    std::string body;
    std::multimap<std::string, std::string> headers; // names as received
    std::string remoteAddress;
    int remotePort = 0;

    // First value of a header, name compared without regard to case; empty when absent.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
};

struct TestReply {
    using Headers = std::vector<std::pair<std::string, std::string>>;
    TestReply(int status = 200, std::string body = R"({"status":"OK","message":""})",
              std::string contentType = "application/json", Headers headers = {})
        : status(status), body(std::move(body)), contentType(std::move(contentType)), headers(std::move(headers))
    {}
    int status;
    std::string body;
    std::string contentType;
    Headers headers; // more headers (Location, ...)
};

// An HTTP or HTTPS server on 127.0.0.1 with an ephemeral port, in a thread of its own,
// answering every request (any method, any path) through one handler and recording each.
class HttpTestServer {
public:
    enum class Tls {
        None,      // plain HTTP
        Trusted,   // certificate for 127.0.0.1 from the test CA
        WrongHost, // certificate for another host name from the test CA
        UnknownCa, // certificate for 127.0.0.1 from an untrusted CA
    };
    using Handler = std::function<TestReply(const RecordedRequest&)>;

    explicit HttpTestServer(Tls tls = Tls::None);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int port() const;
    // "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>", without a trailing slash.
    std::string baseUrl() const;

    void setReply(TestReply reply);
    void setHandler(Handler handler); // runs on the server's thread

    std::vector<RecordedRequest> requests() const;
    size_t requestCount() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// A local port with nothing listening on it: connecting there is refused.
int closedLocalPort();

// A peer on 127.0.0.1 that takes each connection, reads what arrives and hangs up without an
// answer: the client sees a network error after connecting, not a refusal.
class HangingUpPeer {
public:
    HangingUpPeer();
    ~HangingUpPeer();
    HangingUpPeer(const HangingUpPeer&) = delete;
    HangingUpPeer& operator=(const HangingUpPeer&) = delete;

    std::string baseUrl() const; // "http://127.0.0.1:<port>"
    size_t connectionCount() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace mavren::test
