// The tree the rewrites work on, and writing it back as PostgreSQL text.
//
// The tree nests tokens by parentheses only: a statement is a list of nodes, a group node holds
// the nodes between its "(" and ")". Clause structure (select list, FROM items, WHERE conjuncts)
// is found on demand by the block rewrites, over one list at a time, so a sub-select at any depth
// is just a group whose contents start with SELECT.
//
// Writing back: each token's lead (blanks, comments) then its text. Binds are numbered while
// writing, in text order, one $n per occurrence; quoted all-upper-case identifiers are folded.

#include "platform/db/oracle_sql/syntax.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace mavren::sql::detail {

void unsupported(std::string_view construct)
{
    throw TranslationError("not supported: " + std::string(construct));
}

std::string_view Arena::keep(std::string_view text)
{
    if (text.size() > m_left) {
        // Blocks double up to 64 kB; a text longer than that gets a block of its own.
        const std::size_t size = std::max(text.size(), m_nextBlock);
        m_nextBlock = std::min<std::size_t>(m_nextBlock * 2, 64 * 1024);
        m_blocks.emplace_back(new char[size]);
        m_free = m_blocks.back().get();
        m_left = size;
    }
    char* at = m_free;
    std::copy(text.begin(), text.end(), at);
    m_free += text.size();
    m_left -= text.size();
    return {at, text.size()};
}

namespace {

thread_local NodePool* currentPool = nullptr;

// Blocks of the thread's last translations, kept for the next ones, by size class: a translation
// then takes nothing from the heap and touches no page the system has to supply afresh. Handed
// back after each call, the lists of a text of megabytes (blocks of tens of megabytes, which
// the heap maps and unmaps each time) cost more in page faults than the translation itself, and
// the time per byte grew with the text. Kept up to a bound: what a translation of a few
// megabytes holds at its peak.
constexpr std::size_t kMostSpareBytes = std::size_t{160} << 20;
struct SpareBlocks {
    std::vector<std::unique_ptr<char[]>> byClass[48];
    std::size_t bytes = 0;
};
thread_local SpareBlocks spareBlocks;

} // namespace

NodePool::NodePool() : m_outer(currentPool)
{
    currentPool = this;
}

NodePool::~NodePool()
{
    currentPool = m_outer;
    // The blocks of this translation are the likeliest to serve the next: kept before those of
    // earlier ones that this one did not need.
    std::size_t mine = 0;
    for (const auto& [block, size] : m_blocks)
        mine += size;
    if (spareBlocks.bytes + mine > kMostSpareBytes) {
        for (auto& blocks : spareBlocks.byClass)
            blocks.clear();
        spareBlocks.bytes = 0;
    }
    for (auto& [block, size] : m_blocks) {
        if (spareBlocks.bytes + size > kMostSpareBytes)
            continue; // freed with the list
        spareBlocks.byClass[sizeClass(size)].push_back(std::move(block));
        spareBlocks.bytes += size;
    }
}

NodePool* NodePool::current() noexcept
{
    return currentPool;
}

int NodePool::sizeClass(std::size_t bytes) noexcept
{
    // Blocks of 16 bytes and up, by powers of two.
    return bytes <= 16 ? 4 : 64 - __builtin_clzll(bytes - 1);
}

void* NodePool::allocate(std::size_t bytes)
{
    const int c = sizeClass(bytes);
    if (c >= kClasses)
        throw std::bad_alloc();
    if (FreeBlock* block = m_free[c]) {
        m_free[c] = block->next;
        return block;
    }
    return fresh(std::size_t{1} << c);
}

void NodePool::deallocate(void* p, std::size_t bytes) noexcept
{
    const int c = sizeClass(bytes);
    auto* block = static_cast<FreeBlock*>(p);
    block->next = m_free[c];
    m_free[c] = block;
}

// A block of `bytes` (a power of two), kept from an earlier translation when there is one.
void NodePool::takeBlock(std::size_t bytes)
{
    auto& spare = spareBlocks.byClass[sizeClass(bytes)];
    if (spare.empty()) {
        m_blocks.emplace_back(new char[bytes], bytes); // not cleared: written before it is read
        return;
    }
    m_blocks.emplace_back(std::move(spare.back()), bytes);
    spare.pop_back();
    spareBlocks.bytes -= bytes;
}

void* NodePool::fresh(std::size_t bytes)
{
    if (bytes > kBlockSize) {
        // A list longer than a block has one of its own; what is left of the current one stays.
        takeBlock(bytes);
        return m_blocks.back().first.get();
    }
    if (bytes > m_left) {
        takeBlock(kBlockSize);
        m_at = m_blocks.back().first.get();
        m_left = kBlockSize;
    }
    void* p = m_at;
    m_at += bytes;
    m_left -= bytes;
    return p;
}

