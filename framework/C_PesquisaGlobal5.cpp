#include "framework/C_PesquisaGlobal5.h"

#include "framework/C_Global_Form5.h"
#include "platform/db/abort.h"
#include "platform/db/query.h"
#include "platform/ui/data/data_grid.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/key_conventions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

using mavren::ui::guarded;

QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QObject* owner)
    : FieldSearchDialog(QStringLiteral("F_PesquisaGlobal5"), owner,
                        {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"})
{
    B_Localiza = addToolBarButton(ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                  QStringLiteral("Localiza um registro"));
    B_Localiza->setEnabled(false);
    connect(B_Localiza, &QToolButton::clicked, this, guarded(this, [this] { B_LocalizaClick(); }));
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString& text) { B_Localiza->setEnabled(!text.isEmpty()); });
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField)
{
    prepare(SQL, DefaultField, DefaultOperator, Style, OrderField);
    return showAndTake(ResultField);
}

void TF_PesquisaGlobal5::showEvent(QShowEvent* event)
{
    FieldSearchDialog::showEvent(event);
    if (m_style == pgWordSearch) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::openQuery()
{
    Query->open();
    for (const QString& name : Query->fieldNames())
        if (name.toUpper() == QLatin1String("ROWID"))
            DBGrid1->setColumnVisible(name, false);
}

void TF_PesquisaGlobal5::afterSearch()
{
    if (Query->recordCount() == 1) {
        B_OKClick();
    } else if (Query->recordCount() >= 2) {
        Query->first();
        throw mavren::Abort();
    }
}

void TF_PesquisaGlobal5::B_LocalizaClick() { search(); }

bool TF_PesquisaGlobal5::FormKeyPress(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        if (m_searchEnabled)
            B_LocalizaClick();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        B_CancelaClick();
        return true;
    }
    if (mavren::ui::isEnterKey(event)) {
        if (QApplication::focusWidget() == Word_Search) {
            B_LocalizaClick();
            DBGrid1->setFocus();
        } else {
            B_OKClick();
        }
        return true;
    }
    return false;
}
