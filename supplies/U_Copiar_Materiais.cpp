/*
 * Copies one material or service, and the product built on it, to a new code. The origin code's
 * exit checks that the origin exists for the user and proposes the new code, either the next one
 * of the configured code range or the next free value of the material sequence. The copy runs each
 * entry of Blocks as an INSERT ... SELECT in one transaction: the four material blocks always, and
 * the product blocks only when the origin material has a product. Then, for a material, the new
 * code is posted to the product webhook before the commit, so a failing post rolls the copy back.
 */
#include "supplies/U_Copiar_Materiais.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Erro.h"
#include "framework/U_Global_Routines.h"
#include "framework/controls/NumEdit.h"
#include "integration/Webhooks.API.Produtos.h"
#include "integration/delivery_scope.h"
#include "supplies/code_ranges.h"

#include "platform/db/abort.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/control_exit.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/library_application.h"
#include "platform/ui/message_box.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QToolButton>

#include <cmath>
#include <stdexcept>

using mavren::db::Query;
using mavren::ui::informationTitle;
using mavren::ui::messageBox;
using mavren::ui::MessageKind;

namespace {

// What the copy's failure tells the user: the server's own text, but another user's lock in the
// words the error dialog uses for it (the server's is English and says nothing of the record).
QString failureText(const std::exception& e)
{
    // The server's message is the fallback in every case, also when the dialog's own wording for
    // it fails.
    const QString text = QString::fromUtf8(e.what());
    if (!dynamic_cast<const mavren::db::LockNotAvailable*>(&e))
        return text;
    // Only a LockNotAvailable error is reworded; if userErrorText itself throws, the raw text is
    // shown instead of a second failure.
    try {
        return userErrorText(text);
    } catch (...) {
        return text;
    }
}

// The separator between a message's heading and its detail in the dialogs below.
const QString LineBreak = QStringLiteral("\n");

// The material columns a copy takes over unchanged. The copy keeps the origin's situation.
const char* const MaterialColumns =
    "CODIGO_GRUPO, CODIGO_FAMILIA, CODIGO_IDENTIFICACAO, CODIGO_UNIDADE_MEDIDA, NOME, ABC, XYZ, "
    "ENDERECAMENTO, CODIGO_BARRA, ESTOQUE_MINIMO, ESTOQUE_MAXIMO, PERIODO_UTILIZACAO, LEAD_TIME, "
    "AGENDAMENTO_COMPRA, APLICACAO_DIRETA, CONSUMO_ABC, VALOR_RELATIVO, VALOR_ACUMULADO, "
    "QUANTIDADE_ACUMULADA, PERC_IND_QUANTIDADE, PERC_IND_VALOR, PER_ACU_QUANTIDADE, PER_ACU_VALOR, "
    "ULTIMA_CONFERENCIA, PRECO_REVENDA, TIPO_PRODUTO, CODIGO_ANTIGO, REDUCAO_ICMS, "
    "CLASSIFICACAO_FISCAL, SEQUENCIAL_PARAMETROS, CODIGO_SITUACAO_TRIBUTARIA, CODIGO_ALMOXARIFADO, "
    "CODIGO_MARCA, TIPO_MATERIAL, USUARIO_VISTO, FORMA_COMPRA, MINIMO_PARTICIPANTE, "
    "PERMITIR_ALTERACAO_COMPRA, OBSERVACAO, PRECO_VISTA, PRECO_PRAZO, PRECO_ATACADO, CUSTO_MERCADO, "
    "ID_LAYOUT_EXP, SEQUENCIAL_GRUPO_ICMS, TEMPO_REQUISICAO_MATERIAL, ANTIGO_PRECO_VISTA, "
    "ANTIGO_PRECO_PRAZO, ANTIGO_PRECO_ATACADO, ANTIGO_CUSTO_MERCADO, DATA_ALTERACAO, "
    "USUARIO_ALTERACAO, PESO_LIQUIDO, PESO_BRUTO, COMPOSICAO1, COMPOSICAO2, COMPOSICAO3, "
    "RAZAO_SOCIAL_FABRICANTE, CGC_FABRICANTE, PAIS_ORIGEM, ARQUIVO1, ARQUIVO2, ARQUIVO3, ARQUIVO4, "
    "ARQUIVO5, LARGURA, UTILIZA_LOTE_VALIDADE, ID_CLASSIF_PIS_COFINS, NCM, SITUACAO, "
    "ID_CLASSIFICACAO_COFINS, DURABILIDADE_EPI, TIPO_DEVOLUCAO_DEFAULT, TIPO_VALIDACAO_DURABILIDADE, "
    "LOTE_ECONOMICO, ID_CLASSIFICACAO_FISCAL, CONTROLA_COTA_CONSUMO, HABILITA_FATURAMENTO, "
    "ID_TIPO_ITEM_EFD, ID_GENERO_ITEM, CODIGO_EX_IPI, CODIGO_LST, ALIQUOTA_ICMS_INTERNO, "
    "ID_CLASSIFICACAO_ITEM_NFE, DESTACA_IPI_BASE_CALCULO_ICMS";

// The product columns a copy takes over unchanged.
const char* const ProductColumns =
    "SEQUENCIAL_LINHA, CLASSIFICACAO_FISCAL, CODIGO_UNIDADE_MEDIDA, ALIQUOTA_ICMS, ALIQUOTA_IPI, "
    "PESO_BRUTO, PESO_LIQUIDO, ESPECIE_VOLUME, MARCA, DESCRICAO, SEQUENCIAL_GRUPO_ICMS, TRIBUTA_IPI, "
    "DESCRICAO_FATURAMENTO, CODIGO_SITUACAO_TRIBUTARIA, TIPO, DESCRICAO_EXPORTACAO, SIF, "
    "CODIGO_GRUPO, QUANTIDADE_CAIXA, SITUACAO, USUARIO_APROVACAO, DIAS_VALIDADE, DIAS_INCUBACAO, "
    "CODIGO_ALMOXARIFADO, PRECO_VENDA, ALTERADO, CODIGO_UNIDADE_PESO, FORMA_EXPEDICAO, "
    "CUSTO_PRECO_VENDA, ID_TAMANHO, EMBALAGEM, VOLUME, ROMANEIO_COMPOSICAO, SUBSTITUICAO_PIS_COFINS, "
    "METODO_CONVERSAO_UNIDADE, ID_EMBALAGEM, ID_CLASSIFICACAO_FISCAL, SUBSTITUICAO_RETENCAO, "
    "VALOR_UNITARIO_RETENCAO, ALIQUOTA_RETENCAO, DESCONTA_DIFERENCA_ICMS, EMBALAGEM_INDIVIDUAL, "
    "EMBALAGEM_COLETIVA, REGISTRO_ROTULO, DESCRICAO_MINISTERIO, ALTERADO2, QUANTIDADE_EMBALAGEM, "
    "CONVERTE_CAIXA, DESCRICAO_CERTIFICADO, NBM, TIPO_FRETE, CREDITO_PRESUMIDO, COMESTIVEL, "
    "OBSERVACAO, TIPO_CLASSIFICACAO, QUANTIDADE_CAIXA_PALLET, DESCRICAO_ETIQUETA, SEXO, "
    "UTILIZA_PAGAMENTO_ICMS, ID_TIPO_CONSERVACAO, PERMITE_CARREGAR_PRODUCAO_DIA, "
    "REGISTRO_MINISTERIO, CODIGO_TIPO_EMBALAGEM, RENDIMENTO_PADRAO, ID_GRUPO, TARA_PRODUCAO, "
    "PRINCIPAL, QUANTIDADE_MINIMA_PECAS, QUANTIDADE_MAXIMA_PECAS, NATUREZA, "
    "DESTACA_IPI_BASE_CALCULO_ICMS, CODIGO_INAC, TEMPO_INCUBACAO, PERMITE_PESO_PADRAO, HAM, "
    "EMITIR_ETIQUETA, UNIDADE_MEDIDA_INDEA, CODIGO_EMBALAGEM_INDEA, ID_FICHA_TECNICA, "
    "ID_INSPECAO_FEDERAL, PERMITE_PEDIDO_SEM_LEITOR, MOVIMENTACAO_PRODUCAO, TIPO_UNIDADE_EXPEDICAO, "
    "PERMITE_QUARTEIO, PERMITE_CORTE_MENOR, PERMITE_TENDAL, TARA_CARRETILHA, TARA_GANCHEIRA, "
    "APURACAO_QUANTIDADE_EXPEDIDA, RENDIMENTO_COMPOSTO, FATOR_RASTREABILIDADE_DESOSSA, "
    "UTILIZA_GANCHEIRA, VALIDA_PRODUCAO_PESO_PADRAO, VARIACAO_PESO_PADRAO_MINIMO, "
    "VARIACAO_PESO_PADRAO_MAXIMO, PERCENTUAL_LIMITE_PESO, TIPO_PESO_PADRAO, CPE, QUARTO_TRASEIRO, "
    "LIMITE_PESO_MINIMO, LIMITE_PESO_MAXIMO, FORMA_EXPEDICAO_PADRAO, ENDERECAR_AUTOMATICAMENTE, "
    "ID_CAMARA, ID_ENDERECO_ALMOXARIFADO, INGREDIENTES, EXIGE_ETIQUETA_INTERNA, "
    "CODIGO_IDENTIFICACAO, CODIGO_MARCA, CODIGO_FAMILIA, ID_TIPO_ITEM_EFD, "
    "UTILIZA_ATUALIZACAO_ETQ_RECP, TARA_BALANCIM, UTILIZA_PRE_PESAGEM, CALCULA_VALIDADE_SOBRE";

// The families and groups that the list shows the user: those granted to him for maintenance.
// An origin outside them is not his to copy, as he could not see the copy either.
QString grantedToUser(const QString& material = QStringLiteral("M"))
{
    // `material` is the alias of the material table in the query it is joined into: "M" in the
    // description, search and count queries, "MATERIAL" in the copy block that reads from the view
    // under that alias.
    return QStringLiteral("EXISTS (SELECT 1 FROM MAVREN_MAT.GRUPO_USUARIO GU"
                          " WHERE GU.CODIGO_FAMILIA = %1.CODIGO_FAMILIA"
                          " AND GU.CODIGO_GRUPO = %1.CODIGO_GRUPO"
                          " AND GU.USUARIO = TRIM(USER)"
                          " AND GU.MANUTENCAO = 1)")
        .arg(material);
}

// One copy block: INSERT ... SELECT of every origin row of `table` whose `originColumn` equals
// the parameter `originParam`, each copy taking `keyColumns` = `keyValues` (a bound parameter
// or a sequence's next value) ahead of the copied columns.
struct CopyBlock {
    // The form's member that holds this block's query: buildQueries creates the query and stores
    // it through this pointer, and runCopyBlocks reads it back the same way.
    Query* TF_Copiar_Materiais::*component;
    // The query's object name.
    const char* name;
    // The table the copies are inserted into.
    const char* table;
    // Pairs of key column and the value it gets in the copy, in order; each value is a bound
    // parameter of the new row or a sequence's NEXTVAL, so every copied row gets its own id.
    std::initializer_list<std::pair<const char*, const char*>> keys;
    // The columns read from the origin row and written to the copy under the same names, after the
    // key columns.
    const char* columns;
    // The column of the origin rows compared with `originParam`.
    const char* originColumn;
    // The name of the bound parameter, without its colon, that holds the origin's value.
    const char* originParam;
    bool grantedOnly = false; // only an origin row that the user may maintain
    // Where the origin rows are read, named as `table`; `table` itself when null. The material's
    // come from the view, whose situation is the one its block history gives.
    const char* source = nullptr;
};

// In the order they run; the first four copy the material's rows, the rest the product's.
const CopyBlock Blocks[] = {
    {&TF_Copiar_Materiais::Q_InsereMaterial,
     "Q_InsereMaterial",
     "MAVREN_MAT.MATERIAL",
     {{"CODIGO_MATERIAL", ":CODIGO_MATERIAL_NOVO"}},
     MaterialColumns,
     "CODIGO_MATERIAL",
     "CODIGO_MATERIAL",
     true,
     "MAVREN_MAT.V_MATERIAL MATERIAL"},
    {&TF_Copiar_Materiais::Q_InsereUnidadeEquivalente,
     "Q_InsereUnidadeEquivalente",
     "MAVREN_MAT.UNIDADE_EQUIVALENTE",
     {{"ID_UNIDADE_EQUIVALENTE", "MAVREN_MAT.SQ_UNIDADE_EQUIVALENTE.NEXTVAL"},
      {"CODIGO_MATERIAL", ":CODIGO_MATERIAL_NOVO"}},
     "CODIGO_UNIDADE_MEDIDA, FATOR_CONVERSAO, METODO_CONVERSAO_UNIDADE",
     "CODIGO_MATERIAL",
     "CODIGO_MATERIAL"},
    {&TF_Copiar_Materiais::Q_InsereEstoque,
     "Q_InsereEstoque",
     "MAVREN_MAT.ESTOQUE",
     {{"CODIGO_MATERIAL", ":CODIGO_MATERIAL_NOVO"}},
     "CODIGO_ALMOXARIFADO, ID_ENDERECO_ALMOXARIFADO, CODIGO_UNIDADE_MEDIDA, ESTOQUE_MINIMO, ESTOQUE_MAXIMO, ATIVO, "
     "CODIGO_IDENTIFICACAO, XYZ",
     "CODIGO_MATERIAL",
     "CODIGO_MATERIAL"},
    {&TF_Copiar_Materiais::Q_InsereObsMaterial,
     "Q_InsereObsMaterial",
     "MAVREN_MAT.OBSERVACAO_MATERIAL",
     {{"ID_OBSERVACAO_MATERIAL", "MAVREN_MAT.SQ_OBSERVACAO_MATERIAL.NEXTVAL"},
      {"CODIGO_MATERIAL", ":CODIGO_MATERIAL_NOVO"}},
     "DATA, USUARIO, OBSERVACAO",
     "CODIGO_MATERIAL",
     "CODIGO_MATERIAL"},
    {&TF_Copiar_Materiais::Q_InsereProduto,
     "Q_InsereProduto",
     "MAVREN_VEN.PRODUTO",
     {{"SEQUENCIAL_PRODUTO", ":SEQUENCIAL_PRODUTO_NOVO"},
      {"CODIGO_PRODUTO", ":CODIGO_PRODUTO_NOVO"},
      {"CODIGO_MATERIAL", ":CODIGO_MATERIAL_NOVO"},
      {"CODIGO_BARRA", ":CODIGO_BARRA_NOVO"}},
     ProductColumns,
     "SEQUENCIAL_PRODUTO",
     "SEQUENCIAL_PRODUTO"},
    {&TF_Copiar_Materiais::Q_InsereComposicao,
     "Q_InsereComposicao",
     "MAVREN_VEN.COMPOSICAO",
     {{"SEQUENCIAL_COMPOSICAO", "MAVREN_VEN.SQ_COMPOSICAO.NEXTVAL"},
      {"SEQUENCIAL_PRODUTO", ":SEQUENCIAL_PRODUTO_NOVO"}},
     "CODIGO_ALMOXARIFADO, SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE, BAIXA_ESTOQUE, BONIFICADO, PERCENTUAL_FINANCEIRO, "
     "PERCENTUAL_PESO",
     "SEQUENCIAL_PRODUTO",
     "SEQUENCIAL_PRODUTO"},
    {&TF_Copiar_Materiais::Q_InsereComposicaoRastreabilidade,
     "Q_InsereComposicaoRastreabilidade",
     "MAVREN_VEN.COMPOSICAO_RASTREABILIDADE",
     {{"ID_COMPOSICAO_RASTREABILIDADE", "MAVREN_VEN.SQ_COMPOSICAO_RASTREABILIDADE.NEXTVAL"},
      {"SEQUENCIAL_PRODUTO", ":SEQUENCIAL_PRODUTO_NOVO"}},
     "SEQUENCIAL_PRODUTO_FILHO",
     "SEQUENCIAL_PRODUTO",
     "SEQUENCIAL_PRODUTO"},
    {&TF_Copiar_Materiais::Q_InsereGrupoProdutos,
     "Q_InsereGrupoProdutos",
     "MAVREN_VEN.GRUPO_PRODUTO",
     {{"ID_GRUPO_PRODUTO", "MAVREN_VEN.SQ_GRUPO_PRODUTO.NEXTVAL"}, {"SEQUENCIAL_PRODUTO", ":SEQUENCIAL_PRODUTO_NOVO"}},
     "PRODUTO_SUBSTITUIDO",
     "SEQUENCIAL_PRODUTO",
     "SEQUENCIAL_PRODUTO"},
    {&TF_Copiar_Materiais::Q_InsereProdutoPCP,
     "Q_InsereProdutoPCP",
     "MAVREN_VEN.PRODUTO_PCP",
     {{"ID_PRODUTO_PCP", "MAVREN_VEN.SQ_PRODUTO_PCP.NEXTVAL"}, {"SEQUENCIAL_PRODUTO", ":SEQUENCIAL_PRODUTO_NOVO"}},
     "ID_IDIOMA, DESCRICAO, DESCRICAO_MINISTERIO",
     "SEQUENCIAL_PRODUTO",
     "SEQUENCIAL_PRODUTO"},
    {&TF_Copiar_Materiais::Q_InsereComposicaoCertificado,
     "Q_InsereComposicaoCertificado",
     "MAVREN_VEN.COMPOSICAO_CERTIFICADO",
     {{"ID_COMPOSICAO_CERTIFICADO", "MAVREN_VEN.SQ_COMPOSICAO_CERTIFICADO.NEXTVAL"},
      {"SEQUENCIAL_PRODUTO", ":SEQUENCIAL_PRODUTO_NOVO"}},
     "DESCRICAO, QUANTIDADE, PERCENTUAL",
     "SEQUENCIAL_PRODUTO",
     "SEQUENCIAL_PRODUTO"},
    {&TF_Copiar_Materiais::Q_InsereTabelaNutricional,
     "Q_InsereTabelaNutricional",
     "MAVREN_VEN.TABELA_NUTRICIONAL",
     {{"ID_TABELA_NUTRICIONAL", "MAVREN_VEN.SQ_TABELA_NUTRICIONAL.NEXTVAL"},
      {"SEQUENCIAL_PRODUTO", ":SEQUENCIAL_PRODUTO_NOVO"}},
     "DESCRICAO, QUANTIDADE, PERCENTUAL_DIARIO, CODIGO",
     "SEQUENCIAL_PRODUTO",
     "SEQUENCIAL_PRODUTO"},
    {&TF_Copiar_Materiais::Q_InsereProdSimilarPallet,
     "Q_InsereProdSimilarPallet",
     "MAVREN_VEN.PRODUTO_SIMILAR_PALLET",
     {{"ID_PRODUTO_SIMILAR_PALLET", "MAVREN_VEN.SQ_PRODUTO_SIMILAR_PALLET.NEXTVAL"},
      {"SEQUENCIAL_PRODUTO", ":SEQUENCIAL_PRODUTO_NOVO"}},
     "SEQUENCIAL_PRODUTO_FILHO",
     "SEQUENCIAL_PRODUTO",
     "SEQUENCIAL_PRODUTO"},
    {&TF_Copiar_Materiais::Q_InsereCotaVendaProduto,
     "Q_InsereCotaVendaProduto",
     "MAVREN_VEN.COTA_VENDA_PRODUTO",
     {{"ID_COTA_VENDA_PRODUTO", "MAVREN_VEN.SQ_COTA_VENDA_PRODUTO.NEXTVAL"},
      {"SEQUENCIAL_PRODUTO", ":SEQUENCIAL_PRODUTO_NOVO"}},
     "ID_COTA_VENDA",
     "SEQUENCIAL_PRODUTO",
     "SEQUENCIAL_PRODUTO"},
};
// The number of leading Blocks entries that copy the material; runCopyBlocks runs the entries
// before this index for every copy and the rest only when the origin has a product.
constexpr int MaterialBlocks = 4;

// Builds the PL/SQL block of one copy. For the unit block it gives INSERT INTO
// MAVREN_MAT.UNIDADE_EQUIVALENTE (ID_UNIDADE_EQUIVALENTE, CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA,
// ...) SELECT MAVREN_MAT.SQ_UNIDADE_EQUIVALENTE.NEXTVAL, :CODIGO_MATERIAL_NOVO,
// CODIGO_UNIDADE_MEDIDA, ... FROM MAVREN_MAT.UNIDADE_EQUIVALENTE WHERE CODIGO_MATERIAL =
// :CODIGO_MATERIAL.
QStringList blockSql(const CopyBlock& block)
{
    // Both lists are filled from the same pairs, so the n-th key column gets the n-th key value in
    // the INSERT and the SELECT.
    QStringList keyColumns, keyValues;
    for (const auto& [column, value] : block.keys) {
        keyColumns << QString::fromLatin1(column);
        keyValues << QString::fromLatin1(value);
    }
    // The same column list is used in the INSERT and the SELECT, so each copied column lands in
    // its own column.
    const QString columns = QString::fromLatin1(block.columns);
    return {
        QStringLiteral("BEGIN"),
        QStringLiteral("  INSERT INTO %1").arg(QString::fromLatin1(block.table)),
        QStringLiteral("         (%1, %2)").arg(keyColumns.join(QStringLiteral(", ")), columns),
        QStringLiteral("  SELECT %1, %2").arg(keyValues.join(QStringLiteral(", ")), columns),
        QStringLiteral("    FROM %1").arg(QString::fromLatin1(block.source ? block.source : block.table)),
        QStringLiteral("   WHERE %1 = :%2%3;")
            .arg(QString::fromLatin1(block.originColumn), QString::fromLatin1(block.originParam),
                 block.grantedOnly ? QStringLiteral(" AND ") + grantedToUser(QStringLiteral("MATERIAL")) : QString()),
        QStringLiteral("END;"),
    };
}

// The whole code as digits: QString::number(double) would give 1234567 as "1.23457e+06", while
// llround gives "1234567"; the text is used in messages and as the copy's bar code.
QString codeText(double code)
{
    return QString::number(std::llround(code));
}

} // namespace

