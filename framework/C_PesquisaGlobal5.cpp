/*
 * A locating look-up dialog that adds an initial order column and hides ROWID. Open passes
 * OrderField to prepare, and openQuery hides every ROWID column after each open. The base's
 * prepare, search and title order all reopen through openQuery. On show, the focus goes to the
 * text field in word-search style and to the grid otherwise.
 */
#include "framework/C_PesquisaGlobal5.h"

#include "platform/db/query.h"
#include "platform/ui/data/data_grid.h"

#include <QLineEdit>

QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QObject* owner)
    : LocatingSearchDialog(QStringLiteral("F_PesquisaGlobal5"), owner)
{}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField)
{
    prepare(SQL, DefaultField, DefaultOperator, Style, OrderField);
    return showAndTake(ResultField);
}

void TF_PesquisaGlobal5::showEvent(QShowEvent* event)
{
    LocatingSearchDialog::showEvent(event);
    if (m_style == pgWordSearch) {
        Word_Search->setFocus();
        // The old text is selected so typing replaces it.
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::openQuery()
{
    Query->open();
    // The match ignores case, so "RowId" or "rowid" columns are hidden too.
    for (const QString& name : Query->fieldNames())
        if (name.toUpper() == QLatin1String("ROWID"))
            DBGrid1->setColumnVisible(name, false);
}
