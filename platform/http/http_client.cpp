/*
 * Performs one blocking HTTP/1.1 POST per call through libcurl and turns how it ended into an
 * HttpResult. HttpClient keeps credentials, headers, CA file and body limit in its private part.
 * post() builds a new easy handle from them and attaches the body sink, the socket tuner and the
 * header list. It then runs the transfer, and either reads the status and redirect target or
 * classifies the failure and scrubs the password from the message. libcurl's global set-up runs
 * once, from the first constructor.
 */
#include "platform/http/http_client.h"

#include <curl/curl.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace mavren::http {

namespace {

// Dead-peer detection at the socket (see the class comment).
constexpr int kKeepAliveIdleSeconds = 30;
constexpr int kKeepAliveIntervalSeconds = 10;
constexpr int kKeepAliveProbes = 6;
// 90 000 ms: the 30 s idle wait plus six probes 10 s apart, so the unacknowledged-data limit
// matches the time keep-alive needs to give a peer up.
constexpr unsigned kUserTimeoutMs = (kKeepAliveIdleSeconds + kKeepAliveIntervalSeconds * kKeepAliveProbes) * 1000;

void initializeCurlOnce()
{
    static std::once_flag once;
    // std::call_once makes the global set-up run once per process, whichever thread constructs the
    // first client.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;

// Where the body goes, and how much of it is taken.
struct BodySink {
    std::string* body;
    std::size_t limit; // 0: no limit
    bool* truncated;
};

// libcurl write callback. Example with limit 100: a body of 90 bytes and a chunk of 20 keeps 10
// more bytes, marks the result truncated and returns 0. libcurl reports that as CURLE_WRITE_ERROR,
// which post() then accepts as a reply.
size_t appendBody(char* data, size_t size, size_t count, void* target)
{
    const BodySink& sink = *static_cast<BodySink*>(target);
    const size_t bytes = size * count;
    if (sink.limit && sink.body->size() + bytes > sink.limit) {
        // Kept up to the limit; returning less than was given ends the transfer.
        sink.body->append(data, sink.limit - sink.body->size());
        *sink.truncated = true;
        return 0;
    }
    sink.body->append(data, bytes);
    return bytes;
}

// An address without the user and password it may carry ("https://u:p@host/x" -> "https://host/x").
std::string withoutUserInfo(const std::string& url)
{
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return url;
    const size_t hostStart = scheme + 3;
    const size_t hostEnd = url.find_first_of("/?#", hostStart);
    // The search runs back from the first '/', '?' or '#' after the scheme, so an '@' in the path
    // or query is left alone. An '@' found before the host start means there is no user info.
    const size_t at = url.rfind('@', hostEnd == std::string::npos ? url.size() : hostEnd);
    if (at == std::string::npos || at < hostStart)
        return url;
    return url.substr(0, hostStart) + url.substr(at + 1);
}

int tuneSocket(void*, curl_socket_t socket, curlsocktype purpose)
{
    // Only the connection socket itself (CURLSOCKTYPE_IPCXN) gets keep-alive and the user
    // time-out. Returning CURL_SOCKOPT_OK lets libcurl go on to connect.
    if (purpose != CURLSOCKTYPE_IPCXN)
        return CURL_SOCKOPT_OK;
    const int on = 1;
    setsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    setsockopt(socket, IPPROTO_TCP, TCP_KEEPIDLE, &kKeepAliveIdleSeconds, sizeof kKeepAliveIdleSeconds);
    setsockopt(socket, IPPROTO_TCP, TCP_KEEPINTVL, &kKeepAliveIntervalSeconds, sizeof kKeepAliveIntervalSeconds);
    setsockopt(socket, IPPROTO_TCP, TCP_KEEPCNT, &kKeepAliveProbes, sizeof kKeepAliveProbes);
    setsockopt(socket, IPPROTO_TCP, TCP_USER_TIMEOUT, &kUserTimeoutMs, sizeof kUserTimeoutMs);
    return CURL_SOCKOPT_OK;
}

bool sameHeaderName(const std::string& a, const std::string& b)
{
    // ASCII case-insensitive comparison; lengths are compared first so std::equal never reads past
    // the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// A failed connect is split by the OS errno: ECONNREFUSED becomes ConnectionRefused, any other
// errno Unreachable. Codes not listed fall to Other.
HttpResult::Failure classify(CURLcode code, long osErrno)
{
    using Failure = HttpResult::Failure;
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return Failure::BadAddress;
    case CURLE_COULDNT_RESOLVE_HOST:
        return Failure::HostNotFound;
    case CURLE_COULDNT_CONNECT:
        return osErrno == ECONNREFUSED ? Failure::ConnectionRefused : Failure::Unreachable;
    case CURLE_SSL_CONNECT_ERROR:
        return Failure::SecureChannelFailed;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return Failure::CertificateRejected;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return Failure::ConnectionLost;
    case CURLE_OPERATION_TIMEDOUT:
        return Failure::TimedOut;
    default:
        return Failure::Other;
    }
}

// Only refused connections and rejected certificates get an outcome of their own; every other
// failure, BadAddress and Other included, is NetworkError.
HttpResult::Outcome outcomeOf(HttpResult::Failure failure)
{
    switch (failure) {
    case HttpResult::Failure::ConnectionRefused:
        return HttpResult::Outcome::ConnectionRefused;
    case HttpResult::Failure::CertificateRejected:
        return HttpResult::Outcome::CertificateRejected;
    default:
        return HttpResult::Outcome::NetworkError;
    }
}

} // namespace

struct HttpClient::Private {
    std::string user;
    std::string password;
    std::vector<std::pair<std::string, std::string>> headers;
    // Read from the environment once, when the client is built; a later change of MAVREN_CA_FILE
    // reaches this client only through setCaFile().
    std::string caFile = HttpClient::defaultCaFile();
    std::size_t maxBodyBytes = 0;
};

HttpClient::HttpClient() : d(std::make_unique<Private>())
{
    initializeCurlOnce();
}

HttpClient::~HttpClient() = default;

void HttpClient::setBasicAuth(const std::string& user, const std::string& password)
{
    d->user = user;
    d->password = password;
}

void HttpClient::setHeader(const std::string& name, const std::string& value)
{
    // A second call naming the header in other letter case overwrites the value but keeps the
    // first spelling and position.
    auto found = std::find_if(d->headers.begin(), d->headers.end(),
                              [&](const auto& header) { return sameHeaderName(header.first, name); });
    if (found != d->headers.end())
        found->second = value;
    else
        d->headers.emplace_back(name, value);
}

void HttpClient::setCaFile(const std::string& path)
{
    d->caFile = path;
}

std::string HttpClient::caFile() const
{
    return d->caFile;
}

void HttpClient::setMaxBodyBytes(std::size_t bytes)
{
    d->maxBodyBytes = bytes;
}

std::string HttpClient::defaultCaFile()
{
    const char* path = std::getenv("MAVREN_CA_FILE");
    // An unset variable gives an empty path, which post() honours by leaving CURLOPT_CAINFO unset.
    return path ? std::string(path) : std::string();
}

HttpResult HttpClient::post(const std::string& url, const std::string& body)
{
    HttpResult result;
    // A fresh easy handle per call, so no connection, cookie or option is carried from one post to
    // the next.
    EasyHandle easy(curl_easy_init());
    // Without a handle the result keeps its defaults, NetworkError and Failure::Other, with this
    // text.
    if (!easy) {
        result.errorText = "curl_easy_init failed";
        return result;
    }
    CURL* h = easy.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // The address comes from a table: nothing but HTTP(S), and no redirect to elsewhere.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    // POSTFIELDS keeps only the pointer, so body must outlive curl_easy_perform; as a parameter of
    // this call it does.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(h, CURLOPT_COOKIEFILE, ""); // cookie engine on, for this exchange only
    result.bodyLimit = d->maxBodyBytes;
    // sink, errorBuffer and the header list live in this stack frame and are read by libcurl only
    // during curl_easy_perform below.
    BodySink sink{&result.body, d->maxBodyBytes, &result.bodyTruncated};
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(h, CURLOPT_SOCKOPTFUNCTION, tuneSocket);

    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!d->caFile.empty())
        curl_easy_setopt(h, CURLOPT_CAINFO, d->caFile.c_str());