// `owner` may be a widget parent or, when none, the library application, which then adopts the
// form.
TF_Copiar_Materiais::TF_Copiar_Materiais(QObject* owner, const QString& vNomeTela)
    : TFilter5(qobject_cast<QWidget*>(owner))
{
    // The dialog's name is required: it feeds the window title, the kind letter of the searches
    // and the choice between material and service wording.
    if (vNomeTela.isEmpty())
        throw std::invalid_argument("vNomeTela: Parâmetro deve ser informado.");
    if (!qobject_cast<QWidget*>(owner)) {
        if (auto* application = qobject_cast<mavren::ui::LibraryApplication*>(owner))
            application->adopt(this);
    }
    setObjectName(QStringLiteral("F_Copiar_Materiais"));
    // vChamou is compared with "Material" throughout; any other name is treated as a service.
    vChamou = vNomeTela;
    setWindowTitle(QStringLiteral("Copiar ") + vNomeTela);
    // Set so that the first exit of the origin code draws a new code even if one is typed already.
    geraNumero = true;
    // Controls come before the queries, but nothing here needs a query yet; the exits that open
    // them run only after the form is shown.
    buildControls();
    buildQueries();
}

TF_Copiar_Materiais::~TF_Copiar_Materiais() = default;

void TF_Copiar_Materiais::buildControls()
{
    QWidget* area = clientArea();
    const auto label = [area](const char* name, const QString& text, int x, int y) {
        auto* l = new QLabel(text, area);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(x, y, 120, 16);
        return l;
    };
    const auto number = [area](const char* name, int x, int y) {
        auto* e = new TNumEdit(area);
        e->setObjectName(QString::fromLatin1(name));
        e->setDecimals(0);
        e->setShowSeparator(true);
        e->setGeometry(x, y, 97, 22);
        return e;
    };
    originCodeLabel = label("originCodeLabel", QStringLiteral("Código Origem"), 12, 12);
    edt_CodigoOrigem = number("edt_CodigoOrigem", 12, 30);
    originCodeLabel->setBuddy(edt_CodigoOrigem);
    b_CodigoOrigem = new QToolButton(area);
    b_CodigoOrigem->setObjectName(QStringLiteral("b_CodigoOrigem"));
    b_CodigoOrigem->setText(QStringLiteral("..."));
    b_CodigoOrigem->setFocusPolicy(Qt::NoFocus);
    b_CodigoOrigem->setGeometry(111, 30, 23, 22);

    txt_DescricaoOrigem = new QLabel(area);
    txt_DescricaoOrigem->setObjectName(QStringLiteral("txt_DescricaoOrigem"));
    QFont bold = txt_DescricaoOrigem->font();
    bold.setBold(true);
    txt_DescricaoOrigem->setFont(bold);
    QPalette navy = txt_DescricaoOrigem->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    txt_DescricaoOrigem->setPalette(navy);
    // Room for a whole item name beside the code: a long one takes a second line.
    resize(560, height());
    txt_DescricaoOrigem->setWordWrap(true);
    txt_DescricaoOrigem->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Tall enough for two lines of the bold font plus a small margin, so a wrapped name is not
    // cut.
    txt_DescricaoOrigem->setGeometry(140, 23, 408, QFontMetrics(bold).lineSpacing() * 2 + 4);

    newCodeLabel = label("newCodeLabel", QStringLiteral("Novo Código"), 12, 60);
    edt_NovoCodigo = number("edt_NovoCodigo", 12, 78);
    newCodeLabel->setBuddy(edt_NovoCodigo);

    // Leaving the origin code checks it and may propose a new code; see edt_CodigoOrigemExit.
    edt_CodigoOrigem->setOnExit([this](QWidget*) { edt_CodigoOrigemExit(); });
    // A code typed by hand becomes the code of the copy when the field is left; copyItem and
    // runCopyBlocks use vSQ_Material, not the field.
    edt_NovoCodigo->setOnExit([this](QWidget*) { vSQ_Material = edt_NovoCodigo->value(); });
    // The click goes through guarded, so an Abort or error thrown by the search or the exit does
    // not escape the signal.
    connect(b_CodigoOrigem, &QToolButton::clicked, this, mavren::ui::guarded(this, [this] { b_CodigoOrigemClick(); }));
    setTabOrder(edt_CodigoOrigem, edt_NovoCodigo);
}

