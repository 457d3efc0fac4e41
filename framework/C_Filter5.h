#pragma once

#include "framework/C_Global_Form5.h"

class QKeyEvent;
class QToolButton;

// The modal parameter dialog base. "&OK" (SpeedButton2) and "&Cancela" (SpeedButton1) first
// run the focused control's exit, then end the modal show with the OK or the cancel result;
// an error raised by that exit stops the command and the dialog stays open.
// Enter moves to the next control, memos included; in a standard data grid it moves to the
// next column (key preview).
class TFilter5 : public ToolBarDialog {
    Q_OBJECT
public:
    explicit TFilter5(QWidget* parent = nullptr);

    QToolButton* SpeedButton2;
    QToolButton* SpeedButton1;

protected:
    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();
    // Sees every key first; true consumes it.
    virtual bool FormKeyPress(QKeyEvent* event);
};
