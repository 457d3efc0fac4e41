// SET ROLE <role> IDENTIFIED BY <password>.
//
// Rule: PostgreSQL's SET ROLE takes no password, so the database has the function
// mavren.set_role_identified(role, password) that checks the password and enables the role.
// The statement carries a secret: carriesSecret is set and `redacted` shows "***" in its place,
// and no error raised here quotes any part of the text.
//
// Example: "SET ROLE MAVREN_USER IDENTIFIED BY segredo"
//   -> "SELECT mavren.set_role_identified('mavren_user', 'segredo')"
//      redacted "SELECT mavren.set_role_identified('mavren_user', '***')"
// The role folds as any unquoted name does (to lower case here); the password is kept as written
// (Oracle passwords are case-sensitive), a quoted one without its quotes. A bind as password is
// passed as the function's parameter.

#include "platform/db/oracle_sql/syntax.h"

namespace mavren::sql::detail {

namespace {

std::string quotedLiteral(std::string_view value)
{
    std::string out = "'";
    for (char c : value) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

std::string passwordText(const Token& t)
{
    if (t.kind == Token::Kind::QuotedIdent) {
        std::string inner;
        const std::string_view body = t.text.substr(1, t.text.size() - 2);
        for (std::size_t i = 0; i < body.size(); ++i) {
            inner += body[i];
            if (body[i] == '"')
                ++i;
        }
        return inner;
    }
    return std::string(t.text);
}

} // namespace

bool rewriteSetRole(Statement& st, Context& ctx)
{
    Nodes& n = st.nodes;
    if (n.size() < 2 || !isWord(n[0], "SET") || !isWord(n[1], "ROLE"))
        return false;
    bool identified = false;
    for (const Node& node : n)
        identified = identified || isWord(node, "IDENTIFIED");
    if (!identified)
        return false;
    st.carriesSecret = true;
    const bool wellFormed = n.size() == 6 && !n[2].group
        && (n[2].tok.kind == Token::Kind::Word || n[2].tok.kind == Token::Kind::QuotedIdent)
        && isWord(n[3], "IDENTIFIED") && isWord(n[4], "BY") && !n[5].group
        && (n[5].tok.kind == Token::Kind::Word || n[5].tok.kind == Token::Kind::QuotedIdent
            || n[5].tok.kind == Token::Kind::Bind);
    if (!wellFormed)
        unsupported("SET ROLE ... IDENTIFIED BY in this form");
    const std::string role = quotedLiteral(identifierName(n[2].tok));
    const std::string head = "SELECT mavren.set_role_identified(" + role + ", ";
    st.redacted = head + "'***')";
    Nodes out;
    if (n[5].tok.kind == Token::Kind::Bind) {
        out.push_back(leaf(Token::Kind::Raw, ctx.arena.keep(head), leadOf(n[0])));
        Node bind = n[5];
        setLead(bind, "");
        out.push_back(std::move(bind));
        out.push_back(leaf(Token::Kind::Raw, ")", ""));
    } else {
        out.push_back(
            leaf(Token::Kind::Raw, ctx.arena.keep(head + quotedLiteral(passwordText(n[5].tok)) + ")"), leadOf(n[0])));
    }
    n = std::move(out);
    return true;
}

} // namespace mavren::sql::detail
