/*
 * Shows a dataset's rows in a table view through a DataSetModel and keeps the grid's current cell
 * in step with the dataset's current record. A custom delegate draws check box columns and asks
 * the draw hook for each cell's colours and font. A custom header adds a filter button to
 * filterable columns and flips the sort arrow. Column definitions live in the model;
 * applyColumns() copies their visibility and width into the view. m_following marks moves the grid
 * makes itself, so currentChanged() moves the dataset only for the user's moves, and a failed move
 * is corrected later by a queued followDataSet().
 */
#include "platform/ui/data/data_grid.h"

#include "platform/db/query.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/grid_localizer.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

#include <exception>
#include <utility>

namespace mavren::ui {

namespace {

// The pop-up menu of a cell's editor, in the grid translations' words.
void showEditMenu(QLineEdit* editor, const QPoint& position)
{
    // Parented to the editor and deleted on close, so each right click builds a fresh menu that
    // never outlives its editor.
    auto* menu = new QMenu(editor);
    menu->setObjectName(QStringLiteral("GridEditMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Each item's id serves both as its translation key and as its object name, and the item
    // triggers the editor's own slot.
    const auto item = [&](const char* id, const QString& builtIn, const QKeySequence& key, bool enabled, auto slot) {
        QAction* action = menu->addAction(GridLocalizer::gridText(QString::fromLatin1(id), builtIn));
        action->setObjectName(QString::fromLatin1(id));
        action->setShortcut(key);
        action->setEnabled(enabled);
        QObject::connect(action, &QAction::triggered, editor, slot);
    };
    // Enabling follows the editor's state when the menu opens: a read-only editor offers only Copy
    // and Select all.
    const bool selection = editor->hasSelectedText();
    const bool writable = !editor->isReadOnly();
    item("EditMenuUndo", QStringLiteral("&Desfazer"), QKeySequence::Undo, writable && editor->isUndoAvailable(),
         &QLineEdit::undo);
    item("EditMenuRedo", QStringLiteral("&Refazer"), QKeySequence::Redo, writable && editor->isRedoAvailable(),
         &QLineEdit::redo);
    menu->addSeparator();
    item("EditMenuCut", QStringLiteral("Recor&tar"), QKeySequence::Cut, writable && selection, &QLineEdit::cut);
    item("EditMenuCopy", QStringLiteral("&Copiar"), QKeySequence::Copy, selection, &QLineEdit::copy);
    item("EditMenuPaste", QStringLiteral("C&olar"), QKeySequence::Paste, writable, &QLineEdit::paste);
    item("EditMenuDelete", QStringLiteral("&Excluir"), QKeySequence(), writable && selection, &QLineEdit::del);
    menu->addSeparator();
    item("EditMenuSelectAll", QStringLiteral("Selecionar &tudo"), QKeySequence::SelectAll, !editor->text().isEmpty(),
         &QLineEdit::selectAll);
    // popup() does not block; the menu deletes itself once it closes.
    menu->popup(editor->mapToGlobal(position));
}

} // namespace

// Draws each cell with the style the grid's draw hook gives it; check box columns get a box
// in the middle of the cell, which a click anywhere in the cell (or Space) ticks.
class DataGrid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(DataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only text editors get the grid's menu; other editors keep their own.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(line, &QWidget::customContextMenuRequested, line,
                    [line](const QPoint& position) { showEditMenu(line, position); });
        }
        return editor;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Other columns paint as usual, with the draw hook's colours still applied through
        // initStyleOption().
        if (!m_grid->column(index.column()).isCheckBox()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        QStyleOptionViewItem panel = cell;
        // The cell's background and selection are drawn first, without indicator or text, and then
        // the box alone in the middle.
        panel.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        panel.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, widget);
        QStyleOptionViewItem box = cell;
        box.rect = checkRect(cell);
        // The focus rectangle belongs to the cell, not to the box.
        box.state &= ~QStyle::State_HasFocus;
        // Only Checked draws ticked; partially checked draws as unticked.
        box.state |= cell.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
    }

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        if (!m_grid->column(index.column()).isCheckBox())
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        // A cell the model does not mark as checkable takes no tick.
        if (!(model->flags(index) & Qt::ItemIsUserCheckable))
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A left release anywhere inside the cell ticks, not only on the box; other buttons,
            // or releases outside the cell, do nothing.
            if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
                return false;
            break;
        }
        case QEvent::MouseButtonDblClick:
            // The second click of a double click ticks nothing: the double click is the grid's.
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Space && key != Qt::Key_Select)
                return false;
            break;
        }
        default:
            return false;
        }
        // Toggles from the model's own state: Checked becomes Unchecked, and anything else becomes
        // Checked.
        const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Without a draw hook the style stays Qt's.
        if (!m_grid->m_drawCell)
            return;
        const bool selected = option->state & QStyle::State_Selected;
        const CellStyle style = m_grid->cellStyle(index, selected);
        option->font = style.font;
        // A selected cell's colours go into the highlight roles, which the selection is painted
        // with; an unselected cell gets a background brush only when the hook gave a valid colour.
        if (selected) {
            option->palette.setColor(QPalette::Highlight, style.background);
            option->palette.setColor(QPalette::HighlightedText, style.text);
        } else {
            option->palette.setColor(QPalette::Text, style.text);
            if (style.background.isValid())
                option->backgroundBrush = style.background;
        }
    }

