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
class DataRadioGroup;
} // namespace mavren::ui

// The row dialog of one storage row of the material (Q_Enderecamento): its storeroom, address,
// unit, minimum and maximum, whether it is active, its identification and XYZ class. The
// storeroom of a saved row cannot change. An address the storeroom does not have is said so and
// left out; an inactive one is refused.
class TF_SuprimentosDetalheEnderecamento : public MaterialRowDialog {
    Q_OBJECT
public:
    // `source` is the editor's data source of its storage rows.
    TF_SuprimentosDetalheEnderecamento(QWidget* parent, mavren::db::DataSource* source, mavren::db::Query* material);

    mavren::ui::DataEdit* DBEdit1; // CODIGO_ALMOXARIFADO
    QToolButton* b_almoxarifado;
    mavren::ui::DataEdit* DBEdit2; // ENDERECAMENTO
    QToolButton* b_enderecamento;
    mavren::ui::DataEdit* DBEdit11; // CODIGO_UNIDADE_MEDIDA
    QToolButton* b_unidade;
    mavren::ui::DataCheckBox* DBCheckBoxAtivo; // ATIVO
    mavren::ui::DataEdit* DBEdit3;             // CODIGO_IDENTIFICACAO
    QToolButton* b_identificacao;
    mavren::ui::DataRadioGroup* DBRadioGroupXYZ; // the storage row's XYZ

protected:
    void FormShow() override;
    // Saves and closes, then re-reads the storage rows for the joined names and permission.
    void B_GravaClick() override;
};
