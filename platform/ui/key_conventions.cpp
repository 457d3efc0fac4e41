/*
 * Implements the key preview as a single application-wide event filter that maps top-level windows
 * to their handlers. A handler is called only when the key press reaches the focused control. The
 * file also holds the Enter conventions. applyEnterRule() picks between focusNextControl() and
 * moveToNextColumn() from the rule, the focused widget and whether that widget sits in a standard
 * data grid. A grid is standard unless markGridLibraryGrid() set the property on it.
 */
#include "platform/ui/key_conventions.h"

#include "platform/ui/event_guard.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTextEdit>

namespace mavren::ui {

namespace {

constexpr const char* gridLibraryProperty = "mavren_gridLibraryGrid";

// The one application-wide filter behind every window's key preview. A key press travels from
// the focused control up to its window, and application filters see each step; the preview
// acts on the first step only, where the receiver is the control that has the focus.
class KeyPreviewFilter : public QObject {
public:
    // Created on first use with the application as parent, so it dies with it; null while there is
    // no application object.
    static KeyPreviewFilter* instance()
    {
        static QPointer<KeyPreviewFilter> filter;
        if (!filter && qApp) {
            filter = new KeyPreviewFilter(qApp);
            qApp->installEventFilter(filter);
        }
        return filter.data();
    }

    void set(QWidget* window, KeyPreviewHandler handler)
    {
        if (!handler) {
            m_handlers.remove(window);
            return;
        }
        // The destroyed connection is made only for a window new to the map, so replacing a
        // handler adds no second connection.
        if (!m_handlers.contains(window))
            connect(window, &QObject::destroyed, this, [this, window] { m_handlers.remove(window); });
        m_handlers.insert(window, std::move(handler));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every other event passes untouched, and so does every key while no window has a handler.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || m_handlers.isEmpty())
            return false;
        auto* receiver = static_cast<QWidget*>(watched);
        QWidget* window = receiver->window();
        const auto it = m_handlers.constFind(window);
        if (it == m_handlers.constEnd())
            return false;
        QWidget* focus = window->focusWidget();
        // Example: with the focus in a line edit, the press seen at the line edit is handled and
        // the one seen at its parent frame is not. A window without a focus widget handles the
        // press at itself.
        const bool firstStep = focus ? receiver == focus : receiver == window;
        if (!firstStep)
            return false;
        KeyPreviewHandler handler = it.value(); // the handler may replace itself
        // Starts true, so a handler that throws still consumes the key.
        bool consumed = true;
        runGuarded(window, [&] { consumed = handler(static_cast<QKeyEvent*>(event)); });
        return consumed;
    }

private:
    using QObject::QObject;
    QHash<QWidget*, KeyPreviewHandler> m_handlers;
};

// Stops below the window, so it never finds a grid that holds the window.
QTableView* standardGridOf(QWidget* widget)
{
    // A cell editor belongs to its grid.
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget())
        if (isStandardDataGrid(w))
            return static_cast<QTableView*>(w);
    return nullptr;
}

} // namespace

void setKeyPreview(QWidget* window, KeyPreviewHandler handler)
{
    if (window)
        if (KeyPreviewFilter* filter = KeyPreviewFilter::instance())
            filter->set(window, std::move(handler));
}

bool isEnterKey(const QKeyEvent* event)
{
    // Shift is allowed; only Ctrl or Alt rule the key out.
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool applyEnterRule(QWidget* window, QKeyEvent* event, EnterRule rule)
{
    if (!isEnterKey(event))
        return false;
    // window->window() lets any widget of the window be passed in.
    QWidget* active = window->window()->focusWidget();
    if (!active) {
        if (rule == EnterRule::MemoMovesOn)
            return false;
        focusNextControl(window);
        return true;
    }
    if (QTableView* grid = standardGridOf(active)) {
        moveToNextColumn(grid);
        // Returning false lets the grid still receive the key after the column has moved.
        return false;
    }
    if (rule == EnterRule::KeepMemoEnter && isMemo(active))
        return false;
    if (rule == EnterRule::MemoMovesOn) {
        // A failure while moving on is ignored; exits run inside the guard and report their
        // own errors.
        try {
            focusNextControl(window);
        } catch (...) {
        }
        return true;
    }
    focusNextControl(window);
    return true;
}

bool isStandardDataGrid(const QWidget* widget)
{
    return qobject_cast<const QTableView*>(widget) && !widget->property(gridLibraryProperty).toBool();
}

void markGridLibraryGrid(QWidget* grid)
{
    if (grid)
        grid->setProperty(gridLibraryProperty, true);
}

bool isMemo(const QWidget* widget)
{
    return qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

void moveToNextColumn(QTableView* grid)
{
    QAbstractItemModel* model = grid ? grid->model() : nullptr;
    if (!model)
        return;
    QHeaderView* header = grid->horizontalHeader();
    const int count = header->count();
    if (count == 0 || model->rowCount(grid->rootIndex()) == 0)
        return;
    const QModelIndex current = grid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    // Without a current index, visual is -1, so the first step lands on display column 0 and row 0
    // is used.
    const int visual = current.isValid() ? header->visualIndex(current.column()) : -1;
    for (int step = 1; step <= count; ++step) {
        // Example: with four columns and the current one at display position 3, step 1 gives
        // (3+1)%4 = 0, the first column. At step count the loop comes back to the current column,
        // so the current column stays when all the others are hidden.
        const int logical = header->logicalIndex((visual + step) % count);
        if (!header->isSectionHidden(logical)) {
            grid->setCurrentIndex(model->index(row, logical, grid->rootIndex()));
            return;
        }
    }
}

bool focusNextControl(QWidget* window)
{
    QWidget* top = window->window();
    QWidget* start = top->focusWidget() ? top->focusWidget() : top;
    QWidget* w = start;
    for (;;) {
        w = w->nextInFocusChain();
        // Reaching start again or a null link means no candidate was found.
        if (!w || w == start)
            return false;
        // A candidate must belong to the same window and not be the window itself. It must take
        // Tab focus, have no focus proxy, and be visible and enabled.
        if (w->window() == top && w != top && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy()
            && w->isVisibleTo(top) && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
}

} // namespace mavren::ui
