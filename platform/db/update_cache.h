#pragma once

#include "platform/platform_export.h"

#include <QList>
#include <QVariant>

#include <vector>

namespace mavren::db {

// Which statement of an update object writes a change.
enum class UpdateKind { Modify, Insert, Delete };

// The cached updates of one dataset, as data. Per changed row it keeps the net change against
// what the session last committed (insert, update or delete), the values read and the values
// now, and what the open transaction has already written for the row.
//
// Transitions:
//   recordInsert / recordUpdate / recordDelete   a post or a delete in the dataset
//   pending() + markWritten(row)                 apply: the statements still to run
//   release()                                    commit the cache (the dataset's side is done)
//   cancel()                                     forget everything
//   transactionCommitted() / transactionRolledBack()   the session ended its transaction
//
// A row written inside a transaction that is then rolled back is pending again, with its net
// change: a new row written and rolled back is written again by the insert statement, never
// by the modify one. A row written and then changed again before the commit is brought up to
// date by the modify statement, with the values it was written with as its OLD_ values.
class MAVREN_PLATFORM_EXPORT UpdateCache {
public:
    enum class Operation { Insert, Update, Delete };

    struct Change {
        quint64 row = 0;
        bool inserted = false; // the row is not in the committed data
        bool deleted = false;  // the row was deleted in the dataset
        QVariantList original; // values as committed (empty for an inserted row)
        QVariantList current;  // values now (the last values, for a deleted row)
        // What the open transaction holds for the row: `written` values, or its deletion.
        bool written = false;
        bool writtenDeleted = false;
        QVariantList writtenValues;
        bool released = false; // the cache was committed: not pending, kept for a rollback

        Operation operation() const;
        // Written, and nothing changed since: nothing left to apply.
        bool submitted() const;
    };

    // One statement that applying the cache runs.
    struct Step {
        quint64 row = 0;
        UpdateKind kind = UpdateKind::Modify;
        QVariantList oldValues; // what OLD_ parameters bind to
        QVariantList newValues; // what the other parameters bind to
    };

    void recordInsert(quint64 row, const QVariantList& values);
    void recordUpdate(quint64 row, const QVariantList& original, const QVariantList& values);
    void recordDelete(quint64 row, const QVariantList& original, const QVariantList& values);

    // The statements applying would run now, in the order the rows were first changed.
    std::vector<Step> pending() const;
    bool hasPending() const;
    void markWritten(quint64 row);

    void release();
    // Drops every change; returns them so that the dataset can put its rows back.
    QList<Change> cancel();
    void transactionCommitted();
    void transactionRolledBack();

    const Change* find(quint64 row) const;
    const QList<Change>& changes() const { return m_changes; }
    bool isEmpty() const { return m_changes.isEmpty(); }
    void clear() { m_changes.clear(); }

private:
    Change* findMutable(quint64 row);
    // The row's change: the one already kept, its values now updated, or else `first` (what
    // the row was before) recorded with them.
    Change& record(quint64 row, Change first, const QVariantList& values);
    QList<Change> m_changes;
};

} // namespace mavren::db
