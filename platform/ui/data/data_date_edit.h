#pragma once

#include "platform/platform_export.h"

#include "platform/ui/data/data_control.h"

#include <QDate>
#include <QLineEdit>

namespace mavren::ui {

// A masked editor of a date without time, "dd/mm/yyyy"; empty it reads "  /  /    ".
// Bound to a field, an empty editor writes Null and a complete one the date at midnight; an
// incomplete or impossible date ("31/02/2024") is a ConversionError. It also serves unbound,
// as a plain date editor (date(), setDate()).
class MAVREN_PLATFORM_EXPORT DataDateEdit : public QLineEdit, public DataControl {
    Q_OBJECT
public:
    explicit DataDateEdit(QWidget* parent = nullptr);

    // The date typed; invalid while the editor is empty or holds no valid date.
    QDate date() const;
    // An invalid date empties the editor.
    void setDate(const QDate& date);
    // No digit typed.
    bool isEmpty() const;
    // The date typed; ConversionError for an incomplete or impossible one, an invalid date
    // when empty.
    QDate checkedDate() const;

    // Not the widget's own switch.
    using DataControl::isReadOnly;
    void setReadOnly(bool readOnly);
    // Also switches the editor's read-only state, which unbound follows only setReadOnly().
    void setDataSource(db::DataSource* source);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showField();
    void updateReadOnly();
};

} // namespace mavren::ui
