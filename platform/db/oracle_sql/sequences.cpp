// Sequences: seq.NEXTVAL and seq.CURRVAL.
//
// Rule: Oracle reads a sequence through the pseudo-columns NEXTVAL and CURRVAL of its name;
// PostgreSQL calls nextval('name') / currval('name'). Both draw a new value for every row, so
// INSERT ... SELECT seq.NEXTVAL, ... keeps its meaning. Oracle gives one value to every NEXTVAL of
// the same sequence within one row; PostgreSQL would draw one per call, so that case is refused.
//
// Example: "SELECT MAVREN_MAT.SQ_X.NEXTVAL SEQUENCIAL FROM DUAL"
//   -> "SELECT nextval('mavren_mat.sq_x') SEQUENCIAL FROM DUAL"
//
// Phases: find the word NEXTVAL/CURRVAL after a dot; walk back over the name's parts; replace the
// whole chain by one Raw token carrying the chain's lead.

#include "platform/db/oracle_sql/syntax.h"

#include <unordered_set>

namespace mavren::sql::detail {

namespace {

std::string regclassText(const Token& t)
{
    const std::string name = identifierName(t);
    bool plain = !name.empty();
    for (char c : name)
        plain = plain && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$');
    if (plain)
        return name;
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

// One pass over the list, writing it back over itself: the chain that ends in NEXTVAL is the
// part last written, and it shrinks to one node.
void rewriteList(Nodes& nodes, Context& ctx, std::unordered_set<std::string>& drawn)
{
    std::size_t out = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Node& n = nodes[i];
        if (n.group) {
            if (isSubquery(n)) {
                std::unordered_set<std::string> inner;
                rewriteList(n.kids(), ctx, inner);
            } else {
                rewriteList(n.kids(), ctx, drawn);
            }
        }
        const bool next = isWord(n, "NEXTVAL");
        if (!(next || isWord(n, "CURRVAL")) || out < 2 || !isKind(nodes[out - 1], Token::Kind::Dot)) {
            if (out != i)
                nodes[out] = std::move(n);
            ++out;
            continue;
        }
        std::size_t begin = out - 2;
        while (begin >= 2 && isKind(nodes[begin - 1], Token::Kind::Dot))
            begin -= 2;
        std::string name;
        for (std::size_t k = begin; k < out - 1; k += 2) {
            const Node& part = nodes[k];
            if (part.group || (part.tok.kind != Token::Kind::Word && part.tok.kind != Token::Kind::QuotedIdent))
                unsupported("NEXTVAL of something that is not a sequence name");
            if (!name.empty())
                name += '.';
            name += regclassText(part.tok);
        }
        if (next && !drawn.insert(name).second)
            unsupported("NEXTVAL of the same sequence twice in one query");
        std::string sql = std::string(next ? "nextval" : "currval") + "('";
        for (char c : name) {
            sql += c;
            if (c == '\'')
                sql += '\'';
        }
        sql += "')";
        nodes[begin] = leaf(Token::Kind::Raw, ctx.arena.keep(sql), leadOf(nodes[begin]));
        out = begin + 1;
    }
    nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(out), nodes.end());
}

} // namespace

void rewriteSequences(Nodes& nodes, Context& ctx)
{
    std::unordered_set<std::string> drawn;
    rewriteList(nodes, ctx, drawn);
}

} // namespace mavren::sql::detail
