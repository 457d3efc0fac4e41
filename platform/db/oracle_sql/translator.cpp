#include "platform/db/oracle_sql/translator.h"

#include <cctype>
#include <mutex>
#include <unordered_map>

// First cut: binds become $n, the rest passes through unchanged.
namespace mavren::sql {

Translation translateUncached(std::string_view in)
{
    TranslatedStatement st;
    std::string& out = st.text;
    for (size_t i = 0; i < in.size();) {
        const char c = in[i];
        if (c == '\'' || c == '"') {
            const size_t end = in.find(c, i + 1);
            const size_t stop = end == std::string_view::npos ? in.size() : end + 1;
            out.append(in.substr(i, stop - i));
            i = stop;
        } else if (c == ':' && i + 1 < in.size()
                   && (std::isalnum(static_cast<unsigned char>(in[i + 1])) || in[i + 1] == '_')
                   && (i == 0 || in[i - 1] != ':')) {
            size_t j = i + 1;
            while (j < in.size() && (std::isalnum(static_cast<unsigned char>(in[j])) || in[j] == '_'))
                ++j;
            st.params.emplace_back(in.substr(i + 1, j - i - 1));
            out += '$' + std::to_string(st.params.size());
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    st.redacted = st.text;
    Translation t;
    t.statements.push_back(std::move(st));
    return t;
}

const Translation& translate(std::string_view oracleSql)
{
    static std::mutex mutex;
    static std::unordered_map<std::string, Translation> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(std::string(oracleSql));
    if (it == cache.end())
        it = cache.emplace(std::string(oracleSql), translateUncached(oracleSql)).first;
    return it->second;
}

} // namespace mavren::sql