private:
    static QRect checkRect(const QStyleOptionViewItem& cell)
    {
        const QWidget* widget = cell.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const QSize size = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &cell, widget).size();
        // Centred in the cell; the painting uses the same rectangle, so the box drawn is the box
        // that counts as ticked.
        return QStyle::alignedRect(cell.direction, Qt::AlignCenter, size, cell.rect);
    }

    DataGrid* m_grid;
};

// The grid's column titles: a filterable column's title keeps a strip at its right for the
// filter button, which opens the column's value list instead of clicking the title.
class DataGrid::Header : public QHeaderView {
public:
    explicit Header(DataGrid* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid) {}

    // The button's place in a filterable column's title (viewport coordinates); empty otherwise.
    QRect buttonRect(int section) const
    {
        // A hidden or non-filterable column, or an index outside the header, has no button.
        if (section < 0 || !m_grid->column(section).filterable || isSectionHidden(section))
            return {};
        // At most half the section: with a 16-pixel button width, a 40-pixel section keeps 16 and
        // a 20-pixel one gets 10.
        const int width = std::min(buttonWidth(), sectionSize(section) / 2);
        // Right-aligned in the section and as tall as the header; x is in viewport coordinates, so
        // it moves with horizontal scrolling.
        return QRect(sectionViewportPosition(section) + sectionSize(section) - width, 0, width, height());
    }

protected:
    // Ascending shows the arrow pointing up, as the users' other grids show it (Qt points it down).
    void initStyleOptionForIndex(QStyleOptionHeader* option, int section) const override
    {
        QHeaderView::initStyleOptionForIndex(option, section);
        // Swaps the two directions and leaves the no-arrow state as it is.
        if (option->sortIndicator == QStyleOptionHeader::SortDown)
            option->sortIndicator = QStyleOptionHeader::SortUp;
        else if (option->sortIndicator == QStyleOptionHeader::SortUp)
            option->sortIndicator = QStyleOptionHeader::SortDown;
    }

    void paintSection(QPainter* painter, const QRect& rect, int section) const override
    {
        const QRect button = buttonRect(section);
        if (button.isEmpty()) {
            QHeaderView::paintSection(painter, rect, section);
            return;
        }
        // The strip is the section's rightmost button-width pixels.
        const QRect strip(rect.right() - button.width() + 1, rect.top(), button.width(), rect.height());
        painter->save();
        // The title, sort arrow included, is drawn in the section minus the strip; save and
        // restore keep the base's painter changes out of the strip.
        QHeaderView::paintSection(painter, rect.adjusted(0, 0, -button.width(), 0), section);
        painter->restore();
        // The strip is drawn as a header section of its own, always enabled.
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = strip;
        option.section = section;
        option.state |= QStyle::State_Enabled;
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
        // A filtered column's arrow in the selection colour.
        const bool filtered = m_grid->dataModel()->columnFilter(m_grid->column(section).fieldName).has_value();
        QStyleOption arrow;
        arrow.initFrom(this);
        // A square 4 pixels narrower than the strip, centred in it: a 16-pixel strip gives a 12 by
        // 12 arrow.
        arrow.rect = QStyle::alignedRect(layoutDirection(), Qt::AlignCenter,
                                         QSize(button.width() - 4, button.width() - 4), strip);
        if (filtered)
            arrow.palette.setColor(QPalette::ButtonText, palette().color(QPalette::Highlight));
        // A small framed button, apart from the sort arrow.
        painter->save();
        // A one-pixel frame around the arrow, filled with the base colour.
        const QRect frame = arrow.rect.adjusted(-1, -1, 1, 1);
        painter->fillRect(frame, palette().color(QPalette::Base));
        painter->setPen(palette().color(filtered ? QPalette::Highlight : QPalette::Mid));
        painter->drawRect(frame.adjusted(0, 0, -1, -1));
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, this);
        painter->restore();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const int section = logicalIndexAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && buttonRect(section).contains(event->position().toPoint())) {
            // Remembered, so that the release following this press is swallowed.
            m_buttonPressed = true;
            event->accept();
            // The menu's errors go to the guard; the press is not passed on, so it neither clicks
            // the section nor sorts.
            runGuarded(m_grid, [&] { m_grid->showColumnFilterMenu(section); });
            return;
        }
        QHeaderView::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The press opened the filter's list: its release clicks no title.
        if (std::exchange(m_buttonPressed, false)) {
            event->accept();
            return;
        }
        QHeaderView::mouseReleaseEvent(event);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // A double click on the button does nothing in the header either.
        if (buttonRect(logicalIndexAt(event->position().toPoint())).contains(event->position().toPoint())) {
            event->accept();
            return;
        }
        QHeaderView::mouseDoubleClickEvent(event);
    }