// Every query uses the "Data_Base" database, the one copyItem opens its transaction on, so the
// copy blocks run inside it.
void TF_Copiar_Materiais::buildQueries()
{
    Q_DescricaoMaterial = new Query(this);
    Q_DescricaoMaterial->setObjectName(QStringLiteral("Q_DescricaoMaterial"));
    Q_DescricaoMaterial->setDatabaseName(QStringLiteral("Data_Base"));
    // Only materials of the form's kind (M or S) that the user may maintain are described; an
    // empty result means the origin is refused by edt_CodigoOrigemExit.
    Q_DescricaoMaterial->setSql(QStringList{
        "SELECT SUBSTR(TO_CHAR(M.CODIGO_MATERIAL), 1, 10) \"Código\",",
        "       M.NOME DESCRICAO,",
        "       M.CODIGO_UNIDADE_MEDIDA \"Unidade\"",
        "  FROM MAVREN_MAT.MATERIAL M",
        " WHERE M.TIPO_MATERIAL IN ('M', 'S')",
        "   AND M.TIPO_MATERIAL = :TIPO_MATERIAL",
        "   AND M.CODIGO_MATERIAL = :CODIGO_MATERIAL",
        QStringLiteral("   AND ") + grantedToUser(),
    });
    // One query per copy block, created in Blocks order and kept in the member the block names.
    for (const CopyBlock& block : Blocks) {
        auto* q = new Query(this);
        q->setObjectName(QString::fromLatin1(block.name));
        q->setDatabaseName(QStringLiteral("Data_Base"));
        q->setSql(blockSql(block));
        this->*block.component = q;
    }
}

