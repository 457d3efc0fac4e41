#include "tests/support/http/http_test_server.h"

#include <httplib.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QDir>
#include <QTemporaryDir>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace mavren::test {

namespace {

// ---- certificates --------------------------------------------------------------------------

struct KeyDeleter {
    // Lets Key free the EVP_PKEY on every exit path, including when check() throws partway through
    // building a certificate.
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertDeleter {
    void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Cert = std::unique_ptr<X509, CertDeleter>;

// Turns any failed OpenSSL step into an exception, so test set-up stops at once instead of serving
// with a half-made certificate.
void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("test certificates: ") + what);
}

Key newKey()
{
    // Each call makes a fresh P-256 key; no key is shared between certificates.
    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "EC key generation");
    return key;
}

void addExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The subject key identifier "hash" is computed from the subject's key, and "keyid:always"
    // copies the key id from the issuer given here. For a self-signed certificate, both arguments
    // are the same certificate.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    check(ext != nullptr, "extension");
    // X509_add_ext stores its own copy of the extension, so ours is freed right away; -1 appends
    // it at the end.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A certificate for `key` named `commonName`; self-signed when issuer is null.
Cert newCertificate(EVP_PKEY* key, const std::string& commonName, X509* issuer, EVP_PKEY* issuerKey, bool isCa,
                    const char* subjectAltName, long serial)
{
    Cert cert(X509_new());
    check(cert != nullptr, "X509_new");
    // Versions count from zero, so 2 means X.509 v3, which is required for the extensions added
    // below.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from one hour before creation until seven days after, so a client clock that lags
    // slightly still accepts the certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Mavren tests"), -1, -1,
                               0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                               -1, -1, 0);
    // With no issuer, the certificate names itself as issuer and signs itself; this is how both
    // CAs are made.
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));

    addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    if (issuer)
        addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    if (isCa) {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
        addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        addExtension(cert.get(), signer, NID_subject_alt_name, subjectAltName);
    }
    check(X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0, "X509_sign");
    return cert;
}

void writeCert(const std::string& path, X509* cert)
{
    FILE* f = std::fopen(path.c_str(), "w");
    check(f != nullptr, "open certificate file");
    // The file is closed before the result is checked, so a failed write does not leave the handle
    // open.
    const bool ok = PEM_write_X509(f, cert) == 1;
    std::fclose(f);
    check(ok, "write certificate");
}

void writeKey(const std::string& path, EVP_PKEY* key)
{
    FILE* f = std::fopen(path.c_str(), "w");
    check(f != nullptr, "open key file");
    // The key is written without a cipher or passphrase, so the server can load it without a
    // prompt.
    const bool ok = PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    std::fclose(f);
    check(ok, "write key");
}

QTemporaryDir& certificateFolder()
{
    // A function-local static: the folder is created once, shared by every caller and removed with
    // its files when the program exits. The XXXXXX part is replaced with random characters.
    static QTemporaryDir folder(QDir::tempPath() + "/mavren-test-ca-XXXXXX");
    return folder;
}

std::string headerValue(const std::multimap<std::string, std::string>& headers, const std::string& name)
{
    // A linear scan with ASCII case folding, because the multimap orders keys case-sensitively and
    // its find cannot ignore case. It returns the first match in key order, so "Accept" is found
    // before "accept".
    for (const auto& [key, value] : headers) {
        if (key.size() == name.size()
            && std::equal(key.begin(), key.end(), name.begin(),
                          [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); }))
            return value;
    }
    return {};
}

} // namespace

