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

Nodes buildTree(const std::vector<Token>& tokens)
{
    std::vector<Nodes> stack(1);
    stack.front().reserve(tokens.size());
    std::vector<Token> opens;
    for (const Token& t : tokens) {
        if (t.kind == Token::Kind::LParen) {
            // The rewrites recurse once per level; no statement of ours nests anywhere near this.
            if (opens.size() >= 200)
                unsupported("parentheses nested more than 200 deep");
            opens.push_back(t);
            stack.emplace_back();
        } else if (t.kind == Token::Kind::RParen) {
            if (opens.empty())
                unsupported("unbalanced ')'");
            Node g;
            g.group = true;
            g.tok = opens.back();
            g.closeLead = t.lead;
            g.kids = std::move(stack.back());
            stack.pop_back();
            opens.pop_back();
            stack.back().push_back(std::move(g));
        } else {
            Node leafNode;
            leafNode.tok = t;
            stack.back().push_back(std::move(leafNode));
        }
    }
    if (!opens.empty())
        unsupported("unbalanced '('");
    return std::move(stack.front());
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
    if (!n.group || n.kids.empty())
        return false;
    const Node& first = n.kids.front();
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
    g.group = true;
    g.tok.kind = Token::Kind::LParen;
    g.tok.text = "(";
    g.tok.lead = lead;
    g.kids = std::move(kids);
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
            if (!isSubquery(n) && containsKind(n.kids, kind))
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
            if (!isSubquery(n) && containsWord(n.kids, upperKeyword))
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
            emitNodes(n.kids, out);
            appendLead(out.text, n.closeLead);
            out.text += ')';
        }
    }
}

} // namespace

void emit(const Nodes& nodes, TranslatedStatement& out)
{
    out.text.reserve(4096);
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
