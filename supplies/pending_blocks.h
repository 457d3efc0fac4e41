#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class QWidget;

namespace mavren::db {
class Connection;
}

// The blocks and unblocks that a supplies list wrote in the host's session and that wait for
// the session's next commit. A rollback of the session (a later save or copy that failed, or
// the host's own) undoes them while the list still shows them: once no other dialog is open over
// the list and its dataset is not being edited, the list is refreshed and the user is told which
// of them were undone.
class PendingBlocks : public QObject {
    Q_OBJECT
public:
    // `canRefresh` tells whether the list may reopen its rows now; `refresh` reopens them.
    PendingBlocks(QWidget* list, std::function<bool()> canRefresh, std::function<void()> refresh);

    // A history row written for `codigo` in `connection`'s open transaction: a block when
    // `bloqueio`, else an unblock.
    void add(mavren::db::Connection* connection, double codigo, bool bloqueio);
    bool isEmpty() const { return m_pending.isEmpty(); }

    struct Entry {
        double codigo = 0;
        bool bloqueio = true;
    };
    // What the user is told of the entries undone.
    static QString undoneMessage(const QList<Entry>& undone);

private:
    void watch(mavren::db::Connection* connection);
    void rolledBack();
    void tellWhenPossible();

    QWidget* m_list;
    std::function<bool()> m_canRefresh;
    std::function<void()> m_refresh;
    QPointer<mavren::db::Connection> m_connection;
    QMetaObject::Connection m_onCommit;
    QMetaObject::Connection m_onRollback;
    QList<Entry> m_pending;
    QList<Entry> m_undone;
    QTimer m_retry;
};