TestCertificates::TestCertificates()
{
    QTemporaryDir& folder = certificateFolder();
    check(folder.isValid(), "temporary folder");
    const std::string dir = folder.path().toStdString() + "/";
    const char* localNames = "IP:127.0.0.1,DNS:localhost";

    Key caKey = newKey();
    Cert ca = newCertificate(caKey.get(), "Mavren test CA", nullptr, nullptr, true, nullptr, 1);
    Key otherCaKey = newKey();
    // The second CA signs only the UnknownCa leaf and is never written to disk, so no client can
    // be told to trust it.
    Cert otherCa = newCertificate(otherCaKey.get(), "Unknown test CA", nullptr, nullptr, true, nullptr, 1);

    Key serverKey = newKey();
    Cert server = newCertificate(serverKey.get(), "127.0.0.1", ca.get(), caKey.get(), false, localNames, 2);
    Key wrongKey = newKey();
    Cert wrong = newCertificate(wrongKey.get(), "wrong-host.invalid", ca.get(), caKey.get(), false,
                                "DNS:wrong-host.invalid", 3);
    Key unknownKey = newKey();
    Cert unknown = newCertificate(unknownKey.get(), "127.0.0.1", otherCa.get(), otherCaKey.get(), false, localNames, 2);

    caFile = dir + "ca.pem";
    serverCertFile = dir + "server.pem";
    serverKeyFile = dir + "server-key.pem";
    wrongHostCertFile = dir + "wrong-host.pem";
    wrongHostKeyFile = dir + "wrong-host-key.pem";
    unknownCaCertFile = dir + "unknown-ca-server.pem";
    unknownCaKeyFile = dir + "unknown-ca-server-key.pem";
    writeCert(caFile, ca.get());
    writeCert(serverCertFile, server.get());
    writeKey(serverKeyFile, serverKey.get());
    writeCert(wrongHostCertFile, wrong.get());
    writeKey(wrongHostKeyFile, wrongKey.get());
    writeCert(unknownCaCertFile, unknown.get());
    writeKey(unknownCaKeyFile, unknownKey.get());
}

const TestCertificates& TestCertificates::instance()
{
    // Built on the first call in a thread-safe way. If the constructor throws, the static stays
    // unbuilt and the next call tries again.
    static const TestCertificates certificates;
    return certificates;
}

std::string RecordedRequest::header(const std::string& name) const
{
    return headerValue(headers, name);
}

bool RecordedRequest::hasHeader(const std::string& name) const
{
    // Needed alongside header(), because header() also returns empty for a header that is present
    // with an empty value.
    for (const auto& entry : headers) {
        if (entry.first.size() == name.size()
            && std::equal(entry.first.begin(), entry.first.end(), name.begin(),
                          [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); }))
            return true;
    }
    return false;
}

// ---- server ----------------------------------------------------------------------------------

struct HttpTestServer::Private {
    Tls tls = Tls::None;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    // Guards handler and requests, which the server thread and the test's thread both use.
    mutable std::mutex mutex;
    Handler handler;
    std::vector<RecordedRequest> requests;
};