private:
    // At least 14 pixels, and wider with larger fonts.
    int buttonWidth() const { return std::max(14, fontMetrics().height()); }

    DataGrid* m_grid;
    bool m_buttonPressed = false;
};

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), m_model(new DataSetModel(this))
{
    // filterButtonRect() casts the horizontal header to Header, so it has to stay the one
    // installed here.
    setHorizontalHeader(new Header(this));
    setModel(m_model);
    setItemDelegate(new Delegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    // Goes through setReadOnly() so the model and the edit triggers start out in step.
    setReadOnly(false);
    // After a rebuild, the column settings are applied to the view again, the current cell follows
    // the dataset and the sort arrow is restored.
    connect(m_model, &DataSetModel::rebuilt, this, [this] {
        applyColumns();
        followDataSet();
        showSortIndicator();
    });
    connect(m_model, &DataSetModel::dataSetScrolled, this, &DataGrid::followDataSet);
    connect(m_model, &DataSetModel::sortingChanged, this, [this] {
        showSortIndicator();
        // The current record, wherever the sort put it, stays in view.
        if (currentIndex().isValid())
            scrollTo(currentIndex());
        emit sortingChanged(m_model->sortColumn(), m_model->sortOrder());
    });
    connect(m_model, &DataSetModel::columnFiltersChanged, this, [this] {
        horizontalHeader()->viewport()->update();
        if (currentIndex().isValid())
            scrollTo(currentIndex());
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::onTitleClicked);
    // Every vertical scroll reports the new top row.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit topRowChanged(topRow()); });
}

DataGrid::~DataGrid() = default;

int DataGrid::addColumn(const QString& fieldName, const QString& caption, int width)
{
    GridColumn c;
    c.fieldName = fieldName;
    c.caption = caption;
    c.width = width;
    return addColumn(c);
}

int DataGrid::addColumn(const GridColumn& column)
{
    // While the model has no columns of its own, the first added column starts a new list instead
    // of extending the model's current columns.
    QList<GridColumn> list = m_model->hasOwnColumns() ? m_model->columns() : QList<GridColumn>{};
    list.append(column);
    m_model->setColumns(list);
    // The new column's index: adding a third column returns 2.
    return int(list.size()) - 1;
}

void DataGrid::setColumns(const QList<GridColumn>& columns)
{
    m_model->setColumns(columns);
}

void DataGrid::setColumn(int column, const GridColumn& definition)
{
    m_model->setColumn(column, definition);
    // The view's visibility and width are applied again at once for the changed definition.
    applyColumns();
}

void DataGrid::setColumnVisible(const QString& fieldName, bool visible)
{
    const int c = columnOf(fieldName);
    // An unknown field name changes nothing.
    if (c < 0)
        return;
    GridColumn d = column(c);
    d.visible = visible;
    setColumn(c, d);
}

void DataGrid::setColumnReadOnly(const QString& fieldName, bool readOnly)
{
    const int c = columnOf(fieldName);
    if (c < 0)
        return;
    GridColumn d = column(c);
    d.readOnly = readOnly;
    setColumn(c, d);
}

void DataGrid::setColumnDisplayFormat(const QString& fieldName, const QString& format)
{
    const int c = columnOf(fieldName);
    if (c < 0)
        return;
    GridColumn d = column(c);
    d.displayFormat = format;
    setColumn(c, d);
}

void DataGrid::setReadOnly(bool readOnly)
{
    m_model->setReadOnly(readOnly);
    // A writable grid edits on the platform edit key, on any typed key or on a click in the
    // already selected cell; a double click is no edit trigger.
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                            | QAbstractItemView::SelectedClicked);
}

void DataGrid::setDrawCellHandler(DrawCellHandler handler)
{
    m_drawCell = std::move(handler);
    // A new hook gets its own chance to report one error.
    m_drawErrorReported = false;
    viewport()->update();
}

CellStyle DataGrid::cellStyle(const QModelIndex& index, bool selected) const
{
    const QPalette& p = palette();
    CellStyle style{selected ? p.color(QPalette::HighlightedText) : p.color(QPalette::Text),
                    selected ? p.color(QPalette::Highlight) : QColor(), font()};
    const db::Query* q = dataSet();
    const int row = m_model->dataSetRow(index.row());
    // No hook, no dataset, or a model row with no dataset row: the grid's own colours.
    if (!m_drawCell || !q || row < 0)
        return style;
    // The hook sees the dataset row, the column and its field name, the selection and whether this
    // is the current row.
    const GridCell cell{GridRow(*q, row), index.column(), m_model->column(index.column()).fieldName, selected,
                        index.row() == m_model->currentRow()};
    try {
        m_drawCell(cell, style);
    } catch (...) {
        // Painting cannot show a message: the error is reported once, after the paint, and
        // the cell keeps the grid's own colours.
        if (!m_drawErrorReported) {
            // The const_cast is needed because painting runs through const methods; only the
            // report flag and the queued report change.
            auto* self = const_cast<DataGrid*>(this);
            self->m_drawErrorReported = true;
            // Queued, so the error is handled after painting ends; the exception_ptr keeps the
            // exception object alive until then.
            QMetaObject::invokeMethod(
                self, [self, error = std::current_exception()] { handleEventException(self, error); },
                Qt::QueuedConnection);
        }
        // Built anew, since the hook may have changed the style before it threw.
        return CellStyle{selected ? p.color(QPalette::HighlightedText) : p.color(QPalette::Text),
                         selected ? p.color(QPalette::Highlight) : QColor(), font()};
    }
    return style;
}

QString DataGrid::noDataText() const
{
    return GridLocalizer::gridText(QStringLiteral("GridNoDataInfoText"), QStringLiteral("<Nenhum dado para exibir>"));
}

void DataGrid::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    // A grid with rows needs nothing more; an empty one shows the no-data text 8 pixels below the
    // top, in the disabled text colour.
    if (m_model->rowCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop, noDataText());
}

