// The translator's pipeline and its cache.
//
// Phases, for one text: tokenize and nest by parentheses -> cut into statements (blocks) -> per
// statement: SET ROLE, routine names, sequences, pseudo-columns, DECODE/NVL, LIKE, DELETE FROM,
// then the query-block rewrites (derived-table aliases, (+) joins, ROWNUM) -> write back with $n.
// A rewrite whose trigger words appear nowhere in the text is not run (Triggers). Each rewrite
// lives in its own file with its rule and an example at the top, and costs time in proportion
// to the tokens it walks.
//
// The cache maps the exact text to its translation (or to its error), up to a limit of bytes,
// dropping the least recently used entries first. Most texts are the library's own fixed
// statements, few and short; but the filter dialog writes the values a user types into the
// statement text itself, so every criterion tried is a text of its own, and without the bound
// they would pile up for the life of the process. Callers hold a CachedTranslation, which keeps
// its translation alive after the cache let go of it.

#include "platform/db/oracle_sql/translator.h"

#include "platform/db/oracle_sql/syntax.h"
#include "platform/db/oracle_sql/text_hash.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace mavren::sql {

namespace {

TranslatedStatement translateStatement(detail::Statement& st, detail::Context& ctx, std::size_t sizeHint)
{
    using namespace detail;
    TranslatedStatement out;
    out.kind = st.kind;
    if (st.kind != TranslatedStatement::Kind::Sql)
        return out;
    ctx.derivedTables = 0;
    const Triggers& triggers = ctx.triggers;
    if (!rewriteSetRole(st, ctx)) {
        if (triggers.longNames)
            rewriteRoutineNames(st.nodes, ctx);
        if (triggers.has(Mark::Sequence))
            rewriteSequences(st.nodes, ctx);
        if (triggers.has(Mark::Pseudo))
            rewritePseudoColumns(st.nodes, ctx);
        if (triggers.has(Mark::NullFunction))
            rewriteNullFunctions(st.nodes, ctx);
        if (triggers.has(Mark::Like))
            rewriteLike(st.nodes, ctx);
        rewriteDeleteFrom(st.nodes, ctx);
        if (triggers.queryBlocks())
            rewriteQueryBlocks(st.nodes, ctx);
    }
    // Blanks in front of the statement mean nothing to the server: the first lead loses them
    // before the text is written (else the whole text would move), whatever is left after.
    if (!st.nodes.empty()) {
        const std::string_view lead = leadOf(st.nodes.front());
        const std::size_t blanks = lead.find_first_not_of(" \t\r\n");
        st.nodes.front().tok.lead = lead.substr(blanks == std::string_view::npos ? lead.size() : blanks);
    }
    emit(st.nodes, out, sizeHint);
    const std::size_t first = out.text.find_first_not_of(" \t\r\n");
    if (first != 0)
        out.text.erase(0, first == std::string::npos ? out.text.size() : first);
    out.carriesSecret = st.carriesSecret;
    out.redacted = st.carriesSecret ? st.redacted : out.text;
    return out;
}

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return detail::hashText(s); }
};

struct TextEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

// What an entry costs besides its strings' own bytes: the list and map nodes, the control block
// of the shared translation, and the allocator's share of each.
constexpr std::size_t entryOverhead = 192;

std::size_t stringBytes(const std::string& s)
{
    // Short texts live inside the string itself.
    return sizeof(std::string) + (s.capacity() > 15 ? s.capacity() + 1 : 0);
}

std::size_t translationBytes(const Translation& t)
{
    std::size_t bytes = sizeof(Translation) + t.statements.capacity() * sizeof(TranslatedStatement);
    for (const TranslatedStatement& st : t.statements) {
        bytes += stringBytes(st.text) + stringBytes(st.redacted) - 2 * sizeof(std::string);
        bytes += st.params.capacity() * sizeof(std::string);
        for (const std::string& p : st.params)
            bytes += stringBytes(p) - sizeof(std::string);
    }
    return bytes;
}

