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
        m_blocks.push_back(std::make_unique<char[]>(size));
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

bool isNameToken(const Token& t) { return t.kind == Token::Kind::Word || t.kind == Token::Kind::QuotedIdent; }

// The words that call for a rewrite, by length and spelling.
void noteWord(std::string_view w, bool afterOpen, Triggers& triggers)
{
    switch (w.size()) {
    case 3:
        triggers.nullFunctions = triggers.nullFunctions || equalsIgnoreCase(w, "NVL");
        break;
    case 4:
        triggers.like = triggers.like || equalsIgnoreCase(w, "LIKE");
        triggers.pseudoColumns = triggers.pseudoColumns || equalsIgnoreCase(w, "USER");
        triggers.subqueries = triggers.subqueries || (afterOpen && equalsIgnoreCase(w, "WITH"));
        break;
    case 5:
        triggers.pseudoColumns = triggers.pseudoColumns || equalsIgnoreCase(w, "ROWID");
        triggers.setsAndTrees = triggers.setsAndTrees || equalsIgnoreCase(w, "MINUS") || equalsIgnoreCase(w, "START");
        break;
    case 6:
        triggers.nullFunctions = triggers.nullFunctions || equalsIgnoreCase(w, "DECODE");
        triggers.rownum = triggers.rownum || equalsIgnoreCase(w, "ROWNUM");
        triggers.subqueries = triggers.subqueries || (afterOpen && equalsIgnoreCase(w, "SELECT"));
        break;
    case 7:
        triggers.pseudoColumns = triggers.pseudoColumns || equalsIgnoreCase(w, "SYSDATE");
        triggers.sequences = triggers.sequences || equalsIgnoreCase(w, "NEXTVAL") || equalsIgnoreCase(w, "CURRVAL");
        triggers.setsAndTrees = triggers.setsAndTrees || equalsIgnoreCase(w, "CONNECT");
        break;
    case 12:
        triggers.pseudoColumns = triggers.pseudoColumns || equalsIgnoreCase(w, "SYSTIMESTAMP");
        break;
    default:
        break;
    }
}

// Nests tokens as they come. The nodes of every list still open wait in one vector, one list
// after the other; a group that closes takes its nodes into a list of exactly their number, so
// no list grows by doubling. What is left at the end is the statement's own list.
// A structural error is kept until the whole text was read, so that an error of the tokenizer
// further on is the one reported, as when the text was read first.
class TreeBuilder {
public:
    explicit TreeBuilder(std::size_t mostPending) { m_pending.reserve(mostPending); }

    void add(const Token& t)
    {
        if (!m_error.empty())
            return;
        if (t.kind == Token::Kind::LParen) {
            // The rewrites recurse once per level; no statement of ours nests anywhere near this.
            if (m_opens.size() >= 200) {
                m_error = "parentheses nested more than 200 deep";
                return;
            }
            m_opens.push_back({t, m_pending.size()});
        } else if (t.kind == Token::Kind::RParen) {
            if (m_opens.empty()) {
                m_error = "unbalanced ')'";
                return;
            }
            const Open open = m_opens.back();
            m_opens.pop_back();
            Node g;
            g.tok = open.token;
            g.group = std::make_unique<Group>();
            g.group->closeLead = t.lead;
            g.group->close = t.text;
            const auto first = m_pending.begin() + static_cast<std::ptrdiff_t>(open.firstKid);
            g.group->kids.assign(std::make_move_iterator(first), std::make_move_iterator(m_pending.end()));
            m_pending.erase(first, m_pending.end());
            m_pending.push_back(std::move(g));
        } else {
            Node& leafNode = m_pending.emplace_back();
            leafNode.tok = t;
        }
    }

    Nodes finish()
    {
        if (!m_error.empty())
            unsupported(m_error);
        if (!m_opens.empty())
            unsupported("unbalanced '('");
        // Room reserved for the groups' contents is not kept when it is much more than the
        // statement's own list (moving the list costs more than the room for a short text).
        if (m_pending.capacity() > 2 * m_pending.size() + 256)
            m_pending.shrink_to_fit();
        return std::move(m_pending);
    }

private:
    struct Open {
        Token token;
        std::size_t firstKid;
    };
    Nodes m_pending;
    std::vector<Open> m_opens; // innermost last
    std::string_view m_error;
};

// How many nodes wait at most at once while a text is nested (the open lists together). A long
// text is counted, so that its nodes are allocated once and never moved by a growing list; a
// short one is guessed, which is cheaper.
std::size_t mostPending(std::string_view sql)
{
    if (sql.size() < 64 * 1024)
        return sql.size() / 6 + 16;
    Lexer counter(sql);
    std::vector<std::size_t> opened; // what was pending at each open "("
    std::size_t pending = 0;
    std::size_t most = 0;
    do {
        const Token t = counter.next();
        if (t.kind == Token::Kind::LParen) {
            opened.push_back(pending);
        } else if (t.kind == Token::Kind::RParen && !opened.empty()) {
            pending = opened.back() + 1;
            opened.pop_back();
        } else {
            ++pending;
        }
        most = std::max(most, pending);
    } while (!counter.done());
    return most;
}

} // namespace

