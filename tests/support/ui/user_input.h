#pragma once

// Mouse input as the window system delivers it, and what a pop-up menu offers.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStringList>
#include <QTest>

namespace mavren::test {

// A right click as the window system delivers it: a context menu event on the widget.
inline void rightClick(QWidget* widget)
{
    const QPoint at = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

// Clicks an item of a shown pop-up menu.
inline void clickMenuItem(QMenu* menu, QAction* item)
{
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

// A double click as a user makes it: a click, then the second press that the window system
// delivers as a double click, and its release.
inline void doubleClick(QWidget* widget, const QPoint& at)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    if (widget->isVisible())
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

// An item of a pop-up menu as "caption|shortcut".
inline QStringList menuItems(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions())
        out << a->text() + u'|' + a->shortcut().toString();
    return out;
}

} // namespace mavren::test
