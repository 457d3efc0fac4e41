/*
 * Tests the keyboard helpers: moving a grid's current cell to the next column, telling grids and
 * memos apart, moving the focus to the next control that can take it, a key preview that sees keys
 * before the focused control, and deciding which keys count as Enter. Each test builds its widgets
 * on the stack, and where focus matters it shows the window and waits until it is active.
 */
#include "tests/support/ui/modal_helper.h"

#include "platform/ui/key_conventions.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

using namespace mavren::test;
using namespace mavren::ui;

namespace {
class KeyConventionsTest : public WidgetTest {};
} // namespace

TEST_F(KeyConventionsTest, NextColumnFollowsDisplayOrderSkipsHiddenAndWraps)
{
    QStandardItemModel model(3, 4);
    QTableView grid;
    grid.setModel(&model);
    grid.setColumnHidden(2, true);
    // moveSection(3, 0) puts logical column 3 first, and column 2 is hidden, so the visible order
    // is 3, 0, 1.
    grid.horizontalHeader()->moveSection(3, 0); // display order: 3, 0, 1, (2 hidden)
    grid.setCurrentIndex(model.index(1, 3));
    // Starting at column 3, the moves give 0, then 1, then wrap past the last visible column to 3
    // and on to 0, always keeping row 1.
    const int expected[] = {0, 1, 3, 0};
    for (int column : expected) {
        moveToNextColumn(&grid);
        EXPECT_EQ(grid.currentIndex().row(), 1);
        EXPECT_EQ(grid.currentIndex().column(), column);
    }
    QStandardItemModel empty(0, 4);
    grid.setModel(&empty);
    // With no rows there is no cell to select, so the current index stays invalid.
    moveToNextColumn(&grid); // no rows: nothing to select, no crash
    EXPECT_FALSE(grid.currentIndex().isValid());
}

TEST_F(KeyConventionsTest, WhatCountsAsGridAndMemo)
{
    QTableView table;
    QTableView libraryGrid;
    // A table marked as the library grid no longer counts as a standard grid, and a tree view
    // never does.
    markGridLibraryGrid(&libraryGrid);
    QTreeView tree;
    QTextEdit memo;
    QPlainTextEdit plainMemo;
    QLineEdit edit;
    EXPECT_TRUE(isStandardDataGrid(&table));
    EXPECT_FALSE(isStandardDataGrid(&libraryGrid));
    EXPECT_FALSE(isStandardDataGrid(&tree));
    EXPECT_TRUE(isMemo(&memo));
    EXPECT_TRUE(isMemo(&plainMemo));
    EXPECT_FALSE(isMemo(&edit));
}

TEST_F(KeyConventionsTest, NextControlSkipsWhatCannotTakeTheFocusAndWraps)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* disabled = new QLineEdit(&window);
    disabled->setEnabled(false);
    auto* hidden = new QLineEdit(&window);
    auto* noFocus = new QPushButton(QStringLiteral("b"), &window);
    noFocus->setFocusPolicy(Qt::NoFocus);
    auto* last = new QLineEdit(&window);
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(disabled), static_cast<QWidget*>(hidden),
                       static_cast<QWidget*>(noFocus), static_cast<QWidget*>(last)})
        layout->addWidget(w);
    ASSERT_TRUE(showActive(&window));
    hidden->hide();
    first->setFocus();
    // From first, the disabled, hidden and no-focus controls are skipped, so the focus lands on
    // last; from last, the search wraps back to first.
    EXPECT_TRUE(focusNextControl(&window));
    EXPECT_TRUE(last->hasFocus());
    EXPECT_TRUE(focusNextControl(&window));
    EXPECT_TRUE(first->hasFocus());
}

TEST_F(KeyConventionsTest, PreviewSeesEachKeyOnceBeforeTheFocusedControl)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    layout->addWidget(edit);
    QStringList seen;
    setKeyPreview(&window, [&](QKeyEvent* e) {
        seen << e->text();
        // Returning true consumes the key so the edit never gets it, while false lets the key
        // reach the edit.
        return e->key() == Qt::Key_Z; // consumed: the edit never gets it
    });
    ASSERT_TRUE(showActive(&window));
    edit->setFocus();
    // F5 is ignored by the edit and travels up to the window: still seen once.
    QTest::keyClick(edit, Qt::Key_F5);
    QTest::keyClicks(edit, QStringLiteral("azb"));
    // F5 has empty text, so the first entry is an empty string; z is seen but consumed, so the
    // edit holds "ab".
    EXPECT_EQ(seen, (QStringList{QString(), QStringLiteral("a"), QStringLiteral("z"), QStringLiteral("b")}));
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));

    // An empty preview removes it, so z reaches the edit and `seen` stays at four entries.
    setKeyPreview(&window, {});
    QTest::keyClicks(edit, QStringLiteral("z"));
    EXPECT_EQ(edit->text(), QStringLiteral("abz"));
    EXPECT_EQ(seen.size(), 4);
}

TEST_F(KeyConventionsTest, EnterKeyIsReturnOrKeypadEnterWithoutCtrlOrAlt)
{
    // Shift does not stop Return from counting as Enter, Ctrl or Alt does, keypad Enter counts,
    // and Tab never does.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool enter;
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, true},    {Qt::Key_Enter, Qt::KeypadModifier, true},
        {Qt::Key_Return, Qt::ShiftModifier, true}, {Qt::Key_Return, Qt::ControlModifier, false},
        {Qt::Key_Return, Qt::AltModifier, false},  {Qt::Key_Tab, Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(isEnterKey(&event), c.enter) << c.key << " " << c.modifiers;
    }
}
