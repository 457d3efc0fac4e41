/*
 * A column-searched look-up dialog on FieldSearchDialog with nine operators and an extra
 * "Pesquisar" button that runs the base search. Open prepares and opens the caller's statement,
 * then shows the dialog modally and returns the result column's value. On show, the text field
 * gets the focus only when the panel is shown.
 */
#include "framework/C_PesquisaGlobal2.h"

#include "framework/C_Global_Form5.h"
#include "platform/ui/event_guard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

using mavren::ui::guarded;

QPointer<TF_PesquisaGlobal2> F_PesquisaGlobal2;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QObject* owner)
    : FieldSearchDialog(QStringLiteral("F_PesquisaGlobal2"), owner,
                        {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"},
                        QStringLiteral("Pesquisar"))
{
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    // The button goes after the case radio buttons. searchButton() returns it, so prepare hides it
    // together with the panel outside pgWordSearch.
    panelLayout()->addWidget(B_Pesquisa);
    connect(B_Pesquisa, &QToolButton::clicked, this, guarded(this, [this] { B_PesquisaClick(); }));
    popUpOnRightClick(this, PopupMenu1);
    popUpOnRightClick(Panel1, PopupMenu2);
    popUpOnRightClick(Word_Search, PopupMenu2);
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style)
{
    // prepare opens the statement, so a failing statement throws here, before exec.
    prepare(SQL, DefaultField, DefaultOperator, Style, QString());
    return showAndTake(ResultField);
}

void TF_PesquisaGlobal2::showEvent(QShowEvent* event)
{
    FieldSearchDialog::showEvent(event);
    // isVisibleTo is false while Panel1 is hidden in the styles without word search, so the focus
    // stays where the dialog puts it.
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled())
        Word_Search->setFocus();
}

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    search();
}
