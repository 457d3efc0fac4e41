#pragma once

#include "framework/C_Global_Form5.h"

class QAction;
class QMenu;
class QShowEvent;
class QToolButton;

// The single-window tool base: the layout of TF_Global_Form5 with an exit button, sizeable,
// with system menu and minimise button. Esc, the shortcut of the pop-up item Sair1, closes it
// from any of its controls; Enter follows the editors' rule (key preview).
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);
    ~TF_Single_Form5() override;

    QToolButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

protected:
    virtual void B_SairClick();
    virtual void Sair1Click();
    // Called from the constructor: lets the application process its pending events once.
    void FormCreate();
    virtual void FormShow();
    void FormDestroy();
    // Sees every key first; true consumes it.
    virtual bool FormKeyPress(QKeyEvent* event);

    void showEvent(QShowEvent* event) override;
};
