#pragma once

#include "framework/C_Global_Form5.h"

class QKeyEvent;
class QToolButton;

// The small modal dialog base with "&OK" and "&Cancela". Both buttons close the dialog, so a
// modal show ends with the cancel result (QDialog::Rejected) unless a derived dialog sets the
// OK result itself after calling B_OKClick():
//
//   void B_OKClick() override { TFilter::B_OKClick(); setResult(QDialog::Accepted); }
//
// Enter moves to the next control, except in a memo, which keeps it, and in a standard data
// grid, which moves to its next column (key preview).
class TFilter : public ToolBarDialog {
    Q_OBJECT
public:
    explicit TFilter(QWidget* parent = nullptr);

    QToolButton* B_OK;
    QToolButton* B_Cancela;

protected:
    virtual void B_OKClick();
    virtual void B_CancelaClick();
    // Sees every key first; true consumes it.
    virtual bool FormKeyPress(QKeyEvent* event);
};
