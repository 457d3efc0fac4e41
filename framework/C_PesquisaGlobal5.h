#pragma once

#include "framework/C_PesquisaGlobalBase.h"

#include <QPointer>

// The look-up dialog of TF_PesquisaGlobal2's kind that also accepts a search's single hit at
// once, hides ROWID columns and takes an initial order column. Operators, counted from 1:
// "Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>".
//
// Keys, anywhere in the dialog: F3 searches (pgWordSearch); Enter searches and focuses the
// grid in the search text and accepts elsewhere; Esc cancels. "&Localizar" is enabled only
// while the search text is not empty; the keys search also with an empty text.
class TF_PesquisaGlobal5 : public FieldSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QObject* owner = nullptr);

    QToolButton* B_Localiza;

    // As TF_PesquisaGlobal2::Open, with an order column (empty for none).
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString& OrderField);

protected:
    void B_LocalizaClick();
    bool FormKeyPress(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    QToolButton* searchButton() const override { return B_Localiza; }
    bool removesRowId() const override { return true; }
    void openQuery() override;
    void afterSearch() override;
};

extern QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;
