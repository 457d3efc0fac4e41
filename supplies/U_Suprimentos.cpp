/*
 * Lists the materials or services that the user's groups maintain, in pages of 100 rows, and
 * drives their editor, blocking and copying. Q_Material keeps cached updates, which Upd_Material
 * writes. Its handlers do most of the work. Before each open they wrap the statement in the page
 * wrapper and bind the kind, situation and page. After an insert they give the new row its code
 * and defaults. Before a post they check the row and fill its keys. After a post they update the
 * sales products, write the row and create its default stock row. The search bar rebuilds the
 * statement from SQLMaterial plus one comparison. Scrolling the last loaded row into view reads
 * the next page. When the configuration parameter is off, the form closes itself, and
 * vAtivaCadProdutoSuprimento makes the other handlers do nothing.
 */
#include "supplies/U_Suprimentos.h"

#include "boundary/U_ShowForm.h"
#include "framework/C_Global_Form5.h"
#include "framework/U_Global_Routines.h"
#include "supplies/U_SuprimentosDetalhe.h"
#include "framework/controls/NumEdit.h"
#include "supplies/U_Copiar_Materiais.h"
#include "supplies/U_Motivo_Bloqueio.h"
#include "supplies/code_ranges.h"
#include "supplies/pending_blocks.h"

#include "platform/db/abort.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/control_exit.h"
#include "platform/ui/data/data_edit.h"
#include "platform/ui/data/data_grid.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/key_conventions.h"
#include "platform/ui/library_application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

using mavren::db::Field;
using mavren::db::Query;
using mavren::ui::guarded;
using mavren::ui::messageBox;
using mavren::ui::MessageKind;
using mavren::ui::runGuarded;
using mavren::ui::warningTitle;

// Set by Ex_F_Suprimentos. As a QPointer it becomes null once the form is destroyed.
QPointer<TF_Suprimentos> F_Suprimentos;

namespace {

// With :PAGINA_INDEX bound to 3, the wrapper keeps the first 300 rows of the inner statement, in
// the order that statement gives them.
const QString PageWrapperStart = QStringLiteral("SELECT TMP.* FROM (");
const QString PageWrapperEnd = QStringLiteral(") TMP WHERE ROWNUM <= (:PAGINA_INDEX * 100)");
// The next page alone: the wrapper's rows after the :LOADED_ROWS loaded.
const QString NextPageEnd = QStringLiteral(") TMP OFFSET :LOADED_ROWS ROWS FETCH NEXT 100 ROWS ONLY");
// It must equal the 100 written into PageWrapperEnd and NextPageEnd; pagesFor and the grid's row
// filter rely on it.
constexpr int RowsPerPage = 100;

bool isPageWrapped(const QString& text)
{
    // Both ends must match exactly. A statement that was changed at either end counts as
    // unwrapped, and the next open wraps it again.
    return text.startsWith(PageWrapperStart) && text.endsWith(PageWrapperEnd);
}

// The list's statement inside the page wrapper: the designed text with the search condition, or
// a filter built on them.
QString withoutPageWrapper(const QString& text)
{
    if (!isPageWrapped(text))
        return text;
    // Cuts off both wrapper texts. For a wrapped text of length L, the inner statement starts at
    // PageWrapperStart.size() and is L minus the sizes of both wrapper parts long.
    return text.mid(PageWrapperStart.size(), text.size() - PageWrapperStart.size() - PageWrapperEnd.size());
}

// The search's number columns: codes, whole numbers of up to ten digits on the server.
bool isCodeColumn(const QString& column)
{
    // The names must match NomeCampo's column texts exactly, lowercase included, or the numeric
    // check in search does not apply to them.
    static const QStringList codes = {QStringLiteral("m.codigo_material"), QStringLiteral("m.codigo_familia"),
                                      QStringLiteral("m.codigo_grupo"),
                                      QStringLiteral("m.codigo_classificacao_fiscal")};
    return codes.contains(column);
}

bool isPatternOperator(const QString& op)
{
    // These three become LIKE comparisons with a text value, so any search text suits them, even
    // against a code column.
    return op == QLatin1String("Contendo") || op == QLatin1String("Iniciado") || op == QLatin1String("Finalizado");
}

// A value a code column can be compared with: a whole number it can hold ("1E308" is none).
bool isCodeValue(const QString& value)
{
    // An optional sign and 1 to 10 digits after trimming. " -42 " passes. "12345678901" (11
    // digits), "1.5" and "1E3" do not.
    static const QRegularExpression code(QStringLiteral("^[+-]?[0-9]{1,10}$"));
    return code.match(value.trimmed()).hasMatch();
}

// A configuration value that reads as the number 1.
bool isOne(const QVariant& value)
{
    // Invalid and null values read as no. Any value that converts to the number 1 reads as yes, so
    // "1", 1 and 1.0 all pass, while "S" or "2" do not.
    if (!value.isValid() || value.isNull())
        return false;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && number == 1;
}

bool isEmptyValue(const Field& field)
{
    // An empty text counts as missing, just like a null.
    return field.isNull() || field.asString().isEmpty();
}

int pagesFor(int rows)
{
    // Rounds up: 0 rows give 0 pages, 1 to 100 rows give 1 page, and 101 rows give 2 pages.
    return (rows + RowsPerPage - 1) / RowsPerPage;
}

// The first `count` characters of `text`, a character being a code point (never half of one).
QString firstCharacters(const QString& text, int count)
{
    qsizetype end = 0;
    // A high surrogate followed by another unit counts as one character of two units; a lone one
    // at the end counts as one. With count 2, "a", an emoji and "b" give "a" plus the emoji, three
    // units.
    for (int n = 0; n < count && end < text.size(); ++n)
        end += (text.at(end).isHighSurrogate() && end + 1 < text.size()) ? 2 : 1;
    return text.left(end);
}

// A drop-down list that reports when its list closes, as the search runs then.
class CloseUpComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Runs, guarded, each time an open list closes. The search bar sets it to run the search.
    std::function<void()> onCloseUp;

protected:
    // Also called when the window hides, with no list open: that is no close-up.
    void hidePopup() override
    {
        // Read before the base hides the list, which then is no longer visible. A hide with no
        // list open, as when the window hides, must not run the search.
        const bool wasOpen = view() && view()->isVisible();
        QComboBox::hidePopup();
        if (wasOpen && onCloseUp)
            runGuarded(this, onCloseUp);
    }
};

// A click into the search text, or entering it, selects the whole text.
class SelectAllOnEntry : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The selection is made on the next pass of the event loop, after the edit has handled the
        // click or focus itself; that handling would otherwise place the cursor and drop the
        // selection.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease) {
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        }
        // The event always goes on to the edit; the filter only adds the selection.
        return false;
    }
};

} // namespace

// ---------------------------------------------------------------- creation

TF_Suprimentos::TF_Suprimentos(QWidget* parent) : TF_EntryGrid2(parent)
{
    setObjectName(QStringLiteral("F_Suprimentos"));
    setWindowTitle(QStringLiteral("Cadastro de Suprimentos"));
    // The data objects come first, because the grid built below binds DS_Material and the search
    // bar's handlers use Q_Material.
    buildData();
    // The client area's layout must exist before buildSearchBar and buildGrid, which add their
    // widgets through area->layout().
    auto* area = new QVBoxLayout(clientArea());
    area->setContentsMargins(4, 4, 4, 4);
    buildSearchBar(clientArea());
    buildGrid(clientArea());
    buildCommands();
    // PendingBlocks gets two callbacks. The first says whether the list is idle, with no row being
    // edited and no cached update waiting. The second reloads an open list and refreshes the block
    // caption.
    m_pendingBlocks = new PendingBlocks(
        this, [this] { return !Q_Material->isEditing() && !Q_Material->updatesPending(); },
        [this] {
            if (Q_Material->isActive())
                AtualizaLista();
            updateBlockCaption();
        });
    resize(1100, 620);
    // FormCreate runs last, once every control and query it touches exists.
    runGuarded(this, [this] { FormCreate(); });
}

TF_Suprimentos::~TF_Suprimentos()
{
    // A list whose register is switched off returned from FormCreate before it created the editor.
    if (!vAtivaCadProdutoSuprimento)
        return;
    // The grid's hooks read this list: none may run while it goes.
    grdMaterial->setRowFilter(nullptr);
    grdMaterial->setDrawCellHandler(nullptr);
    // Disconnecting the grid's signals from this list keeps a top-row change or a click during
    // teardown from reaching handlers of a half-destroyed list.
    disconnect(grdMaterial, nullptr, this, nullptr);
    runGuarded(this, [this] { Q_Material->close(); });
    // The editor goes with its list. If it is already gone, the QPointer gives null, and deleting
    // null does nothing.
    delete F_SuprimentosDetalhe.data();
}

QStringList TF_Suprimentos::materialCaptions()
{
    // Each caption needs an entry in NomeCampo's material table. "Usuário Alteração" has none and
    // reaches the column through NomeCampo's default.
    return {QStringLiteral("Código Material"),
            QStringLiteral("Material"),
            QStringLiteral("Código Familia"),
            QStringLiteral("Familia"),
            QStringLiteral("Código Grupo"),
            QStringLiteral("Grupo"),
            QStringLiteral("NCM"),
            QStringLiteral("Almoxarifado"),
            QStringLiteral("Marca"),
            QStringLiteral("Unidade Medida"),
            QStringLiteral("XYZ"),
            QStringLiteral("Classificacao Fiscal"),
            QStringLiteral("Data Criação"),
            QStringLiteral("Usuário Criação"),
            QStringLiteral("Data Alteração"),
            QStringLiteral("Usuário Alteração")};
}

QStringList TF_Suprimentos::serviceCaptions()
{
    // "Grupo" has no entry in NomeCampo's service table and reaches m.grupo through its default.
    // Index 1, the name, is what FormShow and fillSearchColumns select.
    return {QStringLiteral("Código Serviço"),
            QStringLiteral("Serviço"),
            QStringLiteral("Código Familia"),
            QStringLiteral("Familia"),
            QStringLiteral("Código Grupo"),
            QStringLiteral("Grupo"),
            QStringLiteral("NCM")};
}

