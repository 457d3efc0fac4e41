#pragma once

#include "platform/platform_export.h"

#include "platform/ui/control_exit.h"
#include "platform/ui/data/control_support.h"
#include "platform/ui/data/field_link.h"

#include <QPlainTextEdit>

namespace mavren::ui {

// A multi-line edit of one text field. It keeps its Enter (a new line) and passes Tab on to
// the next control. Esc drops the pending input.
class MAVREN_PLATFORM_EXPORT DataMemo : public QPlainTextEdit, public ExitingControl {
    Q_OBJECT
public:
    explicit DataMemo(QWidget* parent = nullptr);

    db::DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataSource(db::DataSource* source) { m_link.setDataSource(source); }
    QString dataField() const { return m_link.fieldName(); }
    void setDataField(const QString& fieldName) { m_link.setFieldName(fieldName); }
    db::Field* field() const { return m_link.field(); }
    FieldLink& link() { return m_link; }

    bool isReadOnly() const { return m_link.isReadOnly(); }
    void setReadOnly(bool readOnly) { m_link.setReadOnly(readOnly); }

    bool runExit() override;
    void setOnExit(ExitHandler handler) override { m_exit.handler = std::move(handler); }
    ExitHandler onExit() const override { return m_exit.handler; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showField();

    FieldLink m_link;
    detail::ControlExit m_exit;
    bool m_showing = false;
};

} // namespace mavren::ui
