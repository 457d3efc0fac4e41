/*
 * Tracks a dataset's cached changes as one Change per row, in the order the rows were first
 * changed. The record functions fold each post or delete into that row's Change. pending() turns
 * the Changes still to apply into Steps, and markWritten() snapshots what the transaction then
 * holds. The end of the cache or of the transaction then decides which Changes survive.
 */
#include "platform/db/update_cache.h"

#include <utility>

namespace mavren::db {

UpdateCache::Operation UpdateCache::Change::operation() const
{
    // Delete wins over insert: a row inserted, written and then deleted reports Delete.
    if (deleted)
        return Operation::Delete;
    return inserted ? Operation::Insert : Operation::Update;
}

bool UpdateCache::Change::submitted() const
{
    // A written row is submitted only while the transaction holds exactly its current state. For
    // example, a row written as [1,'a'] and then posted as [1,'b'] has writtenValues different
    // from current, so it is pending again.
    if (!written)
        return false;
    if (deleted)
        return writtenDeleted;
    return !writtenDeleted && writtenValues == current;
}

const UpdateCache::Change* UpdateCache::find(quint64 row) const
{
    for (const Change& c : m_changes) {
        if (c.row == row)
            return &c;
    }
    return nullptr;
}

UpdateCache::Change* UpdateCache::findMutable(quint64 row)
{
    return const_cast<Change*>(std::as_const(*this).find(row));
}

UpdateCache::Change& UpdateCache::record(quint64 row, Change first, const QVariantList& values)
{
    // A row already kept keeps its first-recorded kind and original values. Only current changes,
    // and the row becomes pending again even after a release.
    if (Change* c = findMutable(row)) {
        c->current = values;
        c->released = false;
        return *c;
    }
    first.row = row;
    first.current = values;
    m_changes.append(std::move(first));
    return m_changes.last();
}

void UpdateCache::recordInsert(quint64 row, const QVariantList& values)
{
    Change first;
    first.inserted = true;
    record(row, std::move(first), values);
}

void UpdateCache::recordUpdate(quint64 row, const QVariantList& original, const QVariantList& values)
{
    Change first;
    first.original = original;
    record(row, std::move(first), values);
}

void UpdateCache::recordDelete(quint64 row, const QVariantList& original, const QVariantList& values)
{
    if (const Change* c = find(row); c && c->inserted && !c->written) {
        // Never reached the database: nothing to undo there.
        m_changes.removeIf([row](const Change& x) { return x.row == row; });
        return;
    }
    // A committed row, or an inserted row the transaction already holds, is kept and marked
    // deleted, so that a delete statement can remove it.
    Change first;
    first.original = original;
    record(row, std::move(first), values).deleted = true;
}

std::vector<UpdateCache::Step> UpdateCache::pending() const
{
    std::vector<Step> steps;
    for (const Change& c : m_changes) {
        if (c.released || c.submitted())
            continue;
        Step s;
        s.row = c.row;
        if (c.written) {
            // The transaction already holds the row as written: change it from there.
            s.oldValues = c.writtenValues;
            // For example, a row written as [1,'a'] and then deleted yields a Delete bound to
            // [1,'a'], not to its committed values.
            if (c.deleted) {
                s.kind = UpdateKind::Delete;
            } else {
                s.kind = UpdateKind::Modify;
                s.newValues = c.current;
            }
        } else if (c.deleted) {
            s.kind = UpdateKind::Delete;
            s.oldValues = c.original;
        } else if (c.inserted) {
            s.kind = UpdateKind::Insert;
            s.newValues = c.current;
        } else {
            s.kind = UpdateKind::Modify;
            s.oldValues = c.original;
            s.newValues = c.current;
        }
        steps.push_back(std::move(s));
    }
    return steps;
}

bool UpdateCache::hasPending() const
{
    for (const Change& c : m_changes) {
        if (!c.released && !c.submitted())
            return true;
    }
    return false;
}

void UpdateCache::markWritten(quint64 row)
{
    // A row with no Change is ignored. A deleted row records only writtenDeleted; any other row
    // snapshots current as the values submitted() compares against.
    Change* c = findMutable(row);
    if (!c)
        return;
    c->written = true;
    if (c->deleted) {
        c->writtenDeleted = true;
    } else {
        c->writtenDeleted = false;
        c->writtenValues = c->current;
    }
}

void UpdateCache::release()
{
    // What was never written is dropped, as a committed cache forgets it; what the open
    // transaction holds is kept until the transaction ends, to come back if it rolls back.
    m_changes.removeIf([](const Change& c) { return !c.written; });
    // Released changes stay out of pending() and hasPending() until a new record call for the row
    // clears the flag.
    for (Change& c : m_changes)
        c.released = true;
}

QList<UpdateCache::Change> UpdateCache::cancel()
{
    QList<Change> dropped = m_changes;
    m_changes.clear();
    return dropped;
}

void UpdateCache::transactionCommitted()
{
    QList<Change> kept;
    for (Change& c : m_changes) {
        // Unwritten changes are still measured against the committed data, so they carry over as
        // they are.
        if (!c.written) {
            kept.append(c);
            continue;
        }
        if (c.writtenDeleted || c.released || c.submitted())
            continue; // durable now: nothing left of this change
        // Written, then changed again: what is left is a change of the committed row.
        c.original = c.writtenValues;
        // For example, a row inserted as [1,'a'], written, and then posted as [1,'b'] exists after
        // the commit, so it becomes a modify from [1,'a'] to [1,'b'].
        c.inserted = false;
        c.written = false;
        c.writtenValues.clear();
        kept.append(c);
    }
    m_changes = kept;
}

void UpdateCache::transactionRolledBack()
{
    QList<Change> kept;
    for (Change& c : m_changes) {
        // Nothing the transaction held survives. Every change, released ones included, becomes
        // pending again as its net change against the committed data.
        c.written = false;
        c.writtenDeleted = false;
        c.writtenValues.clear();
        c.released = false;
        if (c.inserted && c.deleted)
            continue; // inserted and deleted, and the insert is undone: nothing remains
        kept.append(c);
    }
    m_changes = kept;
}

} // namespace mavren::db