// The first letter of the dialog name, upper case: "Material" gives "M", used as TIPO_MATERIAL in
// the searches.
QString TF_Copiar_Materiais::kindLetter() const
{
    return vChamou.left(1).toUpper();
}

bool TF_Copiar_Materiais::FormKeyPress(QKeyEvent* event)
{
    // F3 alone on the origin code opens the search; any other key, or F3 elsewhere, goes to the
    // base filter.
    if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier
        && focusWidget() == edt_CodigoOrigem) {
        b_CodigoOrigemClick();
        // The key is consumed so the base handling does not act on it too.
        return true;
    }
    return TFilter5::FormKeyPress(event);
}

void TF_Copiar_Materiais::closeEvent(QCloseEvent* event)
{
    // The base class decides whether the close goes ahead; the form deletes itself only when it
    // does.
    TFilter5::closeEvent(event);
    if (event->isAccepted())
        deleteLater();
}

// ---------------------------------------------------------------- origin search and check

void TF_Copiar_Materiais::b_CodigoOrigemClick()
{
    // Focus is set first so the following exit and any message refer to the origin field.
    edt_CodigoOrigem->setFocus();
    const QVariant codigo = F_PesquisaGlobal5->Open(
        QStringLiteral(
            "SELECT SUBSTR(TO_CHAR(M.CODIGO_MATERIAL), 1, 10) \"Código\",        M.NOME \"Descrição\",        "
            "M.CODIGO_UNIDADE_MEDIDA \"Unidade\"   FROM MAVREN_MAT.MATERIAL M  WHERE M.TIPO_MATERIAL = '")
            + kindLetter() + QStringLiteral("'   AND ") + grantedToUser(),
        1, 2, 2, pgWordSearch, QString());
    // A cancelled search returns an invalid or null value and leaves the typed code as it was.
    if (codigo.isValid() && !codigo.isNull())
        edt_CodigoOrigem->setValue(codigo.toString().toDouble());
    // The exit runs even after a cancelled search, so the description and the proposed code always
    // match the field.
    edt_CodigoOrigemExit();
}

