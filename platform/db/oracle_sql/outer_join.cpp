// (+) outer joins to ANSI joins.
//
// Rule: a WHERE conjunct in which the columns of one FROM item T carry (+) is a condition of the
// outer join of T: T's rows are kept when they match, and T's columns are NULL for the rows of the
// other tables that no row of T matches. Every such conjunct moves into the ON clause of
// "LEFT JOIN T"; the conjuncts without (+) stay in WHERE, where they filter the joined rows, as in
// Oracle. The items T's conditions name (its sources) must come before T in the join.
//
// Example:
//   FROM NE, PR, CEP, C WHERE NE.ID_PR = PR.ID(+) AND PR.CEP = CEP.CEP(+) AND CEP.CID = C.ID(+)
//     AND NE.SEQ = :S
//   -> FROM NE LEFT JOIN PR ON NE.ID_PR = PR.ID LEFT JOIN CEP ON PR.CEP = CEP.CEP
//        LEFT JOIN C ON CEP.CID = C.ID WHERE NE.SEQ = $1
//
// Data: a graph of the FROM items. An edge runs from each source to the outer item T; a conjunct
// such as "ES.UF (+) = :UF" names no source: T then hangs on the first inner FROM item (its
// condition names no other table, so where it joins does not change the rows). Items that share
// edges form one join tree; trees stay separated by commas.
//
// Ordering rule: keep the user's FROM order where it can. Each tree is placed where its first
// inner item stood; inside a tree the items come in the order of a topological sort of the graph
// that always takes, among the items whose sources are all placed, the one written first. Inner
// items after the first of a tree join with CROSS JOIN (their conditions stay in WHERE).
//
// Phases: (1) read the FROM items and their names (alias, else the table's own name); (2) read
// each conjunct with (+): the outer item (the owner of every (+) column), its sources, and the
// conjunct without its (+) marks; (3) order; (4) write FROM and WHERE back.
//
// Refused, each with its own message: (+) inside OR (Oracle refuses it too), (+) outside WHERE,
// (+) next to ANSI JOIN syntax, (+) columns of two items in one conjunct, columns without a table
// qualifier in a (+) conjunct, a qualifier no FROM item has, a cycle of outer joins.
// Debug: oracle2pg prints the rewritten FROM and WHERE.

#include "platform/db/oracle_sql/syntax.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <queue>
#include <set>
#include <unordered_map>

namespace mavren::sql::detail {

namespace {

struct FromItem {
    Nodes nodes;
    std::string_view commaLead; // lead of the comma in front of it
    std::string name;           // the name columns use for it, lower case
    bool outer = false;
    std::set<std::size_t> sources;
    std::vector<Nodes> conditions;
};

// The FROM items and an index of them by name. A name that two items have is only an error
// when a (+) conjunct uses it.
struct FromItems {
    static constexpr std::size_t ambiguous = static_cast<std::size_t>(-1);
    std::vector<FromItem> items;
    std::unordered_map<std::string, std::size_t> byName;

