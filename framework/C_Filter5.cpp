/*
 * Builds the parameter-dialog base. Each button first finishes the focused control through
 * leaveActiveControl and only then ends the modal run with done(). An exception from that exit
 * therefore skips done() and leaves the dialog open.
 */
#include "framework/C_Filter5.h"

#include "platform/ui/control_exit.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/key_conventions.h"

#include <QKeyEvent>
#include <QToolButton>

using mavren::ui::guarded;

TFilter5::TFilter5(QWidget* parent) : ToolBarDialog(parent)
{
    setObjectName(QStringLiteral("Filter5"));
    setWindowTitle(QStringLiteral("Filter5"));
    SpeedButton2 = addToolBarButton(ToolBar1, QStringLiteral("SpeedButton2"), QStringLiteral("&OK"));
    SpeedButton1 = addToolBarButton(ToolBar1, QStringLiteral("SpeedButton1"), QStringLiteral("&Cancela"));
    connect(SpeedButton2, &QToolButton::clicked, this, guarded(this, [this] { SpeedButton2Click(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, guarded(this, [this] { SpeedButton1Click(); }));
    mavren::ui::setKeyPreview(this, [this](QKeyEvent* event) { return FormKeyPress(event); });

    // Unlike TFilter's fixed size, resize() gives only a starting size, so the user can still
    // resize the dialog.
    resize(405, 187);
}

void TFilter5::SpeedButton2Click()
{
    mavren::ui::leaveActiveControl(this);
    done(QDialog::Accepted);
}

void TFilter5::SpeedButton1Click()
{
    mavren::ui::leaveActiveControl(this);
    done(QDialog::Rejected);
}

bool TFilter5::FormKeyPress(QKeyEvent* event)
{
    // MemoMovesOn makes Enter leave a memo too, rather than adding a line.
    return mavren::ui::applyEnterRule(this, event, mavren::ui::EnterRule::MemoMovesOn);
}