void TF_Copiar_Materiais::reopenDescription()
{
    // The query is closed before new parameters are bound, so the open reads the current origin.
    Q_DescricaoMaterial->close();
    Q_DescricaoMaterial->paramByName(QStringLiteral("TIPO_MATERIAL")).setValue(kindLetter());
    Q_DescricaoMaterial->paramByName(QStringLiteral("CODIGO_MATERIAL")).setValue(edt_CodigoOrigem->value());
    Q_DescricaoMaterial->open();
    // A missing or not granted origin shows an empty description.
    txt_DescricaoOrigem->setText(Q_DescricaoMaterial->isEmpty()
                                     ? QString()
                                     : Q_DescricaoMaterial->fieldByName(QStringLiteral("DESCRICAO")).asString());
}

void TF_Copiar_Materiais::edt_CodigoOrigemExit()
{
    // With code ranges active the new code is always the next one of the range, drawn on every
    // exit; the origin is only described here, and the range check runs again in copyItem.
    if (codeRangesActive()) {
        const QVariant codigo = nextCodeInRange(vChamou == QLatin1String("Material"));
        edt_NovoCodigo->setValue(codigo.toDouble());
        vSQ_Material = edt_NovoCodigo->value();
        reopenDescription();
        return;
    }
    reopenDescription();
    // An origin that was found, or no origin yet (0 or less), leads to a code proposal; a typed
    // origin that is not found is refused below.
    if (!Q_DescricaoMaterial->isEmpty() || edt_CodigoOrigem->value() <= 0) {
        // A code is drawn when none is set, or when geraNumero asks for a fresh one after a copy;
        // otherwise a code the user typed or got earlier is kept.
        if (edt_NovoCodigo->value() <= 0 || geraNumero) {
            const auto isTaken = [](double codigo) {
                const QVariant found = BuscaCampo(QStringLiteral("MAVREN_MAT.MATERIAL"),
                                                  QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("CODIGO_MATERIAL"),
                                                  QString(), codigo);
                return found.isValid() && !found.isNull();
            };
            // Sequence values already used as material codes are skipped: if the sequence gives
            // 500 and 500 exists, the next value, say 501, is tried, until a free one comes.
            double codigo = 0;
            do
                codigo = ProximoSequencial(QStringLiteral("MAVREN_MAT.SQ_CODIGO_MATERIAL"));
            while (isTaken(codigo));
            vSQ_Material = codigo;
            edt_NovoCodigo->setValue(codigo);
            // Later exits keep this code until a copy succeeds and sets the flag again.
            geraNumero = false;
        }
        return;
    }
    messageBox(MessageKind::Information, informationTitle(),
               vChamou == QLatin1String("Material") ? QStringLiteral("Material não cadastrado.")
                                                    : QStringLiteral("Serviço não cadastrado."));
    // The refused origin is cleared before Abort ends the exit silently.
    edt_CodigoOrigem->setValue(0);
    throw mavren::Abort();
}

