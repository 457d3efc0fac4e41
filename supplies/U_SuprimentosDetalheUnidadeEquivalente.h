#pragma once

#include "supplies/row_dialogs.h"

class QLabel;
class QToolButton;

namespace mavren::db {
class DataSource;
class Query;
} // namespace mavren::db
namespace mavren::ui {
class DataEdit;
class DataRadioGroup;
} // namespace mavren::ui

// The row dialog of one equivalent unit of the material (Q_Unidade_Equivalente): the unit, its
// factor and the method, with the proportion they make with the material's main unit written
// out ("1 KG = 10 CX").
class TF_SuprimentosDetalheUnidadeEquivalente : public MaterialRowDialog {
    Q_OBJECT
public:
    // `source` is the editor's data source of its equivalent units.
    TF_SuprimentosDetalheUnidadeEquivalente(QWidget* parent, mavren::db::DataSource* source,
                                            mavren::db::Query* material);

    mavren::ui::DataEdit* DBEdit11; // CODIGO_UNIDADE_MEDIDA
    QToolButton* b_unidade;
    mavren::ui::DataEdit* DBEdit1;                   // FATOR_CONVERSAO
    mavren::ui::DataRadioGroup* AdrockDBRadioGroup4; // METODO_CONVERSAO_UNIDADE: "E" smaller, "A" larger
    QLabel* lbResultado;                             // the proportion

    // Writes the proportion of the row's unit and factor with the material's main unit.
    void writeProportion();

protected:
    void FormShow() override;
};
