#pragma once

#include "platform/platform_export.h"

#include "platform/db/data_source.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace mavren::db {
class Field;
}

// The data-aware controls of the forms (platform/ui/data)
//
// Each control shows one field of the current record of a DataSource's dataset and writes
// what the user typed back into it:
// - it follows the dataset: opening, closing, scrolling, a change of the record or of the
//   field (its display format included) and a cancel show the field again;
// - the user's first input starts editing through the data source (its autoEdit); without
//   it, or while the control is read only, the input is refused and the field shown again;
// - the typed value reaches the field when the control is left (its exit, before the exit
//   handler) and before every post: the dataset asks each control through the data source's
//   update-data handlers. A text the field cannot take (a ConversionError) stops the exit or
//   the post, reaches the user through the event guard, and the control keeps its text and
//   its focus, the record still being edited;
// - numbers and dates use the system's texts (decimal comma, "dd/mm/yyyy"): a control that
//   has the focus shows the field's plain text, one without it the field's display format.
// Forms give every control its objectName ("DBEdit_Nome").
namespace mavren::ui {

// The link of one control to one field: what every data-aware control is built on, and what
// a form uses to bind a control of its own.
class MAVREN_PLATFORM_EXPORT FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QWidget* control);
    ~FieldLink() override;

    db::DataSource* dataSource() const { return m_source; }
    void setDataSource(db::DataSource* source);
    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString& name); // letter case ignored

    QWidget* control() const { return m_control; }
    db::Query* dataSet() const;
    // Null while the dataset is closed or has no such field.
    db::Field* field() const;
    bool isActive() const;
    // The dataset is in edit or insert state.
    bool isEditing() const;

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    // There is a field to write and the control is not read only.
    bool canModify() const;

    // Called on the user's input, after the control changed: starts editing when the dataset
    // browses (through the data source's autoEdit). True when the dataset is now editing; when
    // false the caller shows the field again (reset()). The control is not refreshed while
    // editing starts, so what the user just did stays. Errors of the dataset's handlers
    // propagate.
    bool edit();
    // The control holds input not yet written to the field.
    void setModified() { m_modified = true; }
    bool isModified() const { return m_modified; }
    // Writes pending input into the field through the control's write function; nothing when
    // unmodified. Errors propagate and the input stays pending.
    void updateRecord();
    // Drops pending input and shows the field again.
    void reset();

    // What the control does to show the field (also when there is none: it then shows
    // nothing) and to write its value into it.
    void setRefresh(std::function<void()> refresh) { m_refresh = std::move(refresh); }
    void setWrite(std::function<void(db::Field&)> write) { m_write = std::move(write); }

signals:
    // The dataset entered or left edit/insert state, opened or closed, or the control's
    // read-only switch changed.
    void editingChanged();

private:
    void onRecordChanged(int field);
    void refresh();

    QWidget* m_control;
    QPointer<db::DataSource> m_source;
    QString m_fieldName;
    int m_handler = 0;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_holdRefresh = false;
    std::function<void()> m_refresh;
    std::function<void(db::Field&)> m_write;
};

} // namespace mavren::ui
