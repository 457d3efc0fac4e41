// Server routines: package names and parameterless calls.
//
// Rule: PostgreSQL has no packages, so a packaged routine SCHEMA.PACKAGE.ROUTINE is the function
// schema.package__routine (two underscores) in db/routines. The packages are listed here and only
// here; a three-part name whose first two parts are not one of them is left alone (it may be
// schema.table.column). Oracle calls a routine without arguments without parentheses; PostgreSQL
// needs "()", so a packaged routine gets them when they are missing, and so does a procedure
// called as a statement of a block (procedures are functions returning void, called with SELECT).
//
// Examples:
//   "select MAVREN.PKG_MAVREN.Get_Empresa EMPRESA from dual"
//     -> "select mavren.pkg_mavren__get_empresa() EMPRESA from dual"
//   block statement "MAVREN.PKG_MAVREN.SET_EMPRESA(:empresa)"
//     -> "SELECT mavren.pkg_mavren__set_empresa($1)"
//   block statement "MAVREN.SET_NLS_PARAMETERS" -> "SELECT MAVREN.SET_NLS_PARAMETERS()"
//
// Phases: find identifier chains (a.b.c) not preceded by a dot; match the package; replace the
// chain by one Raw token; add an empty group when no argument list follows. Debug with oracle2pg.

#include "platform/db/oracle_sql/routine_names.h"

#include "platform/db/oracle_sql/syntax.h"

#include <array>

namespace mavren::sql::detail {

namespace {

struct Package {
    std::string_view schema;
    std::string_view name;
};

constexpr std::array<Package, 4> packages = {{
    {"mavren", "pkg_mavren"},
    {"mavren", "pkg_erro"},
    {"mavren_fis", "pkg_inconsistencia_contabil"},
    {"mavren_ven", "pkg_produto"},
}};

bool isPackage(const Token& schema, const Token& package)
{
    const std::string s = identifierName(schema);
    const std::string p = identifierName(package);
    for (const Package& k : packages)
        if (s == k.schema && p == k.name)
            return true;
    return false;
}

bool isNamePart(const Node& n)
{
    return !n.group && (n.tok.kind == Token::Kind::Word || n.tok.kind == Token::Kind::QuotedIdent);
}

// The identifier chain that starts at i: its parts and the index after it.
std::size_t chainAt(const Nodes& nodes, std::size_t i, PoolVector<std::size_t>& parts)
{
    parts.clear();
    if (i >= nodes.size() || !isNamePart(nodes[i]))
        return i;
    parts.push_back(i);
    std::size_t j = i + 1;
    while (j + 1 < nodes.size() && isKind(nodes[j], Token::Kind::Dot) && isNamePart(nodes[j + 1])) {
        parts.push_back(j + 1);
        j += 2;
    }
    return j;
}

std::string functionName(const Token& routine)
{
    const std::string name = identifierName(routine);
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
        if (!plain)
            unsupported("packaged routine with this name");
    }
    return name;
}

// One pass over the list, writing it back over itself: a chain of five nodes or more becomes at
// most two (the function and its empty argument list), so the written part never overtakes
// the part still to read.
void rewriteList(Nodes& nodes, Context& ctx)
{
    PoolVector<std::size_t> parts;
    std::size_t out = 0;
    const auto keep = [&](std::size_t i) {
        if (out != i)
            nodes[out] = std::move(nodes[i]);
        ++out;
    };
    for (std::size_t i = 0; i < nodes.size();) {
        Node& n = nodes[i];
        if (n.group) {
            rewriteList(n.kids(), ctx);
            keep(i++);
            continue;
        }
        const bool afterDot = out > 0 && isKind(nodes[out - 1], Token::Kind::Dot);
        const std::size_t end = afterDot ? i : chainAt(nodes, i, parts);
        if (afterDot || parts.size() < 3 || !isPackage(nodes[parts[0]].tok, nodes[parts[1]].tok)) {
            keep(i++);
            continue;
        }
        if (parts.size() > 3)
            unsupported("a name with more parts after a package routine");
        std::string name = identifierName(nodes[parts[0]].tok) + "." + identifierName(nodes[parts[1]].tok) + "__"
            + functionName(nodes[parts[2]].tok);
        const std::string_view lead = leadOf(n);
        const bool argumentsFollow = end < nodes.size() && nodes[end].group;
        const bool hasArguments = argumentsFollow && leadOf(nodes[end]).empty();
        const bool argumentsAfterBlank = argumentsFollow && !isSubquery(nodes[end]);
        nodes[out++] = leaf(Token::Kind::Raw, ctx.arena.keep(name), lead);
        if (!hasArguments && !argumentsAfterBlank)
            nodes[out++] = group({}, "");
        i = end;
    }
    nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(out), nodes.end());
}

} // namespace

void rewriteRoutineNames(Nodes& nodes, Context& ctx)
{
    rewriteList(nodes, ctx);
}

bool rewriteProcedureCall(Nodes& nodes, Context& ctx)
{
    PoolVector<std::size_t> parts;
    const std::size_t end = chainAt(nodes, 0, parts);
    if (parts.empty() || parts.size() > 3)
        return false;
    for (std::size_t p : parts)
        if (isWord(nodes[p]) && isReserved(nodes[p].tok.text))
            return false;
    const bool hasArguments = end < nodes.size() && nodes[end].group;
    if (end + (hasArguments ? 1 : 0) != nodes.size())
        return false;
    Node select = leaf(Token::Kind::Word, "SELECT", leadOf(nodes.front()));
    setLead(nodes.front(), " ");
    if (!hasArguments)
        nodes.push_back(group({}, ""));
    else
        setLead(nodes.back(), "");
    nodes.insert(nodes.begin(), std::move(select));
    (void)ctx;
    return true;
}

} // namespace mavren::sql::detail

namespace mavren::sql {

bool namesServerPackage(std::string_view sql)
{
    using detail::Token;
    const std::vector<Token> tokens = detail::tokenize(sql);
    const auto isName = [](const Token& t) {
        return t.kind == Token::Kind::Word || t.kind == Token::Kind::QuotedIdent;
    };
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        const bool chainStart = i == 0 || tokens[i - 1].kind != Token::Kind::Dot;
        if (chainStart && isName(tokens[i]) && tokens[i + 1].kind == Token::Kind::Dot && isName(tokens[i + 2])
            && detail::isPackage(tokens[i], tokens[i + 2]))
            return true;
    }
    return false;
}

} // namespace mavren::sql
