#pragma once

#include <QDialog>

class QFrame;
class QKeyEvent;
class QToolBar;
class QToolButton;

// The modal parameter dialog base. "&OK" (SpeedButton2) and "&Cancela" (SpeedButton1) first
// run the focused control's exit, then end the modal show with the OK or the cancel result;
// an error raised by that exit stops the command and the dialog stays open.
// Enter moves to the next control, memos included; in a standard data grid it moves to the
// next column (key preview).
class TFilter5 : public QDialog {
    Q_OBJECT
public:
    explicit TFilter5(QWidget* parent = nullptr);

    QWidget* clientArea() const { return m_clientArea; }

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QToolBar* ToolBar1;
    QFrame* Bevel_Panel;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton1;

protected:
    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();
    // Sees every key first; true consumes it.
    virtual bool FormKeyPress(QKeyEvent* event);

    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* m_clientArea;
};
