#pragma once

#include "supplies/row_dialogs.h"

namespace mavren::db {
class DataSource;
class Query;
} // namespace mavren::db
namespace mavren::ui {
class DataEdit;
class DataMemo;
} // namespace mavren::ui

// The row dialog of one observation of the material (Q_Observacao_Material). The database
// stamps the date and user of an observation, so closing the dialog re-reads the observations.
class TF_SuprimentosDetalheObservacao : public MaterialRowDialog {
    Q_OBJECT
public:
    // `source` is the editor's data source of its observations.
    TF_SuprimentosDetalheObservacao(QWidget* parent, mavren::db::DataSource* source, mavren::db::Query* material);

    mavren::ui::DataEdit* DBEditCodigo; // ID_OBSERVACAO_MATERIAL, display only
    mavren::ui::DataMemo* DBMemo1;      // OBSERVACAO

protected:
    // Focuses the memo; nothing else of the base's show.
    void FormShow() override;
    // The base's unsaved-changes prompt; then, when the dialog closes, the observations again.
    bool FormClose() override;
};
