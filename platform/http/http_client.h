#pragma once

#include "platform/platform_export.h"

#include <cstddef>
#include <memory>
#include <string>

namespace mavren::http {

// How one exchange ended: the peer answered (with any status), or the transport failed first.
class MAVREN_PLATFORM_EXPORT HttpResult {
public:
    enum class Outcome {
        Replied,             // an HTTP answer arrived; statusCode and body hold it
        ConnectionRefused,   // the peer's host actively refused the TCP connection
        CertificateRejected, // the peer's certificate failed chain or host-name verification
        NetworkError,        // any other transport failure (name, route, reset, dead peer, ...)
    };

    // What went wrong in a transport failure, finer than the outcome.
    enum class Failure {
        None,         // Replied
        BadAddress,   // not an http or https address, or malformed
        HostNotFound, // the host name does not resolve
        ConnectionRefused,
        Unreachable,         // no route, or no answer to the connection attempt
        SecureChannelFailed, // the TLS handshake failed
        CertificateRejected,
        ConnectionLost, // the connection broke or closed before the whole answer came
        TimedOut,       // the kernel gave the peer up
        Other,
    };

    Outcome outcome = Outcome::NetworkError;
    Failure failure = Failure::Other;
    long statusCode = 0;        // HTTP status when outcome is Replied, else 0
    std::string body;           // the answer's body as received (its first bodyLimit bytes
                                // when bodyTruncated)
    bool bodyTruncated = false; // the body was longer than the client's limit: the rest was
                                // not read, and the exchange was ended there
    std::size_t bodyLimit = 0;  // the limit in force, 0 for none
    std::string redirectUrl;    // where a 3xx answer pointed (not followed), without any
                                // user or password it named; empty when it named nowhere
    std::string errorText;      // transport failure as libcurl tells it (technical, English), free
                                // of credentials; empty when Replied

    bool isReply() const { return outcome == Outcome::Replied; }
    bool isSuccessStatus() const { return isReply() && statusCode >= 200 && statusCode <= 299; }
};

// A blocking HTTP/1.1 client on libcurl: one request on the calling thread, no time-out of
// its own. TLS verifies the peer's chain and host name against the system's trust store, or
// against the CA file given by setCaFile() (default: the MAVREN_CA_FILE environment variable).
//
// A peer that vanishes (host down, cable cut) is noticed by the kernel, not by a clock on
// the request: TCP keep-alive probes an idle connection after 30 s, every 10 s, 6 times, and
// TCP_USER_TIMEOUT drops a connection whose sent data stay unacknowledged for 90 s. A live
// peer that is merely slow to answer is waited for.
//
// Credentials go to libcurl apart from the URL and never appear in errorText.
class MAVREN_PLATFORM_EXPORT HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Basic authentication, sent with the first request. An empty user sends none.
    void setBasicAuth(const std::string& user, const std::string& password);
    // Adds a request header, or replaces one of the same name (case ignored).
    void setHeader(const std::string& name, const std::string& value);
    void setCaFile(const std::string& path);
    std::string caFile() const;
    // The most of an answer's body that is read (0, the default: no limit). A longer body is
    // cut there and the exchange ended: see HttpResult::bodyTruncated.
    void setMaxBodyBytes(std::size_t bytes);

    HttpResult post(const std::string& url, const std::string& body);

    // The CA file named by MAVREN_CA_FILE, or empty for the system's trust store.
    static std::string defaultCaFile();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace mavren::http
