#pragma once

#include "framework/C_DetailGrid2.h"

#include <QPointer>

class QToolButton;
class TF_SuprimentosDetalhe;

namespace mavren::db {
class DataSource;
} // namespace mavren::db
namespace mavren::ui {
class DataEdit;
class DataLookupComboBox;
} // namespace mavren::ui

// The row dialog of one supplier link of the material (Q_Fornecimento): the supplier, how it
// names and codes the material, its unit (from the list's units) and its own classification.
class TF_SuprimentosDetalheFornecimento : public TF_DetailGrid2 {
    Q_OBJECT
public:
    // `source` is the editor's data source of its supplier links.
    TF_SuprimentosDetalheFornecimento(TF_SuprimentosDetalhe* editor, mavren::db::DataSource* source);

    mavren::ui::DataEdit* DBEdit1; // CODIGO_FORNECEDOR
    QToolButton* b_fornecedor;
    mavren::ui::DataLookupComboBox* DBLookupComboBoxUnidade; // CODIGO_UNIDADE_MEDIDA

protected:
    void FormShow() override;
};