// ---------------------------------------------------------------- the copy

void TF_Copiar_Materiais::SpeedButton2Click()
{
    // The copy button; copyItem shows its own messages.
    copyItem();
}

void TF_Copiar_Materiais::checkCodeRange()
{
    // The range is read on each check, so a change of the supplies parameters takes effect on the
    // next copy.
    const CodeRanges ranges = readCodeRanges();
    const bool material = vChamou == QLatin1String("Material");
    const CodeRange& range = material ? ranges.material : ranges.service;
    // The check uses vSQ_Material, the code the copy will write, as an integer.
    const qint64 codigo = codeAsInteger(vSQ_Material);
    if (range.contains(codigo))
        return;
    mavren::ui::messageBox(MessageKind::Error, QString(),
                           (material ? QStringLiteral("ATENÇÃO: Não é permitido gravar este Suprimento! O Código: ")
                                     : QStringLiteral("ATENÇÃO: Não é permitido gravar este Serviço! O Código: "))
                               + QString::number(codigo) + QStringLiteral(" está fora da faixa permitida ")
                               + range.firstText() + QStringLiteral(" a ") + range.lastText()
                               + QStringLiteral(". Verifique nos Parâmetros de Suprimentos."));
    // Abort stops the copy after the message, before the transaction is started.
    throw mavren::Abort();
}

