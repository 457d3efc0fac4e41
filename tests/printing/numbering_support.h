#pragma once

#include "tests/support/pg_session.h"

#include <QProcess>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace mavren::test {

// Whether another session could take the numbering lock now (no run left it held).
bool numberingLockIsFree();

// A session of the test that holds the numbering lock: the hosts started meanwhile all wait at
// the same point, and go on together when it lets go.
class NumberingGate {
public:
    NumberingGate();
    ~NumberingGate();
    void open();
    // Waits until `count` other sessions wait for the lock.
    bool waitForWaiters(int count);

private:
    void run(const char* sql);
    PgSession m_session;
    bool m_closed = true;
};

// A session of the test that holds one invoice's row locked (as another user's form editing it
// would) until it lets go or ends.
class InvoiceRowHold {
public:
    explicit InvoiceRowHold(double sequencial);
    ~InvoiceRowHold();
    void release();

private:
    PgSession m_session;
    bool m_held = true;
};

// From a thread of its own: waits until the server session `pid` waits for the numbering lock,
// lets it wait `milliseconds` more, then calls `then` with a superuser session of the thread's
// own (to let the gate go, or to cancel the waiting statement). Join it once the wait is over.
std::thread afterWaitingForTheNumberingLock(int pid, int milliseconds, std::function<void(PgSession&)> then);

// A mavren-host printing one invoice through `entryPoint` into `output`, started in `folder`
// and left running.
std::unique_ptr<QProcess> startHost(const QString& entryPoint, const QString& nota, const QString& output,
                                    const QString& folder);
// The host ended well (a failure after a minute).
void expectFinished(QProcess& process);

// The demo's invoices of the self-numbering forms (47xx) back to unnumbered, their stock
// ledger without documents, 4705 numbered 555, and the counters of companies 6 and 7 at
// 999999 and 1234567, as the demo has them.
void resetSelfNumberedInvoices();
// A column of the invoice as committed ("<null>", "<none>" without the invoice).
std::string storedInvoiceColumn(const char* column, double sequencial);
// The company's counter as committed ("<none>" without a row).
std::string counterOf(int empresa);
// The distinct documents of the invoice's stock-ledger rows, joined by commas.
std::string ledgerDocuments(double sequencial);
// The library's session gives up waiting for a lock after `milliseconds` (0: waits for ever).
void setLockTimeout(int milliseconds);

} // namespace mavren::test
