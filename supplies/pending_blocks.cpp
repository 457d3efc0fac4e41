/*
 * Tracks the block and unblock entries written in one watched connection's open transaction, and
 * forgets them when that connection commits. On a rollback the entries move to an undone list, and
 * a single-shot timer drains that list. The timer keeps retrying every RetryMilliseconds while a
 * modal dialog other than the list's own window is open, or while `m_canRefresh` says no. When it
 * can go ahead, it calls `m_refresh` and then shows one warning naming every undone item. Watching
 * a different connection drops the entries still pending on the previous one.
 */
#include "supplies/pending_blocks.h"

#include "platform/db/connection.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

#include <cmath>
#include <utility>

namespace {

// How often a notice that must wait for a dialog to close looks again.
constexpr int RetryMilliseconds = 200;

// The code is rounded to the nearest integer for display, so a code of 1234.0 reads as "1234"
// after the block or unblock prefix.
QString entryText(const PendingBlocks::Entry& entry)
{
    return (entry.bloqueio ? QStringLiteral("o bloqueio do item ") : QStringLiteral("o desbloqueio do item "))
        + QString::number(std::llround(entry.codigo));
}

} // namespace

PendingBlocks::PendingBlocks(QWidget* list, std::function<bool()> canRefresh, std::function<void()> refresh)
    : QObject(list), m_list(list), m_canRefresh(std::move(canRefresh)), m_refresh(std::move(refresh))
{
    // Single-shot, so each start schedules exactly one check; `tellWhenPossible` restarts it
    // itself while it must keep waiting.
    m_retry.setSingleShot(true);
    m_retry.setInterval(RetryMilliseconds);
    connect(&m_retry, &QTimer::timeout, this, mavren::ui::guarded(this, [this] { tellWhenPossible(); }));
}

void PendingBlocks::add(mavren::db::Connection* connection, double codigo, bool bloqueio)
{
    if (!connection)
        return;
    watch(connection);
    m_pending.append({codigo, bloqueio});
}

void PendingBlocks::watch(mavren::db::Connection* connection)
{
    // Adding again on the same connection keeps the pending entries and avoids hooking the same
    // signals twice.
    if (m_connection == connection)
        return;
    disconnect(m_onCommit);
    disconnect(m_onRollback);
    // Entries of the previous connection are dropped without a notice, since its commit or
    // rollback is no longer heard.
    m_pending.clear();
    m_connection = connection;
    // A commit makes the pending entries permanent, so there is nothing left to report.
    m_onCommit = connect(connection, &mavren::db::Connection::committed, this, [this] { m_pending.clear(); });
    m_onRollback = connect(connection, &mavren::db::Connection::rolledBack, this, [this] { rolledBack(); });
}

void PendingBlocks::rolledBack()
{
    if (m_pending.isEmpty())
        return;
    // Appending lets several rollbacks that happen before the notice is shown end up in one
    // message.
    m_undone += m_pending;
    m_pending.clear();
    // Not now: the rollback comes in the middle of the failing command, whose own message
    // comes first, and a row being edited must not be reopened under the user.
    m_retry.start(0);
}

void PendingBlocks::tellWhenPossible()
{
    if (m_undone.isEmpty())
        return;
    QWidget* modal = QApplication::activeModalWidget();
    // A modal that is the list's own window does not count as a dialog over the list.
    const bool dialogOver = modal && modal != m_list->window();
    if (dialogOver || !m_canRefresh()) {
        m_retry.start(RetryMilliseconds);
        return;
    }
    // `m_undone` is emptied before the refresh and the message box, so a rollback that arrives
    // meanwhile starts a new batch instead of being shown twice.
    const QList<Entry> undone = std::exchange(m_undone, {});
    m_refresh();
    mavren::ui::messageBox(mavren::ui::MessageKind::Warning, mavren::ui::warningTitle(), undoneMessage(undone));
}

QString PendingBlocks::undoneMessage(const QList<Entry>& undone)
{
    QStringList items;
    for (const Entry& entry : undone)
        items << entryText(entry);
    // The items are joined as a natural list: with A, B and C the result is "A, B e C", while a
    // single item stands alone.
    QString list = items.size() == 1
        ? items.front()
        : items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + items.back();
    // `entryText` starts in lower case, so the first letter is raised to begin the sentence.
    list[0] = list[0].toUpper();
    // The verb is chosen by count: singular for one entry, plural for two or more.
    const bool one = undone.size() == 1;
    return QStringLiteral("Atenção! ") + list
        + (one ? QStringLiteral(" ainda não estava gravado e foi desfeito")
               : QStringLiteral(" ainda não estavam gravados e foram desfeitos"))
        + QStringLiteral(" com a transação cancelada. A lista foi atualizada; repita a operação se necessário.");
}