namespace {

// The list's statement: the materials of one kind the user's groups maintain, with the texts
// of their codes.
QStringList materialSelect()
{
    // Joins the user's GRUPO_USUARIO rows with MANUTENCAO = 1 on family and group, and joins the
    // code texts as outer joins. A :SITUACAO of 'T' makes DECODE compare M.SITUACAO with itself,
    // which keeps every situation. 'B' or 'D' keeps only that situation.
    return QStringList{
        "SELECT M.*",
        "      ,L.DESCRICAO DESCRICAO_LAYOUT_EXP",
        "      ,M.SITUACAO TIPO",
        "      ,DECODE(M.SITUACAO, 'D', 'Desbloqueado', 'Bloqueado') DESCRICAO_SITUACAO",
        "      ,T.CODIGO_TIPO_DEVOLUCAO",
        "      ,T.DESCRICAO DESCRICAO_TIPO_DEVOLUCAO",
        "      ,G.CODIGO_GRUPO_ICMS",
        "      ,G.DESCRICAO",
        "      ,TI.CODIGO_TIPO_EFD",
        "      ,TI.DESCRICAO DESC_TIPO_EFD",
        "      ,GI.CODIGO CODIGO_GENERO",
        "      ,SUBSTR(GI.DESCRICAO, 1, 150) DESC_GENERO",
        "      ,CI.CODIGO CODIGO_CLASSIFICACAO",
        "      ,SUBSTR(CI.DESCRICAO, 1, 150) DESC_CLASSIFICACAO",
        "  FROM MAVREN_MAT.V_MATERIAL    M",
        "      ,MAVREN_MAT.GRUPO_USUARIO GU",
        "      ,MAVREN_VEN.LAYOUT_EXP    L",
        "      ,MAVREN_MAT.TIPO_DEVOLUCAO         T",
        "      ,MAVREN_VEN.GRUPO_ICMS             G",
        "      ,MAVREN_FIS.TIPO_ITEM_EFD          TI",
        "      ,MAVREN_FIS.GENERO_ITEM            GI",
        "      ,MAVREN_FIS.CLASSIFICACAO_ITEM_NFE CI",
        " WHERE GU.CODIGO_FAMILIA           = M.CODIGO_FAMILIA",
        "   AND GU.CODIGO_GRUPO             = M.CODIGO_GRUPO",
        "   AND GU.USUARIO                  = TRIM(USER)",
        "   AND GU.MANUTENCAO               = 1",
        "   AND M.TIPO_MATERIAL             = :TIPO_MATERIAL",
        "   AND M.ID_LAYOUT_EXP             = L.ID_LAYOUT_EXP(+)",
        "   AND M.TIPO_DEVOLUCAO_DEFAULT    = T.ID_TIPO_DEVOLUCAO(+)",
        "   AND M.SEQUENCIAL_GRUPO_ICMS     = G.SEQUENCIAL_GRUPO_ICMS(+)",
        "   AND M.ID_TIPO_ITEM_EFD          = TI.ID_TIPO_ITEM_EFD(+)",
        "   AND M.ID_GENERO_ITEM            = GI.ID_GENERO_ITEM(+)",
        "   AND M.ID_CLASSIFICACAO_ITEM_NFE = CI.ID_CLASSIFICACAO_ITEM_NFE(+)",
        "   AND M.SITUACAO                  = DECODE(:SITUACAO, 'T', M.SITUACAO, :SITUACAO)",
    };
}

struct MaterialStatements {
    QStringList insert;
    QStringList modify;
};

// The statements that write a material's row.
MaterialStatements materialStatements()
{
    // The columns both statements write, in the insert's order; the modify statement leaves
    // out the code (its key) and LOTE_ECONOMICO and adds ABC after NOME and three service
    // columns at the end.
    static const QStringList columns = {"CODIGO_MATERIAL",
                                        "CODIGO_GRUPO",
                                        "CODIGO_FAMILIA",
                                        "CODIGO_MARCA",
                                        "CODIGO_IDENTIFICACAO",
                                        "CODIGO_UNIDADE_MEDIDA",
                                        "NOME",
                                        "XYZ",
                                        "ENDERECAMENTO",
                                        "CODIGO_BARRA",
                                        "PADRAO_CODIGO_BARRA",
                                        "ESTOQUE_MINIMO",
                                        "ESTOQUE_MAXIMO",
                                        "PERIODO_UTILIZACAO",
                                        "LEAD_TIME",
                                        "AGENDAMENTO_COMPRA",
                                        "APLICACAO_DIRETA",
                                        "CONSUMO_ABC",
                                        "VALOR_RELATIVO",
                                        "VALOR_ACUMULADO",
                                        "QUANTIDADE_ACUMULADA",
                                        "PERC_IND_QUANTIDADE",
                                        "PERC_IND_VALOR",
                                        "PER_ACU_QUANTIDADE",
                                        "PER_ACU_VALOR",
                                        "ULTIMA_CONFERENCIA",
                                        "PRECO_REVENDA",
                                        "TIPO_PRODUTO",
                                        "CODIGO_ANTIGO",
                                        "REDUCAO_ICMS",
                                        "CLASSIFICACAO_FISCAL",
                                        "SEQUENCIAL_PARAMETROS",
                                        "CODIGO_ALMOXARIFADO",
                                        "TIPO_MATERIAL",
                                        "FORMA_COMPRA",
                                        "MINIMO_PARTICIPANTE",
                                        "PERMITIR_ALTERACAO_COMPRA",
                                        "OBSERVACAO",
                                        "PRECO_VISTA",
                                        "PRECO_PRAZO",
                                        "PRECO_ATACADO",
                                        "ID_LAYOUT_EXP",
                                        "CUSTO_MERCADO",
                                        "PESO_LIQUIDO",
                                        "PESO_BRUTO",
                                        "RAZAO_SOCIAL_FABRICANTE",
                                        "CGC_FABRICANTE",
                                        "PAIS_ORIGEM",
                                        "COMPOSICAO1",
                                        "COMPOSICAO2",
                                        "COMPOSICAO3",
                                        "ARQUIVO1",
                                        "ARQUIVO2",
                                        "ARQUIVO3",
                                        "ARQUIVO4",
                                        "ARQUIVO5",
                                        "LARGURA",
                                        "UTILIZA_LOTE_VALIDADE",
                                        "ID_CLASSIF_PIS_COFINS",
                                        "ID_CLASSIFICACAO_COFINS",
                                        "TIPO_DEVOLUCAO_DEFAULT",
                                        "DURABILIDADE_EPI",
                                        "TIPO_VALIDACAO_DURABILIDADE",
                                        "LOTE_ECONOMICO",
                                        "ID_CLASSIFICACAO_FISCAL",
                                        "SEQUENCIAL_GRUPO_ICMS",
                                        "HABILITA_FATURAMENTO",
                                        "ID_TIPO_ITEM_EFD",
                                        "ID_GENERO_ITEM",
                                        "CODIGO_EX_IPI",
                                        "CODIGO_LST",
                                        "ALIQUOTA_ICMS_INTERNO",
                                        "ID_CLASSIFICACAO_ITEM_NFE",
                                        "DESTACA_IPI_BASE_CALCULO_ICMS",
                                        "CODIGO_PRODUTO_ANP",
                                        "ANP_PERCENTUAL_MIXGN",
                                        "PAPEL_IMUNE",
                                        "NUMERO_RECOPI",
                                        "DESCRICAO_PRODUTO_ANP"};
    // A missing value of these is written as 0, a missing kind as "M".
    const auto value = [](const QString& column) {
        // Null values are written as zero here: a null LEAD_TIME is stored as 0.
        static const QStringList zeroWhenMissing = {"LEAD_TIME",     "REDUCAO_ICMS",  "PRECO_VISTA",     "PRECO_PRAZO",
                                                    "PRECO_ATACADO", "CUSTO_MERCADO", "DURABILIDADE_EPI"};
        if (zeroWhenMissing.contains(column))
            return QStringLiteral("NVL(:%1,0)").arg(column);
        // A null kind is stored as 'M'.
        if (column == QLatin1String("TIPO_MATERIAL"))
            return QStringLiteral("DECODE(:TIPO_MATERIAL,NULL,'M',:TIPO_MATERIAL)");
        return QStringLiteral(":") + column;
    };

    QStringList insert{QStringLiteral("insert into /*PRG# 1731*/ MAVREN_MAT.Material"), QStringLiteral("  (")};
    QStringList values{QStringLiteral("values"), QStringLiteral("  (")};
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // Every column but the last ends with a comma. The last one closes the parenthesis, in the
        // column list and in the values alike.
        const QString separator = i + 1 < columns.size() ? QStringLiteral(",") : QStringLiteral(")");
        insert << QStringLiteral("   ") + columns[i] + separator;
        values << QStringLiteral("   ") + value(columns[i]) + separator;
    }
    QStringList modifyColumns;
    for (const QString& column : columns) {
        // The code is only the key in the WHERE clause, so the modify statement never changes it.
        if (column == QLatin1String("CODIGO_MATERIAL") || column == QLatin1String("LOTE_ECONOMICO"))
            continue;
        modifyColumns << column;
        if (column == QLatin1String("NOME"))
            modifyColumns << QStringLiteral("ABC");
    }
    modifyColumns << QStringLiteral("QUANTIDADE_SERVICO") << QStringLiteral("TIPO_SERVICO")
                  << QStringLiteral("ID_CODIGO_ATIVIDADE");
    QStringList modify{QStringLiteral("update /*PRG# 1731*/ MAVREN_MAT.Material"), QStringLiteral("set")};
    // Writes "COLUMN = value" with a comma on every line but the last, so the list ends right
    // before "where".
    for (qsizetype i = 0; i < modifyColumns.size(); ++i)
        modify << QStringLiteral("  %1 = %2%3")
                      .arg(modifyColumns[i], value(modifyColumns[i]),
                           i + 1 < modifyColumns.size() ? QStringLiteral(",") : QString());
    // The row is found by the old code that the cached update supplies.
    modify << QStringLiteral("where") << QStringLiteral("  CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL");
    // The insert is the column list followed by its values list.
    return {insert + values, modify};
}

} // namespace

