#pragma once

#include <QString>
#include <QStringList>

namespace mavren::test {

// The statements the database layer sends while it lives (the "mavren.db.sql" trace), other
// Qt messages passed on to the handler installed before it.
class SqlTrace {
public:
    SqlTrace();
    ~SqlTrace();
    SqlTrace(const SqlTrace&) = delete;
    SqlTrace& operator=(const SqlTrace&) = delete;

    QStringList statements() const;
    int size() const { return int(statements().size()); }
};

} // namespace mavren::test
