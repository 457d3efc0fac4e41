#include "framework/C_PesquisaGlobal2.h"

#include "platform/ui/data/data_grid.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/key_conventions.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

using mavren::ui::guarded;

QPointer<TF_PesquisaGlobal2> F_PesquisaGlobal2;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QObject* owner)
    : FieldSearchDialog(QStringLiteral("F_PesquisaGlobal2"), owner,
                        {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"})
{
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    panelLayout()->addWidget(B_Pesquisa);
    connect(B_Pesquisa, &QToolButton::clicked, this, guarded(this, [this] { B_PesquisaClick(); }));
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style)
{
    prepare(SQL, DefaultField, DefaultOperator, Style, QString());
    return showAndTake(ResultField);
}

void TF_PesquisaGlobal2::showEvent(QShowEvent* event)
{
    FieldSearchDialog::showEvent(event);
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled())
        Word_Search->setFocus();
}

void TF_PesquisaGlobal2::B_PesquisaClick() { search(); }

bool TF_PesquisaGlobal2::FormKeyPress(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        if (m_searchEnabled)
            B_PesquisaClick();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        B_CancelaClick();
        return true;
    }
    if (mavren::ui::isEnterKey(event)) {
        if (Panel1->isAncestorOf(QApplication::focusWidget())) {
            B_PesquisaClick();
            DBGrid1->setFocus();
        } else {
            B_OKClick();
        }
        return true;
    }
    return false;
}
