#pragma once

#include "platform/platform_export.h"

#include "platform/ui/control_exit.h"
#include "platform/ui/data/control_support.h"
#include "platform/ui/data/field_link.h"

#include <functional>

class QKeyEvent;

namespace mavren::ui {

// What every data-aware control offers the forms: its field binding, its own read-only
// switch and its exit. A control derives from its Qt widget first and from this second, and
// passes its focus events to m_exit.
class MAVREN_PLATFORM_EXPORT DataControl : public ExitingControl {
public:
    db::DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataSource(db::DataSource* source) { m_link.setDataSource(source); }
    QString dataField() const { return m_link.fieldName(); }
    void setDataField(const QString& fieldName) { m_link.setFieldName(fieldName); }
    db::Field* field() const { return m_link.field(); }
    FieldLink& link() { return m_link; }

    // The control's own read-only switch; without a field to show it is read only anyway.
    bool isReadOnly() const { return m_link.isReadOnly(); }
    void setReadOnly(bool readOnly) { m_link.setReadOnly(readOnly); }

    // Writes pending input into the field, then runs the exit handler.
    bool runExit() override;
    void setOnExit(ExitHandler handler) override { m_exit.handler = std::move(handler); }
    ExitHandler onExit() const override { return m_exit.handler; }

protected:
    // `selectAll` selects the control's text when a write error gives it the focus back;
    // empty for a control without text.
    DataControl(QWidget* control, std::function<void()> selectAll);
    ~DataControl() override;

    // Esc (no modifier) with input pending drops that input and shows the field again; true
    // when it did, the event then accepted.
    bool dropInputOnEscape(QKeyEvent* event);

    FieldLink m_link;
    detail::ControlExit m_exit;
};

} // namespace mavren::ui
