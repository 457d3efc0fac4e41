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
#include <unordered_map>

namespace mavren::sql::detail {

namespace {

// A few indexes without repeats; an item has one or two sources, a condition names one or two
// items.
class IndexSet {
public:
    void insert(std::size_t i)
    {
        if (std::find(m_items.begin(), m_items.end(), i) == m_items.end())
            m_items.push_back(i);
    }
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    PoolVector<std::size_t> m_items;
};

struct FromItem {
    Nodes nodes;
    std::string_view commaLead; // lead of the comma in front of it
    std::string name;           // the name columns use for it, lower case
    bool outer = false;
    IndexSet sources;
    PoolVector<Nodes> conditions;
};

// Whether an identifier token stands for `name` (as identifierName gives it), without making the
// name: a plain word is compared as folded to lower case.
bool isNameOf(const Token& t, std::string_view name)
{
    if (t.kind != Token::Kind::Word)
        return identifierName(t) == name;
    if (t.text.size() != name.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = t.text[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c) != name[i])
            return false;
    }
    return true;
}

// The FROM items and an index of them by name (a plain search while they are few). A name that
// two items have is only an error when a (+) conjunct uses it.
struct FromItems {
    static constexpr std::size_t ambiguous = static_cast<std::size_t>(-1);
    static constexpr std::size_t fewItems = 16;
    PoolVector<FromItem> items;
    std::unordered_map<std::string_view, std::size_t> byName;

    void index()
    {
        if (items.size() <= fewItems)
            return;
        byName.reserve(items.size());
        for (std::size_t k = 0; k < items.size(); ++k) {
            const auto [it, fresh] = byName.try_emplace(items[k].name, k);
            if (!fresh)
                it->second = ambiguous;
        }
    }

