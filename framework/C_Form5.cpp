/*
 * Builds the single-window tool base on top of TF_Global_Form5. The constructor lifts the base's
 * fixed size, puts an exit button at the front of the toolbar, and adds a pop-up menu whose Esc
 * item reaches the same close path. It then wires the handlers through guarded and runs FormCreate
 * last. FormShow runs on each non-spontaneous show, and FormDestroy runs from the destructor.
 */
#include "framework/C_Form5.h"

#include "platform/ui/event_guard.h"
#include "platform/ui/key_conventions.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>

using mavren::ui::guarded;
using mavren::ui::runGuarded;

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // These two calls undo the setFixedSize(398, 210) of TF_Global_Form5, so the window can be
    // resized; resize keeps the same starting size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(398, 210);

    B_Sair = new QToolButton(ToolBar1);
    B_Sair->setObjectName(QStringLiteral("B_Sair"));
    B_Sair->setText(QStringLiteral("&Sair"));
    B_Sair->setToolTip(QStringLiteral("Fechar a tela"));
    B_Sair->setAutoRaise(true);
    B_Sair->setFocusPolicy(Qt::NoFocus);
    B_Sair->setCursor(Qt::PointingHandCursor);
    // Index 0 is the action holding the base's Panel_Separator_1, so the exit button comes before
    // the separator; if the toolbar had no action, value(0) gives null and the button is appended.
    ToolBar1->insertWidget(ToolBar1->actions().value(0), B_Sair);

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = addMenuItem(PopupMenu3, "Sair1", QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape));
    addAction(Sair1); // the shortcut works while the menu is closed, from any control
    popUpOnRightClick(this, PopupMenu3);

    connect(B_Sair, &QToolButton::clicked, this, guarded(this, [this] { B_SairClick(); }));
    connect(Sair1, &QAction::triggered, this, guarded(this, [this] { Sair1Click(); }));
    mavren::ui::setKeyPreview(this, [this](QKeyEvent* event) { return FormKeyPress(event); });

    runGuarded(this, [this] { FormCreate(); });
}

TF_Single_Form5::~TF_Single_Form5()
{
    runGuarded(this, [this] { FormDestroy(); });
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::Sair1Click()
{
    // Going through the button's click runs the guarded clicked connection, so an override of
    // B_SairClick also decides what Esc does.
    B_Sair->click();
}

void TF_Single_Form5::FormCreate()
{
    QCoreApplication::processEvents();
}

void TF_Single_Form5::FormShow() {}

void TF_Single_Form5::FormDestroy() {}

bool TF_Single_Form5::FormKeyPress(QKeyEvent* event)
{
    // Returning true consumes the key before the focused control sees it.
    return mavren::ui::applyEnterRule(this, event, mavren::ui::EnterRule::KeepMemoEnter);
}

void TF_Single_Form5::showEvent(QShowEvent* event)
{
    TF_Global_Form5::showEvent(event);
    if (!event->spontaneous()) // not when the window manager restores a minimised window
        runGuarded(this, [this] { FormShow(); });
}