    // Credentials go in as options, never spliced into the URL, so they do not show in the address
    // libcurl handles.
    if (!d->user.empty()) {
        curl_easy_setopt(h, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(h, CURLOPT_USERNAME, d->user.c_str());
        curl_easy_setopt(h, CURLOPT_PASSWORD, d->password.c_str());
    }

    curl_slist* raw = nullptr;
    for (const auto& [name, value] : d->headers) {
        const std::string line = name + ": " + value;
        raw = curl_slist_append(raw, line.c_str());
    }
    // The whole body goes with the request; no wait for "100 Continue".
    raw = curl_slist_append(raw, "Expect:");
    HeaderList headerList(raw);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList.get());

    const CURLcode code = curl_easy_perform(h);
    // A body cut at the limit is still an answer: its status and first bytes arrived.
    if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && result.bodyTruncated)) {
        result.outcome = HttpResult::Outcome::Replied;
        result.failure = HttpResult::Failure::None;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.statusCode);
        char* location = nullptr;
        // The Location target is read only for a 3xx answer; it is recorded without user info and
        // not followed.
        if (result.statusCode >= 300 && result.statusCode <= 399
            && curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
            result.redirectUrl = withoutUserInfo(location);
        return result;
    }

    long osErrno = 0;
    curl_easy_getinfo(h, CURLINFO_OS_ERRNO, &osErrno);
    result.failure = classify(code, osErrno);
    result.outcome = outcomeOf(result.failure);
    // A failed exchange carries no partial body, even when bytes arrived before the failure.
    result.body.clear();
    result.bodyTruncated = false;
    // libcurl's detailed message when it filled the buffer, else the generic text for the code.
    result.errorText = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
    // libcurl does not echo credentials, but a password that happens to be part of a host
    // name or address must not leak through the message either.
    if (!d->password.empty()) {
        // Each occurrence becomes "***", and the search resumes just past the three stars, so the
        // replacement itself is not scanned again.
        for (size_t at = result.errorText.find(d->password); at != std::string::npos;
             at = result.errorText.find(d->password, at + 3))
            result.errorText.replace(at, d->password.size(), "***");
    }
    return result;
}

} // namespace mavren::http