void DataGrid::setTitleSorting(bool on)
{
    m_titleSorting = on;
    // Turning title sorting off also removes a sort already applied.
    if (!on && m_model->sortColumn() >= 0)
        m_model->clearSort();
    showSortIndicator();
}

void DataGrid::onTitleClicked(int column)
{
    // titleClicked is emitted whether or not title sorting is on.
    emit titleClicked(column, m_model->column(column).fieldName);
    if (!m_titleSorting)
        return;
    // A new column sorts ascending; the sorted one turns the other way.
    const bool again = m_model->sortColumn() == column && m_model->sortOrder() == Qt::AscendingOrder;
    // A column sorted ascending turns descending on a click and ascending again on the next one.
    sortByColumn(column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void DataGrid::showSortIndicator()
{
    QHeaderView* header = horizontalHeader();
    const int column = m_model->sortColumn();
    // The arrow shows only while the model has a sort column.
    header->setSortIndicatorShown(column >= 0);
    // No section: no arrow, also in a style that draws one for a hidden indicator.
    header->setSortIndicator(column, m_model->sortOrder());
}

QRect DataGrid::filterButtonRect(int column) const
{
    // Relies on the Header the constructor installs.
    return static_cast<const Header*>(horizontalHeader())->buttonRect(column);
}

void DataGrid::showColumnFilterMenu(int column)
{
    const GridColumn c = m_model->column(column);
    // A column that is not filterable opens nothing.
    if (!c.filterable)
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("GridFilterMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // No value means no filter; a filter holding an invalid QVariant stands for blanks.
    const std::optional<QVariant> current = m_model->columnFilter(c.fieldName);
    const auto item = [&](const QString& text, bool checked, auto choose) {
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        action->setChecked(checked);
        // Each choice runs inside the event guard, so an error from the model's filter call is
        // shown as a message.
        connect(action, &QAction::triggered, this, [this, choose] { runGuarded(this, choose); });
    };
    const QString field = c.fieldName;
    item(GridLocalizer::gridText(QStringLiteral("GridFilterAll"), QStringLiteral("(Todos)")), !current.has_value(),
         [this, field] { m_model->clearColumnFilter(field); });
    for (const QVariant& value : m_model->columnValues(column)) {
        // An invalid QVariant in the value list is the blanks entry.
        const bool blank = !value.isValid();
        const QString text = blank
            ? GridLocalizer::gridText(QStringLiteral("GridFilterBlanks"), QStringLiteral("(Vazios)"))
            : m_model->displayText(column, value);
        // Blanks are checked when the filter itself is invalid; any other entry when the filter
        // equals its value.
        const bool checked = current.has_value() && (blank ? !current->isValid() : *current == value);
        item(text, checked, [this, field, value] { m_model->setColumnFilter(field, value); });
    }
    QHeaderView* header = horizontalHeader();
    // The menu opens at the title's left edge, just below the header.
    const QPoint below(header->sectionViewportPosition(column), header->height());
    menu->popup(header->viewport()->mapToGlobal(below));
}

int DataGrid::topRow() const
{
    // The model row at the top edge of the viewport, -1 when there is none.
    return rowAt(0);
}

int DataGrid::visibleRowCount() const
{
    const int h = verticalHeader()->defaultSectionSize();
    // Counts only whole rows of the default height: 205 pixels at 20 per row gives 10; a zero
    // height gives 0 instead of dividing by zero.
    return h > 0 ? viewport()->height() / h : 0;
}

void DataGrid::applyColumns()
{
    const QList<GridColumn> list = m_model->columns();
    for (int c = 0; c < list.size(); ++c) {
        setColumnHidden(c, !list[c].visible);
        // A width of 0 or less keeps the view's current width.
        if (list[c].width > 0)
            setColumnWidth(c, list[c].width);
    }
}

void DataGrid::followDataSet()
{
    const db::Query* q = dataSet();
    // An absent or inactive dataset clears the current cell.
    const int row = q && q->isActive() ? m_model->currentRow() : -1;
    // Makes currentChanged() ignore this move, which comes from the dataset.
    m_following = true;
    if (row < 0) {
        setCurrentIndex(QModelIndex());
    } else {
        // Keeps the column the user was in; with no current cell, the last column there was one
        // in.
        int column = currentIndex().isValid() ? currentIndex().column() : m_lastColumn;
        // Out of range or hidden: the first visible column, so with columns 0 and 1 hidden out of
        // 3 this is 2; if all are hidden the loop stops at the last.
        if (column < 0 || column >= m_model->columnCount() || isColumnHidden(column)) {
            column = 0;
            while (column < m_model->columnCount() - 1 && isColumnHidden(column))
                ++column;
        }
        setCurrentIndex(m_model->index(row, column));
    }
    m_following = false;
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Remembered even for the grid's own moves, so followDataSet() can return to it after a
    // rebuild clears the index.
    if (current.isValid())
        m_lastColumn = current.column();
    if (m_following || !current.isValid())
        return;
    db::Query* q = dataSet();
    const int row = m_model->dataSetRow(current.row());
    if (!q || !q->isActive() || row < 0)
        return;
    const bool inserting = q->state() == db::Query::State::Insert;
    // Already on that record there is nothing to move, unless the dataset is inserting, in which
    // case the seek still runs.
    if (row == q->at() && !inserting)
        return;
    m_following = true;
    // runGuarded reports the seek's errors and returns whether it completed; m_following keeps the
    // model's resulting signals from moving the dataset again.
    const bool moved = runGuarded(this, [&] { m_model->seekDataSetRow(row); });
    m_following = false;
    // Back on the dataset's row when it could not move (a post that failed), after the
    // mouse or key event that moved the grid is done with its index (leaving a new record
    // rebuilds the rows under that index).
    if (!moved || inserting || m_model->currentRow() != current.row())
        QMetaObject::invokeMethod(this, &DataGrid::followDataSet, Qt::QueuedConnection);
}

} // namespace mavren::ui
