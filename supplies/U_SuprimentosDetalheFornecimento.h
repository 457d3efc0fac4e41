#pragma once

#include "supplies/row_dialogs.h"

class QToolButton;

namespace mavren::db {
class DataSource;
class Query;
} // namespace mavren::db
namespace mavren::ui {
class DataEdit;
class DataLookupComboBox;
} // namespace mavren::ui

// The row dialog of one supplier link of the material (Q_Fornecimento): the supplier, how it
// names and codes the material, its unit (from the list's units) and its own classification.
class TF_SuprimentosDetalheFornecimento : public MaterialRowDialog {
    Q_OBJECT
public:
    // `source` is the editor's data source of its supplier links; `units` the list's units.
    TF_SuprimentosDetalheFornecimento(QWidget* parent, mavren::db::DataSource* source, mavren::db::Query* material,
                                      mavren::db::DataSource* units);

    mavren::ui::DataEdit* DBEdit1; // CODIGO_FORNECEDOR
    QToolButton* b_fornecedor;
    mavren::ui::DataLookupComboBox* DBLookupComboBoxUnidade; // CODIGO_UNIDADE_MEDIDA

protected:
    void FormShow() override;
};
