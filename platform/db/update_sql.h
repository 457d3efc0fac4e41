#pragma once

#include "platform/platform_export.h"

#include "platform/db/update_cache.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace mavren::db {

class Query;

// The insert, modify and delete statements that write a query's changes. A parameter binds
// the field of the same name; OLD_NAME binds the value that field had when the row was read.
// A parameter that names no field binds Null.
class MAVREN_PLATFORM_EXPORT UpdateSql : public QObject {
    Q_OBJECT
public:
    using Kind = UpdateKind;

    explicit UpdateSql(QObject* parent = nullptr);
    ~UpdateSql() override;

    QStringList sql(Kind kind) const;
    void setSql(Kind kind, const QStringList& lines);
    QStringList insertSql() const { return m_insert; }
    QStringList modifySql() const { return m_modify; }
    QStringList deleteSql() const { return m_delete; }
    void setInsertSql(const QStringList& lines) { m_insert = lines; }
    void setModifySql(const QStringList& lines) { m_modify = lines; }
    void setDeleteSql(const QStringList& lines) { m_delete = lines; }
    void setInsertSql(const QString& text) { m_insert = QStringList{text}; }
    void setModifySql(const QString& text) { m_modify = QStringList{text}; }
    void setDeleteSql(const QString& text) { m_delete = QStringList{text}; }

    // The query whose changes this object writes (set by Query::setUpdateObject()).
    Query* dataSet() const;
    void setDataSet(Query* query);

    // Runs the statement of `kind` for the data set's current record, now.
    void apply(Kind kind);

private:
    friend class Query;
    QStringList m_insert;
    QStringList m_modify;
    QStringList m_delete;
    QPointer<Query> m_dataSet;
};

} // namespace mavren::db
