#pragma once

#include "platform/platform_export.h"

#include "platform/db/query.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

namespace mavren::db {

// Links a query to the controls that show it. Controls listen to the signals; before a post
// the query asks every control to write what the user typed into its field (the update-data
// handlers), so that BeforePost sees it.
class MAVREN_PLATFORM_EXPORT DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    Query* dataSet() const { return m_dataSet; }
    void setDataSet(Query* query);

    Query::State state() const { return m_dataSet ? m_dataSet->state() : Query::State::Inactive; }

    // When on (the default), edit() puts a browsing query into edit state: a control calls it
    // when the user starts typing.
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on) { m_autoEdit = on; }
    void edit();

    // A control registers the function that writes its pending text into its field; it may
    // throw (a ConversionError, mavren::Abort) to stop the post.
    int addUpdateDataHandler(std::function<void()> handler);
    void removeUpdateDataHandler(int id);

signals:
    void activeChanged(bool active);
    // Rows came, went or were reordered (open, close, insert, delete, cancel, refresh).
    void dataSetChanged();
    // The current row moved.
    void scrolled();
    // A field of the current record changed; -1 when the whole record did.
    void recordChanged(int field);
    void stateChanged(mavren::db::Query::State state);

private:
    friend class Query;
    void updateData();
    QPointer<Query> m_dataSet;
    bool m_autoEdit = true;
    int m_nextHandler = 1;
    std::map<int, std::function<void()>> m_updateHandlers;
};

} // namespace mavren::db
