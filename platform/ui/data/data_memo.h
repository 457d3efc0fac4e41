#pragma once

#include "platform/platform_export.h"

#include "platform/ui/data/data_control.h"

#include <QPlainTextEdit>

namespace mavren::ui {

// A multi-line edit of one text field. It keeps its Enter (a new line) and passes Tab on to
// the next control. Esc drops the pending input.
class MAVREN_PLATFORM_EXPORT DataMemo : public QPlainTextEdit, public DataControl {
    Q_OBJECT
public:
    explicit DataMemo(QWidget* parent = nullptr);

    // Not the widget's own switches.
    using DataControl::isReadOnly;
    using DataControl::setReadOnly;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showField();

    bool m_showing = false;
};

} // namespace mavren::ui