struct Entry {
    std::string text;
    std::shared_ptr<const Translation> translation; // none for a text refused,
    std::string error;                              // whose error is kept instead
    std::size_t bytes = 0;
};

class Cache {
public:
    static Cache& instance()
    {
        static Cache cache;
        return cache;
    }

    // The entry's translation (or its error, in `error`), marked as the most recently used;
    // nullptr when the text is not cached.
    std::shared_ptr<const Translation> find(std::string_view text, std::string& error, bool& found)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_index.find(text);
        found = it != m_index.end();
        if (!found)
            return nullptr;
        m_entries.splice(m_entries.begin(), m_entries, it->second);
        error = it->second->error;
        return it->second->translation;
    }

    // Adds an entry, unless another thread did first: the entry kept is what the caller uses.
    std::shared_ptr<const Translation> add(std::string_view text, std::shared_ptr<const Translation> translation,
                                           std::string& error)
    {
        Entry entry;
        entry.text.assign(text);
        entry.translation = std::move(translation);
        entry.error = error;
        entry.bytes = entryOverhead + stringBytes(entry.text) + stringBytes(entry.error)
            + (entry.translation ? translationBytes(*entry.translation) : 0);
        std::lock_guard lock(m_mutex);
        const auto it = m_index.find(text);
        if (it != m_index.end()) {
            m_entries.splice(m_entries.begin(), m_entries, it->second);
            error = it->second->error;
            return it->second->translation;
        }
        if (entry.bytes > m_limit)
            return entry.translation; // would not fit even alone: used once, never kept
        m_bytes += entry.bytes;
        m_entries.push_front(std::move(entry));
        m_index.emplace(m_entries.front().text, m_entries.begin());
        trim();
        return m_entries.front().translation;
    }

    TranslationCacheUse use()
    {
        std::lock_guard lock(m_mutex);
        return {m_bytes, m_limit, m_entries.size()};
    }

    void setLimit(std::size_t bytes)
    {
        std::lock_guard lock(m_mutex);
        m_limit = bytes;
        trim();
    }

private:
    void trim()
    {
        while (m_bytes > m_limit && !m_entries.empty()) {
            Entry& last = m_entries.back();
            m_bytes -= last.bytes;
            m_index.erase(last.text);
            m_entries.pop_back();
        }
    }

    std::mutex m_mutex;
    std::list<Entry> m_entries; // most recently used first
    std::unordered_map<std::string_view, std::list<Entry>::iterator, TextHash, TextEqual> m_index;
    std::size_t m_bytes = 0;
    std::size_t m_limit = 32 * 1024 * 1024;
};

} // namespace

Translation translateUncached(std::string_view oracleSql)
{
    using namespace detail;
    NodePool pool;
    Context ctx;
    PoolVector<Statement> statements = splitStatements(parse(oracleSql, ctx.triggers), ctx);
    // One statement is about as long as its text; the parts of a block share it.
    const std::size_t sizeHint = statements.size() == 1 ? oracleSql.size() + oracleSql.size() / 8 + 64 : 0;
    Translation t;
    t.statements.reserve(statements.size());
    for (Statement& st : statements)
        t.statements.push_back(translateStatement(st, ctx, sizeHint));
    return t;
}

CachedTranslation translate(std::string_view oracleSql)
{
    Cache& cache = Cache::instance();
    std::string error;
    bool found = false;
    std::shared_ptr<const Translation> translation = cache.find(oracleSql, error, found);
    if (!found) {
        try {
            translation = std::make_shared<const Translation>(translateUncached(oracleSql));
        } catch (const TranslationError& e) {
            error = e.what();
        }
        translation = cache.add(oracleSql, std::move(translation), error);
    }
    if (!translation)
        throw TranslationError(error);
    return CachedTranslation(std::move(translation));
}

TranslationCacheUse translationCacheUse()
{
    return Cache::instance().use();
}

void setTranslationCacheLimit(std::size_t bytes)
{
    Cache::instance().setLimit(bytes);
}

} // namespace mavren::sql