    // The item of that name; `found` is false when there is none.
    std::size_t named(const std::string& name, bool& found) const
    {
        const auto it = byName.find(name);
        found = it != byName.end();
        if (found && it->second == ambiguous)
            unsupported("two FROM items with the same name next to (+)");
        return found ? it->second : items.size();
    }
};

// The order in which the FROM items are written, and the join tree of each.
struct JoinOrder {
    std::vector<std::size_t> order;
    std::vector<std::size_t> tree; // by item: the root of its tree
};

bool isNamePart(const Node& n)
{
    return !n.group && (n.tok.kind == Token::Kind::Word || n.tok.kind == Token::Kind::QuotedIdent);
}

std::string exposedName(const Nodes& item)
{
    if (item.empty())
        unsupported("empty FROM item");
    const Node& last = item.back();
    if (item.size() >= 2 && isIdentifier(last) && !isKind(item[item.size() - 2], Token::Kind::Dot))
        return identifierName(last.tok);
    if (isNamePart(last))
        return identifierName(last.tok);
    unsupported("a FROM item without a name next to (+)");
}

// What a (+) conjunct says: the outer item and the items it depends on.
struct ConjunctUse {
    std::set<std::size_t> marked;
    std::set<std::size_t> named;
};

void scanColumns(Nodes& nodes, const FromItems& from, ConjunctUse& use)
{
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Node& n = nodes[i];
        if (n.group) {
            if (!isSubquery(n))
                scanColumns(n.kids(), from, use);
            continue;
        }
        if (!isNamePart(n) || (i > 0 && isKind(nodes[i - 1], Token::Kind::Dot)))
            continue;
        // The chain a.b.c: its number of parts and the one before its last.
        std::size_t parts = 1;
        std::size_t qualifierAt = i;
        std::size_t j = i + 1;
        while (j + 1 < nodes.size() && isKind(nodes[j], Token::Kind::Dot) && isNamePart(nodes[j + 1])) {
            qualifierAt = j - 1;
            ++parts;
            j += 2;
        }
        const bool call = j < nodes.size() && nodes[j].group;
        const bool marked = j < nodes.size() && isKind(nodes[j], Token::Kind::OuterJoin);
        if (call) {
            i = j - 1; // the arguments are scanned as the next node
            continue;
        }
        if (parts == 1) {
            if (isWord(n) && isReserved(n.tok.text) && !marked) {
                continue;
            }
            unsupported(marked ? "(+) on a column without its table" : "a column without its table next to (+)");
        }
        const std::string qualifier = identifierName(nodes[qualifierAt].tok);
        bool found = false;
        const std::size_t item = from.named(qualifier, found);
        if (marked) {
            if (!found)
                unsupported("(+) on a column of no FROM item of its query");
            use.marked.insert(item);
        } else if (found) {
            use.named.insert(item);
        }
        i = j - 1;
    }
}

void removeMarks(Nodes& nodes)
{
    for (Node& n : nodes)
        if (n.group && !isSubquery(n))
            removeMarks(n.kids());
    std::erase_if(nodes, [](const Node& n) { return isKind(n, Token::Kind::OuterJoin); });
}

bool isMark(const Node& n)
{
    return n.group ? (!isSubquery(n) && containsKind(n.kids(), Token::Kind::OuterJoin))
                   : n.tok.kind == Token::Kind::OuterJoin;
}

bool containsMark(const Nodes& nodes, Range r)
{
    for (std::size_t i = r.begin; i < r.end; ++i)
        if (isMark(nodes[i]))
            return true;
    return false;
}

std::size_t findRoot(std::vector<std::size_t>& parent, std::size_t x)
{
    while (parent[x] != x)
        x = parent[x] = parent[parent[x]];
    return x;
}

Nodes withLead(Nodes nodes, std::string_view lead)
{
    if (!nodes.empty())
        setLead(nodes.front(), lead);
    return nodes;
}

// (1) The FROM items, moved out of the list, and their names.
FromItems readFromItems(Nodes& nodes, Range range)
{
    FromItems from;
    FromItem current;
    for (std::size_t i = range.begin; i < range.end; ++i) {
        Node& n = nodes[i];
        if (isKind(n, Token::Kind::Comma)) {
            from.items.push_back(std::move(current));
            current = FromItem();
            current.commaLead = leadOf(n);
            continue;
        }
        if (isWord(n, "JOIN"))
            unsupported("(+) next to JOIN syntax");
        current.nodes.push_back(std::move(n));
    }
    from.items.push_back(std::move(current));
    for (std::size_t k = 0; k < from.items.size(); ++k) {
        FromItem& item = from.items[k];
        item.name = exposedName(item.nodes);
        const auto [it, fresh] = from.byName.try_emplace(item.name, k);
        if (!fresh)
            it->second = FromItems::ambiguous;
    }
    return from;
}

// (2) Each conjunct with (+) goes to its outer item, without its marks; the others are kept
// for WHERE, in their order.
std::vector<Conjunct> readOuterConditions(Nodes& nodes, Range where, FromItems& from)
{
    std::vector<Conjunct> kept;
    for (Conjunct& c : splitConjuncts(nodes, where)) {
        if (!containsKind(c.nodes, Token::Kind::OuterJoin)) {
            kept.push_back(std::move(c));
            continue;
        }
        if (containsWord(c.nodes, "OR"))
            unsupported("(+) inside OR");
        ConjunctUse use;
        scanColumns(c.nodes, from, use);
        if (use.marked.size() != 1)
            unsupported("(+) on columns of two FROM items in one condition");
        const std::size_t target = *use.marked.begin();
        removeMarks(c.nodes);
        FromItem& t = from.items[target];
        t.outer = true;
        for (std::size_t s : use.named)
            if (s != target)
                t.sources.insert(s);
        t.conditions.push_back(withLead(std::move(c.nodes), " "));
    }
    return kept;
}

// (3) Order. An outer item without sources hangs on the first inner item; without any inner
// item its (+) means nothing (Oracle ignores it) and its conditions filter as usual. Among the
// items whose sources are all placed, the one written first comes next.
JoinOrder orderItems(std::vector<FromItem>& items, std::vector<Conjunct>& kept)
{
    const std::size_t count = items.size();
    std::size_t anchor = count;
    for (std::size_t k = 0; k < count && anchor == count; ++k)
        if (!items[k].outer)
            anchor = k;
    for (FromItem& item : items) {
        if (!item.outer || !item.sources.empty())
            continue;
        if (anchor != count) {
            item.sources.insert(anchor);
        } else {
            item.outer = false;
            for (Nodes& cond : item.conditions) {
                Conjunct c;
                c.nodes = std::move(cond);
                kept.push_back(std::move(c));
            }
            item.conditions.clear();
        }
    }
    JoinOrder result;
    result.tree.resize(count);
    std::iota(result.tree.begin(), result.tree.end(), 0);
    std::vector<std::size_t> waitingFor(count, 0);      // sources not placed yet
    std::vector<std::vector<std::size_t>> dependents(count);
    for (std::size_t k = 0; k < count; ++k) {
        for (std::size_t s : items[k].sources) {
            result.tree[findRoot(result.tree, k)] = findRoot(result.tree, s);
            dependents[s].push_back(k);
        }
        waitingFor[k] = items[k].sources.size();
    }
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> ready;
    for (std::size_t k = 0; k < count; ++k)
        if (waitingFor[k] == 0)
            ready.push(k);
    while (!ready.empty()) {
        const std::size_t next = ready.top();
        ready.pop();
        result.order.push_back(next);
        for (std::size_t d : dependents[next])
            if (--waitingFor[d] == 0)
                ready.push(d);
    }
    if (result.order.size() != count)
        unsupported("(+) joins that form a cycle");
    for (std::size_t k = 0; k < count; ++k)
        result.tree[k] = findRoot(result.tree, k);
    return result;
}

// (4) Write FROM: trees in the order of their first item, each tree in the join order; then
// WHERE with the conjuncts kept.
void writeFromAndWhere(SelectBlock& block, std::vector<FromItem>& items, const JoinOrder& join,
                       std::vector<Conjunct> kept, const Node& whereWord, Context& ctx)
{
    Nodes& nodes = *block.nodes;
    std::vector<std::vector<std::size_t>> members(items.size()); // by tree root, in join order
    for (std::size_t k : join.order)
        members[join.tree[k]].push_back(k);
    std::vector<std::size_t> trees;
    for (std::size_t root = 0; root < items.size(); ++root)
        if (!members[root].empty())
            trees.push_back(root);
    std::sort(trees.begin(), trees.end(),
              [&](std::size_t a, std::size_t b) { return members[a].front() < members[b].front(); });

    Nodes from;
    const std::string_view firstLead = items.front().nodes.empty() ? " " : leadOf(items.front().nodes.front());
    bool firstTree = true;
    for (std::size_t tree : trees) {
        bool firstInTree = true;
        for (std::size_t k : members[tree]) {
            FromItem& item = items[k];
            const std::string_view ownLead = leadOf(item.nodes.front());
            if (firstInTree) {
                if (!firstTree)
                    from.push_back(leaf(Token::Kind::Comma, ",", item.commaLead));
                const std::string_view lead = firstTree ? firstLead : ownLead;
                for (Node& n : withLead(std::move(item.nodes), lead))
                    from.push_back(std::move(n));
                firstInTree = false;
                continue;
            }
            std::string joinLead = std::string(item.commaLead) + std::string(ownLead);
            if (joinLead.find_first_not_of(" \t") == std::string::npos)
                joinLead = " ";
            from.push_back(leaf(Token::Kind::Word, item.outer ? "LEFT JOIN" : "CROSS JOIN", ctx.arena.keep(joinLead)));
            for (Node& n : withLead(std::move(item.nodes), " "))
                from.push_back(std::move(n));
            if (item.outer) {
                from.push_back(leaf(Token::Kind::Word, "ON"));
                for (std::size_t c = 0; c < item.conditions.size(); ++c) {
                    if (c > 0)
                        from.push_back(leaf(Token::Kind::Word, "AND"));
                    for (Node& n : item.conditions[c])
                        from.push_back(std::move(n));
                }
            }
        }
        firstTree = false;
    }
    Nodes where = whereClause(std::move(kept), whereWord);
    from.insert(from.end(), std::make_move_iterator(where.begin()), std::make_move_iterator(where.end()));
    replaceRange(nodes, block.from.begin, block.where.end, std::move(from));
}

} // namespace

void rewriteOuterJoins(SelectBlock& block, Context& ctx)
{
    Nodes& nodes = *block.nodes;
    const Range tail{block.tailBegin, nodes.size()};
    if (containsMark(nodes, block.select) || containsMark(nodes, block.from))
        unsupported("(+) outside WHERE");
    if (!containsMark(nodes, block.where)) {
        // The tail (GROUP BY ... ) of this branch ends at the next set operator or the end.
        for (std::size_t i = tail.begin; i < tail.end; ++i) {
            if (isWord(nodes[i], "UNION") || isWord(nodes[i], "INTERSECT") || isWord(nodes[i], "EXCEPT"))
                break;
            if (isMark(nodes[i]))
                unsupported("(+) outside WHERE");
        }
        return;
    }
    if (block.from.empty())
        unsupported("(+) in a query without FROM");
    FromItems from = readFromItems(nodes, block.from);
    const Node whereWord = nodes[block.whereKeyword];
    std::vector<Conjunct> kept = readOuterConditions(nodes, block.where, from);
    const JoinOrder join = orderItems(from.items, kept);
    writeFromAndWhere(block, from.items, join, std::move(kept), whereWord, ctx);
}

} // namespace mavren::sql::detail
