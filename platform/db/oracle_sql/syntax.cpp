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
        triggers.queryBlocks = triggers.queryBlocks || (afterOpen && equalsIgnoreCase(w, "WITH"));
        break;
    case 5:
        triggers.pseudoColumns = triggers.pseudoColumns || equalsIgnoreCase(w, "ROWID");
        triggers.queryBlocks = triggers.queryBlocks || equalsIgnoreCase(w, "MINUS") || equalsIgnoreCase(w, "START");
        break;
    case 6:
        triggers.nullFunctions = triggers.nullFunctions || equalsIgnoreCase(w, "DECODE");
        triggers.queryBlocks = triggers.queryBlocks || equalsIgnoreCase(w, "ROWNUM")
                               || (afterOpen && equalsIgnoreCase(w, "SELECT"));
        break;
    case 7:
        triggers.pseudoColumns = triggers.pseudoColumns || equalsIgnoreCase(w, "SYSDATE");
        triggers.sequences = triggers.sequences || equalsIgnoreCase(w, "NEXTVAL") || equalsIgnoreCase(w, "CURRVAL");
        triggers.queryBlocks = triggers.queryBlocks || equalsIgnoreCase(w, "CONNECT");
        break;
    case 12:
        triggers.pseudoColumns = triggers.pseudoColumns || equalsIgnoreCase(w, "SYSTIMESTAMP");
        break;
    default:
        break;
    }
}

// Nests tokens as they come; a structural error is kept until the whole text was read, so that
// an error of the tokenizer further on is the one reported, as when the text was read first.
class TreeBuilder {
public:
    void add(const Token& t)
    {
        if (!m_error.empty())
            return;
        if (t.kind == Token::Kind::LParen) {
            // The rewrites recurse once per level; no statement of ours nests anywhere near this.
            if (m_stack.size() >= 200) {
                m_error = "parentheses nested more than 200 deep";
                return;
            }
            Node open;
            open.tok = t;
            open.group = std::make_unique<Group>();
            m_stack.push_back(std::move(open));
        } else if (t.kind == Token::Kind::RParen) {
            if (m_stack.empty()) {
                m_error = "unbalanced ')'";
                return;
            }
            Node closed = std::move(m_stack.back());
            m_stack.pop_back();
            closed.group->closeLead = t.lead;
            current().push_back(std::move(closed));
        } else {
            Node leafNode;
            leafNode.tok = t;
            current().push_back(std::move(leafNode));
        }
    }

    Nodes finish()
    {
        if (!m_error.empty())
            unsupported(m_error);
        if (!m_stack.empty())
            unsupported("unbalanced '('");
        return std::move(m_top);
    }

private:
    Nodes& current() { return m_stack.empty() ? m_top : m_stack.back().kids(); }

    Nodes m_top;
    std::vector<Node> m_stack; // the groups still open, innermost last
    std::string_view m_error;
};

} // namespace