Nodes parse(std::string_view sql, Triggers& triggers)
{
    TreeBuilder tree(mostPending(sql));
    Lexer lexer(sql);
    Token::Kind previous = Token::Kind::Raw;
    std::size_t chain = 0;       // name parts of the chain a.b.c that the last token ended
    std::size_t chainAtDot = 0;  // the same, when the last token is the dot after it
    do {
        const Token t = lexer.next();
        if (t.kind == Token::Kind::Word)
            noteWord(t.text, previous == Token::Kind::LParen, triggers);
        else if (t.kind == Token::Kind::OuterJoin)
            triggers.outerJoins = true;
        if (isNameToken(t)) {
            chain = previous == Token::Kind::Dot && chainAtDot > 0 ? chainAtDot + 1 : 1;
            chainAtDot = 0;
            triggers.longNames = triggers.longNames || chain >= 3;
        } else {
            chainAtDot = t.kind == Token::Kind::Dot ? chain : 0;
            chain = 0;
        }
        previous = t.kind;
        tree.add(t);
    } while (!lexer.done());
    return tree.finish();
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
        "AS", "BY", "IN", "IS", "ON", "OR",                                                   // 2
        "ALL", "AND", "ANY", "ASC", "END", "FOR", "NOT", "SET",                               // 3
        "CASE", "DESC", "ELSE", "FROM", "FULL", "INTO", "JOIN", "LEFT", "LIKE", "NULL",
        "OVER", "SOME", "THEN", "TRUE", "WHEN", "WITH",                                       // 4
        "CROSS", "FALSE", "GROUP", "INNER", "LIMIT", "MINUS", "NULLS", "ORDER", "OUTER",
        "PRIOR", "RIGHT", "START", "UNION", "USING", "WHERE",                                 // 5
        "DELETE", "ESCAPE", "EXCEPT", "EXISTS", "HAVING", "INSERT", "OFFSET", "SELECT",
        "UPDATE", "VALUES",                                                                   // 6
        "BETWEEN", "CONNECT", "NATURAL",                                                      // 7
        "DISTINCT",                                                                           // 8
        "INTERSECT", "PARTITION",                                                             // 9
        "CURRENT_USER", "CURRENT_DATE", "SESSION_USER"};                                      // 12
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

Node leaf(Token::Kind kind, std::string_view text, std::string_view lead)
{
    Node n;
    n.tok.kind = kind;
    n.tok.text = text;
    setLead(n, lead);
    return n;
}

Node group(Nodes kids, std::string_view lead)
{
    Node g;
    g.tok.kind = Token::Kind::LParen;
    g.tok.text = "(";
    setLead(g, lead);
    g.group = std::make_unique<Group>();
    g.group->kids = std::move(kids);
    return g;
}

std::string_view leadOf(const Node& n) { return n.tok.lead; }

void setLead(Node& n, std::string_view lead)
{
    n.tok.lead = lead;
    n.tok.leadComment = lead.size() >= 2 && lead.find("/*") != std::string_view::npos;
}

std::vector<Nodes> splitByComma(Nodes&& nodes)
{
    std::size_t commas = 0;
    for (const Node& n : nodes)
        commas += isKind(n, Token::Kind::Comma) ? 1 : 0;
    std::vector<Nodes> parts;
    parts.reserve(commas + 1);
    const auto at = [&](std::size_t i) { return std::make_move_iterator(nodes.begin() + static_cast<std::ptrdiff_t>(i)); };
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

Nodes joinWithCommas(std::vector<Nodes> parts)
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
    Writer(std::string& text, std::size_t sizeHint)
        : m_text(text)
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
    if (lead.size() < 2 || lead.find("/*") == std::string_view::npos) {
        out.copy(lead);
        return;
    }
    std::size_t i = 0;
    while (i < lead.size()) {
        if (lead.compare(i, 2, "/*") == 0) {
            const std::size_t end = lead.find("*/", i + 2);
            const std::size_t stop = end == std::string_view::npos ? lead.size() : end + 2;
            out.put("/*");
            for (std::size_t k = i + 2; k < stop; ++k) {
                out.put(lead[k]);
                if (lead[k] == '/' && k + 1 < stop - 2 && lead[k + 1] == '*')
                    out.put(' ');
            }
            i = stop;
        } else if (lead.compare(i, 2, "--") == 0) {
            const std::size_t end = lead.find('\n', i);
            const std::size_t stop = end == std::string_view::npos ? lead.size() : end;
            out.put(lead.substr(i, stop - i));
            i = stop;
        } else {
            out.put(lead[i++]);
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
        writeToken(n.tok, out, params);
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
