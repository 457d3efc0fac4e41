#include "framework/C_Filter.h"

#include "framework/C_Global_Form5.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/key_conventions.h"

#include <QKeyEvent>
#include <QToolButton>

using mavren::ui::guarded;

TFilter::TFilter(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Filter"));
    setWindowTitle(QStringLiteral("Filter"));
    const CommonToolBar bar = buildCommonToolBar(this);
    Panel_ToolBar = bar.Panel_ToolBar;
    Panel_TopToolBar = bar.Panel_TopToolBar;
    ToolBar1 = bar.ToolBar1;
    Bevel_Panel = bar.Bevel_Panel;
    m_clientArea = bar.clientArea;

    B_OK = addToolBarButton(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = addToolBarButton(ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    connect(B_OK, &QToolButton::clicked, this, guarded(this, [this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, guarded(this, [this] { B_CancelaClick(); }));
    mavren::ui::setKeyPreview(this, [this](QKeyEvent* event) { return FormKeyPress(event); });

    setFixedSize(356, 148);
}

void TFilter::B_OKClick() { close(); }

void TFilter::B_CancelaClick() { close(); }

bool TFilter::FormKeyPress(QKeyEvent* event)
{
    return mavren::ui::applyEnterRule(this, event, mavren::ui::EnterRule::KeepMemoEnter);
}

void TFilter::keyPressEvent(QKeyEvent* event)
{
    if (!ignoreDialogKeys(event))
        QDialog::keyPressEvent(event);
}