void TF_Suprimentos::buildData()
{
    Q_Material = new Query(this);
    Q_Material->setObjectName(QStringLiteral("Q_Material"));
    Q_Material->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Material->setSql(materialSelect());

    const MaterialStatements statements = materialStatements();
    Upd_Material = new mavren::db::UpdateSql(this);
    Upd_Material->setObjectName(QStringLiteral("Upd_Material"));
    Upd_Material->setInsertSql(statements.insert);
    Upd_Material->setModifySql(statements.modify);
    Upd_Material->setDeleteSql(QStringList{"delete from /*PRG# 1731*/ MAVREN_MAT.Material", "where",
                                           "  CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL"});
    // Edits stay in Q_Material's cache until writeMaterial applies them through Upd_Material after
    // the post.
    Q_Material->setCachedUpdates(true);
    Q_Material->setUpdateObject(Upd_Material);

    DS_Material = new mavren::db::DataSource(this);
    DS_Material->setObjectName(QStringLiteral("DS_Material"));
    DS_Material->setDataSet(Q_Material);

    TB_Unidade_Medida = new Query(this);
    TB_Unidade_Medida->setObjectName(QStringLiteral("TB_Unidade_Medida"));
    TB_Unidade_Medida->setDatabaseName(QStringLiteral("Data_Base"));
    TB_Unidade_Medida->setSql(QStringLiteral("SELECT * FROM MAVREN_MAT.UNIDADE_MEDIDA ORDER BY CODIGO_UNIDADE_MEDIDA"));
    DS_Unidade_Medida = new mavren::db::DataSource(this);
    DS_Unidade_Medida->setObjectName(QStringLiteral("DS_Unidade_Medida"));
    DS_Unidade_Medida->setDataSet(TB_Unidade_Medida);

    // Copies the description and kind of the chosen reason into the history. An id that matches no
    // reason inserts no row, and b_bloquearClick checks rowsAffected for that.
    Q_Bloquear = new Query(this);
    Q_Bloquear->setObjectName(QStringLiteral("Q_Bloquear"));
    Q_Bloquear->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Bloquear->setSql(QStringList{
        "INSERT",
        "  INTO MAVREN_MAT.HISTORICO_BLOQUEIO_MATERIAL(ID_HISTORICO_BLOQUEIO_MATERIAL,",
        "                                             CODIGO_MATERIAL,",
        "                                             DATA,",
        "                                             MOTIVO,",
        "                                             TIPO,",
        "                                             USUARIO,",
        "                                             ID_MOTIVO_BLOQUEIO_MATERIAL)",
        "  (SELECT MAVREN_MAT.SQ_HISTORICO_BLOQUEIO_MATERIAL.NEXTVAL",
        "         ,:CODIGO_MATERIAL CODIGO_MATERIAL",
        "         ,SYSDATE DATA",
        "         ,M.DESCRICAO",
        "         ,M.TIPO",
        "         ,USER USUARIO",
        "         ,M.ID_MOTIVO_BLOQUEIO_MATERIAL",
        "     FROM MAVREN_MAT.MOTIVO_BLOQUEIO_MATERIAL M",
        "    WHERE M.ID_MOTIVO_BLOQUEIO_MATERIAL = :ID_MOTIVO_BLOQUEIO_MATERIAL)",
    });

    // After a post, tells whether the material already has a stock row in its default storeroom.
    Q_VerificaEstoqueAlmoxarifado = new Query(this);
    Q_VerificaEstoqueAlmoxarifado->setObjectName(QStringLiteral("Q_VerificaEstoqueAlmoxarifado"));
    Q_VerificaEstoqueAlmoxarifado->setDatabaseName(QStringLiteral("Data_Base"));
    Q_VerificaEstoqueAlmoxarifado->setSql(QStringList{
        " Select /*PRG# 1731*/ *",
        "   from mavren_mat.estoque",
        "  where codigo_material     = :codigo_material",
        "    and codigo_almoxarifado = :codigo_almoxarifado",
    });

    const auto on = [this](Query::Event event, void (TF_Suprimentos::*handler)()) {
        // Each handler ignores the query it receives and works on Q_Material through the list's
        // member.
        Q_Material->setHandler(event, [this, handler](Query&) { (this->*handler)(); });
    };
    // Before each open, the page wrapper and the parameters are set (Q_MaterialBeforeOpen).
    on(Query::Event::BeforeOpen, &TF_Suprimentos::Q_MaterialBeforeOpen);
    on(Query::Event::AfterOpen, &TF_Suprimentos::applyDisplayFormats);
    // Each move to another row fixes the caption of the block button.
    on(Query::Event::AfterScroll, &TF_Suprimentos::updateBlockCaption);
    on(Query::Event::AfterInsert, &TF_Suprimentos::Q_MaterialAfterInsert);
    on(Query::Event::BeforePost, &TF_Suprimentos::Q_MaterialBeforePost);
    on(Query::Event::AfterPost, &TF_Suprimentos::Q_MaterialAfterPost);
    on(Query::Event::BeforeDelete, &TF_Suprimentos::Q_MaterialBeforeDelete);
}

void TF_Suprimentos::buildSearchBar(QWidget* area)
{
    auto* bar = new QWidget(area);
    bar->setObjectName(QStringLiteral("Panel_Pesquisa"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    area->layout()->addWidget(bar);

    // Each group box is laid out in the search bar's row, in the order it is created.
    const auto group = [bar, row](const QString& caption) {
        auto* box = new QGroupBox(caption, bar);
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(6, 2, 6, 4);
        row->addWidget(box);
        return box;
    };

    QGroupBox* kind = group(QStringLiteral("Tipo"));
    RadioButton1 = new QRadioButton(QStringLiteral("Materiais"), kind);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton3 = new QRadioButton(QStringLiteral("Serviços"), kind);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    kind->layout()->addWidget(RadioButton1);
    kind->layout()->addWidget(RadioButton3);

    // Closing the field list runs the search with the chosen column.
    auto* fieldCombo = new CloseUpComboBox(group(QStringLiteral("Campo")));
    fieldCombo->setObjectName(QStringLiteral("ComboBox1"));
    fieldCombo->addItems(materialCaptions());
    fieldCombo->setMinimumContentsLength(18);
    fieldCombo->onCloseUp = [this] { btnLocalizarClick(); };
    fieldCombo->parentWidget()->layout()->addWidget(fieldCombo);
    // Stored only after its close-up handler is set; ComboBox1 is the plain combo-box pointer the
    // rest of the list uses.
    ComboBox1 = fieldCombo;

    auto* operatorCombo = new CloseUpComboBox(group(QStringLiteral("Operador")));
    operatorCombo->setObjectName(QStringLiteral("ComboBox2"));
    operatorCombo->addItems({QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                             QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                             QStringLiteral(">="), QStringLiteral("<>")});
    operatorCombo->onCloseUp = [this] { btnLocalizarClick(); };
    operatorCombo->parentWidget()->layout()->addWidget(operatorCombo);
    ComboBox2 = operatorCombo;

    QGroupBox* contentGroup = group(QStringLiteral("Conteúdo"));
    Word_Search = new QLineEdit(contentGroup);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setMinimumWidth(260);
    // The filter object belongs to the edit and is deleted with it.
    Word_Search->installEventFilter(new SelectAllOnEntry(Word_Search));
    contentGroup->layout()->addWidget(Word_Search);
    // Only the text box grows with the window.
    row->setStretchFactor(contentGroup, 1);

    QGroupBox* situationGroup = group(QStringLiteral("Situação"));
    cmbSituacao = new QComboBox(situationGroup);
    cmbSituacao->setObjectName(QStringLiteral("cmbSituacao"));
    cmbSituacao->addItems({QStringLiteral("Todas"), QStringLiteral("Bloqueados"), QStringLiteral("Desbloqueados")});
    cmbSituacao->setCurrentIndex(0);
    situationGroup->layout()->addWidget(cmbSituacao);

    // Leaving the search text or the situation runs the search; so does choosing a situation.
    mavren::ui::setExitHandler(Word_Search, [this](QWidget*) { btnLocalizarClick(); });
    mavren::ui::setExitHandler(cmbSituacao, [this](QWidget*) { btnLocalizarClick(); });
    connect(cmbSituacao, &QComboBox::activated, this, guarded(this, [this] { btnLocalizarClick(); }));
    // A change of kind toggles both radio buttons, one off and one on, and only the one that is
    // now checked starts switchKind, so the switch runs once.
    const auto kindChanged = [this](bool checked) {
        if (checked)
            switchKind();
    };
    connect(RadioButton1, &QRadioButton::toggled, this, guarded(this, kindChanged));
    connect(RadioButton3, &QRadioButton::toggled, this, guarded(this, kindChanged));
}

namespace {

// The list's style sheet "Windows Standard": white content, even rows RGB(241, 240, 237),
// header RGB(222, 222, 188), Verdana 8 pt. Returns the font.
QFont applyListStyle(mavren::ui::DataGrid* grid)
{
    // Applied to the grid and its header. The returned font is the basis for the column widths and
    // the row height.
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(8);
    grid->setFont(font);
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(241, 240, 237));
    palette.setColor(QPalette::Highlight, QColor(10, 36, 106));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    grid->setPalette(palette);
    grid->horizontalHeader()->setFont(font);
    grid->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background-color: rgb(222, 222, 188); border: 0px; border-right: 1px solid "
        "rgb(170, 170, 140); border-bottom: 1px solid rgb(170, 170, 140); padding: 2px; }"));
    // Rows are the font's height plus 6 pixels, and never lower than that.
    grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
    grid->verticalHeader()->setMinimumSectionSize(QFontMetrics(font).height() + 6);
    return font;
}

// The list's columns, at widths scaled to `font` and the screen.
QList<mavren::ui::GridColumn> listColumns(mavren::ui::DataGrid* grid, const QFont& font)
{
    // Every column is read only: the list edits nothing in place (its first column, a text the
    // query computes, included); the editor edits the row.
    // The widths are those of the original screen and font, where "Data Criação" (122) just
    // holds a date and time: they grow with this screen's resolution and font as a scaled form's
    // do, so that the columns show what they showed there.
    // A cell's text lies inside the delegate's margins and the grid line.
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 2;
    // The larger of two factors. One is the screen's DPI over 96. The other is the date-and-time
    // text plus the cell margins over 122 pixels. At 96 DPI with a 140-pixel date text, the scale
    // is 140/122 ≈ 1.148, and "Descrição" grows from 320 to 367 pixels.
    const double scale = std::max(
        grid->logicalDpiX() / 96.0,
        (QFontMetrics(font).horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + margins) / 122.0);
    const auto column = [scale](const char* caption, const char* field, int width) {
        mavren::ui::GridColumn c;
        c.caption = QString::fromUtf8(caption);
        c.fieldName = QString::fromLatin1(field);
        // Only positive widths are scaled; -1 is passed on unchanged.
        c.width = width > 0 ? int(std::lround(width * scale)) : width;
        c.readOnly = true;
        c.titleAlignment = Qt::AlignCenter;
        return c;
    };
    QList<mavren::ui::GridColumn> columns = {
        column("Situação", "DESCRICAO_SITUACAO", -1),
        column("Código", "CODIGO_MATERIAL", 90),
        column("Descrição", "NOME", 320),
        column("Und.", "CODIGO_UNIDADE_MEDIDA", 78),
        column("Identificação", "DESCRICAO_IDENTIFICACAO", 121),
        column("Família", "FAMILIA", 138),
        column("Grupo", "GRUPO", 149),
        column("NCM", "CODIGO_NCM", 73),
        column("Depósito", "CODIGO_ALMOXARIFADO", 73),
        column("Almoxarifado", "NOME_ALMOXARIFADO", 110),
        column("Data Criação", "DATA_CRIACAO", 122),
        column("Usuário Criação", "USUARIO_CRIACAO", 136),
        column("Data Alteração", "DATA_ALTERACAO", 110),
        column("Usuário Alteração", "USUARIO_ALTERACAO", 170),
        column("TIPO", "TIPO", -1),
    };
    // TIPO, the situation letter, is hidden. The draw handler still reads it to paint blocked rows
    // red.
    columns.last().visible = false;
    // Only the situation is offered to the grid's own filtering.
    columns.first().filterable = true;
    // The situation column, the only one marked filterable, is the first.
    return columns;
}

} // namespace

