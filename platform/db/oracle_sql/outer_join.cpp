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
#include <numeric>
#include <set>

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

std::size_t itemNamed(const std::vector<FromItem>& items, const std::string& name, bool& found)
{
    std::size_t hit = items.size();
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (items[k].name == name) {
            if (hit != items.size())
                unsupported("two FROM items with the same name next to (+)");
            hit = k;
        }
    }
    found = hit != items.size();
    return hit;
}

void scanColumns(Nodes& nodes, const std::vector<FromItem>& items, ConjunctUse& use)
{
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Node& n = nodes[i];
        if (n.group) {
            if (!isSubquery(n))
                scanColumns(n.kids, items, use);
            continue;
        }
        if (!isNamePart(n) || (i > 0 && isKind(nodes[i - 1], Token::Kind::Dot)))
            continue;
        std::vector<std::size_t> parts{i};
        std::size_t j = i + 1;
        while (j + 1 < nodes.size() && isKind(nodes[j], Token::Kind::Dot) && isNamePart(nodes[j + 1])) {
            parts.push_back(j + 1);
            j += 2;
        }
        const bool call = j < nodes.size() && nodes[j].group;
        const bool marked = j < nodes.size() && isKind(nodes[j], Token::Kind::OuterJoin);
        if (call) {
            i = j - 1; // the arguments are scanned as the next node
            continue;
        }
        if (parts.size() == 1) {
            if (isWord(n) && isReserved(n.tok.text) && !marked) {
                continue;
            }
            unsupported(marked ? "(+) on a column without its table" : "a column without its table next to (+)");
        }
        const std::string qualifier = identifierName(nodes[parts[parts.size() - 2]].tok);
        bool found = false;
        const std::size_t item = itemNamed(items, qualifier, found);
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
    for (std::size_t i = 0; i < nodes.size();) {
        if (nodes[i].group) {
            if (!isSubquery(nodes[i]))
                removeMarks(nodes[i].kids);
            ++i;
        } else if (isKind(nodes[i], Token::Kind::OuterJoin)) {
            nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

bool containsMark(const Nodes& nodes, Range r)
{
    for (std::size_t i = r.begin; i < r.end; ++i) {
        const Node& n = nodes[i];
        if (n.group ? (!isSubquery(n) && containsKind(n.kids, Token::Kind::OuterJoin))
                    : n.tok.kind == Token::Kind::OuterJoin)
            return true;
    }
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

} // namespace

void rewriteOuterJoins(SelectBlock& block, Context& ctx)
{
    Nodes& nodes = *block.nodes;
    const Range select = block.select;
    const Range tail{block.tailBegin, nodes.size()};
    const bool inWhere = containsMark(nodes, block.where);
    if (containsMark(nodes, select) || containsMark(nodes, block.from))
        unsupported("(+) outside WHERE");
    if (!inWhere) {
        // The tail (GROUP BY ... ) of this branch ends at the next set operator or the end.
        for (std::size_t i = tail.begin; i < tail.end; ++i) {
            if (isWord(nodes[i], "UNION") || isWord(nodes[i], "INTERSECT") || isWord(nodes[i], "EXCEPT"))
                break;
            const Node& n = nodes[i];
            if (n.group ? (!isSubquery(n) && containsKind(n.kids, Token::Kind::OuterJoin))
                        : n.tok.kind == Token::Kind::OuterJoin)
                unsupported("(+) outside WHERE");
        }
        return;
    }
    if (block.from.empty())
        unsupported("(+) in a query without FROM");

    // (1) FROM items.
    std::vector<FromItem> items;
    {
        FromItem current;
        for (std::size_t i = block.from.begin; i < block.from.end; ++i) {
            Node& n = nodes[i];
            if (isKind(n, Token::Kind::Comma)) {
                items.push_back(std::move(current));
                current = FromItem();
                current.commaLead = leadOf(n);
                continue;
            }
            if (isWord(n, "JOIN"))
                unsupported("(+) next to JOIN syntax");
            current.nodes.push_back(std::move(n));
        }
        items.push_back(std::move(current));
    }
    for (FromItem& item : items)
        item.name = exposedName(item.nodes);

    // (2) The conjuncts.
    std::vector<Conjunct> kept;
    const Node whereWord = nodes[block.whereKeyword];
    for (Conjunct& c : splitConjuncts(nodes, block.where)) {
        if (!containsKind(c.nodes, Token::Kind::OuterJoin)) {
            kept.push_back(std::move(c));
            continue;
        }
        if (containsWord(c.nodes, "OR"))
            unsupported("(+) inside OR");
        ConjunctUse use;
        scanColumns(c.nodes, items, use);
        if (use.marked.size() != 1)
            unsupported("(+) on columns of two FROM items in one condition");
        const std::size_t target = *use.marked.begin();
        removeMarks(c.nodes);
        FromItem& t = items[target];
        t.outer = true;
        for (std::size_t s : use.named)
            if (s != target)
                t.sources.insert(s);
        t.conditions.push_back(withLead(std::move(c.nodes), " "));
    }

    // (3) Order. An outer item without sources hangs on the first inner item; without any inner
    // item its (+) means nothing (Oracle ignores it) and its conditions filter as usual.
    std::size_t anchor = items.size();
    for (std::size_t k = 0; k < items.size() && anchor == items.size(); ++k)
        if (!items[k].outer)
            anchor = k;
    for (std::size_t k = 0; k < items.size(); ++k) {
        FromItem& item = items[k];
        if (!item.outer || !item.sources.empty())
            continue;
        if (anchor != items.size()) {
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
    std::vector<std::size_t> parent(items.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (std::size_t k = 0; k < items.size(); ++k)
        for (std::size_t s : items[k].sources)
            parent[findRoot(parent, k)] = findRoot(parent, s);

    std::vector<std::size_t> order;
    std::vector<bool> placed(items.size(), false);
    while (order.size() < items.size()) {
        std::size_t next = items.size();
        for (std::size_t k = 0; k < items.size() && next == items.size(); ++k) {
            if (placed[k])
                continue;
            bool ready = true;
            for (std::size_t s : items[k].sources)
                ready = ready && placed[s];
            if (ready)
                next = k;
        }
        if (next == items.size())
            unsupported("(+) joins that form a cycle");
        placed[next] = true;
        order.push_back(next);
    }

    // (4) Write FROM: trees in the order of their first item, each tree in topological order.
    std::vector<std::size_t> trees;
    for (std::size_t k : order) {
        const std::size_t root = findRoot(parent, k);
        if (std::find(trees.begin(), trees.end(), root) == trees.end())
            trees.push_back(root);
    }
    std::vector<std::pair<std::size_t, std::size_t>> treeStart; // (first item position, tree)
    for (std::size_t tree : trees) {
        std::size_t first = items.size();
        for (std::size_t k : order)
            if (findRoot(parent, k) == tree) {
                first = k;
                break;
            }
        treeStart.emplace_back(first, tree);
    }
    std::sort(treeStart.begin(), treeStart.end());

    Nodes from;
    const std::string_view firstLead = items.front().nodes.empty() ? " " : leadOf(items.front().nodes.front());
    bool firstTree = true;
    for (const auto& [start, tree] : treeStart) {
        bool firstInTree = true;
        for (std::size_t k : order) {
            if (findRoot(parent, k) != tree)
                continue;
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
    nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(block.from.begin),
                nodes.begin() + static_cast<std::ptrdiff_t>(block.where.end));
    from.insert(from.end(), std::make_move_iterator(where.begin()), std::make_move_iterator(where.end()));
    nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(block.from.begin), std::make_move_iterator(from.begin()),
                 std::make_move_iterator(from.end()));
}

} // namespace mavren::sql::detail
