#pragma once

// The HTTP side of one webhook post: the request as the integration API expects it.

#include "platform/http/http_client.h"

#include <string>

namespace mavren::integration {

// The API's row as read for a post: address without its trailing slash, trimmed credentials.
struct ApiSettings {
    std::string url;
    std::string user;
    std::string password;
};

inline constexpr const char* kAccept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
inline constexpr const char* kUserAgent = "Mozilla/3.0 (compatible; Indy Library)";

// The address of a service: the API's address, "/", the service path.
std::string serviceUrl(const ApiSettings& api, const std::string& service);

// POSTs the UTF-8 body (no byte-order mark) as "application/json" with Basic authentication;
// blocks until the exchange ends.
http::HttpResult postJson(const ApiSettings& api, const std::string& service, const std::string& body);

} // namespace mavren::integration
