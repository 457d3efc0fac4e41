#pragma once

#include "framework/C_DetailGrid2.h"

#include <QPointer>

class TF_SuprimentosDetalhe;

namespace mavren::db {
class DataSource;
} // namespace mavren::db
namespace mavren::ui {
class DataEdit;
class DataMemo;
} // namespace mavren::ui

// The row dialog of one observation of the material (Q_Observacao_Material). The database
// stamps the date and user of an observation, so closing the dialog re-reads the observations.
class TF_SuprimentosDetalheObservacao : public TF_DetailGrid2 {
    Q_OBJECT
public:
    // `source` is the editor's data source of its observations.
    TF_SuprimentosDetalheObservacao(TF_SuprimentosDetalhe* editor, mavren::db::DataSource* source);

    mavren::ui::DataEdit* DBEditCodigo; // ID_OBSERVACAO_MATERIAL, display only
    mavren::ui::DataMemo* DBMemo1;      // OBSERVACAO

protected:
    // Focuses the memo; nothing else of the base's show.
    void FormShow() override;
    // The base's unsaved-changes prompt; then, when the dialog closes, the observations again.
    bool FormClose() override;

private:
    QPointer<TF_SuprimentosDetalhe> m_editor;
    QPointer<mavren::db::DataSource> m_source;
};
