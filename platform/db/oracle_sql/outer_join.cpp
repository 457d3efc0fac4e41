#include "platform/db/oracle_sql/syntax.h"

namespace mavren::sql::detail {

void rewriteOuterJoins(SelectBlock& block, Context&)
{
    if (containsKind(*block.nodes, Token::Kind::OuterJoin))
        unsupported("(+) outer joins");
}

} // namespace mavren::sql::detail
