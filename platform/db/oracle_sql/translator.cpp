// The translator's pipeline and its cache.
//
// Phases, for one text: tokenize -> nest by parentheses -> cut into statements (blocks) -> per
// statement: SET ROLE, routine names, sequences, pseudo-columns, DECODE/NVL, LIKE, DELETE FROM,
// then the query-block rewrites (derived-table aliases, (+) joins, ROWNUM) -> write back with $n.
// Each rewrite lives in its own file with its rule and an example at the top.
//
// The cache maps the exact text to its translation (or to its error). Entries are never removed:
// the library's statements are a fixed set of texts plus a bounded number of search variants, and
// callers keep references to entries.

#include "platform/db/oracle_sql/translator.h"

#include "platform/db/oracle_sql/syntax.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <unordered_map>

namespace mavren::sql {

namespace {

TranslatedStatement translateStatement(detail::Statement& st, detail::Context& ctx)
{
    using namespace detail;
    TranslatedStatement out;
    out.kind = st.kind;
    if (st.kind != TranslatedStatement::Kind::Sql)
        return out;
    ctx.derivedTables = 0;
    if (!rewriteSetRole(st, ctx)) {
        rewriteRoutineNames(st.nodes, ctx);
        rewriteSequences(st.nodes, ctx);
        rewritePseudoColumns(st.nodes, ctx);
        rewriteNullFunctions(st.nodes, ctx);
        rewriteLike(st.nodes, ctx);
        rewriteDeleteFrom(st.nodes, ctx);
        rewriteQueryBlocks(st.nodes, ctx);
    }
    emit(st.nodes, out);
    // Blanks in front of the statement mean nothing to the server.
    const std::size_t first = out.text.find_first_not_of(" \t\r\n");
    out.text.erase(0, first == std::string::npos ? out.text.size() : first);
    out.carriesSecret = st.carriesSecret;
    out.redacted = st.carriesSecret ? st.redacted : out.text;
    return out;
}

// A fast hash for long texts: four independent 64-bit lanes over 32-byte blocks, then a mix.
// std::hash walks a multi-kilobyte statement byte by byte, which alone would take longer than
// the whole cached look-up may.
struct TextHash {
    using is_transparent = void;
    static std::uint64_t mix(std::uint64_t h)
    {
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ULL;
        h ^= h >> 33;
        return h;
    }
    static std::uint64_t load(const char* p)
    {
        std::uint64_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    std::size_t operator()(std::string_view s) const
    {
        constexpr std::uint64_t k = 0x9e3779b97f4a7c15ULL;
        std::uint64_t a = s.size() * k, b = 0x632be59bd9b4e019ULL, c = 0x8cb92ba72f3d8dd7ULL, d = k;
        const char* p = s.data();
        std::size_t n = s.size();
        while (n >= 32) {
            a = (a ^ load(p)) * k;
            b = (b ^ load(p + 8)) * k;
            c = (c ^ load(p + 16)) * k;
            d = (d ^ load(p + 24)) * k;
            a ^= a >> 29;
            b ^= b >> 29;
            c ^= c >> 29;
            d ^= d >> 29;
            p += 32;
            n -= 32;
        }
        std::uint64_t tail = 0;
        while (n >= 8) {
            tail = (tail ^ load(p)) * k;
            tail ^= tail >> 29;
            p += 8;
            n -= 8;
        }
        std::uint64_t last = 0;
        std::memcpy(&last, p, n);
        return static_cast<std::size_t>(mix(a ^ mix(b + 1) ^ mix(c + 2) ^ mix(d + 3) ^ mix(tail ^ last)));
    }
};

struct TextEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

struct Entry {
    Translation translation;
    std::optional<std::string> error;
};

} // namespace

Translation translateUncached(std::string_view oracleSql)
{
    using namespace detail;
    Context ctx;
    const std::vector<Token> tokens = tokenize(oracleSql);
    std::vector<Statement> statements = splitStatements(buildTree(tokens), ctx);
    Translation t;
    t.statements.reserve(statements.size());
    for (Statement& st : statements)
        t.statements.push_back(translateStatement(st, ctx));
    return t;
}

const Translation& translate(std::string_view oracleSql)
{
    static std::shared_mutex mutex;
    static std::unordered_map<std::string, std::unique_ptr<Entry>, TextHash, TextEqual> cache;
    const Entry* entry = nullptr;
    {
        std::shared_lock lock(mutex);
        const auto it = cache.find(oracleSql);
        if (it != cache.end())
            entry = it->second.get();
    }
    if (!entry) {
        auto fresh = std::make_unique<Entry>();
        try {
            fresh->translation = translateUncached(oracleSql);
        } catch (const TranslationError& e) {
            fresh->error = e.what();
        }
        std::unique_lock lock(mutex);
        entry = cache.try_emplace(std::string(oracleSql), std::move(fresh)).first->second.get();
    }
    if (entry->error)
        throw TranslationError(*entry->error);
    return entry->translation;
}

} // namespace mavren::sql