void TF_Copiar_Materiais::copyItem()
{
    // The exit of the field being edited runs first: the origin's draws the code to use, so
    // the range is checked on that code.
    if (!mavren::ui::leaveActiveControl(this))
        throw mavren::Abort();
    // Without active ranges any free code is accepted.
    if (codeRangesActive())
        checkCodeRange();

    // An origin of zero or less means none was given.
    const double origin = edt_CodigoOrigem->value();
    if (origin <= 0) {
        mavren::ui::messageBox(MessageKind::Information, QStringLiteral(".:: Adivertência ::."),
                               QStringLiteral("Operação não realizada!") + LineBreak
                                   + QStringLiteral("Cadastro de origem deve ser informado."));
        throw mavren::Abort();
    }

    {
        // Only the typed or drawn new code is checked here; a taken code ends the copy with this
        // error before the transaction starts, outside the handlers below.
        auto taken = newStatement({QStringLiteral("SELECT CODIGO_MATERIAL FROM MAVREN_MAT.MATERIAL"),
                                   QStringLiteral(" WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL")});
        taken->paramByName(QStringLiteral("CODIGO_MATERIAL")).setValue(edt_NovoCodigo->value());
        taken->open();
        if (!taken->isEmpty())
            throw std::runtime_error("Código digitado já existe.");
    }

    {
        // Counts the rows that make the origin valid: the origin as a material code the user may
        // maintain (one row per product of it, or one without product through the outer join),
        // plus those materials whose product has the origin as its product code. Zero means
        // neither.
        auto count = newStatement({
            QStringLiteral("SELECT COUNT(*) QUANTIDADE"),
            QStringLiteral("  FROM (SELECT M.CODIGO_MATERIAL"),
            QStringLiteral("          FROM MAVREN_MAT.MATERIAL M, MAVREN_VEN.PRODUTO P"),
            QStringLiteral("         WHERE P.CODIGO_MATERIAL(+) = M.CODIGO_MATERIAL"),
            QStringLiteral("           AND M.CODIGO_MATERIAL = :CODIGO_MATERIAL"),
            QStringLiteral("           AND ") + grantedToUser(),
            QStringLiteral("        UNION ALL"),
            QStringLiteral("        SELECT M.CODIGO_MATERIAL"),
            QStringLiteral("          FROM MAVREN_MAT.MATERIAL M, MAVREN_VEN.PRODUTO P"),
            QStringLiteral("         WHERE P.CODIGO_MATERIAL = M.CODIGO_MATERIAL"),
            QStringLiteral("           AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO"),
            QStringLiteral("           AND ") + grantedToUser() + QStringLiteral(")"),
        });
        count->paramByName(QStringLiteral("CODIGO_MATERIAL")).setValue(origin);
        count->paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(origin);
        count->open();
        // Nothing is written when the origin matches no material or product the user may maintain.
        if (count->fieldByName(QStringLiteral("QUANTIDADE")).asFloat() == 0) {
            messageBox(MessageKind::Information, informationTitle(),
                       QStringLiteral("O código de origem informado não é ") + vChamou + QStringLiteral(" válido."));
            throw mavren::Abort();
        }
    }

    // The transaction runs on the same database the copy queries use.
    mavren::db::Database* db = mavren::db::Session::defaultSession()->findDatabase(QStringLiteral("Data_Base"));
    if (!db)
        throw mavren::db::UsageError(QStringLiteral("Data_Base: banco de dados não encontrado"));
    // The copy's post may reach the API before the copy fails: the message then says so.
    mavren::integration::DeliveryScope deliveries;
    try {
        // A transaction already open is joined, and the commit below also ends it.
        if (!db->inTransaction())
            db->startTransaction();
        runCopyBlocks();
        // A successful copy asks the next origin exit for a fresh code, as this one is now taken.
        geraNumero = true;
        if (db->inTransaction())
            db->commit();
    } catch (const mavren::Abort&) {
        if (db->inTransaction())
            db->rollback();
        // Once a post reached the API, the Abort is turned into an error whose text says what was
        // delivered and undone.
        if (deliveries.delivered())
            throw std::runtime_error(deliveries.undone(std::current_exception()).toStdString());
        throw;
    } catch (const std::exception& e) {
        // A failing rollback is ignored so the copy's own failure is still reported.
        try {
            if (db->inTransaction())
                db->rollback();
        } catch (...) {
        }
        // The reason is the delivery scope's account when a post was made, else the server's text
        // as failureText words it.
        const QString reason = deliveries.delivered() ? deliveries.undone(std::current_exception()) : failureText(e);
        mavren::ui::messageBox(MessageKind::Error, mavren::ui::errorTitle(),
                               QStringLiteral("Problemas ao Copiar ") + vChamou + LineBreak + reason);
        // After a failure the success message is not shown.
        return;
    }
    messageBox(MessageKind::Information, informationTitle(),
               QStringLiteral("Operação concluída com sucesso! ") + LineBreak
                   + (vChamou == QLatin1String("Material") ? QStringLiteral("Novo Material cadastrado.")
                                                           : QStringLiteral("Novo Serviço cadastrado.")));
}