void TF_Suprimentos::buildGrid(QWidget* area)
{
    grdMaterial = new mavren::ui::DataGrid(area);
    grdMaterial->setObjectName(QStringLiteral("grdMaterialDBTableView1"));
    grdMaterial->setDataSource(DS_Material);
    // The list never edits in place. Changes go through the editor and its commands.
    grdMaterial->setReadOnly(true);
    grdMaterial->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMaterial->setAlternatingRowColors(true);
    area->layout()->addWidget(grdMaterial);

    const QFont font = applyListStyle(grdMaterial);
    grdMaterial->setColumns(listColumns(grdMaterial, font));

    // The grid shows the rows of the pages counted so far: with FPageIndex 2, rows 0 to 199.
    grdMaterial->setRowFilter(
        [this](const mavren::ui::GridRow& row) { return row.index() <= FPageIndex * RowsPerPage - 1; });
    // Blocked rows in red; the selected row white on dark blue.
    grdMaterial->setDrawCellHandler([](const mavren::ui::GridCell& cell, mavren::ui::CellStyle& style) {
        // The selected row takes precedence over the blocked colour.
        if (cell.selected) {
            style.text = Qt::white;
            style.background = QColor(10, 36, 106);
            return;
        }
        // TIPO holds M.SITUACAO. "B" paints the text red, and anything else paints it black.
        style.text = cell.row.value(QStringLiteral("TIPO")).toString() == QLatin1String("B") ? QColor(255, 0, 0)
                                                                                             : QColor(Qt::black);
    });
    // A change of the top row may load the next page (grdMaterialTopRecordIndexChanged).
    connect(grdMaterial, &mavren::ui::DataGrid::topRowChanged, this,
            guarded(this, [this] { grdMaterialTopRecordIndexChanged(); }));
    // A title click sorts the loaded rows: no page is fetched while the grid moves them.
    grdMaterial->setTitleSorting(true);
    // RealizandoConsulta stays true from the title click until the sort is done, so the top-row
    // changes caused by sorting fetch no page.
    connect(grdMaterial, &mavren::ui::DataGrid::titleClicked, this, [this] { RealizandoConsulta = true; });
    connect(grdMaterial, &mavren::ui::DataGrid::sortingChanged, this, [this] { RealizandoConsulta = false; });
    // A double click opens the editor only when the change command is enabled.
    connect(grdMaterial, &QAbstractItemView::doubleClicked, this, guarded(this, [this] {
                if (B_Altera->isEnabled())
                    B_AlteraClick();
            }));
}

void TF_Suprimentos::buildCommands()
{
    // The filter stays on the pop-up (Ctrl+F) only; printing is on.
    toolBarAction(B_Filtro)->setVisible(false);
    // The dividers go with the hidden filter button.
    Divisor1->setVisible(false);
    Divisor2->setVisible(false);
    B_Print->setEnabled(true);
    Permisses1->setVisible(false);

    const auto button = [this](const char* name, const QString& caption) {
        QToolButton* b = addToolBarButton(ToolBar1, QString::fromLatin1(name), caption);
        b->setFixedSize(67, 26);
        return b;
    };
    // The caption changes between "Bloquear" and "Desbloquear" with the current row; see
    // updateBlockCaption.
    b_bloquear = button("b_bloquear", QStringLiteral("&Bloquear"));
    // Wide enough for either caption.
    b_bloquear->setFixedWidth(
        std::max(67, b_bloquear->fontMetrics().horizontalAdvance(QStringLiteral("Desbloquear")) + 16));
    btnCopiar = button("btnCopiar", QStringLiteral("&Copiar"));
    btnLocalizar = button("btnLocalizar", QStringLiteral("&Localizar"));
    // "Sair" stays the last button.
    QAction* quit = toolBarAction(B_Sair);
    // Removing the quit action and adding it again puts it after the buttons added above.
    ToolBar1->removeAction(quit);
    ToolBar1->addAction(quit);
    B_Sair->show();

    const auto item = [this](const char* name, const QString& caption, const QKeySequence& key) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        // With the window context, the shortcuts work from any control in this window.
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    Bloquear1 = item("Bloquear1", QStringLiteral("&Bloquear"), QKeySequence(Qt::CTRL | Qt::Key_B));
    Copiar1 = item("Copiar1", QStringLiteral("&Copiar"), QKeySequence(Qt::CTRL | Qt::Key_C));
    // Both actions go into the pop-up menu before Sair1, with a separator after them.
    PopupMenu1->insertActions(Sair1, {Bloquear1, Copiar1});
    PopupMenu1->insertSeparator(Sair1);
    // Not shown in the menu; its shortcut works from every control.
    MudarFoco1 = item("MudarFoco1", QStringLiteral("Alterar Foco"), QKeySequence(Qt::CTRL | Qt::Key_Tab));

    connect(B_Novo, &QToolButton::clicked, this, guarded(this, [this] { B_NovoClick(); }));
    connect(b_bloquear, &QToolButton::clicked, this, guarded(this, [this] { b_bloquearClick(); }));
    connect(btnCopiar, &QToolButton::clicked, this, guarded(this, [this] { btnCopiarClick(); }));
    connect(btnLocalizar, &QToolButton::clicked, this, guarded(this, [this] { btnLocalizarClick(); }));
    // The menu actions click the toolbar buttons, so both paths run the same handler.
    connect(Bloquear1, &QAction::triggered, this, guarded(this, [this] { clickButton(b_bloquear); }));
    connect(Copiar1, &QAction::triggered, this, guarded(this, [this] { clickButton(btnCopiar); }));
    connect(MudarFoco1, &QAction::triggered, this, guarded(this, [this] { mavren::ui::focusNextControl(this); }));
}

void TF_Suprimentos::FormCreate()
{
    // Set first, because closeWhenSwitchedOff is the only path that clears it.
    vAtivaCadProdutoSuprimento = true;
    // Any value other than one that reads as 1 switches the register off.
    if (!isOne(GetParametroConfig(QStringLiteral("ATIVA_CAD_PRODUTO_SUPRIMENTO")))) {
        closeWhenSwitchedOff();
        return;
    }
    TB_Unidade_Medida->open();
    // Read before Q_Material first opens, so SQLMaterial holds the designed statement without the
    // page wrapper. Every search builds on this text.
    SQLMaterial = Q_Material->sqlText();
    // MainTable is set to Q_Material, the list's query.
    MainTable = Q_Material;
    // The editor is created once here, and B_NovoClick, B_AlteraClick and B_ExcluiClick only reuse
    // it.
    auto* editor = new TF_SuprimentosDetalhe(this);
    if (mavren::ui::LibraryApplication* application = mavren::ui::LibraryApplication::instance())
        application->adopt(editor);
    F_SuprimentosDetalhe = editor;
    FPageIndex = 1;
    // Switching the grid's filter off and on again makes it apply the row filter anew, now with
    // FPageIndex 1.
    grdMaterial->setFilterEnabled(false);
    grdMaterial->setFilterEnabled(true);
}

