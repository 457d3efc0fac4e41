// ROWNUM limits.
//
// Rule: Oracle numbers the rows of a query block as WHERE lets them through, before any GROUP BY,
// ORDER BY, DISTINCT, aggregate or window function. A conjunct "ROWNUM <= n" at the top level of
// WHERE therefore means "the first n rows the join produces", which is PostgreSQL's LIMIT on a
// block that has none of those. The conjunct leaves WHERE and the block ends with a LIMIT:
//   ROWNUM <= e, e >= ROWNUM  -> LIMIT greatest(floor(e), 0)
//   ROWNUM < e,  e > ROWNUM   -> LIMIT greatest(ceil(e) - 1, 0)
//   ROWNUM = 1                -> LIMIT 1
// An integer literal is written as the number itself ("rownum <= 1" -> "LIMIT 1"). floor/ceil
// give Oracle's answer for a fractional bound, greatest keeps a bound below 1 from being an error
// (Oracle returns no row).
//
// Example: "SELECT TMP.* FROM (q) TMP WHERE ROWNUM <= (:PAGINA_INDEX * 100)"
//   -> "SELECT TMP.* FROM (q) TMP LIMIT greatest(floor(($1 * 100)), 0)"
//
// Refused: ROWNUM anywhere else (select list, inside OR, ROWNUM > n, ROWNUM = n for n other than
// 1), in a block that groups, sorts, aggregates or uses DISTINCT or windows (the limit would apply
// after them, not before), in a branch of a set operation, or twice.

#include "platform/db/oracle_sql/syntax.h"

#include <array>

namespace mavren::sql::detail {

namespace {

bool isRownum(const Node& n)
{
    return isWord(n, "ROWNUM");
}

bool mentionsRownum(const Nodes& nodes, Range r)
{
    for (std::size_t i = r.begin; i < r.end; ++i) {
        const Node& n = nodes[i];
        if (n.group ? (!isSubquery(n) && containsWord(n.kids(), "ROWNUM")) : isRownum(n))
            return true;
    }
    return false;
}

bool aggregates(const Nodes& nodes, Range r)
{
    static constexpr std::array<std::string_view, 10> names = {"COUNT",   "SUM",    "MIN",      "MAX",    "AVG",
                                                               "LISTAGG", "STDDEV", "VARIANCE", "MEDIAN", "OVER"};
    for (std::size_t i = r.begin; i < r.end; ++i) {
        const Node& n = nodes[i];
        if (n.group) {
            if (!isSubquery(n) && aggregates(n.kids(), {0, n.kids().size()}))
                return true;
            continue;
        }
        for (std::string_view a : names)
            if (isWord(n, a))
                return true;
        if (isWord(n, "DISTINCT") || isWord(n, "UNIQUE"))
            return true;
    }
    return false;
}

void limitText(Nodes bound, bool strict, Context& ctx, Nodes& out)
{
    if (bound.size() == 1 && isKind(bound[0], Token::Kind::Number)
        && bound[0].tok.text.find_first_not_of("0123456789") == std::string_view::npos) {
        long long n = std::stoll(std::string(bound[0].tok.text.substr(0, 18)));
        if (strict)
            --n;
        if (n < 0)
            n = 0;
        out.push_back(leaf(Token::Kind::Raw, ctx.arena.keep(std::to_string(n)), " "));
        return;
    }
    out.push_back(leaf(Token::Kind::Raw, strict ? "greatest(ceil(" : "greatest(floor(", " "));
    setLead(bound.front(), "");
    for (Node& n : bound)
        out.push_back(std::move(n));
    out.push_back(leaf(Token::Kind::Raw, strict ? ") - 1, 0)" : "), 0)", ""));
}

} // namespace

void rewriteRownum(SelectBlock& block, Context& ctx)
{
    Nodes& nodes = *block.nodes;
    std::size_t branchEnd = block.tailBegin;
    while (branchEnd < nodes.size() && !isWord(nodes[branchEnd], "UNION") && !isWord(nodes[branchEnd], "INTERSECT")
           && !isWord(nodes[branchEnd], "EXCEPT"))
        ++branchEnd;
    if (mentionsRownum(nodes, block.select) || mentionsRownum(nodes, block.from)
        || mentionsRownum(nodes, {block.tailBegin, branchEnd}))
        unsupported("ROWNUM outside a WHERE limit");
    if (!mentionsRownum(nodes, block.where))
        return;
    if (block.inSetOperation)
        unsupported("ROWNUM in a branch of a set operation");
    if (block.hasGroupBy || block.hasOrderBy || block.hasHaving || aggregates(nodes, block.select))
        unsupported("ROWNUM in a query that groups, sorts, aggregates or removes duplicates");

    PoolVector<Conjunct> kept;
    Nodes limit;
    const Node whereWord = nodes[block.whereKeyword];
    for (Conjunct& c : splitConjuncts(nodes, block.where)) {
        if (!containsWord(c.nodes, "ROWNUM")) {
            kept.push_back(std::move(c));
            continue;
        }
        if (!limit.empty())
            unsupported("ROWNUM twice in one WHERE");
        Nodes& n = c.nodes;
        if (!isRownum(n.front()) && !isRownum(n.back()))
            unsupported("ROWNUM inside a condition");
        if (n.size() < 3)
            unsupported("this ROWNUM condition");
        bool strict = false;
        Nodes bound;
        const auto opAt = [&](std::size_t k) {
            return isKind(n[k], Token::Kind::Op) ? n[k].tok.text : std::string_view();
        };
        if (isRownum(n[0])) {
            const std::string_view op = opAt(1);
            bound.assign(n.begin() + 2, n.end());
            if (op == "<")
                strict = true;
            else if (op == "=") {
                if (!(bound.size() == 1 && isKind(bound[0], Token::Kind::Number) && bound[0].tok.text == "1"))
                    unsupported("ROWNUM = n for n other than 1");
            } else if (op != "<=")
                unsupported("this ROWNUM condition");
        } else if (isRownum(n.back())) {
            const std::string_view op = opAt(n.size() - 2);
            bound.assign(n.begin(), n.end() - 2);
            if (op == ">")
                strict = true;
            else if (op == "=") {
                if (!(bound.size() == 1 && isKind(bound[0], Token::Kind::Number) && bound[0].tok.text == "1"))
                    unsupported("ROWNUM = n for n other than 1");
            } else if (op != ">=")
                unsupported("this ROWNUM condition");
        } else {
            unsupported("ROWNUM inside a condition");
        }
        if (bound.empty() || containsWord(bound, "ROWNUM") || containsWord(bound, "OR"))
            unsupported("this ROWNUM condition");
        limit.push_back(leaf(Token::Kind::Word, "LIMIT", " "));
        limitText(std::move(bound), strict, ctx, limit);
    }
    Nodes where = whereClause(std::move(kept), whereWord);
    // The limit goes after the block's own clauses, before a FOR UPDATE.
    std::size_t at = branchEnd;
    for (std::size_t i = block.tailBegin; i < branchEnd; ++i)
        if (isWord(nodes[i], "FOR"))
            at = i;
    nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(limit.begin()),
                 std::make_move_iterator(limit.end()));
    replaceRange(nodes, block.whereKeyword, block.where.end, std::move(where));
}

} // namespace mavren::sql::detail
