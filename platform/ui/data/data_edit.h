#pragma once

#include "platform/platform_export.h"

#include "platform/ui/control_exit.h"
#include "platform/ui/data/control_support.h"
#include "platform/ui/data/field_link.h"

#include <QLineEdit>

namespace mavren::ui {

// A single-line edit of one field. With the focus it shows the field's plain text
// ("1234,5"), without it the display text ("1.234,50" under "###,##0.00"). Esc drops the
// pending input; with none pending it goes on to the window.
class MAVREN_PLATFORM_EXPORT DataEdit : public QLineEdit, public ExitingControl {
    Q_OBJECT
public:
    explicit DataEdit(QWidget* parent = nullptr);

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
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showField();
    void updateReadOnly();

    FieldLink m_link;
    detail::ControlExit m_exit;
};

} // namespace mavren::ui
