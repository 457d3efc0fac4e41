// LIKE: only % and _ are special.
//
// Rule: in Oracle a pattern has no escape character unless ESCAPE names one; PostgreSQL takes the
// backslash by default, so "a\b" would not match itself. Every LIKE without ESCAPE gets ESCAPE '',
// and a pattern of more than one token is put in parentheses first, so that the ESCAPE clause
// cannot bind to a part of it.
//
// Example: "upper(ia.nome) like ('%'||upper(:nomeApi)||'%')"
//   -> "upper(ia.nome) like ('%'||upper($1)||'%') ESCAPE ''"
//   "M.NOME LIKE :P || '%' AND X = 1" -> "M.NOME LIKE (:P || '%') ESCAPE '' AND X = 1"
//
// Phases: find LIKE (NOT LIKE too) in each list; the pattern runs to the next word or sign that
// ends an operand at the same depth (AND, OR, THEN, a comparison, a comma, a clause keyword...).

#include "platform/db/oracle_sql/syntax.h"

namespace mavren::sql::detail {

namespace {

bool endsOperand(const Node& n)
{
    if (n.group)
        return false;
    switch (n.tok.kind) {
    case Token::Kind::Comma:
    case Token::Kind::Semicolon:
    case Token::Kind::RParen:
        return true;
    case Token::Kind::Op: {
        const std::string_view op = n.tok.text;
        return op == "=" || op == "<>" || op == "!=" || op == "<" || op == ">" || op == "<=" || op == ">=";
    }
    case Token::Kind::Word: {
        static constexpr std::string_view stops[] = {
            "AND",     "OR",    "NOT",    "THEN",  "WHEN",      "ELSE",      "END",    "ESCAPE", "FROM", "WHERE",
            "GROUP",   "ORDER", "HAVING", "UNION", "INTERSECT", "MINUS",     "EXCEPT", "INTO",   "IS",   "LIKE",
            "BETWEEN", "IN",    "ASC",    "DESC",  "FOR",       "CONNECT",   "START",  "LIMIT",  "ON",   "JOIN",
            "LEFT",    "RIGHT", "INNER",  "FULL",  "CROSS",     "RETURNING", "USING"};
        for (std::string_view s : stops)
            if (isWord(n, s))
                return true;
        return false;
    }
    case Token::Kind::QuotedIdent:
    case Token::Kind::String:
    case Token::Kind::Number:
    case Token::Kind::Bind:
    case Token::Kind::LParen:
    case Token::Kind::Dot:
    case Token::Kind::OuterJoin:
    case Token::Kind::Raw:
        return false;
    }
    return false;
}

} // namespace

// The list is written once into a new one when it holds a LIKE to change: each adds a node.
void rewriteLike(Nodes& nodes, Context& ctx)
{
    std::size_t likes = 0;
    for (const Node& n : nodes)
        likes += isWord(n, "LIKE") ? 1 : 0;
    if (likes == 0) {
        for (Node& n : nodes)
            if (n.group)
                rewriteLike(n.kids(), ctx);
        return;
    }
    Nodes out;
    out.reserve(nodes.size() + likes);
    const auto move = [&](std::size_t begin, std::size_t end) {
        out.insert(out.end(), std::make_move_iterator(nodes.begin() + static_cast<std::ptrdiff_t>(begin)),
                   std::make_move_iterator(nodes.begin() + static_cast<std::ptrdiff_t>(end)));
    };
    for (std::size_t i = 0; i < nodes.size();) {
        if (nodes[i].group) {
            rewriteLike(nodes[i].kids(), ctx);
            move(i, i + 1);
            ++i;
            continue;
        }
        if (!isWord(nodes[i], "LIKE")) {
            move(i, i + 1);
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < nodes.size() && !endsOperand(nodes[end]))
            ++end;
        if (end == i + 1)
            unsupported("LIKE without a pattern");
        for (std::size_t k = i + 1; k < end; ++k)
            if (nodes[k].group)
                rewriteLike(nodes[k].kids(), ctx);
        if (end < nodes.size() && isWord(nodes[end], "ESCAPE")) {
            // Its own escape: the pattern and the word ESCAPE stay as written.
            move(i, end + 1);
            i = end + 1;
            continue;
        }
        move(i, i + 1);
        if (end - i > 2) {
            Nodes pattern(std::make_move_iterator(nodes.begin() + static_cast<std::ptrdiff_t>(i + 1)),
                          std::make_move_iterator(nodes.begin() + static_cast<std::ptrdiff_t>(end)));
            const std::string_view lead = leadOf(pattern.front());
            setLead(pattern.front(), "");
            out.push_back(group(std::move(pattern), lead));
        } else {
            move(i + 1, end);
        }
        out.push_back(leaf(Token::Kind::Raw, "ESCAPE ''", " "));
        i = end;
    }
    nodes = std::move(out);
}

} // namespace mavren::sql::detail
