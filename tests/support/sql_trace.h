#pragma once

#include <QString>
#include <QStringList>

namespace mavren::test {

// The statements the database layer sends while it lives (the "mavren.db.sql" trace), other
// Qt messages passed on to the handler installed before it. With `withFrame` it also keeps the
// commands that frame them ("mavren.db.frame": BEGIN, savepoints, releases, undoing).
class SqlTrace {
public:
    explicit SqlTrace(bool withFrame = false);
    ~SqlTrace();
    SqlTrace(const SqlTrace&) = delete;
    SqlTrace& operator=(const SqlTrace&) = delete;

    QStringList statements() const;
    int size() const { return int(statements().size()); }
    QStringList frameCommands() const;
};

} // namespace mavren::test