HttpTestServer::HttpTestServer(Tls tls) : d(std::make_unique<Private>())
{
    d->tls = tls;
    const TestCertificates& certs = TestCertificates::instance();
    switch (tls) {
    case Tls::None:
        d->server = std::make_unique<httplib::Server>();
        break;
    case Tls::Trusted:
        // SSLServer derives from httplib::Server, so all four modes fit the same pointer.
        d->server = std::make_unique<httplib::SSLServer>(certs.serverCertFile.c_str(), certs.serverKeyFile.c_str());
        break;
    case Tls::WrongHost:
        d->server = std::make_unique<httplib::SSLServer>(certs.wrongHostCertFile.c_str(),
                                                         certs.wrongHostKeyFile.c_str());
        break;
    case Tls::UnknownCa:
        d->server = std::make_unique<httplib::SSLServer>(certs.unknownCaCertFile.c_str(),
                                                         certs.unknownCaKeyFile.c_str());
        break;
    }
    // is_valid is false when the certificate or key file could not be loaded.
    if (!d->server->is_valid())
        throw std::runtime_error("test server: TLS set-up failed");

    // Installs the default TestReply (200 with a JSON body) before any route exists, so the first
    // request always finds a handler.
    setReply(TestReply{});
    // Runs on the server's thread and captures this, which is why the server cannot be copied.
    auto serve = [this](const httplib::Request& request, httplib::Response& response) {
        RecordedRequest recorded;
        recorded.method = request.method;
        recorded.path = request.path;
        recorded.body = request.body;
        for (const auto& [name, value] : request.headers)
            recorded.headers.emplace(name, value);
        recorded.remoteAddress = request.remote_addr;
        recorded.remotePort = request.remote_port;
        // The handler is copied under the lock and called outside it. A slow handler therefore
        // does not block setHandler or requests(), and each request is recorded before it is
        // answered.
        Handler handler;
        {
            std::lock_guard lock(d->mutex);
            d->requests.push_back(recorded);
            handler = d->handler;
        }
        const TestReply reply = handler(recorded);
        response.status = reply.status;
        response.set_content(reply.body, reply.contentType.c_str());
        for (const auto& [name, value] : reply.headers)
            response.set_header(name, value);
    };
    // The regex ".*" matches every path, and each of the five methods gets the same callback.
    d->server->Get(".*", serve);
    d->server->Post(".*", serve);
    d->server->Put(".*", serve);
    d->server->Delete(".*", serve);
    d->server->Patch(".*", serve);

    // Lets the OS pick a free port and returns it; a negative result means the bind failed.
    d->port = d->server->bind_to_any_port("127.0.0.1");
    if (d->port <= 0)
        throw std::runtime_error("test server: bind failed");
    d->thread = std::thread([this] { d->server->listen_after_bind(); });
    // Waits at most 500 × 2 ms = 1 s for the listener to start; after that it continues without
    // reporting an error.
    for (int i = 0; i < 500 && !d->server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

HttpTestServer::~HttpTestServer()
{
    // stop() makes listen_after_bind return, and the thread is joined before Private is destroyed.
    d->server->stop();
    if (d->thread.joinable())
        d->thread.join();
}

int HttpTestServer::port() const
{
    return d->port;
}

std::string HttpTestServer::baseUrl() const
{
    return std::string(d->tls == Tls::None ? "http" : "https") + "://127.0.0.1:" + std::to_string(d->port);
}

void HttpTestServer::setReply(TestReply reply)
{
    // The reply is captured by value, so every later request gets the same copy until the handler
    // is replaced.
    setHandler([reply](const RecordedRequest&) { return reply; });
}

void HttpTestServer::setHandler(Handler handler)
{
    std::lock_guard lock(d->mutex);
    d->handler = std::move(handler);
}

std::vector<RecordedRequest> HttpTestServer::requests() const
{
    std::lock_guard lock(d->mutex);
    return d->requests;
}

size_t HttpTestServer::requestCount() const
{
    std::lock_guard lock(d->mutex);
    return d->requests.size();
}

int closedLocalPort()
{
    // Bind an ephemeral port, then close it without listening: nothing answers there until
    // the kernel hands the port out again, which it does not do at once.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        throw std::runtime_error("closedLocalPort: socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // Port 0 lets the kernel pick a free port; getsockname then reads back which one it picked.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("closedLocalPort: bind");
    }
    ::close(fd);
    // sin_port is in network byte order, so it is converted before being returned.
    return ntohs(address.sin_port);
}

struct HangingUpPeer::Private {
    int listener = -1;
    int port = 0;
    // Atomic because the accept thread increments it while the test's thread reads it.
    std::atomic<size_t> connections{0};
    std::thread thread;
};

HangingUpPeer::HangingUpPeer() : d(std::make_unique<Private>())
{
    d->listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (d->listener < 0)
        throw std::runtime_error("HangingUpPeer: socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(d->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::getsockname(d->listener, reinterpret_cast<sockaddr*>(&address), &length) != 0
        || ::listen(d->listener, 8) != 0) {
        ::close(d->listener);
        throw std::runtime_error("HangingUpPeer: bind");
    }
    d->port = ntohs(address.sin_port);
    // The thread holds a raw pointer to Private, which stays valid because the destructor joins
    // the thread before d is released.
    d->thread = std::thread([p = d.get()] {
        for (;;) {
            // Blocks until a client connects; after the destructor's shutdown it fails and the
            // loop ends.
            const int peer = ::accept(p->listener, nullptr, nullptr);
            if (peer < 0)
                return; // the listener was shut down
            ++p->connections;
            // A single recv of up to 4096 bytes, so the client has sent at least part of its
            // request before the peer hangs up.
            char buffer[4096];
            (void)::recv(peer, buffer, sizeof buffer, 0);
            ::close(peer);
        }
    });
}

HangingUpPeer::~HangingUpPeer()
{
    ::shutdown(d->listener, SHUT_RDWR); // wakes the accept
    // The listener is closed only after the join, so its descriptor cannot be reused while accept
    // might still be using it.
    if (d->thread.joinable())
        d->thread.join();
    ::close(d->listener);
}

std::string HangingUpPeer::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(d->port);
}

size_t HangingUpPeer::connectionCount() const
{
    // Counts accepted connections, including one whose read has not finished yet.
    return d->connections;
}

} // namespace mavren::test
