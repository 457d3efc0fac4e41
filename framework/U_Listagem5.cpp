/*
 * Builds the printed listing of a data grid on the default report frame. CriaRelatorio reads the
 * grid's dataset and columns and passes each column to addColumn. addColumn adds a header label
 * and a data-aware text that share their x and width. It turns the page to landscape when a column
 * first overflows portrait. installListagem5 registers a runner that creates, fills, titles and
 * previews a new report for each print request.
 */
#include "framework/U_Listagem5.h"

#include "framework/C_EntryGrid2.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/data/data_grid.h"
#include "platform/ui/library_application.h"

#include <QHeaderView>

#include <memory>
#include <QTableView>

TF_Listagem5::TF_Listagem5(QObject* owner) : TF_Relatorio_Default5(owner)
{
    setObjectName(QStringLiteral("F_Listagem5"));
}

bool TF_Listagem5::addColumn(const QString& caption, const QString& fieldName, int width, Qt::Alignment alignment)
{
    QRPrintable* label = ColumnHeaderBand1.addPrintable(QRPrintable::Kind::Label);
    label->autoSize = false;
    label->caption = caption;
    label->bold = true;
    label->rect.setWidth(width);
    label->rect.setHeight(ColumnHeaderBand1.height);
    label->alignment = alignment;
    label->transparent = true;

    QRPrintable* text = DetailBand1.addPrintable(QRPrintable::Kind::DBText);
    text->autoSize = false;
    text->fieldName = fieldName;
    // The data text takes the label's x, so each value prints under its header.
    text->rect = QRect(label->rect.x(), 0, width, DetailBand1.height);
    text->alignment = alignment;

    const int right = text->rect.x() + text->rect.width();
    // m_turned makes the page turn only once, so a later overflowing column does not shift the
    // footer again. After the turn, the same right edge is tested again against the wider band.
    if (right > bandWidth() && orientation() == Orientation::Portrait && !m_turned) {
        m_turned = true;
        setOrientation(Orientation::Landscape);
        for (QRPrintable* moved : {QRLabel5, QRSysData1, QRLabel6, QRSysData2})
            moved->rect.translate(328, 0);
    }
    // A column that overflows even the turned page is removed from both bands.
    if (right > bandWidth()) {
        ColumnHeaderBand1.remove(label);
        DetailBand1.remove(text);
        return false;
    }
    return true;
}

void TF_Listagem5::CriaRelatorio(QTableView* cxGridTV)
{
    auto* grid = qobject_cast<mavren::ui::DataGrid*>(cxGridTV);
    DataSet = grid ? grid->dataSet() : nullptr;
    if (!DataSet)
        return;
    const QList<mavren::ui::GridColumn> columns = grid->columns();
    for (int c = 0; c < columns.size(); ++c) {
        const mavren::ui::GridColumn& column = columns[c];
        // String, Float and DateTime fields print right-aligned. Date, Boolean and Blob fields,
        // and columns with no matching field, stay left-aligned.
        Qt::Alignment alignment = Qt::AlignLeft;
        if (const mavren::db::Field* field = DataSet->findField(column.fieldName)) {
            switch (field->type()) {
            case mavren::db::Field::Type::String:
            case mavren::db::Field::Type::Float:
            case mavren::db::Field::Type::DateTime:
                alignment = Qt::AlignRight;
                break;
            case mavren::db::Field::Type::Date:
            case mavren::db::Field::Type::Boolean:
            case mavren::db::Field::Type::Blob:
                break;
            }
        }
        // A hidden column is printed like a visible one, at the width it would have.
        int width = column.width;
        // A negative width means no fixed width. The view's current width is used instead, or the
        // header's default size for a hidden column.
        if (width < 0)
            width = grid->isColumnHidden(c) ? grid->horizontalHeader()->defaultSectionSize() : grid->columnWidth(c);
        addColumn(column.caption.isEmpty() ? column.fieldName : column.caption, column.fieldName, width, alignment);
    }
}

void installListagem5()
{
    setListagemRunner([](QTableView* gridView, const QString& titulo) {
        // Owned by the application object while it lives; freed when the preview closes or
        // anything fails.
        std::unique_ptr<TF_Listagem5> report(new TF_Listagem5(mavren::ui::LibraryApplication::instance()));
        report->CriaRelatorio(gridView);
        report->QRLabel1->caption = titulo;
        report->Preview();
    });
}
