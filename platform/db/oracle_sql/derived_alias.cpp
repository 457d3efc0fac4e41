// Derived tables without an alias.
//
// Rule: Oracle accepts "SELECT * FROM (SELECT ...)" and "FROM (SELECT ...) WHERE ..."; PostgreSQL
// 15 refuses a sub-select in FROM without an alias. Such a table cannot be named by the query, so
// any unused name will do: mavren_dt1, mavren_dt2... in the order they are met in the statement.
//
// Example: "SELECT * FROM (" "SELECT 1 A FROM DUAL" ")" "/* Clausula WHERE */"
//   -> "SELECT * FROM (SELECT 1 A FROM DUAL) mavren_dt1 /* Clausula WHERE */"
//
// Phases: in the branch's FROM range, every sub-select group that is not followed by a name
// (an identifier, or AS and a name) gets one.

#include "platform/db/oracle_sql/syntax.h"

namespace mavren::sql::detail {

bool nameDerivedTables(SelectBlock& block, Context& ctx)
{
    Nodes& nodes = *block.nodes;
    PoolVector<std::size_t> unnamed; // sub-selects that get a name after them
    for (std::size_t i = block.from.begin; i < block.from.end; ++i) {
        if (!isSubquery(nodes[i]))
            continue;
        const bool named = i + 1 < block.from.end && (isIdentifier(nodes[i + 1]) || isWord(nodes[i + 1], "AS"));
        if (!named)
            unnamed.push_back(i);
    }
    if (unnamed.empty())
        return false;
    // The list is written once, with every name in its place.
    Nodes out;
    out.reserve(nodes.size() + unnamed.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        out.push_back(std::move(nodes[i]));
        if (next < unnamed.size() && unnamed[next] == i) {
            const std::string name = "mavren_dt" + std::to_string(++ctx.derivedTables);
            out.push_back(leaf(Token::Kind::Word, ctx.arena.keep(name), " "));
            ++next;
        }
    }
    nodes = std::move(out);
    block.from.end += unnamed.size();
    return true;
}

} // namespace mavren::sql::detail
