/*
 * Builds the small OK/Cancela dialog base on the toolbar dialog. Both buttons only close it, so
 * the modal result stays whatever a derived dialog set, and the key preview applies the Enter rule
 * that leaves Enter to memos.
 */
#include "framework/C_Filter.h"

#include "platform/ui/event_guard.h"
#include "platform/ui/key_conventions.h"

#include <QKeyEvent>
#include <QToolButton>

using mavren::ui::guarded;

TFilter::TFilter(QWidget* parent) : ToolBarDialog(parent)
{
    setObjectName(QStringLiteral("Filter"));
    setWindowTitle(QStringLiteral("Filter"));
    B_OK = addToolBarButton(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = addToolBarButton(ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    connect(B_OK, &QToolButton::clicked, this, guarded(this, [this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, guarded(this, [this] { B_CancelaClick(); }));
    mavren::ui::setKeyPreview(this, [this](QKeyEvent* event) { return FormKeyPress(event); });

    // A fixed size: the user cannot resize the dialog.
    setFixedSize(356, 148);
}

void TFilter::B_OKClick()
{
    close();
}

void TFilter::B_CancelaClick()
{
    close();
}

bool TFilter::FormKeyPress(QKeyEvent* event)
{
    // In a memo, KeepMemoEnter lets Enter add a line instead of moving on.
    return mavren::ui::applyEnterRule(this, event, mavren::ui::EnterRule::KeepMemoEnter);
}
