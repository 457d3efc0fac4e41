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

Literal literalOf(const Node* begin, const Node* end)
{
    if (end - begin != 1 || begin->group)
        return Literal::None;
    const Token& t = begin->tok;
    if (t.kind == Token::Kind::Number)
        return Literal::Number;
    if (t.kind == Token::Kind::String)
        return Literal::String;
    if (t.kind == Token::Kind::Word && equalsIgnoreCase(t.text, "NULL"))
        return Literal::Null;
    return Literal::None;
}

Literal literalOf(const Nodes& arg)
{
    return literalOf(arg.data(), arg.data() + arg.size());
}

const char* castFor(Literal type)
{
    return type == Literal::Number ? "::numeric" : type == Literal::String ? "::text" : nullptr;
}

bool isBareBind(const Nodes& arg)
{
    return arg.size() == 1 && isKind(arg[0], Token::Kind::Bind);
}

void castBind(Nodes& arg, Literal type)
{
    if (isBareBind(arg) && castFor(type))
        arg.push_back(leaf(Token::Kind::Raw, castFor(type), ""));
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

Nodes decodeToCase(PoolVector<Nodes> args, std::string_view lead)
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
    std::size_t size = 4 + pairs * (4 + (simple ? 0 : e.size() + 1)) + e.size();
    for (const Nodes& a : args)
        size += a.size();
    out.reserve(size);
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

// NVL's arguments, changed where they stand: the comma loses its lead, and a lone bind beside a
// literal takes the literal's type (the first argument first; once cast it is no literal).
void nvlToCoalesce(Nodes& args)
{
    std::size_t comma = args.size();
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (!isKind(args[k], Token::Kind::Comma))
            continue;
        if (comma != args.size())
            unsupported("NVL without two arguments");
        comma = k;
    }
    if (comma == args.size() || comma == 0 || comma + 1 == args.size())
        unsupported("NVL without two arguments");
    const Node* const first = args.data();
    const Node* const second = first + comma + 1;
    const Node* const end = first + args.size();
    const char* const firstCast = comma == 1 && isKind(args[0], Token::Kind::Bind) ? castFor(literalOf(second, end))
                                                                                   : nullptr;
    const char* const secondCast = !firstCast && second + 1 == end && isKind(*second, Token::Kind::Bind)
        ? castFor(literalOf(first, first + comma))
        : nullptr;
    setLead(args[comma], "");
    if (secondCast)
        args.push_back(leaf(Token::Kind::Raw, secondCast, ""));
    if (firstCast)
        args.insert(args.begin() + 1, leaf(Token::Kind::Raw, firstCast, ""));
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
        if (!(nodes[i].tok.marks & Mark::NullFunction)) {
            keep(i++);
            continue;
        }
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
        if (nvl) {
            nvlToCoalesce(nodes[i + 1].kids());
            nodes[i] = leaf(Token::Kind::Word, "COALESCE", leadOf(nodes[i]));
            keep(i++);
            keep(i++);
            continue;
        }
        PoolVector<Nodes> args = splitByComma(std::move(nodes[i + 1].kids()));
        const std::string_view lead = leadOf(nodes[i]);
        // In parentheses: CASE's own WHEN/THEN/END must not end a LIKE pattern or a conjunct.
        nodes[out++] = group(decodeToCase(std::move(args), ""), lead);
        i += 2;
    }
    nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(out), nodes.end());
}

} // namespace mavren::sql::detail