    // The item that a qualifier names; `found` is false when there is none.
    std::size_t named(const Token& qualifier, bool& found) const
    {
        std::size_t hit = items.size();
        if (items.size() <= fewItems) {
            for (std::size_t k = 0; k < items.size(); ++k)
                if (isNameOf(qualifier, items[k].name))
                    hit = hit == items.size() ? k : ambiguous;
        } else if (const auto it = byName.find(identifierName(qualifier)); it != byName.end()) {
            hit = it->second;
        }
        if (hit == ambiguous)
            unsupported("two FROM items with the same name next to (+)");
        found = hit != items.size();
        return hit;
    }
};

// The order in which the FROM items are written, and the join tree of each.
struct JoinOrder {
    PoolVector<std::size_t> order;
    PoolVector<std::size_t> tree; // by item: the root of its tree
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
    IndexSet marked;
    IndexSet named;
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
        bool found = false;
        const std::size_t item = from.named(nodes[qualifierAt].tok, found);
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
        if (n.group && (n.tok.marks & Mark::OuterJoin) && !isSubquery(n))
            removeMarks(n.kids());
    std::erase_if(nodes, [](const Node& n) { return isKind(n, Token::Kind::OuterJoin); });
}

bool isMark(const Node& n)
{
    return n.group
        ? ((n.tok.marks & Mark::OuterJoin) && !isSubquery(n) && containsKind(n.kids(), Token::Kind::OuterJoin))
        : n.tok.kind == Token::Kind::OuterJoin;
}

bool containsMark(const Nodes& nodes, Range r)
{
    for (std::size_t i = r.begin; i < r.end; ++i)
        if (isMark(nodes[i]))
            return true;
    return false;
}

std::size_t findRoot(PoolVector<std::size_t>& parent, std::size_t x)
{
    while (parent[x] != x)
        x = parent[x] = parent[parent[x]];
    return x;
}

// Writes nodes over [begin, end) of a list whose nodes there were all moved out; what does not
// fit waits and goes in at the end, or the rest of the range is closed.
class RangeWriter {
public:
    RangeWriter(Nodes& nodes, std::size_t begin, std::size_t end) : m_nodes(nodes), m_at(begin), m_end(end) {}
    void push_back(Node n)
    {
        if (m_at < m_end)
            m_nodes[m_at++] = std::move(n);
        else
            m_overflow.push_back(std::move(n));
    }
    void finish()
    {
        const auto at = [&](std::size_t i) { return m_nodes.begin() + static_cast<std::ptrdiff_t>(i); };
        if (m_overflow.empty())
            m_nodes.erase(at(m_at), at(m_end));
        else
            m_nodes.insert(at(m_end), std::make_move_iterator(m_overflow.begin()),
                           std::make_move_iterator(m_overflow.end()));
    }

private:
    Nodes& m_nodes;
    std::size_t m_at;
    std::size_t m_end;
    Nodes m_overflow;
};

Nodes withLead(Nodes nodes, std::string_view lead)
{
    if (!nodes.empty())
        setLead(nodes.front(), lead);
    return nodes;
}

// (1) The FROM items, moved out of the list, and their names.
FromItems readFromItems(Nodes& nodes, Range range)
{
    const auto at = [&](std::size_t i) {
        return std::make_move_iterator(nodes.begin() + static_cast<std::ptrdiff_t>(i));
    };
    FromItems from;
    std::size_t commas = 0;
    for (std::size_t i = range.begin; i < range.end; ++i)
        commas += isKind(nodes[i], Token::Kind::Comma) ? 1 : 0;
    from.items.reserve(commas + 1);
    std::string_view commaLead;
    std::size_t begin = range.begin;
    const auto cut = [&](std::size_t end) {
        FromItem& item = from.items.emplace_back();
        item.nodes.assign(at(begin), at(end));
        item.commaLead = commaLead;
    };
    for (std::size_t i = range.begin; i < range.end; ++i) {
        const Node& n = nodes[i];
        if (isKind(n, Token::Kind::Comma)) {
            cut(i);
            commaLead = leadOf(n);
            begin = i + 1;
        } else if (isWord(n, "JOIN")) {
            unsupported("(+) next to JOIN syntax");
        }
    }
    cut(range.end);
    for (FromItem& item : from.items)
        item.name = exposedName(item.nodes);
    from.index();
    return from;
}

// (2) Each conjunct with (+) goes to its outer item, without its marks; the others are kept
// for WHERE, in their order.
PoolVector<Conjunct> readOuterConditions(Nodes& nodes, Range where, FromItems& from)
{
    PoolVector<Conjunct> conjuncts = splitConjuncts(nodes, where);
    PoolVector<Conjunct> kept;
    kept.reserve(conjuncts.size());
    for (Conjunct& c : conjuncts) {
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
JoinOrder orderItems(PoolVector<FromItem>& items, PoolVector<Conjunct>& kept)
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
    PoolVector<std::size_t> waitingFor(count, 0); // sources not placed yet
    PoolVector<PoolVector<std::size_t>> dependents(count);
    for (std::size_t k = 0; k < count; ++k) {
        for (std::size_t s : items[k].sources) {
            result.tree[findRoot(result.tree, k)] = findRoot(result.tree, s);
            dependents[s].push_back(k);
        }
        waitingFor[k] = items[k].sources.size();
    }
    std::priority_queue<std::size_t, PoolVector<std::size_t>, std::greater<>> ready;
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
void writeFromAndWhere(SelectBlock& block, PoolVector<FromItem>& items, const JoinOrder& join,
                       PoolVector<Conjunct> kept, const Node& whereWord, Context& ctx)
{
    Nodes& nodes = *block.nodes;
    // The join order regrouped by tree, trees in the order of their first item: a tree's first
    // item is the first of its items in the join order.
    const std::size_t none = items.size();
    PoolVector<std::size_t> firstOf(items.size(), none); // by tree root
    PoolVector<std::size_t> trees;
    for (std::size_t k : join.order) {
        if (firstOf[join.tree[k]] == none) {
            firstOf[join.tree[k]] = k;
            trees.push_back(join.tree[k]);
        }
    }
    std::sort(trees.begin(), trees.end(), [&](std::size_t a, std::size_t b) { return firstOf[a] < firstOf[b]; });
    PoolVector<std::size_t> treeStart(items.size() + 1, 0); // by rank of the tree
    PoolVector<std::size_t> rankOf(items.size(), 0);        // by tree root
    for (std::size_t r = 0; r < trees.size(); ++r)
        rankOf[trees[r]] = r;
    for (std::size_t k : join.order)
        ++treeStart[rankOf[join.tree[k]] + 1];
    for (std::size_t r = 0; r < trees.size(); ++r)
        treeStart[r + 1] += treeStart[r];
    PoolVector<std::size_t> grouped(items.size());
    {
        PoolVector<std::size_t> next(treeStart.begin(), treeStart.end() - 1);
        for (std::size_t k : join.order)
            grouped[next[rankOf[join.tree[k]]]++] = k;
    }

    // Written back where FROM and WHERE stood (their nodes were all moved out); each item's nodes
    // are let go of once written.
    RangeWriter from(nodes, block.from.begin, block.where.end);
    const auto moveIn = [&](Nodes& part) {
        for (Node& n : part)
            from.push_back(std::move(n));
        Nodes().swap(part);
    };
    const std::string_view firstLead = items.front().nodes.empty() ? " " : leadOf(items.front().nodes.front());
    bool firstTree = true;
    for (std::size_t r = 0; r < trees.size(); ++r) {
        bool firstInTree = true;
        for (std::size_t g = treeStart[r]; g < treeStart[r + 1]; ++g) {
            const std::size_t k = grouped[g];
            FromItem& item = items[k];
            const std::string_view ownLead = leadOf(item.nodes.front());
            if (firstInTree) {
                if (!firstTree)
                    from.push_back(leaf(Token::Kind::Comma, ",", item.commaLead));
                setLead(item.nodes.front(), firstTree ? firstLead : ownLead);
                moveIn(item.nodes);
                firstInTree = false;
                continue;
            }
            // The blanks and comments around the comma that the join replaces.
            const bool blank = item.commaLead.find_first_not_of(" \t") == std::string_view::npos
                && ownLead.find_first_not_of(" \t") == std::string_view::npos;
            const std::string_view joinLead = blank
                ? std::string_view(" ")
                : ctx.arena.keep(std::string(item.commaLead) + std::string(ownLead));
            from.push_back(leaf(Token::Kind::Word, item.outer ? "LEFT JOIN" : "CROSS JOIN", joinLead));
            setLead(item.nodes.front(), " ");
            moveIn(item.nodes);
            if (item.outer) {
                from.push_back(leaf(Token::Kind::Word, "ON"));
                for (std::size_t c = 0; c < item.conditions.size(); ++c) {
                    if (c > 0)
                        from.push_back(leaf(Token::Kind::Word, "AND"));
                    moveIn(item.conditions[c]);
                }
            }
        }
        firstTree = false;
    }
    Nodes where = whereClause(std::move(kept), whereWord);
    moveIn(where);
    from.finish();
}

} // namespace

bool rewriteOuterJoins(SelectBlock& block, Context& ctx)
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
        return false;
    }
    if (block.from.empty())
        unsupported("(+) in a query without FROM");
    FromItems from = readFromItems(nodes, block.from);
    const Node whereWord = nodes[block.whereKeyword];
    PoolVector<Conjunct> kept = readOuterConditions(nodes, block.where, from);
    const JoinOrder join = orderItems(from.items, kept);
    writeFromAndWhere(block, from.items, join, std::move(kept), whereWord, ctx);
    return true;
}

} // namespace mavren::sql::detail