void TF_Suprimentos::closeWhenSwitchedOff()
{
    messageBox(MessageKind::Error, {},
               QStringLiteral("É necessário configurar o sistema para ativar a utilização deste cadastro! Ative o "
                              "parâmetro \"Ativa Cadastro Produto/Suprimento\" nas Configurações do Sistema!\" "));
    vAtivaCadProdutoSuprimento = false;
    // The close is queued, so it happens after the constructor's call of FormCreate has returned,
    // not while the form is still being built.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- show, page wrapper, paging

void TF_Suprimentos::showEvent(QShowEvent* event)
{
    // Shown although its register is off, the list closes itself through a queued close.
    // Spontaneous shows from the window system do not trigger this.
    TF_EntryGrid2::showEvent(event);
    // A list without its register closes as soon as it is shown.
    if (!vAtivaCadProdutoSuprimento && !event->spontaneous())
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TF_Suprimentos::FormShow()
{
    if (!vAtivaCadProdutoSuprimento)
        return;
    RealizandoConsulta = false;
    // Index 1 is the name column in both caption lists, and index 0 is "Contendo".
    ComboBox1->setCurrentIndex(1);
    ComboBox2->setCurrentIndex(0);
    Q_Material->close();
    // The reopen goes through Q_MaterialBeforeOpen, which wraps the statement and binds the kind,
    // the situation and the page.
    Q_Material->open();
    updateBlockCaption();
    TF_EntryGrid2::FormShow();
    // Cleared before the search below, so that search adds no condition and finds the statement it
    // just opened.
    Word_Search->clear();
    // The empty search asks for the rows just opened: they stay.
    search(ReopenUnchanged::No);
}

QString TF_Suprimentos::filterableSql(const QString& sql) const
{
    // Filters are built on the inner statement, never on the wrapper.
    return withoutPageWrapper(sql);
}

void TF_Suprimentos::Q_MaterialBeforeOpen()
{
    // A search that left no rows sets FPageIndex to 0. The next open starts again at page 1.
    if (FPageIndex == 0)
        FPageIndex = 1;
    const QString text = Q_Material->sqlText();
    // Wraps only once. An already wrapped text is left as it is, with only its parameters rebound.
    if (!isPageWrapped(text)) {
        // A filter's statement runs read-only, and so does the same statement in its wrapper.
        const bool readOnly = Q_Material->runsReadOnly();
        const QString wrapped = PageWrapperStart + text + PageWrapperEnd;
        Q_Material->setSql(wrapped);
        // The wrapped text replaces the read-only statement as well, so a filtered list stays
        // read-only.
        if (readOnly)
            Q_Material->setReadOnlyStatement(wrapped);
    }
    // A parameter the current statement lacks is skipped.
    if (mavren::db::Param* p = Q_Material->findParam(QStringLiteral("TIPO_MATERIAL")))
        p->setAsString(kindLetter());
    if (mavren::db::Param* p = Q_Material->findParam(QStringLiteral("SITUACAO"))) {
        const int item = cmbSituacao->currentIndex();
        // Item 0 gives 'T' (every situation), item 1 gives 'B' (blocked) and item 2 gives 'D'
        // (unblocked), as the statement's DECODE expects.
        p->setAsString(item == 0 ? QStringLiteral("T") : item == 1 ? QStringLiteral("B") : QStringLiteral("D"));
    }
    if (mavren::db::Param* p = Q_Material->findParam(QStringLiteral("PAGINA_INDEX")))
        p->setAsInteger(FPageIndex);
}

void TF_Suprimentos::applyDisplayFormats()
{
    const auto format = [this](std::initializer_list<const char*> fields, const QString& pattern) {
        for (const char* f : fields)
            Q_Material->setDisplayFormat(QString::fromLatin1(f), pattern);
    };
    // The display formats are set again after every open.
    format({"estoque_minimo", "estoque_maximo"}, QStringLiteral("##,###,##0.00"));
    format({"reducao_icms"}, QStringLiteral("##0.00 %"));
    format({"preco_vista", "preco_prazo", "preco_atacado", "largura"}, QStringLiteral(",0.00"));
    format({"custo_mercado"}, QStringLiteral(",0.00000"));
    format({"peso_bruto", "peso_liquido"}, QStringLiteral("#0.000"));
}

void TF_Suprimentos::grdMaterialTopRecordIndexChanged()
{
    // No page is loaded while a search, a sort, a print or a fetch is running, or while the query
    // is closed.
    if (!vAtivaCadProdutoSuprimento || RealizandoConsulta || m_fetchingPage || !Q_Material->isActive())
        return;
    // Only when the last loaded row has scrolled into view, that is when the top row is the
    // loaded rows less those the grid shows at once (a list that fits never scrolls).
    const int loaded = grdMaterial->model()->rowCount();
    // An empty list, or one that fits without scrolling, never loads more.
    if (loaded == 0 || grdMaterial->verticalScrollBar()->maximum() == 0)
        return;
    const int lastBottom = grdMaterial->rowViewportPosition(loaded - 1) + grdMaterial->rowHeight(loaded - 1);
    // Loads only when the last loaded row lies wholly inside the viewport: its top at or below 0
    // and its bottom no lower than the viewport's height.
    if (grdMaterial->rowViewportPosition(loaded - 1) < 0 || lastBottom > grdMaterial->viewport()->height())
        return;

    // Reset by the scope guard even on an error. The scrolling done below while reloading cannot
    // start another fetch.
    m_fetchingPage = true;
    const auto done = qScopeGuard([this] { m_fetchingPage = false; });
    // The current row and the scroll position are saved here and restored after the fetch and the
    // filter reset, so the user stays where they were.
    const int focused = Q_Material->at();
    const int top = grdMaterial->verticalScrollBar()->value();
    // Raised before the fetch: a full reopen binds PAGINA_INDEX to the new page, and the row
    // filter shows its rows.
    ++FPageIndex;
    fetchPage();
    grdMaterial->setFilterEnabled(false);
    grdMaterial->setFilterEnabled(true);
    if (focused >= 0)
        Q_Material->seek(focused);
    grdMaterial->verticalScrollBar()->setValue(top);
    // Recounted from the rows actually held. With 200 rows and no more on the server, FPageIndex
    // goes from 3 back to 2.
    if (!Q_Material->isEmpty())
        FPageIndex = pagesFor(Q_Material->recordCount());
}

void TF_Suprimentos::fetchPage()
{
    // While the list holds the rows as they were fetched, only the rows after them are read
    // and added; otherwise (a row added or deleted here) every page is read again.
    const QString text = Q_Material->sqlText();
    // Only a wrapped statement can be cut down to its next page, and only while the cached rows
    // are exactly the ones that were fetched.
    if (isPageWrapped(text) && Q_Material->holdsFetchedRowsOnly()) {
        // Reads the rows after those loaded: with 200 rows held, rows 201 to 300 of the inner
        // statement.
        Q_Material->appendRows(PageWrapperStart + withoutPageWrapper(text) + NextPageEnd,
                               {{QStringLiteral("LOADED_ROWS"), Q_Material->recordCount()}});
        return;
    }
    // The reopen reads every page up to FPageIndex again through the wrapper.
    Q_Material->close();
    Q_Material->open();
}

// ---------------------------------------------------------------- search

QString TF_Suprimentos::NomeCampo(const QString& caption, const QString& kind)
{
    struct Entry {
        const char* caption;
        const char* column;
    };
    static const Entry materialColumns[] = {
        {"Código Material", "m.codigo_material"},
        {"Material", "m.nome"},
        {"Código Familia", "m.codigo_familia"},
        {"Familia", "m.familia"},
        {"Código Grupo", "m.codigo_grupo"},
        {"Grupo", "m.grupo"},
        {"NCM", "m.codigo_ncm"},
        {"Almoxarifado", "m.nome_almoxarifado"},
        {"Marca", "m.descricao_marca"},
        {"Unidade Medida", "m.unidade_medida"},
        {"XYZ", "m.XYZ"},
        {"Classificacao Fiscal", "m.codigo_classificacao_fiscal"},
        {"Data Criação", "m.data_criacao"},
        {"Usuário Criação", "m.usuario_criacao"},
        {"Data Alteração", "m.data_alteracao"},
    };
    static const Entry serviceColumns[] = {
        {"Código Serviço", "m.codigo_material"}, {"Serviço", "m.nome"},
        {"Código Familia", "m.codigo_familia"},  {"Familia", "m.familia"},
        {"Código Grupo", "m.codigo_grupo"},      {"NCM", "m.codigo_ncm"},
    };
    // Any kind other than "M" uses the service table.
    const bool material = kind == QLatin1String("M");
    for (const Entry& e : material ? std::span<const Entry>(materialColumns) : std::span<const Entry>(serviceColumns))
        if (caption == QString::fromUtf8(e.caption))
            return QString::fromLatin1(e.column);
    // A caption missing from the table gives m.usuario_alteracao for materials and m.grupo for
    // services.
    return material ? QStringLiteral("m.usuario_alteracao") : QStringLiteral("m.grupo");
}

SearchComparison TF_Suprimentos::Predicado(const QString& op, const QString& value)
{
    // The value is trimmed: " aço " searched with "Contendo" binds "%aço%".
    const QString v = value.trimmed();
    const QString parameter = QStringLiteral(":WORD_SEARCH");
    if (op == QLatin1String("Contendo"))
        return {QStringLiteral("LIKE ") + parameter, QStringLiteral("%") + v + QStringLiteral("%")};
    if (op == QLatin1String("Iniciado"))
        return {QStringLiteral("LIKE ") + parameter, v + QStringLiteral("%")};
    if (op == QLatin1String("Finalizado"))
        return {QStringLiteral("LIKE ") + parameter, QStringLiteral("%") + v};
    // The operator goes into the statement: only those of the fixed list.
    static const QStringList comparisons = {"=", "<", "<=", ">", ">=", "<>"};
    // Anything outside the fixed list is refused with a UsageError.
    if (!comparisons.contains(op))
        throw mavren::db::UsageError(QStringLiteral("Predicado: operador desconhecido '%1'").arg(op));
    // The operator is written into the statement, and the text is only bound: "=" with "10" gives
    // "= :WORD_SEARCH" bound to "10".
    return {op + QStringLiteral(" ") + parameter, v};
}

QString TF_Suprimentos::upperAsciiLetters(const QString& text)
{
    QString out = text;
    // Only a to z are raised. Other letters stay as they are, so "ação" becomes "AçãO".
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return out;
}

QString TF_Suprimentos::kindLetter() const
{
    // "M" while "Materiais" is checked, otherwise "S". This letter drives TIPO_MATERIAL and
    // NomeCampo.
    return RadioButton1->isChecked() ? QStringLiteral("M") : QStringLiteral("S");
}

void TF_Suprimentos::btnLocalizarClick()
{
    // The button and every exit run the search even when the statement has not changed, so the
    // list is read again.
    search(ReopenUnchanged::Yes);
}

void TF_Suprimentos::search(ReopenUnchanged reopen)
{
    // Set while the statement is rebuilt and reopened, so no page fetch starts in the middle of
    // it.
    RealizandoConsulta = true;
    mavren::ui::WaitCursor wait;
    // Whatever happens below, the list is back in its normal state, its page count that of
    // the rows it holds (0 for none: the next open makes it 1).
    const auto restore = qScopeGuard([this] {
        // The guard runs after an abort as well, so the list never stays in search mode.
        RealizandoConsulta = false;
        FPageIndex = pagesFor(grdMaterial->model()->rowCount());
    });

    const QString searchText = Word_Search->text();
    const QString caption = ComboBox1->currentText();
    // Refused before the query is touched, so the list keeps its rows.
    if (searchText.trimmed().size() == 1
        && (caption == QStringLiteral("Data Criação") || caption == QStringLiteral("Data Alteração"))) {
        // A one-character search text against a date column is refused before anything changes.
        messageBox(MessageKind::Error, {},
                   QStringLiteral("Conteúdo muito pequeno para pesquisa por Data. Por favor, verifique!"));
        Word_Search->setFocus(Qt::OtherFocusReason);
        throw mavren::Abort();
    }
    const QString op = ComboBox2->currentText();
    // The column depends on the caption and on the kind being listed.
    const QString column = NomeCampo(caption, kindLetter());
    // The server would refuse it in its own words (or find a code no column holds).
    if (!searchText.isEmpty() && isCodeColumn(column) && !isPatternOperator(op) && !isCodeValue(searchText)) {
        // A code column compared with "=", "<" and the like accepts only a whole number. "12a" is
        // refused with "=" but allowed with "Contendo".
        messageBox(MessageKind::Error, {},
                   QStringLiteral("O campo \"%1\" é numérico: informe um número inteiro de até 10 dígitos. Por "
                                  "favor, verifique!")
                       .arg(caption));
        Word_Search->setFocus(Qt::OtherFocusReason);
        throw mavren::Abort();
    }
    // Starts again from the designed statement, so earlier search conditions do not pile up.
    QStringList statement = SQLMaterial.split(u'\n');
    SearchComparison comparisonOfSearch;
    if (!searchText.isEmpty()) {
        // The text is raised to upper case (ASCII letters only) before the comparison value is
        // built.
        comparisonOfSearch = Predicado(op, upperAsciiLetters(searchText));
        // The condition is added with AND, after the statement's last WHERE condition.
        statement << QStringLiteral(" AND ") + column + QStringLiteral(" ") + comparisonOfSearch.comparison;
    }
    // A filter applies to the whole search, its bound value included.
    SQL_INICIAL_Filtro = statement.join(u'\n');
    // FormShow's call returns here: the list is open on the same statement with no search text,
    // and its rows stay as they are.
    if (reopen == ReopenUnchanged::No && searchText.isEmpty() && Q_Material->isActive()
        && withoutPageWrapper(Q_Material->sqlText()) == SQL_INICIAL_Filtro)
        return;
    // The new text is unwrapped; Q_MaterialBeforeOpen wraps it again when the query reopens.
    Q_Material->setSql(statement);
    // The value is bound after setSql, on the statement that holds :WORD_SEARCH.
    if (!searchText.isEmpty())
        Q_Material->paramByName(QStringLiteral("WORD_SEARCH")).setAsString(comparisonOfSearch.value);
    Q_Material->close();
    Q_Material->open();
}

void TF_Suprimentos::MudaQueries()
{
    mavren::ui::WaitCursor wait;
    Q_Material->close();
    // The statement is unchanged, search condition included. Q_MaterialBeforeOpen binds
    // TIPO_MATERIAL again, now to the kind just chosen.
    Q_Material->open();
}

void TF_Suprimentos::AtualizaLista()
{
    // After the reopen, the list goes back to the row it was on, if that row is still listed.
    const Query::Bookmark bookmark = Q_Material->bookmark();
    Q_Material->close();
    Q_Material->open();
    if (Q_Material->bookmarkValid(bookmark))
        Q_Material->gotoBookmark(bookmark);
}

void TF_Suprimentos::switchKind()
{
    if (!vAtivaCadProdutoSuprimento)
        return;
    // The list is reloaded first, and then the search columns of the new kind are filled.
    MudaQueries();
    fillSearchColumns();
}

void TF_Suprimentos::fillSearchColumns()
{
    // Blocks the combo's signals while its items are replaced and its current item is set.
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItems(RadioButton1->isChecked() ? materialCaptions() : serviceCaptions());
    ComboBox1->setCurrentIndex(1);
    ComboBox2->setCurrentIndex(0);
}

void TF_Suprimentos::updateBlockCaption()
{
    // A closed or empty list shows "Bloquear". b_bloquearClick later reads this caption to tell an
    // unblock.
    const bool blocked = Q_Material->isActive() && !Q_Material->isEmpty()
        && Q_Material->fieldByName(QStringLiteral("TIPO")).asString() == QLatin1String("B");
    b_bloquear->setText(blocked ? QStringLiteral("Des&bloquear") : QStringLiteral("&Bloquear"));
}

// ---------------------------------------------------------------- commands

void TF_Suprimentos::B_NovoClick()
{
    // No editor exists when the register is switched off.
    if (!F_SuprimentosDetalhe)
        return;
    F_SuprimentosDetalhe->Tipo_Operacao = QStringLiteral("I");
    try {
        // NovoRegistro starts the insert. Q_MaterialAfterInsert then gives the new row its code
        // and defaults.
        F_SuprimentosDetalhe->NovoRegistro(Q_Material);
    } catch (...) {
        // A new row whose code or defaults could not be given does not stay behind in the list.
        if (Q_Material->state() == Query::State::Insert)
            Q_Material->cancel();
        // The exception goes on to the caller after the cancel.
        throw;
    }
}

void TF_Suprimentos::B_AlteraClick()
{
    // The change and delete commands need a current row.
    if (!F_SuprimentosDetalhe || !Q_Material->isActive() || Q_Material->isEmpty())
        return;
    F_SuprimentosDetalhe->Tipo_Operacao = QStringLiteral("U");
    F_SuprimentosDetalhe->AlteraRegistro(Q_Material);
}

void TF_Suprimentos::B_ExcluiClick()
{
    if (!F_SuprimentosDetalhe || !Q_Material->isActive() || Q_Material->isEmpty())
        return;
    F_SuprimentosDetalhe->ExcluiRegistro(Q_Material);
}

void TF_Suprimentos::B_PrintClick()
{
    // The print runs with RealizandoConsulta set, so moving the grid during it fetches no page.
    RealizandoConsulta = true;
    const auto done = qScopeGuard([this] { RealizandoConsulta = false; });
    cxGridTV = grdMaterial;
    TF_EntryGrid2::B_PrintClick();
}

void TF_Suprimentos::b_bloquearClick()
{
    if (!Q_Material->isActive() || Q_Material->isEmpty())
        return;
    auto reasonDialog = std::make_unique<TF_Motivo_Bloqueio>(this);
    // A blocked row asks for an unblocking reason ("D"), and any other row for a blocking one
    // ("B").
    const bool blocked = Q_Material->fieldByName(QStringLiteral("TIPO")).asString() == QLatin1String("B");
    reasonDialog->tipoMotivo = blocked ? QStringLiteral("D") : QStringLiteral("B");
    // On every way out, including an abort or an error, the dialog is freed and the caption
    // follows the current row again.
    const auto release = qScopeGuard([&] {
        reasonDialog.reset();
        updateBlockCaption();
    });
    if (reasonDialog->exec() != QDialog::Accepted)
        return;

    // Code ranges matter only for an unblock: a code outside its kind's range may be blocked but
    // not unblocked.
    if (codeRangesActive() && b_bloquear->text() == QLatin1String("Des&bloquear")) {
        const CodeRanges ranges = readCodeRanges();
        const qint64 codigo = codeAsInteger(Q_Material->fieldByName(QStringLiteral("CODIGO_MATERIAL")).value());
        const QString tipo = Q_Material->fieldByName(QStringLiteral("TIPO_MATERIAL")).asString();
        const auto outside = [&](const CodeRange& range, const QString& what) {
            // With a material range of 1000 to 1999, code 2500 shows the message and aborts, and
            // nothing is written.
            if (range.contains(codigo))
                return;
            messageBox(MessageKind::Error, {},
                       QStringLiteral("Atenção: Não é permitido desbloquear este ") + what
                           + QStringLiteral("! O Código: ") + QString::number(codigo)
                           + QStringLiteral(" está fora da faixa permitida ") + range.firstText()
                           + QStringLiteral(" a ") + range.lastText()
                           + QStringLiteral(". Verifique nos Parâmetros de Suprimentos."));
            throw mavren::Abort();
        };
        // Kinds other than "M" and "S" are not checked against a range.
        if (tipo == QLatin1String("M"))
            outside(ranges.material, QStringLiteral("Material"));
        else if (tipo == QLatin1String("S"))
            outside(ranges.service, QStringLiteral("Serviço"));
    }

    // No commit here: the history row becomes permanent with the session's next commit, so
    // that the host may still roll back its own work together with it.
    Q_Bloquear->paramByName(QStringLiteral("ID_MOTIVO_BLOQUEIO_MATERIAL")).setValue(reasonDialog->edtMotivo->value());
    Q_Bloquear->paramByName(QStringLiteral("CODIGO_MATERIAL"))
        .setValue(Q_Material->fieldByName(QStringLiteral("CODIGO_MATERIAL")).value());
    Q_Bloquear->exec();
    // A pending block is recorded only when a history row was inserted. The last argument is true
    // when this command blocks the row.
    if (Q_Bloquear->rowsAffected() > 0)
        m_pendingBlocks->add(Q_Bloquear->database()->connection(),
                             Q_Material->fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat(), !blocked);
    // Reloads the list to show the new situation, and keeps the current row if it is still listed.
    AtualizaLista();
}

void TF_Suprimentos::btnCopiarClick()
{
    // Offers to copy the kind the list shows: "Material" or "Serviço".
    QPointer<TF_Copiar_Materiais> reasonDialog = new TF_Copiar_Materiais(
        mavren::ui::LibraryApplication::instance(),
        RadioButton1->isChecked() ? QStringLiteral("Material") : QStringLiteral("Serviço"));
    // The copy dialog is deleted on every way out. If it is already gone, the QPointer gives null.
    const auto release = qScopeGuard([&] { delete reasonDialog.data(); });
    reasonDialog->exec();
}

// ---------------------------------------------------------------- new item: code and defaults

void TF_Suprimentos::Q_MaterialAfterInsert()
{
    const bool materialColumns = RadioButton1->isChecked();
    QVariant codigo;
    // With code ranges active, the code is the next free one in its kind's range. Otherwise it
    // comes from the sequence.
    if (codeRangesActive()) {
        codigo = nextCodeInRange(materialColumns);
    } else {
        codigo = ProximoSequencial(QStringLiteral("MAVREN_MAT.SQ_CODIGO_MATERIAL"));
    }

    const auto set = [this](const char* field, const QVariant& value) {
        Q_Material->fieldByName(QString::fromLatin1(field)).setValue(value);
    };
    set("codigo_material", codigo);
    set("periodo_utilizacao", QStringLiteral("C"));
    set("xyz", QStringLiteral("X"));
    set("tipo_material", materialColumns ? QStringLiteral("M") : QStringLiteral("S"));
    set("aplicacao_direta", materialColumns ? 0.0 : 1.0);
    set("permitir_alteracao_Compra", QStringLiteral("N"));
    set("forma_compra", QStringLiteral("PC"));
    set("minimo_participante", 3.0);
    for (const char* field :
         {"estoque_minimo", "estoque_maximo", "preco_vista", "preco_prazo", "preco_atacado", "custo_mercado",
          "durabilidade_epi", "HABILITA_FATURAMENTO", "DESTACA_IPI_BASE_CALCULO_ICMS", "PAPEL_IMUNE"})
        set(field, 0.0);
    set("utiliza_lote_validade", QStringLiteral("N"));
    set("tipo_validacao_durabilidade", QStringLiteral("M"));
    set("lote_economico", 1.0);
    // Only materials get a default bar code pattern.
    if (materialColumns)
        set("padrao_codigo_barra", QStringLiteral("UI"));
    // A new row starts with no webhook sending. markProductDocument switches it on when the main
    // data change.
    if (F_SuprimentosDetalhe)
        F_SuprimentosDetalhe->EnviaWebHooks = QStringLiteral("N");
}

// ---------------------------------------------------------------- validation before post

namespace {

// The checks and lookups before a material's row is posted, in the order they run: each
// check that fails says why, puts the focus where the user mends it (when the editor is
// open), and stops the post.

// The fields of the row by name.
auto fieldsOf(Query& material)
{
    // The returned function refers to the query and must not outlive it.
    return [&material](const char* name) -> Field& { return material.fieldByName(QString::fromLatin1(name)); };
}

// The `column` of the first row `sql` reads with `param` bound to `value`; Null when none.
QVariant firstValue(const QStringList& sql, const char* param, const QVariant& value, const char* column)
{
    auto q = newStatement(sql);
    q->paramByName(QString::fromLatin1(param)).setValue(value);
    q->open();
    // Gives a null value when there is no row, which clears a key that is set from it.
    return q->isEmpty() ? QVariant() : q->fieldByName(QString::fromLatin1(column)).value();
}

// The export layout must be active.
void checkExportLayout(Query& material, TF_SuprimentosDetalhe* editor)
{
    const auto field = fieldsOf(material);
    // The editor's text, when there is an editor, only decides whether a layout was given; the
    // check itself uses the row's ID_LAYOUT_EXP.
    const QString layout = editor ? editor->DBEdit18->text().trimmed() : field("ID_LAYOUT_EXP").asString();
    // LayoutExportacaoAtivo returning 0 means inactive. No layout at all passes.
    if (!layout.isEmpty() && LayoutExportacaoAtivo(field("ID_LAYOUT_EXP").asFloat()) == 0) {
        messageBox(MessageKind::Error, {},
                   QStringLiteral("O Layout (") + field("ID_LAYOUT_EXP").asString()
                       + QStringLiteral(") encontra-se inativo! Por favor, verifique! "));
        if (editor)
            TF_SuprimentosDetalhe::focusIfPossible(editor->DBEdit18);
        throw mavren::Abort();
    }
}

// The code must lie in its kind's range, when the ranges are in use.
void checkCodeRange(Query& material, const QString& tipo)
{
    const auto field = fieldsOf(material);
    // Same rule as for an unblock, with "Suprimento" in the message for materials.
    if (codeRangesActive()) {
        const CodeRanges ranges = readCodeRanges();
        const qint64 codigo = codeAsInteger(field("CODIGO_MATERIAL").value());
        const auto outside = [&](const CodeRange& range, const QString& what) {
            if (range.contains(codigo))
                return;
            messageBox(MessageKind::Error, {},
                       QStringLiteral("ATENÇÃO: Não é permitido gravar este ") + what + QStringLiteral("! O Código: ")
                           + QString::number(codigo) + QStringLiteral(" está fora da faixa permitida ")
                           + range.firstText() + QStringLiteral(" a ") + range.lastText()
                           + QStringLiteral(". Verifique nos Parâmetros de Suprimentos."));
            throw mavren::Abort();
        };
        if (tipo == QLatin1String("M"))
            outside(ranges.material, QStringLiteral("Suprimento"));
        else if (tipo == QLatin1String("S"))
            outside(ranges.service, QStringLiteral("Serviço"));
    }
}

// PIS/COFINS and COFINS classifications: the keys of the codes the editor shows.
void fillPisCofinsKeys(Query& material)
{
    const auto field = fieldsOf(material);
    // Each classification key is looked up from the code in the row. A code with no row leaves its
    // key null.
    field("id_classif_pis_cofins")
        .setValue(firstValue({QStringLiteral("Select /*PRG# 1731*/ id_classificacao_pis_cofins "),
                              QStringLiteral("  from mavren_fis.classificacao_pis_cofins"),
                              QStringLiteral(" where codigo_pis_cofins = :cod_pis_cofins")},
                             "cod_pis_cofins", field("codigo_pis_cofins").asFloat(), "id_classificacao_pis_cofins"));
    field("id_classificacao_cofins")
        .setValue(firstValue({QStringLiteral("Select /*PRG# 1731*/ id_classificacao_cofins "),
                              QStringLiteral("  from mavren_fis.classificacao_cofins"),
                              QStringLiteral(" where codigo = :cod_cofins")},
                             "cod_cofins", field("codigo_cofins").value(), "id_classificacao_cofins"));
}

// The group must be active (a group the family lacks passes).
void checkGroupIsActive(Query& material)
{
    const auto field = fieldsOf(material);
    auto groupQuery = newStatement({QStringLiteral("select /*PRG# 1731*/ ativo from mavren_mat.grupo g  "),
                                    QStringLiteral(" where codigo_familia = :familia "),
                                    QStringLiteral("   and codigo_grupo   = :grupo ")});
    groupQuery->paramByName(QStringLiteral("familia")).setValue(field("codigo_familia").value());
    groupQuery->paramByName(QStringLiteral("grupo")).setValue(field("codigo_grupo").value());
    groupQuery->open();
    // A group that is not found passes. Only a found group whose ATIVO is 0 stops the post.
    if (!groupQuery->isEmpty() && groupQuery->fieldByName(QStringLiteral("ativo")).asFloat() == 0) {
        messageBox(MessageKind::Error, {}, QStringLiteral("ATENÇÃO: O grupo informado não está ativo !"));
        throw mavren::Abort();
    }
}

// The return type of the session's company.
void fillReturnType(Query& material)
{
    const auto field = fieldsOf(material);
    // No return-type code clears the key. A code unknown for the session's company stops the post.
    if (isEmptyValue(field("codigo_tipo_devolucao"))) {
        field("TIPO_DEVOLUCAO_DEFAULT").clear();
    } else {
        auto returnType = newStatement(
            {QStringLiteral("SELECT /*PRG# 1731*/ id_tipo_devolucao FROM mavren_mat.tipo_devolucao"),
             QStringLiteral(" WHERE codigo_empresa        = :EMPRESA "),
             QStringLiteral("   AND codigo_tipo_devolucao = :CODIGO ")});
        returnType->paramByName(QStringLiteral("EMPRESA")).setValue(GetEmpresaAtual());
        returnType->paramByName(QStringLiteral("CODIGO")).setValue(field("codigo_tipo_devolucao").value());
        returnType->open();
        if (returnType->isEmpty()) {
            messageBox(MessageKind::Error, {},
                       QStringLiteral("ATENÇÃO: Tipo de Devolução inexistente ou a empresa não tem permissão !"));
            throw mavren::Abort();
        }
        field("TIPO_DEVOLUCAO_DEFAULT").setValue(returnType->fieldByName(QStringLiteral("id_tipo_devolucao")).value());
    }
}

// The keys of the fiscal classification and of the ICMS group.
void fillFiscalKeys(Query& material)
{
    const auto field = fieldsOf(material);
    // The fiscal key follows the classification code and is null when no classification matches.
    field("id_classificacao_fiscal")
        .setValue(firstValue({QStringLiteral("Select /*PRG# 1731*/ id_classificacao_fiscal "),
                              QStringLiteral("  from mavren_fis.classificacao_fiscal"),
                              QStringLiteral(" where codigo_classificacao = :cod_classificacao")},
                             "cod_classificacao", field("codigo_classificacao_fiscal").value(),
                             "id_classificacao_fiscal"));

    // The ICMS group.
    if (isEmptyValue(field("codigo_grupo_icms")))
        field("SEQUENCIAL_GRUPO_ICMS").clear();
    else
        field("SEQUENCIAL_GRUPO_ICMS")
            .setValue(BuscaCampo(QStringLiteral("MAVREN_VEN.Grupo_Icms"), QStringLiteral("sequencial_grupo_icms"),
                                 QStringLiteral("Codigo_Grupo_Icms"), QString(),
                                 field("codigo_grupo_icms").asString()));
}

// The default storeroom is required.
void checkStoreroom(Query& material, TF_SuprimentosDetalhe* editor, bool editorShowing)
{
    const auto field = fieldsOf(material);
    // A missing storeroom stops the post. When the editor is showing, it opens the tab and focuses
    // the field where the storeroom is entered.
    if (isEmptyValue(field("CODIGO_ALMOXARIFADO"))) {
        messageBox(MessageKind::Warning, warningTitle(),
                   QStringLiteral("É obrigatório informar o Almoxarifado Padrão!"));
        if (editorShowing) {
            editor->showPage(editor->TabSheet3);
            TF_SuprimentosDetalhe::focusIfPossible(editor->DBEdit13);
        }
        throw mavren::Abort();
    }
}

// The ANP product code: 9 positions, or none (and then no mixture percentage nor description);
// the RECOPI number only for immune paper.
void checkAnpCode(Query& material, TF_SuprimentosDetalhe* editor)
{
    const auto field = fieldsOf(material);
    if (!isEmptyValue(field("CODIGO_PRODUTO_ANP"))) {
        // Counts UTF-16 units: "123456789" passes and "12345678" is refused.
        if (field("CODIGO_PRODUTO_ANP").asString().size() != 9) {
            messageBox(MessageKind::Error, {},
                       QStringLiteral("O código de produto ANP deve ter 9 posições! Por favor, verifique!"));
            if (editor)
                TF_SuprimentosDetalhe::focusIfPossible(editor->DBEditANP);
            throw mavren::Abort();
        }
    } else {
        // Without an ANP code, its mixture percentage and its description are cleared rather than
        // saved.
        field("ANP_PERCENTUAL_MIXGN").clear();
        field("DESCRICAO_PRODUTO_ANP").clear();
    }

    // Immune paper.
    if (field("PAPEL_IMUNE").asFloat() == 0)
        field("NUMERO_RECOPI").clear();
}

// Weights, for everything but services.
void checkWeights(Query& material, const QString& tipo, TF_SuprimentosDetalhe* editor, bool editorShowing)
{
    const auto field = fieldsOf(material);
    // Services need no weights. Every other kind, "M" included, needs both weights above zero.
    if (tipo != QLatin1String("S")) {
        const bool hasNetWeight = field("PESO_LIQUIDO").asFloat() > 0;
        const bool hasGrossWeight = field("PESO_BRUTO").asFloat() > 0;
        if (!hasNetWeight || !hasGrossWeight) {
            messageBox(
                MessageKind::Warning, warningTitle(),
                QStringLiteral("O \"Peso Líquido/Peso Bruto\" do produto deve ser preenchido e maior que zero!"));
            if (editorShowing) {
                editor->showPage(editor->TabSheet1);
                // Focuses DBEdit20 when the net weight is missing, and otherwise DBEdit19.
                TF_SuprimentosDetalhe::focusIfPossible(!hasNetWeight ? editor->DBEdit20 : editor->DBEdit19);
            }
            throw mavren::Abort();
        }
    }
}

// EFD type and NCM, for materials.
void checkEfdAndNcm(Query& material, const QString& tipo)
{
    const auto field = fieldsOf(material);
    if (tipo == QLatin1String("M")) {
        const QString efd = field("CODIGO_TIPO_EFD").asString();
        if (efd.isEmpty()) {
            messageBox(MessageKind::Error, {},
                       QStringLiteral("É necessário informar o campo Tipo na Aba EFD. Por favor, verifique!"));
            throw mavren::Abort();
        }
        // The NCM rule: "T" requires the NCM for every material, and "O" requires it unless the
        // EFD type is one of the exempt ones. Any other value requires nothing.
        const QString ncmRule = GetParametroConfig(QStringLiteral("obrigatorio_ncm")).toString();
        const bool noNcm = isEmptyValue(field("CODIGO_NCM"));
        if (ncmRule == QLatin1String("T") && noNcm) {
            messageBox(
                MessageKind::Error, {},
                QStringLiteral("Campo Código NCM não preenchido! É necessário informar a Classificação Fiscal na "
                               "Aba Geral. Por favor, verifique!"));
            throw mavren::Abort();
        }
        static const QStringList exemptEfdTypes = {"07", "08", "09", "10", "99"};
        // With rule "O" and no NCM, EFD type "00" is refused, while "07" passes.
        if (ncmRule == QLatin1String("O") && !exemptEfdTypes.contains(efd) && noNcm) {
            messageBox(
                MessageKind::Error, {},
                QStringLiteral("Para Materiais do Tipo EFD diferente de  07, 08, 09, 10 e 99, o preenchimento do "
                               "Campo NCM é obrigatório! Por favor, informe a Classificação Fiscal na Aba Geral!"));
            throw mavren::Abort();
        }
    }
}

// Whether the save posts the product document: the main data changed, for any kind but services.
void markProductDocument(Query& material, const QString& tipo, TF_SuprimentosDetalhe* editor)
{
    const auto field = fieldsOf(material);
    bool changed = false;
    for (const char* name :
         {"NOME", "CODIGO_FAMILIA", "CODIGO_GRUPO", "CODIGO_ALMOXARIFADO", "CODIGO_UNIDADE_MEDIDA", "TIPO_MATERIAL"}) {
        const Field& f = field(name);
        // Compares the text forms of the new and old values. A change in any of the six main
        // fields counts.
        if (mavren::db::valueToString(f.value()) != mavren::db::valueToString(f.oldValue()))
            changed = true;
    }
    // Services never mark the document, and nothing is marked without an editor.
    if (changed && tipo != QLatin1String("S") && editor) {
        // An insert until the row is on the server: a first save that failed after the post
        // leaves the row in editing, and the next save still inserts it.
        editor->Tipo_Operacao = material.isNewRecord() ? QStringLiteral("I") : QStringLiteral("U");
        // The webhooks are sent only for a save that marked the document; Q_MaterialAfterInsert
        // resets this to "N".
        editor->EnviaWebHooks = QStringLiteral("S");
    }
}

} // namespace

void TF_Suprimentos::Q_MaterialBeforePost()
{
    TF_SuprimentosDetalhe* editor = F_SuprimentosDetalhe.data();
    // The editor only gets focus and page changes when it is visible. Its texts are read whenever
    // it exists.
    const bool editorShowing = editor && editor->isVisible();
    Query& material = *Q_Material;
    const QString tipo = material.fieldByName(QStringLiteral("TIPO_MATERIAL")).asString();
    // The steps run in this order, and the first abort stops the post with the row still in
    // editing. Keys that earlier steps filled stay in the row.
    checkExportLayout(material, editor);
    checkCodeRange(material, tipo);
    fillPisCofinsKeys(material);
    checkGroupIsActive(material);
    fillReturnType(material);
    fillFiscalKeys(material);
    checkStoreroom(material, editor, editorShowing);
    checkAnpCode(material, editor);
    checkWeights(material, tipo, editor, editorShowing);
    checkEfdAndNcm(material, tipo);
    markProductDocument(material, tipo, editor);
}

// ---------------------------------------------------------------- after post

void TF_Suprimentos::Q_MaterialAfterPost()
{
    TF_SuprimentosDetalhe* editor = F_SuprimentosDetalhe.data();
    const auto field = [this](const char* name) -> Field& {
        return Q_Material->fieldByName(QString::fromLatin1(name));
    };

    // 1. The EFD item type, for every kind.
    const QString efd = editor ? editor->DBEdit25->text().trimmed() : field("CODIGO_TIPO_EFD").asString();
    // A row without an EFD type stops here, before anything is written. When the editor exists, it
    // shows the EFD tab.
    if (efd.isEmpty()) {
        mavren::ui::messageBox(MessageKind::Plain, QString(),
                               QStringLiteral("O campo \"TIPO\" da aba EFD precisa ser informado, verifique !"));
        if (editor) {
            editor->showPage(editor->TabSheet9);
            TF_SuprimentosDetalhe::focusIfPossible(editor->DBEdit25);
        }
        throw mavren::Abort();
    }

    // 2. The sales products of a material sold as well follow a change of its name.
    const Field& nome = field("NOME");
    // Only for a sold material ("M" with HABILITA_FATURAMENTO 1) whose name changed: every sales
    // product of the material takes the name and the listed columns.
    if (field("TIPO_MATERIAL").asString() == QLatin1String("M") && field("HABILITA_FATURAMENTO").asFloat() == 1
        && mavren::db::valueToString(nome.value()) != mavren::db::valueToString(nome.oldValue())) {
        struct Column {
            const char* name;
            bool number;
        };
        static const Column columns[] = {
            {"CODIGO_IDENTIFICACAO", true}, {"CODIGO_MARCA", true},
            {"CODIGO_FAMILIA", true},       {"CODIGO_UNIDADE_MEDIDA", false},
            {"CODIGO_ALMOXARIFADO", true},  {"PESO_LIQUIDO", true},
            {"PESO_BRUTO", true},           {"ID_TIPO_ITEM_EFD", true},
            {"CODIGO_EX_IPI", false},       {"ID_CLASSIFICACAO_ITEM_NFE", true},
            {"CODIGO_LST", true},           {"ALIQUOTA_ICMS_INTERNO", true},
            {"CODIGO_PRODUTO_ANP", true},   {"DESCRICAO_PRODUTO_ANP", false},
            {"ANP_PERCENTUAL_MIXGN", true}, {"ID_CLASSIFICACAO_FISCAL", true},
            {"FORMA_COMPRA", false},        {"ID_GENERO_ITEM", true},
        };
        // One assignment per listed column, each bound to a parameter of the same name.
        QStringList sql{QStringLiteral(
            " UPDATE MAVREN_VEN.PRODUTO SET DESCRICAO        = :DESCRICAO, DESCRICAO_FATURAMENTO = :FATURAMENTO")};
        for (const Column& c : columns)
            sql << QStringLiteral("       ,%1 = :%1").arg(QString::fromLatin1(c.name));
        sql << QStringLiteral(" WHERE CODIGO_MATERIAL = :MATERIAL ");
        auto productsUpdate = newStatement(sql);
        productsUpdate->paramByName(QStringLiteral("DESCRICAO")).setAsString(nome.asString());
        // The billing description is the name cut to 60 characters, never splitting a surrogate
        // pair.
        productsUpdate->paramByName(QStringLiteral("FATURAMENTO")).setAsString(firstCharacters(nome.asString(), 60));
        for (const Column& c : columns) {
            mavren::db::Param& p = productsUpdate->paramByName(QString::fromLatin1(c.name));
            // Number columns are bound as numbers and the others as text, each from the row's
            // field.
            if (c.number)
                p.setAsFloat(field(c.name).asFloat());
            else
                p.setAsString(field(c.name).asString());
        }
        productsUpdate->paramByName(QStringLiteral("MATERIAL")).setAsFloat(field("codigo_material").asFloat());
        productsUpdate->exec();
    }

    // 3. The row is written now: the stock row below refers to it.
    writeMaterial();

    // 4 and 5. The default stock row, once.
    existeAlmoxarifadoEstoque = false;
    // Without a default storeroom, no stock row is looked up or created.
    if (isEmptyValue(field("codigo_almoxarifado")))
        return;
    Q_VerificaEstoqueAlmoxarifado->close();
    Q_VerificaEstoqueAlmoxarifado->paramByName(QStringLiteral("codigo_almoxarifado"))
        .setAsFloat(field("codigo_almoxarifado").asFloat());
    Q_VerificaEstoqueAlmoxarifado->paramByName(QStringLiteral("codigo_material"))
        .setAsFloat(field("codigo_material").asFloat());
    Q_VerificaEstoqueAlmoxarifado->open();
    // The check query is closed right away; only existeAlmoxarifadoEstoque keeps its answer.
    existeAlmoxarifadoEstoque = !Q_VerificaEstoqueAlmoxarifado->isEmpty();
    Q_VerificaEstoqueAlmoxarifado->close();
    if (!existeAlmoxarifadoEstoque)
        CriaEstoquePadrao();
}

void TF_Suprimentos::writeMaterial()
{
    bool inserting = false;
    // Checked before applying: only a pending insert can fail for a code that another session has
    // saved meanwhile.
    for (const mavren::db::UpdateCache::Step& step : Q_Material->updateCache().pending())
        inserting |= step.kind == mavren::db::UpdateKind::Insert;
    try {
        // Writes the cached changes through Upd_Material.
        Q_Material->applyUpdates();
    } catch (const mavren::db::UniqueViolation&) {
        // Range codes are read, not reserved: another session may have saved this code since.
        // Its row is there now; anything else is reported as the server put it.
        if (!inserting)
            throw;
        auto duplicateCode = newStatement({QStringLiteral("select /*PRG# 1731*/ 1 from mavren_mat.material"),
                                           QStringLiteral(" where codigo_material = :codigo_material")});
        duplicateCode->paramByName(QStringLiteral("codigo_material"))
            .setAsFloat(Q_Material->fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat());
        duplicateCode->open();
        // No material with this code means the violation came from another unique key, so the
        // server's error goes on as it is.
        if (duplicateCode->isEmpty())
            throw;
        messageBox(MessageKind::Error, {},
                   QStringLiteral("ATENÇÃO: Já existe um material cadastrado com este código!"));
        // The duplicate code is reported in the list's own words, and the post stops.
        throw mavren::Abort();
    }
}

void TF_Suprimentos::CriaEstoquePadrao()
{
    const auto field = [this](const char* name) -> Field& {
        return Q_Material->fieldByName(QString::fromLatin1(name));
    };
    auto insert = newStatement(
        {QStringLiteral("INSERT /*PRG# 1731*/ INTO MAVREN_MAT.ESTOQUE ("),
         QStringLiteral("       CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_UNIDADE_MEDIDA,"),
         QStringLiteral("       CODIGO_IDENTIFICACAO, XYZ)"),
         QStringLiteral("VALUES (:CODIGO_MATERIAL, :CODIGO_ALMOXARIFADO, :CODIGO_UNIDADE_MEDIDA,"),
         QStringLiteral("       :CODIGO_IDENTIFICACAO, :XYZ)")});
    // The codes are bound as numbers, and the unit and XYZ as text.
    for (const char* name : {"CODIGO_MATERIAL", "CODIGO_ALMOXARIFADO", "CODIGO_IDENTIFICACAO"})
        insert->paramByName(QString::fromLatin1(name)).setAsFloat(field(name).asFloat());
    for (const char* name : {"CODIGO_UNIDADE_MEDIDA", "XYZ"})
        insert->paramByName(QString::fromLatin1(name)).setAsString(field(name).asString());
    insert->exec();

    TF_SuprimentosDetalhe* editor = F_SuprimentosDetalhe.data();
    // A visible editor reloads its Q_Enderecamento for this material, so it shows the new stock
    // row.
    if (editor && editor->isVisible()) {
        editor->Q_Enderecamento->close();
        editor->Q_Enderecamento->paramByName(QStringLiteral("MATERIAL")).setAsFloat(field("CODIGO_MATERIAL").asFloat());
        editor->Q_Enderecamento->open();
    }
}

// ---------------------------------------------------------------- before delete

void TF_Suprimentos::Q_MaterialBeforeDelete()
{
    TF_SuprimentosDetalhe* editor = F_SuprimentosDetalhe.data();
    // Without an editor, nothing is deleted beforehand.
    if (!editor)
        return;
    Query* storageRows = editor->Q_Enderecamento;
    storageRows->close();
    storageRows->paramByName(QStringLiteral("MATERIAL"))
        .setAsFloat(Q_Material->fieldByName(QStringLiteral("codigo_material")).asFloat());
    storageRows->open();
    // A material without stock rows needs nothing removed first.
    if (storageRows->isEmpty())
        return;
    // Only the first row is deleted, and its delete is written and committed in the cache right
    // away.
    storageRows->first();
    try {
        storageRows->deleteRecord();
        storageRows->applyUpdates();
        storageRows->commitUpdates();
    } catch (const mavren::db::DatabaseError&) {
        // The failed statement undid only itself (statement-level rollback): the transaction goes
        // on, and the material's own delete reports whatever still holds it.
        storageRows->cancelUpdates();
    }
}

// ---------------------------------------------------------------- entry point

MAVREN_ENTRY_POINT void Ex_F_Suprimentos(void*, bool modal)
{
    // Each call creates a new list without a parent, adopted by the library application when there
    // is one, and keeps it in F_Suprimentos.
    auto* form = new TF_Suprimentos(nullptr);
    if (mavren::ui::LibraryApplication* application = mavren::ui::LibraryApplication::instance())
        application->adopt(form);
    F_Suprimentos = form;
    // ShowForm shows the list, modal or not, depending on the caller's flag.
    ShowForm(form, modal);
}
