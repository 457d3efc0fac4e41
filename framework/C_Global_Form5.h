#pragma once

#include <QDialog>

class QAction;
class QFrame;
class QKeyEvent;
class QKeySequence;
class QMenu;
class QToolBar;
class QToolButton;
class QVBoxLayout;

// The toolbar every small base form carries: a white 37-pixel panel across the top holding a
// 5-pixel white strip, the 30-pixel toolbar and a bottom rule. Below it lies the client area,
// where derived forms put their controls.
struct CommonToolBar {
    QFrame* Panel_ToolBar = nullptr;
    QFrame* Panel_TopToolBar = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QFrame* Bevel_Panel = nullptr;
    QWidget* clientArea = nullptr;
};

// Lays the toolbar and an empty client area out on `form`.
CommonToolBar buildCommonToolBar(QWidget* form);

// A flat toolbar button with a navy bold caption. Like the original speed buttons it never
// takes the focus, so the focused control stays the form's active control.
QToolButton* addToolBarButton(QToolBar* toolBar, const QString& objectName, const QString& caption,
                              const QString& hint = QString());

// An item of a form's pop-up menu. With a key, the shortcut belongs to the item's window: it
// works from any control once the form adds the item to itself (QWidget::addAction), also
// while the menu is closed.
QAction* addMenuItem(QMenu* menu, const char* objectName, const QString& caption, const QKeySequence& key);

// `menu` pops up where the form is right-clicked.
void popUpOnRightClick(QWidget* form, QMenu* menu);

// QDialog clicks a default button on Enter and closes on Esc; the library's forms do neither
// by themselves. True (the key ignored) for those two keys.
bool ignoreDialogKeys(QKeyEvent* event);

// What the small base forms share: a dialog with the common toolbar over its client area, on
// which Enter and Esc do nothing of their own (QDialog would click a default button or close);
// the bases that have key rules apply them through their key preview.
class ToolBarDialog : public QDialog {
    Q_OBJECT
public:
    QWidget* clientArea() const { return m_toolBar.clientArea; }

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QToolBar* ToolBar1;
    QFrame* Bevel_Panel;

protected:
    explicit ToolBarDialog(QWidget* parent = nullptr);

    void keyPressEvent(QKeyEvent* event) override;

private:
    CommonToolBar m_toolBar;
};

// A layout-only base: the toolbar with a one-pixel separator, a single border, centred.
// It has no handlers and no key rules of its own.
class TF_Global_Form5 : public ToolBarDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    QFrame* Panel_Separator_1;
};
