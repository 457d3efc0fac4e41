#include "platform/db/oracle_sql/syntax.h"

namespace mavren::sql::detail {

void rewriteRownum(SelectBlock& block, Context&)
{
    if (containsWord(*block.nodes, "ROWNUM"))
        unsupported("ROWNUM");
}

} // namespace mavren::sql::detail
