#pragma once

#include "platform/platform_export.h"

#include "platform/ui/control_exit.h"
#include "platform/ui/data/control_support.h"
#include "platform/ui/data/field_link.h"

#include <QDate>
#include <QLineEdit>

namespace mavren::ui {

// A masked editor of a date without time, "dd/mm/yyyy"; empty it reads "  /  /    ".
// Bound to a field, an empty editor writes Null and a complete one the date at midnight; an
// incomplete or impossible date ("31/02/2024") is a ConversionError. It also serves unbound,
// as a plain date editor (date(), setDate()).
class MAVREN_PLATFORM_EXPORT DataDateEdit : public QLineEdit, public ExitingControl {
    Q_OBJECT
public:
    explicit DataDateEdit(QWidget* parent = nullptr);

    db::DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataSource(db::DataSource* source);
    QString dataField() const { return m_link.fieldName(); }
    void setDataField(const QString& fieldName) { m_link.setFieldName(fieldName); }
    db::Field* field() const { return m_link.field(); }
    FieldLink& link() { return m_link; }

    // The date typed; invalid while the editor is empty or holds no valid date.
    QDate date() const;
    // An invalid date empties the editor.
    void setDate(const QDate& date);
    // No digit typed.
    bool isEmpty() const;
    // The date typed; ConversionError for an incomplete or impossible one, an invalid date
    // when empty.
    QDate checkedDate() const;

    bool isReadOnly() const { return m_link.isReadOnly(); }
    void setReadOnly(bool readOnly);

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
