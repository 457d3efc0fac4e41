#pragma once

#include "supplies/row_dialogs.h"

class QToolButton;

namespace mavren::db {
class DataSource;
class Query;
} // namespace mavren::db
namespace mavren::ui {
class DataCheckBox;
class DataEdit;
} // namespace mavren::ui

// The row dialog of one unit conversion of the material (Q_Conversao_Unidade). The material's
// main unit keeps its unit and factor: only its "Padrão" can change. A material has one
// default unit: "&Novo" and "&Grava" refuse a second one.
class TF_SuprimentosDetalheConversaoUnidade : public MaterialRowDialog {
    Q_OBJECT
public:
    // `source` is the editor's data source of its conversions.
    TF_SuprimentosDetalheConversaoUnidade(QWidget* parent, mavren::db::DataSource* source, mavren::db::Query* material);

    mavren::ui::DataEdit* DBEdit11; // UNIDADE_MEDIDA_CONVERSAO
    QToolButton* b_unidade;
    mavren::ui::DataEdit* DBEdit1;         // FATOR_CONVERSAO
    mavren::ui::DataCheckBox* DBCheckBox1; // UNIDADE_DEFAULT

protected:
    void FormShow() override;
    void B_NovoClick() override;
    void B_GravaClick() override;

private:
    // Refuses, with its message, a default unit while another unit of the material is one.
    void checkDefaultUnit();
};
