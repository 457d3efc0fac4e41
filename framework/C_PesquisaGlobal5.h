#pragma once

#include "framework/C_PesquisaGlobalBase.h"

#include <QPointer>

// The look-up dialog of TF_PesquisaGlobal2's kind that also accepts a search's single hit at
// once, hides ROWID columns and takes an initial order column. Operators, counted from 1:
// "Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>".
//
// Keys: those of LocatingSearchDialog; F3 searches only with pgWordSearch.
class TF_PesquisaGlobal5 : public LocatingSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QObject* owner = nullptr);

    // As TF_PesquisaGlobal2::Open, with an order column (empty for none).
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString& OrderField);

protected:
    void showEvent(QShowEvent* event) override;
    bool removesRowId() const override { return true; }
    void openQuery() override;
};

extern QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;
