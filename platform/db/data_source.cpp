/*
 * Keeps a DataSource and its Query linked both ways: the source holds a guarded pointer to the
 * query and is listed in the query's own list of sources, so both sides are updated whenever the
 * source is moved to another query or destroyed. Controls register update-data handlers under
 * increasing ids in an ordered map, and updateData calls them in id order.
 */
#include "platform/db/data_source.h"

namespace mavren::db {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::~DataSource()
{
    if (m_dataSet)
        m_dataSet->m_dataSources.removeAll(QPointer<DataSource>(this));
}

void DataSource::setDataSet(Query* query)
{
    if (query == m_dataSet)
        return;
    if (m_dataSet)
        m_dataSet->m_dataSources.removeAll(QPointer<DataSource>(this));
    m_dataSet = query;
    if (query)
        query->m_dataSources.append(QPointer<DataSource>(this));
    // Both signals go out on every real change of query, so that controls drop the old rows and
    // show the new query's state, inactive when the query is null.
    emit activeChanged(query && query->isActive());
    emit dataSetChanged();
}

void DataSource::edit()
{
    if (m_autoEdit && m_dataSet && m_dataSet->state() == Query::State::Browse)
        m_dataSet->edit();
}

int DataSource::addUpdateDataHandler(std::function<void()> handler)
{
    // Ids start at 1 and are never reused.
    const int id = m_nextHandler++;
    m_updateHandlers.emplace(id, std::move(handler));
    return id;
}

void DataSource::removeUpdateDataHandler(int id)
{
    m_updateHandlers.erase(id);
}

void DataSource::updateData()
{
    // A handler may remove itself or another while running.
    const auto handlers = m_updateHandlers;
    for (const auto& [id, handler] : handlers) {
        if (handler)
            handler();
    }
}

} // namespace mavren::db
