#include "integration/webhook_request.h"

#include "platform/settings/installation_settings.h"

namespace mavren::integration {

std::string serviceUrl(const ApiSettings& api, const std::string& servico)
{
    return api.url + "/" + servico;
}

http::HttpResult postJson(const ApiSettings& api, const std::string& servico, const std::string& corpo)
{
    http::HttpClient client;
    client.setHeader("Content-Type", "application/json");
    // Expected by the integration API as it stands, although it names the charset.
    client.setHeader("Content-Encoding", "UTF-8");
    client.setHeader("Accept", kAccept);
    client.setHeader("User-Agent", kUserAgent);
    client.setBasicAuth(api.usuario, api.senha);
    client.setMaxBodyBytes(settings::webhookReplyLimitBytes());
    return client.post(serviceUrl(api, servico), corpo);
}

} // namespace mavren::integration
