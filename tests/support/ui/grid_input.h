#pragma once

// A user's clicks on a data grid's titles and on a column's filter button.
#include "tests/support/ui/user_input.h"

#include "platform/ui/data/data_grid.h"

#include <QHeaderView>

namespace mavren::test {

// A click on a column's title, near its left edge (or `fromRight` pixels from its right edge).
inline void clickTitle(QTableView* grid, int column, int fromRight = -1)
{
    QHeaderView* header = grid->horizontalHeader();
    const int left = header->sectionViewportPosition(column);
    const int x = fromRight < 0 ? left + 10 : left + header->sectionSize(column) - fromRight;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

// Clicks a column's filter button; the value list it opened (none when it has no button).
inline QMenu* openColumnFilter(ui::DataGrid* grid, int column)
{
    const QRect button = grid->filterButtonRect(column);
    if (button.isEmpty())
        return nullptr;
    // The list chosen from before is gone first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, button.center());
    for (QMenu* menu : grid->findChildren<QMenu*>(QStringLiteral("GridFilterMenu")))
        if (menu->isVisible())
            return menu;
    return nullptr;
}

// A filter list's choices, the chosen one marked with "*".
inline QStringList filterChoices(const QMenu* menu)
{
    QStringList list;
    for (const QAction* action : menu->actions())
        list << action->text() + (action->isChecked() ? QStringLiteral("*") : QString());
    return list;
}

// Clicks the choice of that text; false when the list has none.
inline bool chooseFilter(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text) {
            clickMenuItem(menu, action);
            return true;
        }
    return false;
}

} // namespace mavren::test