Nodes parse(std::string_view sql, Triggers& triggers)
{
    Lexer lexer(sql);
    TreeBuilder tree;
    Token::Kind previous = Token::Kind::Raw;
    std::size_t chain = 0;       // name parts of the chain a.b.c that the last token ended
    std::size_t chainAtDot = 0;  // the same, when the last token is the dot after it
    do {
        const Token t = lexer.next();
        if (t.kind == Token::Kind::Word)
            noteWord(t.text, previous == Token::Kind::LParen, triggers);
        else if (t.kind == Token::Kind::OuterJoin)
            triggers.queryBlocks = true;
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
    // Words that never name a column or table in the statements we translate.
    static constexpr std::array<std::string_view, 64> words = {
        "ALL", "AND", "ANY", "AS", "ASC", "BETWEEN", "BY", "CASE", "CONNECT", "CROSS", "DELETE",
        "DESC", "DISTINCT", "ELSE", "END", "ESCAPE", "EXCEPT", "EXISTS", "FALSE", "FOR", "FROM",
        "FULL", "GROUP", "HAVING", "IN", "INNER", "INSERT", "INTERSECT", "INTO", "IS", "JOIN",
        "LEFT", "LIKE", "LIMIT", "MINUS", "NATURAL", "NOT", "NULL", "NULLS", "OFFSET", "ON", "OR",
        "ORDER", "OUTER", "OVER", "PARTITION", "PRIOR", "RIGHT", "SELECT", "SESSION_USER", "SET",
        "SOME", "START", "THEN", "TRUE", "UNION", "UPDATE", "USING", "VALUES", "WHEN", "WHERE",
        "WITH", "CURRENT_USER", "CURRENT_DATE"};
    for (std::string_view k : words)
        if (equalsIgnoreCase(w, k))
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
    n.tok.lead = lead;
    return n;
}

Node group(Nodes kids, std::string_view lead)
{
    Node g;
    g.tok.kind = Token::Kind::LParen;
    g.tok.text = "(";
    g.tok.lead = lead;
    g.group = std::make_unique<Group>();
    g.group->kids = std::move(kids);
    return g;
}

std::string_view leadOf(const Node& n) { return n.tok.lead; }

void setLead(Node& n, std::string_view lead) { n.tok.lead = lead; }

std::vector<Nodes> splitByComma(Nodes&& nodes)
{
    std::vector<Nodes> parts(1);
    for (Node& n : nodes) {
        if (isKind(n, Token::Kind::Comma))
            parts.emplace_back();
        else
            parts.back().push_back(std::move(n));
    }
    return parts;
}

Nodes joinWithCommas(std::vector<Nodes> parts)
{
    Nodes out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out.push_back(leaf(Token::Kind::Comma, ",", ""));
        for (Node& n : parts[i])
            out.push_back(std::move(n));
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

// PostgreSQL nests /* */ comments, Oracle does not: an inner "/*" must not open a second level.
void appendLead(std::string& out, std::string_view lead)
{
    if (lead.find("/*") == std::string_view::npos) {
        out.append(lead);
        return;
    }
    std::size_t i = 0;
    while (i < lead.size()) {
        if (lead.compare(i, 2, "/*") == 0) {
            const std::size_t end = lead.find("*/", i + 2);
            const std::size_t stop = end == std::string_view::npos ? lead.size() : end + 2;
            out.append("/*");
            for (std::size_t k = i + 2; k < stop; ++k) {
                out += lead[k];
                if (lead[k] == '/' && k + 1 < stop - 2 && lead[k + 1] == '*')
                    out += ' ';
            }
            i = stop;
        } else if (lead.compare(i, 2, "--") == 0) {
            const std::size_t end = lead.find('\n', i);
            const std::size_t stop = end == std::string_view::npos ? lead.size() : end;
            out.append(lead.substr(i, stop - i));
            i = stop;
        } else {
            out += lead[i++];
        }
    }
}

void emitToken(const Token& t, TranslatedStatement& out)
{
    appendLead(out.text, t.lead);
    switch (t.kind) {
    case Token::Kind::Bind:
        out.params.emplace_back(t.text);
        out.text += '$';
        out.text += std::to_string(out.params.size());
        break;
    case Token::Kind::QuotedIdent: {
        const std::string name = identifierName(t);
        out.text += '"';
        for (char c : name) {
            out.text += c;
            if (c == '"')
                out.text += '"';
        }
        out.text += '"';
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
        out.text.append(t.text);
        break;
    case Token::Kind::OuterJoin:
        unsupported("(+) in this position");
    }
}

void emitNodes(const Nodes& nodes, TranslatedStatement& out)
{
    for (const Node& n : nodes) {
        emitToken(n.tok, out);
        if (n.group) {
            emitNodes(n.kids(), out);
            appendLead(out.text, n.group->closeLead);
            out.text += ')';
        }
    }
}

} // namespace

void emit(const Nodes& nodes, TranslatedStatement& out, std::size_t sizeHint)
{
    out.text.reserve(sizeHint);
    emitNodes(nodes, out);
    // A "--" comment at the very end must not swallow what a driver might append.
    if (!nodes.empty() && !nodes.back().group) {
        const std::string_view lead = nodes.back().tok.lead;
        const std::size_t dash = lead.rfind("--");
        if (dash != std::string_view::npos && lead.find('\n', dash) == std::string_view::npos)
            out.text += '\n';
    }
}

} // namespace mavren::sql::detail
