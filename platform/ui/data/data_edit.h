#pragma once

#include "platform/platform_export.h"

#include "platform/ui/data/data_control.h"

#include <QLineEdit>

namespace mavren::ui {

// A single-line edit of one field. With the focus it shows the field's plain text
// ("1234,5"), without it the display text ("1.234,50" under "###,##0.00"). Esc drops the
// pending input; with none pending it goes on to the window.
class MAVREN_PLATFORM_EXPORT DataEdit : public QLineEdit, public DataControl {
    Q_OBJECT
public:
    explicit DataEdit(QWidget* parent = nullptr);

    // Not the widget's own switches.
    using DataControl::isReadOnly;
    using DataControl::setReadOnly;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showField();
    void updateReadOnly();
};

} // namespace mavren::ui
