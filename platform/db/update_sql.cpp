/*
 * Holds the three statement lists of an update object and links the object to one Query. apply()
 * collects the current record's values, and also the values as read unless the query is inserting,
 * and hands them to Query::runUpdate.
 */
#include "platform/db/update_sql.h"

#include "platform/db/errors.h"
#include "platform/db/query.h"

namespace mavren::db {

UpdateSql::UpdateSql(QObject* parent) : QObject(parent) {}

UpdateSql::~UpdateSql()
{
    // Unhooks the query only if it still points at this object, so destroying a replaced update
    // object leaves the query's current one in place.
    if (m_dataSet && m_dataSet->updateObject() == this)
        m_dataSet->m_updateObject = nullptr;
}

QStringList UpdateSql::sql(Kind kind) const
{
    switch (kind) {
    case Kind::Insert:
        return m_insert;
    case Kind::Modify:
        return m_modify;
    case Kind::Delete:
        return m_delete;
    }
    return {};
}

void UpdateSql::setSql(Kind kind, const QStringList& lines)
{
    switch (kind) {
    case Kind::Insert:
        m_insert = lines;
        break;
    case Kind::Modify:
        m_modify = lines;
        break;
    case Kind::Delete:
        m_delete = lines;
        break;
    }
}

Query* UpdateSql::dataSet() const
{
    return m_dataSet;
}

void UpdateSql::setDataSet(Query* query)
{
    // Linking goes through the query, which sets both sides together; clearing drops only this
    // side's pointer.
    if (query)
        query->setUpdateObject(this);
    else
        m_dataSet = nullptr;
}

void UpdateSql::apply(Kind kind)
{
    if (!m_dataSet || !m_dataSet->isActive())
        throw UsageError(QStringLiteral("%1: no open dataset to apply").arg(objectName()));
    Query& q = *m_dataSet;
    QVariantList now;
    for (int f = 0; f < q.fieldCount(); ++f)
        now.append(q.currentValue(f));
    QVariantList old;
    // old stays empty when there is no current row or the query is in Insert state.
    if (q.m_current >= 0 && q.m_current < int(q.m_rows.size()) && q.state() != Query::State::Insert)
        old = q.originalValues(q.m_rows[size_t(q.m_current)]);
    q.runUpdate(kind, old, now);
}

} // namespace mavren::db
