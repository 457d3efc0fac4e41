#pragma once

#include "framework/C_Filter5.h"

#include <QString>

#include <memory>
#include <vector>

class QLabel;
class TNumEdit;

namespace mavren::db {
class Query;
}

// The copy dialog ("Copiar Material" / "Copiar Serviço"): a new item of the supplies register
// as a copy of an existing one, with its equivalent units, stock rows and observations and,
// when it has one, its first sales product with the product's rows. "&OK" copies and the
// dialog stays open for another copy; "&Cancela" closes it. The copy and the product post run
// in one transaction.
class TF_Copiar_Materiais : public TFilter5 {
    Q_OBJECT
public:
    // `vNomeTela` is the kind word, "Material" or "Serviço"; an empty one is refused.
    // A widget owner is the dialog's parent; the list passes the library's application
    // object, which then owns it.
    TF_Copiar_Materiais(QObject* owner, const QString& vNomeTela);
    ~TF_Copiar_Materiais() override;

    // Posts the new material's product document; raises when the post was refused.
    static void PostaWebHookProduto(const QString& codigo);

    QString vChamou;
    double vSQ_Material = 0;
    bool geraNumero = true;

    QLabel* originCodeLabel;
    TNumEdit* edt_CodigoOrigem;
    QToolButton* b_CodigoOrigem;
    QLabel* txt_DescricaoOrigem;
    QLabel* newCodeLabel;
    TNumEdit* edt_NovoCodigo;

    mavren::db::Query* Q_DescricaoMaterial;
    // The copy blocks, in the order they run.
    mavren::db::Query* Q_InsereMaterial;
    mavren::db::Query* Q_InsereUnidadeEquivalente;
    mavren::db::Query* Q_InsereEstoque;
    mavren::db::Query* Q_InsereObsMaterial;
    mavren::db::Query* Q_InsereProduto;
    mavren::db::Query* Q_InsereComposicao;
    mavren::db::Query* Q_InsereComposicaoRastreabilidade;
    mavren::db::Query* Q_InsereGrupoProdutos;
    mavren::db::Query* Q_InsereProdutoPCP;
    mavren::db::Query* Q_InsereComposicaoCertificado;
    mavren::db::Query* Q_InsereTabelaNutricional;
    mavren::db::Query* Q_InsereProdSimilarPallet;
    mavren::db::Query* Q_InsereCotaVendaProduto;

protected:
    void SpeedButton2Click() override;
    bool FormKeyPress(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildQueries();
    // "M" or "S", the first letter of the kind word.
    QString kindLetter() const;
    void b_CodigoOrigemClick();
    void edt_CodigoOrigemExit();
    void reopenDescription();
    void checkCodeRange();
    void copyItem();
    void runCopyBlocks();
};
