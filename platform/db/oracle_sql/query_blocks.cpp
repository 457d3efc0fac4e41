// Query blocks: where the block rewrites apply.
//
// Rule: the rewrites that need a query's structure (derived-table aliases, (+) joins, ROWNUM)
// work on one SELECT branch at a time: its select list, FROM items and WHERE conjuncts. A branch
// is found at the top level of a statement (SELECT, WITH ... SELECT, INSERT ... SELECT), or as
// the contents of a group that starts with SELECT (a sub-select at any depth). Groups are handled
// before the list that holds them, so an inner query is already PostgreSQL when the outer one is
// looked at. Each branch of a set operation is moved into a list of its own while it is
// rewritten, so that a rewrite costs its branch's length; they are handled from the last to the
// first (derived tables are named in that order). MINUS becomes EXCEPT.
//
// Data: SelectBlock holds index ranges into the list; each rewrite re-reads the block after the
// previous one changed the list. Refused here: CONNECT BY / START WITH (no counterpart), and (+)
// or ROWNUM in UPDATE and DELETE.

#include "platform/db/oracle_sql/syntax.h"

#include <algorithm>

namespace mavren::sql::detail {

namespace {

bool isSetOperator(const Node& n)
{
    return isWord(n, "UNION") || isWord(n, "INTERSECT") || isWord(n, "MINUS") || isWord(n, "EXCEPT");
}

// The start of every SELECT branch of the query that starts at `begin`.
PoolVector<std::size_t> branchStarts(Nodes& nodes, std::size_t begin)
{
    PoolVector<std::size_t> starts;
    std::size_t i = begin;
    if (i < nodes.size() && isWord(nodes[i], "WITH")) {
        while (i < nodes.size() && !isWord(nodes[i], "SELECT"))
            ++i;
    }
    bool expectBranch = true;
    for (; i < nodes.size(); ++i) {
        Node& n = nodes[i];
        // Every word asked of every node: most are none of them, told by their length.
        if (!isWord(n) || n.tok.text.size() < 5 || n.tok.text.size() > 9)
            continue;
        if (expectBranch && isWord(n, "SELECT")) {
            starts.push_back(i);
            expectBranch = false;
        } else if (isSetOperator(n)) {
            if (isWord(n, "MINUS"))
                n.tok.text = "EXCEPT";
            expectBranch = true;
        } else if (isWord(n, "CONNECT")
                   || (isWord(n, "START") && i + 1 < nodes.size() && isWord(nodes[i + 1], "WITH"))) {
            unsupported("CONNECT BY / START WITH");
        }
    }
    return starts;
}

} // namespace

namespace {

enum class ClauseWord { None, SetOperator, From, Where, GroupBy, Having, OrderBy, OtherTail };

// The words that end one clause of a branch and start the next, by length and spelling: this
// runs over every node of every branch.
ClauseWord clauseWord(const Node& n)
{
    if (!isWord(n))
        return ClauseWord::None;
    const std::string_view w = n.tok.text;
    const auto is = [&](std::string_view k) { return equalsIgnoreCase(w, k); };
    switch (w.size()) {
    case 3:
        return is("FOR") ? ClauseWord::OtherTail : ClauseWord::None;
    case 4:
        return is("FROM") ? ClauseWord::From : ClauseWord::None;
    case 5:
        if (is("UNION") || is("MINUS"))
            return ClauseWord::SetOperator;
        if (is("WHERE"))
            return ClauseWord::Where;
        if (is("GROUP"))
            return ClauseWord::GroupBy;
        if (is("ORDER"))
            return ClauseWord::OrderBy;
        return is("LIMIT") || is("FETCH") ? ClauseWord::OtherTail : ClauseWord::None;
    case 6:
        if (is("EXCEPT"))
            return ClauseWord::SetOperator;
        if (is("HAVING"))
            return ClauseWord::Having;
        return is("OFFSET") ? ClauseWord::OtherTail : ClauseWord::None;
    case 9:
        return is("INTERSECT") ? ClauseWord::SetOperator : ClauseWord::None;
    default:
        return ClauseWord::None;
    }
}

} // namespace

SelectBlock parseBranch(Nodes& nodes, std::size_t start, bool inSetOperation)
{
    SelectBlock b;
    b.nodes = &nodes;
    b.inSetOperation = inSetOperation;
    const std::size_t none = nodes.size();
    std::size_t end = none;
    std::size_t fromAt = none, whereAt = none, tailAt = none;
    for (std::size_t i = start + 1; i < nodes.size(); ++i) {
        const ClauseWord word = clauseWord(nodes[i]);
        switch (word) {
        case ClauseWord::None:
            continue;
        case ClauseWord::SetOperator:
            end = i;
            break;
        case ClauseWord::From:
            // Only a FROM before WHERE and the tail starts the FROM clause; one after them is
            // no clause of this branch (the server refuses the text), and taking it would make
            // the FROM range end before it begins.
            if (fromAt == none && whereAt == none && tailAt == none)
                fromAt = i;
            continue;
        case ClauseWord::Where:
            if (whereAt == none && tailAt == none)
                whereAt = i;
            continue;
        case ClauseWord::GroupBy:
        case ClauseWord::Having:
        case ClauseWord::OrderBy:
        case ClauseWord::OtherTail:
            if (tailAt == none)
                tailAt = i;
            b.hasGroupBy = b.hasGroupBy || word == ClauseWord::GroupBy;
            b.hasHaving = b.hasHaving || word == ClauseWord::Having;
            b.hasOrderBy = b.hasOrderBy || word == ClauseWord::OrderBy;
            continue;
        }
        break;
    }
    tailAt = std::min(tailAt, end);
    b.select = {start + 1, std::min({fromAt, whereAt, tailAt})};
    if (fromAt < end)
        b.from = {fromAt + 1, std::min(whereAt, tailAt)};
    else
        b.from = {b.select.end, b.select.end};
    if (whereAt < tailAt) {
        b.hasWhere = true;
        b.whereKeyword = whereAt;
        b.where = {whereAt + 1, tailAt};
    } else {
        b.whereKeyword = tailAt;
        b.where = {tailAt, tailAt};
    }
    b.tailBegin = tailAt;
    return b;
}

PoolVector<Conjunct> splitConjuncts(Nodes& nodes, Range where)
{
    std::size_t ands = 0;
    for (std::size_t i = where.begin; i < where.end; ++i)
        ands += isWord(nodes[i], "AND") ? 1 : 0;
    PoolVector<Conjunct> out;
    out.reserve(ands + 1);
    out.emplace_back();
    const auto at = [&](std::size_t i) {
        return std::make_move_iterator(nodes.begin() + static_cast<std::ptrdiff_t>(i));
    };
    int betweens = 0;
    std::size_t begin = where.begin;
    for (std::size_t i = where.begin; i < where.end; ++i) {
        Node& n = nodes[i];
        if (isWord(n, "BETWEEN"))
            ++betweens;
        if (!isWord(n, "AND"))
            continue;
        if (betweens > 0) {
            --betweens;
            continue;
        }
        out.back().nodes.assign(at(begin), at(i));
        Conjunct& next = out.emplace_back();
        next.andWord = std::move(n);
        next.hasAnd = true;
        begin = i + 1;
    }
    out.back().nodes.assign(at(begin), at(where.end));
    for (const Conjunct& c : out)
        if (c.nodes.empty())
            unsupported("empty condition around AND");
    return out;
}

Nodes whereClause(PoolVector<Conjunct> conjuncts, const Node& whereWord)
{
    Nodes out;
    if (conjuncts.empty())
        return out;
    std::size_t size = conjuncts.size();
    for (const Conjunct& c : conjuncts)
        size += c.nodes.size();
    out.reserve(size);
    out.push_back(whereWord);
    for (std::size_t i = 0; i < conjuncts.size(); ++i) {
        Conjunct& c = conjuncts[i];
        if (i > 0)
            out.push_back(c.hasAnd ? std::move(c.andWord) : leaf(Token::Kind::Word, "AND"));
        else if (leadOf(c.nodes.front()).empty())
            setLead(c.nodes.front(), " ");
        out.insert(out.end(), std::make_move_iterator(c.nodes.begin()), std::make_move_iterator(c.nodes.end()));
    }
    return out;
}

namespace {

// The block rewrites of one branch that its text calls for; the branch is read again after a
// rewrite that changed it.
void processBranch(Nodes& nodes, std::size_t start, bool inSetOperation, Context& ctx)
{
    const Triggers& triggers = ctx.triggers;
    SelectBlock b = parseBranch(nodes, start, inSetOperation);
    if (triggers.subqueries && nameDerivedTables(b, ctx) && triggers.has(Mark::OuterJoin | Mark::Rownum))
        b = parseBranch(nodes, start, inSetOperation);
    if (triggers.has(Mark::OuterJoin) && rewriteOuterJoins(b, ctx) && triggers.has(Mark::Rownum))
        b = parseBranch(nodes, start, inSetOperation);
    if (triggers.has(Mark::Rownum))
        rewriteRownum(b, ctx);
}

void processQuery(Nodes& nodes, std::size_t begin, Context& ctx)
{
    const PoolVector<std::size_t> starts = branchStarts(nodes, begin);
    if (starts.size() == 1)
        processBranch(nodes, starts.front(), false, ctx);
    if (starts.size() <= 1)
        return;
    // Each branch of a set operation in a list of its own, from the last to the first, so that
    // a rewrite costs the length of its branch and not that of the whole query.
    PoolVector<std::size_t> ends;
    for (std::size_t s : starts) {
        std::size_t end = s + 1;
        while (end < nodes.size() && !(isWord(nodes[end]) && isSetOperator(nodes[end])))
            ++end;
        ends.push_back(end);
    }
    PoolVector<Nodes> branches(starts.size());
    for (std::size_t k = starts.size(); k-- > 0;) {
        branches[k].assign(std::make_move_iterator(nodes.begin() + static_cast<std::ptrdiff_t>(starts[k])),
                           std::make_move_iterator(nodes.begin() + static_cast<std::ptrdiff_t>(ends[k])));
        processBranch(branches[k], 0, true, ctx);
    }
    Nodes out;
    out.reserve(nodes.size());
    std::size_t from = 0;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        out.insert(out.end(), std::make_move_iterator(nodes.begin() + static_cast<std::ptrdiff_t>(from)),
                   std::make_move_iterator(nodes.begin() + static_cast<std::ptrdiff_t>(starts[k])));
        out.insert(out.end(), std::make_move_iterator(branches[k].begin()), std::make_move_iterator(branches[k].end()));
        from = ends[k];
    }
    out.insert(out.end(), std::make_move_iterator(nodes.begin() + static_cast<std::ptrdiff_t>(from)),
               std::make_move_iterator(nodes.end()));
    nodes = std::move(out);
}

} // namespace

void rewriteQueryBlocks(Nodes& nodes, Context& ctx)
{
    for (Node& n : nodes)
        if (n.group && (n.tok.marks & (Mark::Query | Mark::Change)))
            rewriteQueryBlocks(n.kids(), ctx);
    if (nodes.empty())
        return;
    const Node& first = nodes.front();
    if (isWord(first, "SELECT") || isWord(first, "WITH")) {
        processQuery(nodes, 0, ctx);
    } else if (isWord(first, "INSERT")) {
        for (std::size_t i = 1; i < nodes.size(); ++i) {
            if (isWord(nodes[i], "SELECT") || isWord(nodes[i], "WITH")) {
                processQuery(nodes, i, ctx);
                break;
            }
        }
    } else if (isWord(first, "UPDATE") || isWord(first, "DELETE")) {
        if (containsKind(nodes, Token::Kind::OuterJoin))
            unsupported("(+) in UPDATE or DELETE");
        if (containsWord(nodes, "ROWNUM"))
            unsupported("ROWNUM in UPDATE or DELETE");
    }
}

} // namespace mavren::sql::detail
