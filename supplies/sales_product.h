#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QTabWidget;
class QToolButton;
class QWidget;
class TF_DetailGrid2;

namespace mavren::db {
class Database;
class DataSource;
class Query;
class UpdateSql;
} // namespace mavren::db
namespace mavren::ui {
class DataCheckBox;
class DataEdit;
} // namespace mavren::ui

// What of the material editor the sales product works with.
struct SalesProductEditor {
    TF_DetailGrid2* form = nullptr; // the editor: its MainTable is the material row
    QTabWidget* tabs = nullptr;
    QWidget* page = nullptr;                     // the billing tab among `tabs`, which takes the product's controls
    mavren::ui::DataCheckBox* billing = nullptr; // "Habilita para o Faturamento"
    mavren::ui::DataEdit* family = nullptr;      // the material's family code
    // Saves the material as the editor's commands do, leaving it in editing.
    std::function<void()> saveMaterial;
};

// The sales product of the material that an editor edits (MAVREN_VEN.PRODUTO, linked by
// CODIGO_MATERIAL), on the editor's billing tab: the product dataset Q_Produto with its update
// object, the update of the material's other products, the product's "Linha" and "Grupo ICMS"
// and the command that generates or updates the product.
//
// The command writes the product row, copies its values to the other products and back to the
// material, and has the server set up the product's parameters, all in one transaction of its
// own: a failure at any step leaves the database as before the command, so that no product is
// ever kept without its parameters. The material's own save before it stays committed.
class SalesProduct : public QObject {
    Q_OBJECT
public:
    // Adds the product controls to the editor's billing tab.
    explicit SalesProduct(const SalesProductEditor& editor);
    ~SalesProduct() override;

    // The designed texts.
    static QStringList productSql();
    static QStringList otherProductsSql();

    // Closes Q_Produto, binds the material code and reopens it (the editor's show, and the
    // billing switch). A row inserted and never generated is discarded.
    void reopenProduct();
    // Billing controls and the command's caption as the material's billing flag says (show).
    void updateControls();

    // The billing switch (click of "Habilita para o Faturamento").
    void DBCheckBox4Click();
    // "Gerar Produto" / "Atualizar Produto".
    void SpeedButton7Click();

    mavren::db::Query* Q_Produto;
    mavren::db::UpdateSql* Upd_Produto;
    mavren::db::DataSource* DSQ_Produto;
    mavren::db::Query* Q_AlteraProdutos;

    mavren::ui::DataEdit* DBEdit35; // CODIGO_LINHA of the product
    QToolButton* b_linha;
    mavren::ui::DataEdit* DBEdit39; // CODIGO_GRUPO_ICMS of the product
    QToolButton* SpeedButton8;
    QToolButton* SpeedButton7;

protected:
    void Q_ProdutoAfterInsert();
    void Q_ProdutoBeforePost();
    void Q_ProdutoAfterPost();

private:
    void buildData();
    void buildControls(QWidget* page);
    void enableControls(bool enabled);
    // The new product row of the billing switch: defaults, the family's line, the lowest tax
    // situation and the lowest ICMS group.
    void startProduct();
    // Posts the product, writes it and sets its parameters up (steps the command runs in its
    // own transaction); the caption before it chooses the message.
    void generateProduct();
    mavren::db::Query& material() const;
    mavren::db::Database& database() const;

    QPointer<TF_DetailGrid2> m_form;
    SalesProductEditor m_editor;
};
