/*
 * Builds the frame the small base forms share. buildCommonToolBar stacks a fixed-height toolbar
 * panel over a stretching client area on a zero-margin vertical layout. The helpers add buttons,
 * shortcut menu items and a right-click pop-up to it. ToolBarDialog builds the bar in its member
 * initialiser, copies the pointers into its public fields and drops Esc and Enter before QDialog
 * handles them. TF_Global_Form5 adds a separator to the toolbar and fixes the size.
 */
#include "framework/C_Global_Form5.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

CommonToolBar buildCommonToolBar(QWidget* form)
{
    CommonToolBar bar;
    // Constructing the layout with `form` installs it on the form, so this must run once per form,
    // on a form that has no layout yet.
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    bar.Panel_ToolBar = new QFrame(form);
    bar.Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    bar.Panel_ToolBar->setFixedHeight(37);
    // Without auto-fill the white palette would not be painted; the child strips, which do not
    // fill themselves, show this white through.
    bar.Panel_ToolBar->setAutoFillBackground(true);
    QPalette white = bar.Panel_ToolBar->palette();
    white.setColor(QPalette::Window, Qt::white);
    bar.Panel_ToolBar->setPalette(white);
    auto* panelLayout = new QVBoxLayout(bar.Panel_ToolBar);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);

    bar.Panel_TopToolBar = new QFrame(bar.Panel_ToolBar);
    bar.Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    bar.Panel_TopToolBar->setFixedHeight(5);
    panelLayout->addWidget(bar.Panel_TopToolBar);

    bar.ToolBar1 = new QToolBar(bar.Panel_ToolBar);
    bar.ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    bar.ToolBar1->setFixedHeight(30);
    bar.ToolBar1->setMovable(false);
    bar.ToolBar1->setFloatable(false);
    bar.ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar.ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: white; border: 0; }"
                                               "QToolButton { color: navy; font-weight: bold; min-height: 25px; }"
                                               "QToolButton:disabled { color: #a0a0a0; }"));
    panelLayout->addWidget(bar.ToolBar1);

    bar.Bevel_Panel = new QFrame(bar.Panel_ToolBar);
    bar.Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    bar.Bevel_Panel->setFrameShape(QFrame::HLine);
    bar.Bevel_Panel->setFrameShadow(QFrame::Sunken);
    panelLayout->addWidget(bar.Bevel_Panel);

    layout->addWidget(bar.Panel_ToolBar);
    bar.clientArea = new QWidget(form);
    // Stretch 1 gives all extra height to the client area, while the toolbar panel keeps its fixed
    // 37 pixels.
    layout->addWidget(bar.clientArea, 1);
    return bar;
}

QToolButton* addToolBarButton(QToolBar* toolBar, const QString& objectName, const QString& caption, const QString& hint)
{
    auto* button = new QToolButton(toolBar);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    toolBar->addWidget(button);
    return button;
}

QAction* addMenuItem(QMenu* menu, const char* objectName, const QString& caption, const QKeySequence& key)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(objectName));
    // An empty key sequence leaves the item without a shortcut. WindowShortcut makes the key work
    // from any control of the item's window.
    if (!key.isEmpty()) {
        item->setShortcut(key);
        item->setShortcutContext(Qt::WindowShortcut);
    }
    return item;
}

void popUpOnRightClick(QWidget* form, QMenu* menu)
{
    form->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the connection's context, so the connection ends with the menu. The position
    // arrives in form coordinates and popup needs global ones.
    QObject::connect(form, &QWidget::customContextMenuRequested, menu,
                     [form, menu](const QPoint& pos) { menu->popup(form->mapToGlobal(pos)); });
}

// buildCommonToolBar(this) runs after QDialog is constructed, so the dialog is already a valid
// parent for the layout and frames.
ToolBarDialog::ToolBarDialog(QWidget* parent) : QDialog(parent), m_toolBar(buildCommonToolBar(this))
{
    Panel_ToolBar = m_toolBar.Panel_ToolBar;
    Panel_TopToolBar = m_toolBar.Panel_TopToolBar;
    ToolBar1 = m_toolBar.ToolBar1;
    Bevel_Panel = m_toolBar.Bevel_Panel;
}

void ToolBarDialog::keyPressEvent(QKeyEvent* event)
{
    // Other keys get QDialog's usual handling.
    if (!ignoreDialogKeys(event))
        QDialog::keyPressEvent(event);
}

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : ToolBarDialog(parent)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));

    // Added to the toolbar as its first action; TF_Single_Form5 inserts its exit button before
    // this action.
    Panel_Separator_1 = new QFrame(ToolBar1);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFrameShape(QFrame::VLine);
    Panel_Separator_1->setFixedWidth(1);
    ToolBar1->addWidget(Panel_Separator_1);

    // Derived bases that need resizing reset the minimum and maximum size after this.
    setFixedSize(398, 210);
}

bool ignoreDialogKeys(QKeyEvent* event)
{
    // Both Return and keypad Enter count. The event is marked ignored, so this handler does
    // nothing with it and the key passes on to the parent widget.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return true;
    }
    return false;
}
