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

void nameDerivedTables(SelectBlock& block, Context& ctx)
{
    Nodes& nodes = *block.nodes;
    for (std::size_t i = block.from.begin; i < block.from.end; ++i) {
        if (!isSubquery(nodes[i]))
            continue;
        const bool named = i + 1 < block.from.end && (isIdentifier(nodes[i + 1]) || isWord(nodes[i + 1], "AS"));
        if (named)
            continue;
        const std::string name = "mavren_dt" + std::to_string(++ctx.derivedTables);
        nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(i + 1),
                     leaf(Token::Kind::Word, ctx.arena.keep(name), " "));
        ++block.from.end;
        ++i;
    }
}

} // namespace mavren::sql::detail