void TF_Copiar_Materiais::runCopyBlocks()
{
    const double origin = edt_CodigoOrigem->value();
    // Only parameters the query has are bound, so all blocks of a group take the same calls: a
    // block without CODIGO_BARRA_NOVO, for instance, just skips that value.
    const auto bind = [](Query* q, const char* name, const QVariant& value) {
        if (mavren::db::Param* p = q->findParam(QString::fromLatin1(name)))
            p->setValue(value);
    };
    // The material blocks run in Blocks order, the material row first, with the origin and the new
    // code.
    for (int i = 0; i < MaterialBlocks; ++i) {
        Query* q = this->*Blocks[i].component;
        bind(q, "CODIGO_MATERIAL_NOVO", vSQ_Material);
        bind(q, "CODIGO_MATERIAL", origin);
        q->exec();
        // An origin known only as a product code has no material row to copy: nothing would
        // be copied, so it is refused instead of being reported as a copy.
        if (i == 0 && q->rowsAffected() == 0)
            throw std::runtime_error(("Não há " + vChamou + " com o código de origem " + codeText(origin)
                                      + ": o código informado é de um produto.")
                                         .toStdString());
    }

    // Only the first product of the origin material is copied, if it has several.
    auto product = newStatement({QStringLiteral("SELECT SEQUENCIAL_PRODUTO FROM MAVREN_VEN.PRODUTO"),
                                 QStringLiteral(" WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL")});
    product->paramByName(QStringLiteral("CODIGO_MATERIAL")).setValue(origin);
    product->open();
    if (!product->isEmpty()) {
        const QVariant sequence = product->fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).value();
        // The copied product and all its child rows share one new product sequence.
        const double newSequence = ProximoSequencial(QStringLiteral("MAVREN_VEN.SQ_PRODUTO"));
        // The product row is copied before its child rows, which take the new sequence.
        for (int i = MaterialBlocks; i < int(std::size(Blocks)); ++i) {
            Query* q = this->*Blocks[i].component;
            bind(q, "SEQUENCIAL_PRODUTO", sequence);
            bind(q, "SEQUENCIAL_PRODUTO_NOVO", newSequence);
            bind(q, "CODIGO_MATERIAL_NOVO", vSQ_Material);
            // The product code and the bar code are the new material code: for code 1234 the copy
            // gets CODIGO_PRODUTO 1234 and CODIGO_BARRA "1234".
            bind(q, "CODIGO_PRODUTO_NOVO", vSQ_Material);
            bind(q, "CODIGO_BARRA_NOVO", codeText(vSQ_Material));
            q->exec();
        }
    }

    // Services are never posted: neither from the service dialog nor when the origin the
    // material dialog copied is a service.
    if (vChamou == QLatin1String("Material")) {
        // The kind is read from the copy just inserted, inside the open transaction; it is the
        // origin's, since TIPO_MATERIAL is among the copied columns.
        const QVariant tipo = BuscaCampo(QStringLiteral("MAVREN_MAT.MATERIAL"), QStringLiteral("TIPO_MATERIAL"),
                                         QStringLiteral("CODIGO_MATERIAL"), QString(), vSQ_Material);
        // The post happens before the commit, so a failing post makes copyItem roll the copy back.
        if (tipo.toString() != QLatin1String("S"))
            PostaWebHookProduto(codeText(vSQ_Material));
    }
}

void TF_Copiar_Materiais::PostaWebHookProduto(const QString& codigo)
{
    // With the product integration not active nothing is posted and the copy goes on.
    if (!IntegracaoApiAtiva(QStringLiteral("ZelmarWebhooks"), QStringLiteral("Produtos")))
        return;
    try {
        mavren::integration::TProdutos poster;
        const QString result = poster.Post_Produto(codigo, QStringLiteral("I"), QStringLiteral("N"));
        // Any answer other than "OK" is treated as a failure, with the answer as its text.
        if (result != QLatin1String("OK"))
            throw std::runtime_error(result.toStdString());
    } catch (const std::exception& e) {
        // Every failure of the post, its own or the answer's, is thrown again with the webhook
        // heading, which makes copyItem roll the copy back.
        throw std::runtime_error(
            ("Erro ao comunicar com o WebHooks " + LineBreak + QString::fromUtf8(e.what())).toStdString());
    }
}
