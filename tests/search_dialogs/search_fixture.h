#pragma once

// A "Data_Base" on the test program's own database with a small table whose names hold the
// characters a search must take literally.
#include "tests/support/db_session.h"
#include "tests/support/ui/modal_helper.h"

#include "platform/db/query.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QVariant>

#include <memory>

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

class SearchDatabaseTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        session = DbSession::dataBase();
        session->run("DROP TABLE IF EXISTS srch_item");
        session->run("CREATE TABLE srch_item (codigo numeric PRIMARY KEY, nome varchar(40), ativo numeric(1))");
        session->run("INSERT INTO srch_item VALUES (1, 'PARAFUSO', 1), (2, 'PORCA', 1), (3, 'D''ÁVILA', 0), "
             "(4, '50% OFF', 1), (5, '500 OFF', 1), (6, 'A_B', 1), (7, 'AXB', 0), (8, 'C:\\TEMP', 1), "
             "(9, NULL, 1)");
        session->commit();
    }

    void TearDown() override
    {
        session.reset();
        WidgetTest::TearDown();
    }

    std::unique_ptr<DbSession> session;
};

} // namespace mavren::test
