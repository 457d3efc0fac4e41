#pragma once

#include "framework/C_DetailGrid2.h"

#include <QPointer>
#include <QString>

class QTabWidget;
class QWidget;

namespace mavren::db {
class DataSource;
class Query;
class UpdateSql;
} // namespace mavren::db
namespace mavren::ui {
class DataEdit;
}

class TF_Suprimentos;

// The record editor of one material or service of a supplies list. Its data controls show the
// list's DS_Material, so the list's handlers on Q_Material (new code, validation, product
// mirror, default stock row) run on every insert and post the editor makes, and they reach
// this editor's tabs and fields to show the user what to correct.
//
// The editor holds what the product webhook needs to know of the save in progress:
// Tipo_Operacao ("I" insert, "U" change, "N" none) and EnviaWebHooks ("S" post, "N" do not).
// The list sets them; closing the editor resets both to "N".
class TF_SuprimentosDetalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    // `list` is the supplies list whose rows the editor edits; the editor never reaches another.
    explicit TF_SuprimentosDetalhe(TF_Suprimentos* list, QWidget* parent = nullptr);
    ~TF_SuprimentosDetalhe() override;

    TF_Suprimentos* list() const { return m_list; }

    QString Tipo_Operacao = QStringLiteral("N");
    QString EnviaWebHooks = QStringLiteral("N");

    // The stock rows of the edited material (MAVREN_MAT.ESTOQUE), parameter MATERIAL, with
    // cached updates through Upd_Enderecamento.
    mavren::db::Query* Q_Enderecamento;
    mavren::db::UpdateSql* Upd_Enderecamento;
    mavren::db::DataSource* DS_Enderecamento;

    // Header.
    mavren::ui::DataEdit* DBEdit1;    // CODIGO_MATERIAL
    mavren::ui::DataEdit* DBEditDesc; // NOME

    QTabWidget* PageControl1;
    QWidget* TabSheet1; // "Geral"
    QWidget* TabSheet3; // "Estoque"
    QWidget* TabSheet9; // "Fiscal"

    mavren::ui::DataEdit* DBEdit18;  // ID_LAYOUT_EXP (Geral)
    mavren::ui::DataEdit* DBEdit19;  // PESO_BRUTO (Geral)
    mavren::ui::DataEdit* DBEdit20;  // PESO_LIQUIDO (Geral)
    mavren::ui::DataEdit* DBEdit13;  // CODIGO_ALMOXARIFADO (Estoque)
    mavren::ui::DataEdit* DBEdit25;  // CODIGO_TIPO_EFD (Fiscal)
    mavren::ui::DataEdit* DBEditANP; // CODIGO_PRODUTO_ANP (Fiscal)

    // Makes `page` the active tab when the editor is showing.
    void showPage(QWidget* page);
    // Gives `control` the focus when it can take it: enabled, visible with its window.
    static bool focusIfPossible(QWidget* control);

protected:
    void FormShow() override;
    // Asks nothing: unsaved edits are discarded, and the webhook state is reset.
    bool FormClose() override;

    // A labelled data edit of `field` on `page`, bound to the list's DS_Material.
    mavren::ui::DataEdit* addFieldEdit(QWidget* page, const char* name, const QString& label, const QString& field);

private:
    void buildStockRows();

    QPointer<TF_Suprimentos> m_list;
};
