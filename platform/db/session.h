#pragma once

#include "platform/platform_export.h"

#include <QList>
#include <QObject>
#include <QString>

namespace mavren::db {

class Database;

// A named group of databases ("Default" for host and library alike). Queries reach their
// database through its alias in the session, letter case ignored: "Data_Base", "Data_base"
// and "data_base" are one database.
class MAVREN_PLATFORM_EXPORT Session : public QObject {
    Q_OBJECT
public:
    explicit Session(const QString& name, QObject* parent = nullptr);
    ~Session() override;

    // The one session "Default", shared by everything that links the platform library.
    static Session* defaultSession();

    QString name() const { return m_name; }
    // The database whose alias equals databaseName, letter case ignored; nullptr when none.
    Database* findDatabase(const QString& databaseName) const;
    QList<Database*> databases() const { return m_databases; }

private:
    friend class Database;
    void add(Database* database);
    void remove(Database* database);
    QString m_name;
    QList<Database*> m_databases;
};

} // namespace mavren::db
