// Pseudo-columns: bare SYSDATE and USER.
//
// Rule: SYSDATE is the server's wall clock to the second, read when the expression is evaluated
// (not the start of the transaction, which is what PostgreSQL's now() gives):
// clock_timestamp()::timestamp(0). USER is the name of the user the session logged on as, which
// Oracle gives in upper case (user names are stored that way in tables such as GRUPO_USUARIO):
// upper(session_user::text). session_user, not current_user: SET ROLE changes only the latter,
// and Oracle's USER stays the logged-on user after SET ROLE.
// "Bare" means not qualified (T.USER is a column), not followed by a dot or an argument list.
// ROWID and LEVEL have no PostgreSQL counterpart and are refused; ROWNUM is handled by rownum.cpp.
//
// Example: "SELECT SYSDATE "Data" FROM DUAL" -> "SELECT clock_timestamp()::timestamp(0) "Data" FROM DUAL"

#include "platform/db/oracle_sql/syntax.h"

namespace mavren::sql::detail {

namespace {

enum class Pseudo { None, Sysdate, User, Rowid, Systimestamp };

// By length first: every word of the statement is asked.
Pseudo pseudoColumn(const Node& n)
{
    if (!isWord(n))
        return Pseudo::None;
    switch (n.tok.text.size()) {
    case 4:
        return isWord(n, "USER") ? Pseudo::User : Pseudo::None;
    case 5:
        return isWord(n, "ROWID") ? Pseudo::Rowid : Pseudo::None;
    case 7:
        return isWord(n, "SYSDATE") ? Pseudo::Sysdate : Pseudo::None;
    case 12:
        return isWord(n, "SYSTIMESTAMP") ? Pseudo::Systimestamp : Pseudo::None;
    default:
        return Pseudo::None;
    }
}

} // namespace

void rewritePseudoColumns(Nodes& nodes, Context& ctx)
{
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Node& n = nodes[i];
        if (!(n.tok.marks & Mark::Pseudo))
            continue;
        if (n.group) {
            rewritePseudoColumns(n.kids(), ctx);
            continue;
        }
        const Pseudo pseudo = pseudoColumn(n);
        if (pseudo == Pseudo::None)
            continue;
        const bool qualified = i > 0 && isKind(nodes[i - 1], Token::Kind::Dot);
        const bool followed = i + 1 < nodes.size() && (isKind(nodes[i + 1], Token::Kind::Dot) || nodes[i + 1].group);
        if (qualified || followed)
            continue;
        switch (pseudo) {
        case Pseudo::Sysdate:
            nodes[i] = leaf(Token::Kind::Raw, "clock_timestamp()::timestamp(0)", leadOf(n));
            break;
        case Pseudo::User:
            nodes[i] = leaf(Token::Kind::Raw, "upper(session_user::text)", leadOf(n));
            break;
        case Pseudo::Rowid:
            unsupported("ROWID");
        case Pseudo::Systimestamp:
            unsupported("SYSTIMESTAMP");
        case Pseudo::None:
            break;
        }
    }
}

} // namespace mavren::sql::detail