void GroupDelete::operator()(Group* g) const noexcept
{
    // A group of a pool holds nothing but memory of that pool (its lists, and the groups inside
    // it): the pool takes all of it back at once when the translation ends, so the tree is not
    // walked to give it back piece by piece.
    if (g->pool)
        return;
    g->~Group();
    ::operator delete(g);
}

namespace {

template <class... Args> GroupPtr makeGroupFrom(Args&&... args)
{
    NodePool* const pool = NodePool::current();
    void* memory = pool ? pool->allocate(sizeof(Group)) : ::operator new(sizeof(Group));
    Group* g = new (memory) Group(std::forward<Args>(args)...);
    g->pool = pool;
    return GroupPtr(g);
}

} // namespace

GroupPtr makeGroup()
{
    return makeGroupFrom();
}
GroupPtr makeGroup(const Group& copy)
{
    return makeGroupFrom(copy);
}

void replaceRange(Nodes& nodes, std::size_t begin, std::size_t end, Nodes replacement)
{
    const auto at = [&](std::size_t i) { return nodes.begin() + static_cast<std::ptrdiff_t>(i); };
    const std::size_t width = end - begin;
    if (replacement.size() <= width) {
        std::move(replacement.begin(), replacement.end(), at(begin));
        nodes.erase(at(begin + replacement.size()), at(end));
        return;
    }
    const auto split = replacement.begin() + static_cast<std::ptrdiff_t>(width);
    std::move(replacement.begin(), split, at(begin));
    nodes.insert(at(end), std::make_move_iterator(split), std::make_move_iterator(replacement.end()));
}

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return out;
}

bool isReserved(std::string_view w)
{
    // Words that never name a column or table in the statements we translate, by length: the
    // rewrites ask this of names in every FROM list.
    static constexpr std::array<std::string_view, 64> words = {
        "AS",           "BY",           "IN",          "IS",     "ON",     "OR",                      // 2
        "ALL",          "AND",          "ANY",         "ASC",    "END",    "FOR",    "NOT",    "SET", // 3
        "CASE",         "DESC",         "ELSE",        "FROM",   "FULL",   "INTO",   "JOIN",   "LEFT",
        "LIKE",         "NULL",         "OVER",        "SOME",   "THEN",   "TRUE",   "WHEN",   "WITH", // 4
        "CROSS",        "FALSE",        "GROUP",       "INNER",  "LIMIT",  "MINUS",  "NULLS",  "ORDER",
        "OUTER",        "PRIOR",        "RIGHT",       "START",  "UNION",  "USING",  "WHERE", // 5
        "DELETE",       "ESCAPE",       "EXCEPT",      "EXISTS", "HAVING", "INSERT", "OFFSET", "SELECT",
        "UPDATE",       "VALUES",                        // 6
        "BETWEEN",      "CONNECT",      "NATURAL",       // 7
        "DISTINCT",                                      // 8
        "INTERSECT",    "PARTITION",                     // 9
        "CURRENT_USER", "CURRENT_DATE", "SESSION_USER"}; // 12
    static constexpr auto firstOfLength = [] {
        std::array<std::size_t, 14> first{};
        for (std::size_t length = 0; length < first.size(); ++length) {
            first[length] = words.size();
            for (std::size_t k = words.size(); k-- > 0;)
                if (words[k].size() == length)
                    first[length] = k;
        }
        return first;
    }();
    if (w.size() < 2 || w.size() >= firstOfLength.size())
        return false;
    for (std::size_t k = firstOfLength[w.size()]; k < words.size() && words[k].size() == w.size(); ++k)
        if (equalsIgnoreCase(w, words[k]))
            return true;
    return false;
}

bool isIdentifier(const Node& n)
{
    if (n.group)
        return false;
    if (n.tok.kind == Token::Kind::QuotedIdent)
        return true;
    return n.tok.kind == Token::Kind::Word && !isReserved(n.tok.text);
}

std::string identifierName(const Token& t)
{
    if (t.kind != Token::Kind::QuotedIdent)
        return lower(t.text);
    std::string inner;
    const std::string_view body = t.text.substr(1, t.text.size() - 2);
    bool hasLower = false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        inner += body[i];
        if (body[i] == '"')
            ++i; // "" inside stands for one quote
        if (body[i] >= 'a' && body[i] <= 'z')
            hasLower = true;
    }
    return hasLower ? inner : lower(inner);
}

bool isSubquery(const Node& n)
{
    if (!n.group || n.kids().empty())
        return false;
    const Node& first = n.kids().front();
    if (isWord(first, "SELECT") || isWord(first, "WITH"))
        return true;
    return first.group && isSubquery(first); // ((SELECT ...) UNION (SELECT ...))
}

