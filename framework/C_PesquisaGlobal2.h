#pragma once

#include "framework/C_PesquisaGlobalBase.h"

#include <QPointer>

// The look-up dialog over the caller's statement, searched by any of its columns. Operators,
// counted from 1 by Open: "Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>".
//
// Keys, anywhere in the dialog: F3 searches (pgWordSearch); Enter searches and focuses the
// grid in the search panel and accepts elsewhere; Esc cancels.
class TF_PesquisaGlobal2 : public FieldSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QObject* owner = nullptr);

    QToolButton* B_Pesquisa;

    // ResultField, DefaultField and DefaultOperator count from 1. The value of the result
    // column of the chosen row, or Null. An error opening the statement leaves before the
    // dialog is shown.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

protected:
    void B_PesquisaClick();
    void showEvent(QShowEvent* event) override;
    QToolButton* searchButton() const override { return B_Pesquisa; }
};

extern QPointer<TF_PesquisaGlobal2> F_PesquisaGlobal2;
