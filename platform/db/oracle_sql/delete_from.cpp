// DELETE without FROM.
//
// Rule: Oracle allows "DELETE table WHERE ..."; PostgreSQL requires "DELETE FROM table". A comment
// after DELETE (the program tags "/*PRG# 1731*/") stays where it is.
//
// Example: "delete mavren.mavren_session where name like '*BDE*%'"
//   -> "delete FROM mavren.mavren_session where name like '*BDE*%' ESCAPE ''"  (LIKE: like_escape.cpp)

#include "platform/db/oracle_sql/syntax.h"

namespace mavren::sql::detail {

void rewriteDeleteFrom(Nodes& nodes, Context&)
{
    if (nodes.size() < 2 || !isWord(nodes[0], "DELETE") || isWord(nodes[1], "FROM"))
        return;
    nodes.insert(nodes.begin() + 1, leaf(Token::Kind::Word, "FROM", " "));
}

} // namespace mavren::sql::detail