std::uint16_t marksOf(const Nodes& nodes)
{
    std::uint16_t marks = 0;
    for (const Node& n : nodes)
        marks |= n.tok.marks;
    return marks;
}

Node leaf(Token::Kind kind, std::string_view text, std::string_view lead)
{
    Node n;
    n.tok.kind = kind;
    n.tok.text = text;
    if (kind == Token::Kind::Word)
        n.tok.marks = wordMarks(text);
    setLead(n, lead);
    return n;
}

Node group(Nodes kids, std::string_view lead)
{
    Node g;
    g.tok.kind = Token::Kind::LParen;
    g.tok.text = "(";
    g.tok.marks = marksOf(kids);
    setLead(g, lead);
    g.group = makeGroup();
    g.group->kids = std::move(kids);
    return g;
}

std::string_view leadOf(const Node& n)
{
    return n.tok.lead;
}

void setLead(Node& n, std::string_view lead)
{
    n.tok.lead = lead;
    n.tok.leadComment = lead.size() >= 2 && lead.find("/*") != std::string_view::npos;
}

PoolVector<Nodes> splitByComma(Nodes&& nodes)
{
    std::size_t commas = 0;
    for (const Node& n : nodes)
        commas += isKind(n, Token::Kind::Comma) ? 1 : 0;
    PoolVector<Nodes> parts;
    parts.reserve(commas + 1);
    const auto at = [&](std::size_t i) {
        return std::make_move_iterator(nodes.begin() + static_cast<std::ptrdiff_t>(i));
    };
    std::size_t begin = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (isKind(nodes[i], Token::Kind::Comma)) {
            parts.emplace_back(at(begin), at(i));
            begin = i + 1;
        }
    }
    parts.emplace_back(at(begin), at(nodes.size()));
    return parts;
}

Nodes joinWithCommas(PoolVector<Nodes> parts)
{
    std::size_t size = parts.empty() ? 0 : parts.size() - 1;
    for (const Nodes& part : parts)
        size += part.size();
    Nodes out;
    out.reserve(size);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out.push_back(leaf(Token::Kind::Comma, ",", ""));
        out.insert(out.end(), std::make_move_iterator(parts[i].begin()), std::make_move_iterator(parts[i].end()));
    }
    return out;
}

bool containsKind(const Nodes& nodes, Token::Kind kind)
{
    for (const Node& n : nodes) {
        if (n.group) {
            // A group without the mark holds no (+), however deep.
            if (kind == Token::Kind::OuterJoin && !(n.tok.marks & Mark::OuterJoin))
                continue;
            if (!isSubquery(n) && containsKind(n.kids(), kind))
                return true;
        } else if (n.tok.kind == kind) {
            return true;
        }
    }
    return false;
}

bool containsWord(const Nodes& nodes, std::string_view upperKeyword)
{
    for (const Node& n : nodes) {
        if (n.group) {
            if (!isSubquery(n) && containsWord(n.kids(), upperKeyword))
                return true;
        } else if (isWord(n, upperKeyword)) {
            return true;
        }
    }
    return false;
}

namespace {

// Writes into the statement's text through a plain pointer: the text is sized once from the hint
// and doubled if it falls short, and trimmed to what was written at the end. Pieces that follow
// each other in memory (most of a statement is copied from the Oracle text as it stands) are
// gathered and copied at once.
class Writer {
public:
    Writer(std::string& text, std::size_t sizeHint) : m_text(text)
    {
        m_text.resize(std::max<std::size_t>(sizeHint, 64));
    }
    [[gnu::always_inline]] void copy(std::string_view s)
    {
        if (s.data() == m_spanEnd && m_spanEnd) {
            m_spanEnd += s.size();
            return;
        }
        flush();
        m_spanBegin = s.data();
        m_spanEnd = s.data() + s.size();
    }
    // A token as the text has it: its lead and its text follow each other, and most often
    // follow what was written last.
    [[gnu::always_inline]] void copyToken(std::string_view lead, std::string_view text)
    {
        if (lead.data() == m_spanEnd && m_spanEnd && text.data() == m_spanEnd + lead.size()) {
            m_spanEnd = text.data() + text.size();
            return;
        }
        copy(lead);
        copy(text);
    }
    [[gnu::always_inline]] void put(std::string_view s)
    {
        flush();
        append(s.data(), s.size());
    }
    [[gnu::always_inline]] void put(char c)
    {
        flush();
        if (m_size == m_text.size())
            grow(1);
        m_text[m_size++] = c;
    }
    void finish()
    {
        flush();
        m_text.resize(m_size);
    }

private:
    [[gnu::always_inline]] void flush()
    {
        if (m_spanBegin != m_spanEnd)
            append(m_spanBegin, static_cast<std::size_t>(m_spanEnd - m_spanBegin));
        m_spanBegin = m_spanEnd = nullptr;
    }
    // Most pieces are a word or a blank: copied by hand, they cost less than a call of memcpy.
    [[gnu::always_inline]] void append(const char* from, std::size_t size)
    {
        if (m_size + size > m_text.size())
            grow(size);
        char* to = m_text.data() + m_size;
        if (size <= 16) {
            for (std::size_t i = 0; i < size; ++i)
                to[i] = from[i];
        } else {
            std::memcpy(to, from, size);
        }
        m_size += size;
    }
    [[gnu::noinline]] void grow(std::size_t more) { m_text.resize(std::max(m_text.size() * 2, m_size + more)); }

