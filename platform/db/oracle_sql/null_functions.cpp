// DECODE and NVL.
//
// Rule: orafce's DECODE and NVL are polymorphic functions; PostgreSQL cannot resolve them when an
// argument is an untyped bind or when a numeric column meets an integer literal
// ("decode(numeric, integer, unknown, unknown) does not exist"). Oracle's meaning is plain CASE /
// COALESCE logic, so they are written as such:
//   DECODE(e, s1, r1, s2, r2, d) -> CASE e WHEN s1 THEN r1 WHEN s2 THEN r2 ELSE d END
//     when every search is a non-NULL literal (e is evaluated once, = is DECODE's match), else
//   -> CASE WHEN e IS NULL THEN r1 WHEN e IS NOT DISTINCT FROM s2 THEN r2 ELSE d END
//     (DECODE matches NULL with NULL).
//   NVL(a, b) -> COALESCE(a, b)
// Oracle gives DECODE the type of its first result and NVL the type of its first argument; an
// untyped bind beside a literal takes the literal's type (numeric or text), so that a bind of
// '2,5' or '2.5' is not forced into an integer and a lone bind compared with NULL has a type.
//
// Example: "DECODE(:TIPO_MATERIAL,NULL,'M',:TIPO_MATERIAL)"
//   -> "(CASE WHEN $1::text IS NULL THEN 'M' ELSE $2::text END)"

#include "platform/db/oracle_sql/syntax.h"

namespace mavren::sql::detail {

namespace {

enum class Literal { None, Null, Number, String };

Literal literalOf(const Nodes& arg)
{
    if (arg.size() != 1 || arg[0].group)
        return Literal::None;
    const Token& t = arg[0].tok;
    if (t.kind == Token::Kind::Number)
        return Literal::Number;
    if (t.kind == Token::Kind::String)
        return Literal::String;
    if (t.kind == Token::Kind::Word && equalsIgnoreCase(t.text, "NULL"))
        return Literal::Null;
    return Literal::None;
}

bool isBareBind(const Nodes& arg) { return arg.size() == 1 && isKind(arg[0], Token::Kind::Bind); }

void castBind(Nodes& arg, Literal type)
{
    if (!isBareBind(arg) || (type != Literal::Number && type != Literal::String))
        return;
    arg.push_back(leaf(Token::Kind::Raw, type == Literal::Number ? "::numeric" : "::text", ""));
}

Nodes withLead(Nodes nodes, std::string_view lead)
{
    if (!nodes.empty())
        setLead(nodes.front(), lead);
    return nodes;
}

void append(Nodes& out, Nodes part, std::string_view lead = " ")
{
    for (Node& n : withLead(std::move(part), lead))
        out.push_back(std::move(n));
}

Nodes decodeToCase(std::vector<Nodes> args, std::string_view lead)
{
    if (args.size() < 3)
        unsupported("DECODE with fewer than three arguments");
    for (const Nodes& a : args)
        if (a.empty())
            unsupported("DECODE with an empty argument");
    Nodes e = std::move(args[0]);
    const std::size_t pairs = (args.size() - 1) / 2;
    const bool hasDefault = (args.size() - 1) % 2 == 1;

    bool simple = true;
    Literal searchType = Literal::None;
    for (std::size_t p = 0; p < pairs; ++p) {
        const Literal l = literalOf(args[1 + 2 * p]);
        simple = simple && (l == Literal::Number || l == Literal::String);
        if (l == Literal::Number || (l == Literal::String && searchType != Literal::Number))
            searchType = l;
    }
    if (isBareBind(e))
        castBind(e, searchType == Literal::None ? Literal::String : searchType);

    const Literal resultType = literalOf(args[2]);
    for (std::size_t p = 0; p < pairs; ++p)
        castBind(args[2 + 2 * p], resultType);
    if (hasDefault)
        castBind(args.back(), resultType);

    Nodes out;
    out.push_back(leaf(Token::Kind::Word, "CASE", lead));
    if (simple)
        append(out, e);
    for (std::size_t p = 0; p < pairs; ++p) {
        Nodes& search = args[1 + 2 * p];
        out.push_back(leaf(Token::Kind::Word, "WHEN"));
        if (simple) {
            append(out, std::move(search));
        } else {
            append(out, e);
            if (literalOf(search) == Literal::Null) {
                out.push_back(leaf(Token::Kind::Word, "IS"));
                out.push_back(leaf(Token::Kind::Word, "NULL"));
            } else {
                out.push_back(leaf(Token::Kind::Raw, "IS NOT DISTINCT FROM"));
                append(out, std::move(search));
            }
        }
        out.push_back(leaf(Token::Kind::Word, "THEN"));
        append(out, std::move(args[2 + 2 * p]));
    }
    if (hasDefault) {
        out.push_back(leaf(Token::Kind::Word, "ELSE"));
        append(out, std::move(args.back()));
    }
    out.push_back(leaf(Token::Kind::Word, "END"));
    return out;
}

} // namespace

// One pass over the list, writing it back over itself: a DECODE and its argument list become
// one group.
void rewriteNullFunctions(Nodes& nodes, Context& ctx)
{
    std::size_t out = 0;
    const auto keep = [&](std::size_t i) {
        if (out != i)
            nodes[out] = std::move(nodes[i]);
        ++out;
    };
    for (std::size_t i = 0; i < nodes.size();) {
        if (nodes[i].group) {
            rewriteNullFunctions(nodes[i].kids(), ctx);
            keep(i++);
            continue;
        }
        const bool decode = isWord(nodes[i], "DECODE");
        const bool nvl = isWord(nodes[i], "NVL");
        if ((!decode && !nvl) || i + 1 >= nodes.size() || !nodes[i + 1].group
            || (out > 0 && isKind(nodes[out - 1], Token::Kind::Dot))) {
            keep(i++);
            continue;
        }
        rewriteNullFunctions(nodes[i + 1].kids(), ctx);
        std::vector<Nodes> args = splitByComma(std::move(nodes[i + 1].kids()));
        if (nvl) {
            if (args.size() != 2 || args[0].empty() || args[1].empty())
                unsupported("NVL without two arguments");
            castBind(args[0], literalOf(args[1]));
            castBind(args[1], literalOf(args[0]));
            nodes[i] = leaf(Token::Kind::Word, "COALESCE", leadOf(nodes[i]));
            nodes[i + 1].kids() = joinWithCommas(std::move(args));
            keep(i++);
            keep(i++);
            continue;
        }
        const std::string_view lead = leadOf(nodes[i]);
        // In parentheses: CASE's own WHEN/THEN/END must not end a LIKE pattern or a conjunct.
        nodes[out++] = group(decodeToCase(std::move(args), ""), lead);
        i += 2;
    }
    nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(out), nodes.end());
}

} // namespace mavren::sql::detail
