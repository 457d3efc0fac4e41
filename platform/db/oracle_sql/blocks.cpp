// Statement boundaries and anonymous PL/SQL blocks.
//
// Rule: a text is one statement (a trailing ';' is dropped), or one anonymous block
// "BEGIN ... END;" whose statements run one after the other, in the same session. PostgreSQL has no
// anonymous blocks that take parameters, so a block is split into its statements and the driver
// sends them in order: COMMIT and ROLLBACK become Kind::Commit / Kind::Rollback (the driver ends
// the session's transaction), a procedure call becomes a SELECT of the function, SQL statements
// stay SQL. Nested BEGIN ... END blocks are flattened. "NULL;" does nothing.
//
// Example: "BEGIN UPDATE T SET A = :A WHERE B = :B; COMMIT; END;" gives
//   [Sql "UPDATE T SET A = $1 WHERE B = $2" (params A, B), Commit].
//
// Refused, with the construct named: DECLARE sections, exception handlers, control flow
// (IF, LOOP, ...), SELECT ... INTO, ROLLBACK TO SAVEPOINT, several statements outside a block.
// Those would need a real PL/SQL engine; none of the library's blocks uses them.
//
// Data: the block's node list, cut at ';' at parenthesis depth 0. Debug with oracle2pg, which
// prints each statement of a block.

#include "platform/db/oracle_sql/syntax.h"

namespace mavren::sql::detail {

namespace {

bool isSemicolon(const Node& n)
{
    return isKind(n, Token::Kind::Semicolon);
}

TranslatedStatement::Kind transactionKind(const Nodes& nodes, bool& isTransaction)
{
    isTransaction = false;
    if (nodes.empty())
        return TranslatedStatement::Kind::Sql;
    const bool commit = isWord(nodes[0], "COMMIT");
    const bool rollback = isWord(nodes[0], "ROLLBACK");
    if (!commit && !rollback)
        return TranslatedStatement::Kind::Sql;
    std::size_t i = 1;
    if (i < nodes.size() && isWord(nodes[i], "WORK"))
        ++i;
    if (i != nodes.size())
        unsupported(commit ? "COMMIT with options" : "ROLLBACK TO SAVEPOINT");
    isTransaction = true;
    return commit ? TranslatedStatement::Kind::Commit : TranslatedStatement::Kind::Rollback;
}

void addStatement(Nodes nodes, PoolVector<Statement>& out, bool inBlock, Context& ctx)
{
    if (nodes.empty())
        return;
    Statement st;
    bool isTransaction = false;
    st.kind = transactionKind(nodes, isTransaction);
    if (isTransaction) {
        out.push_back(std::move(st));
        return;
    }
    const Node& first = nodes.front();
    if (inBlock) {
        if (isWord(first, "NULL") && nodes.size() == 1)
            return;
        static constexpr std::string_view sqlVerbs[] = {"SELECT", "INSERT", "UPDATE", "DELETE", "LOCK", "WITH"};
        bool isSql = false;
        for (std::string_view v : sqlVerbs)
            isSql = isSql || isWord(first, v);
        if (isSql) {
            if (isWord(first, "SELECT") && containsWord(nodes, "INTO"))
                unsupported("SELECT ... INTO in a block");
        } else {
            static constexpr std::string_view plsql[] = {
                "IF",    "LOOP",    "FOR",       "WHILE",  "CASE",     "RAISE",  "RETURN",    "EXIT",
                "GOTO",  "OPEN",    "FETCH",     "CLOSE",  "EXECUTE",  "PRAGMA", "SAVEPOINT", "SET",
                "MERGE", "DECLARE", "EXCEPTION", "FORALL", "CONTINUE", "PIPE"};
            for (std::string_view k : plsql)
                if (isWord(first, k))
                    unsupported("PL/SQL " + std::string(k) + " in a block");
            if (!rewriteProcedureCall(nodes, ctx))
                unsupported("this PL/SQL statement in a block");
        }
    } else if (isWord(first, "CALL")) {
        Nodes rest(std::make_move_iterator(nodes.begin() + 1), std::make_move_iterator(nodes.end()));
        if (!rest.empty())
            setLead(rest.front(), leadOf(first));
        if (!rewriteProcedureCall(rest, ctx))
            unsupported("CALL of something that is not a routine");
        nodes = std::move(rest);
    } else if (isWord(first, "MERGE")) {
        unsupported("MERGE");
    }
    st.nodes = std::move(nodes);
    out.push_back(std::move(st));
}

// The statements are moved out of `nodes`.
std::size_t parseBlock(Nodes& nodes, std::size_t i, PoolVector<Statement>& out, Context& ctx)
{
    ++i; // BEGIN
    while (true) {
        if (i >= nodes.size())
            unsupported("BEGIN without END");
        const Node& n = nodes[i];
        if (isWord(n, "END")) {
            ++i;
            if (i < nodes.size() && isIdentifier(nodes[i]))
                ++i; // END label
            if (i < nodes.size() && isSemicolon(nodes[i]))
                ++i;
            return i;
        }
        if (isWord(n, "BEGIN")) {
            i = parseBlock(nodes, i, out, ctx);
            continue;
        }
        if (isSemicolon(n)) {
            ++i;
            continue;
        }
        if (isWord(n, "DECLARE"))
            unsupported("PL/SQL DECLARE in a block");
        if (isWord(n, "EXCEPTION"))
            unsupported("PL/SQL EXCEPTION handler");
        std::size_t j = i;
        while (j < nodes.size() && !isSemicolon(nodes[j]))
            ++j;
        if (j >= nodes.size())
            unsupported("statement without ';' in a block");
        addStatement(Nodes(std::make_move_iterator(nodes.begin() + static_cast<std::ptrdiff_t>(i)),
                           std::make_move_iterator(nodes.begin() + static_cast<std::ptrdiff_t>(j))),
                     out, true, ctx);
        i = j + 1;
    }
}

} // namespace

PoolVector<Statement> splitStatements(Nodes nodes, Context& ctx)
{
    // The final token only carries trailing blanks and comments.
    if (!nodes.empty() && isKind(nodes.back(), Token::Kind::Raw) && nodes.back().tok.text.empty())
        nodes.pop_back();
    PoolVector<Statement> out;
    if (nodes.empty())
        unsupported("empty statement");
    if (isWord(nodes.front(), "DECLARE"))
        unsupported("PL/SQL DECLARE section");
    if (isWord(nodes.front(), "BEGIN")) {
        const std::size_t end = parseBlock(nodes, 0, out, ctx);
        if (end != nodes.size())
            unsupported("text after the END of a block");
        if (out.empty())
            unsupported("block without statements");
        return out;
    }
    // One statement; trailing semicolons end it, any other one starts a second statement.
    while (!nodes.empty() && isSemicolon(nodes.back()))
        nodes.pop_back();
    if (nodes.empty())
        unsupported("empty statement");
    for (const Node& n : nodes)
        if (isSemicolon(n))
            unsupported("several statements outside a BEGIN ... END block");
    addStatement(std::move(nodes), out, false, ctx);
    return out;
}

} // namespace mavren::sql::detail