    std::string& m_text;
    std::size_t m_size = 0;
    const char* m_spanBegin = nullptr;
    const char* m_spanEnd = nullptr;
};

// PostgreSQL nests /* */ comments, Oracle does not: an inner "/*" must not open a second level.
void writeLead(Writer& out, std::string_view lead)
{
    constexpr std::size_t npos = std::string_view::npos;
    if (lead.size() < 2 || lead.find("/*") == npos) {
        out.copy(lead);
        return;
    }
    std::size_t i = 0;
    while (i < lead.size()) {
        // Up to the next comment, as it stands.
        std::size_t next = i;
        while (next + 1 < lead.size()
               && !((lead[next] == '/' && lead[next + 1] == '*') || (lead[next] == '-' && lead[next + 1] == '-')))
            ++next;
        if (next + 1 >= lead.size()) {
            out.copy(lead.substr(i));
            return;
        }
        out.copy(lead.substr(i, next - i));
        i = next;
        if (lead[i] == '/') {
            const std::size_t end = lead.find("*/", i + 2);
            const std::size_t stop = end == npos ? lead.size() : end + 2;
            // A blank between the two characters of every "/*" inside it.
            std::size_t from = i;
            for (std::size_t q = lead.find("/*", i + 2); q != npos && q + 3 < stop; q = lead.find("/*", q + 1)) {
                out.copy(lead.substr(from, q + 1 - from));
                out.put(' ');
                from = q + 1;
            }
            out.copy(lead.substr(from, stop - from));
            i = stop;
        } else {
            const std::size_t end = lead.find('\n', i);
            const std::size_t stop = end == npos ? lead.size() : end;
            out.copy(lead.substr(i, stop - i));
            i = stop;
        }
    }
}

void writeToken(const Token& t, Writer& out, std::vector<std::string>& params)
{
    if (t.leadComment)
        writeLead(out, t.lead);
    else
        out.copy(t.lead);
    switch (t.kind) {
    case Token::Kind::Bind:
        params.emplace_back(t.text);
        out.put('$');
        out.put(std::to_string(params.size()));
        break;
    case Token::Kind::QuotedIdent: {
        const std::string name = identifierName(t);
        out.put('"');
        for (char c : name) {
            out.put(c);
            if (c == '"')
                out.put('"');
        }
        out.put('"');
        break;
    }
    case Token::Kind::Word:
    case Token::Kind::String:
    case Token::Kind::Number:
    case Token::Kind::Op:
    case Token::Kind::LParen:
    case Token::Kind::RParen:
    case Token::Kind::Comma:
    case Token::Kind::Semicolon:
    case Token::Kind::Dot:
    case Token::Kind::Raw:
        out.copy(t.text);
        break;
    case Token::Kind::OuterJoin:
        unsupported("(+) in this position");
    }
}

void writeNodes(const Nodes& nodes, Writer& out, std::vector<std::string>& params)
{
    for (const Node& n : nodes) {
        const Token& t = n.tok;
        const bool asWritten = !t.leadComment && t.kind != Token::Kind::Bind && t.kind != Token::Kind::QuotedIdent
            && t.kind != Token::Kind::OuterJoin;
        if (asWritten)
            out.copyToken(t.lead, t.text);
        else
            writeToken(t, out, params);
        if (n.group) {
            writeNodes(n.kids(), out, params);
            writeLead(out, n.group->closeLead);
            out.copy(n.group->close);
        }
    }
}

} // namespace

void emit(const Nodes& nodes, TranslatedStatement& out, std::size_t sizeHint)
{
    Writer writer(out.text, sizeHint);
    writeNodes(nodes, writer, out.params);
    // A "--" comment at the very end must not swallow what a driver might append.
    if (!nodes.empty() && !nodes.back().group) {
        const std::string_view lead = nodes.back().tok.lead;
        const std::size_t dash = lead.rfind("--");
        if (dash != std::string_view::npos && lead.find('\n', dash) == std::string_view::npos)
            writer.put('\n');
    }
    writer.finish();
}

} // namespace mavren::sql::detail
