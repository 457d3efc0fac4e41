/*
 * Builds an integration API service's address and posts a JSON body to it with the headers and
 * Basic credentials the API expects, capping the reply body at the installation's webhook reply
 * limit.
 */
#include "integration/webhook_request.h"

#include "platform/settings/installation_settings.h"

namespace mavren::integration {

std::string serviceUrl(const ApiSettings& api, const std::string& service)
{
    return api.url + "/" + service;
}

http::HttpResult postJson(const ApiSettings& api, const std::string& service, const std::string& body)
{
    http::HttpClient client;
    client.setHeader("Content-Type", "application/json");
    // Expected by the integration API as it stands, although it names the charset.
    client.setHeader("Content-Encoding", "UTF-8");
    client.setHeader("Accept", kAccept);
    client.setHeader("User-Agent", kUserAgent);
    client.setBasicAuth(api.user, api.password);
    client.setMaxBodyBytes(settings::webhookReplyLimitBytes());
    return client.post(serviceUrl(api, service), body);
}

} // namespace mavren::integration
