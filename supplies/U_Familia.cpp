/*
 * Builds the family list's dataset and its save rules. The list query joins each family to its
 * lookup tables, and saves are cached and written through an update object whose UPDATE and INSERT
 * statements come from one column list. Before each post, when the ATIVA_CAD_PRODUTO_SUPRIMENTO
 * parameter is 1, the first empty required default stops the save with its message and focuses its
 * field in the family editor. ValidarAbrirModoEdicao reuses the same SQL for one code and opens
 * that editor in completion mode when a default is missing. The editor is created with the list,
 * adopted by the application object when there is one, and deleted by the list's destructor.
 */
#include "supplies/U_Familia.h"

#include "framework/U_Global_Routines.h"
#include "supplies/U_Familia_Detalhe.h"

#include "platform/db/abort.h"
#include "platform/db/data_source.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/data/data_grid.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/library_application.h"
#include "platform/ui/message_box.h"

#include <QVBoxLayout>

using mavren::db::Query;

namespace {

// The family columns the update object writes besides the code, in its order.
const QStringList FamilyColumns = {
    "NOME",
    "CODIGO_ALMOXARIFADO",
    "CLASSIFICACAO_XYZ",
    "CODIGO_IDENTIFICACAO",
    "APLICACAO_DIRETA",
    "LEAD_TIME",
    "CODIGO_UNIDADE_MEDIDA",
    "FORMA_COMPRA",
    "CODIGO_MARCA",
    "TIPO_PRODUTO",
    "UTILIZA_PRODUTO",
    "SEQUENCIAL_LINHA",
    "MARGEM_VENDA",
    "METODO_CONVERSAO_UNIDADE",
    "OBRIGATORIO_CONTROLE_COTA",
    "IMPRIME_INVENTARIO",
    "LOTE_VALIDADE_COMPRA",
    "SEQUENCIAL_GRUPO_ICMS",
    "ESPECIE_VOLUME",
    "ID_TIPO_ITEM_EFD",
};

// Builds one "COL = :COL" line per column: the first starts with SET, the others are indented, and
// all but the last end in a comma. For example, NOME gives "SET NOME = :NOME," and
// ID_TIPO_ITEM_EFD ends the list with no comma. CODIGO_FAMILIA is not in the list, so the code
// itself is never rewritten, and the row is found by :OLD_CODIGO_FAMILIA.
QStringList modifySql()
{
    QStringList lines{QStringLiteral("UPDATE MAVREN_MAT.FAMILIA")};
    for (qsizetype i = 0; i < FamilyColumns.size(); ++i)
        lines << QStringLiteral("%1 %2 = :%2%3")
                     .arg(i == 0 ? QStringLiteral("   SET") : QStringLiteral("      "), FamilyColumns[i],
                          i + 1 < FamilyColumns.size() ? QStringLiteral(",") : QString());
    lines << QStringLiteral(" WHERE CODIGO_FAMILIA = :OLD_CODIGO_FAMILIA");
    return lines;
}

// Puts CODIGO_FAMILIA in front of the 20 listed columns, so the column list and the parameter list
// both have 21 entries and match by position, as in "(CODIGO_FAMILIA, NOME, ...)" against
// "(:CODIGO_FAMILIA, :NOME, ...)". The joined lookup columns, such as CODIGO_LINHA, are not
// written; the family stores SEQUENCIAL_LINHA, SEQUENCIAL_GRUPO_ICMS and ID_TIPO_ITEM_EFD instead.
QStringList insertSql()
{
    const QStringList columns = QStringList{QStringLiteral("CODIGO_FAMILIA")} + FamilyColumns;
    QStringList params;
    for (const QString& column : columns)
        params << u':' + column;
    return {QStringLiteral("INSERT INTO MAVREN_MAT.FAMILIA"), u'(' + columns.join(QStringLiteral(", ")) + u')',
            QStringLiteral("VALUES"), u'(' + params.join(QStringLiteral(", ")) + u')'};
}

// Null and empty text both count as blank, so a field holding an empty string is treated like one
// never set.
bool isBlank(mavren::db::Query& q, const char* fieldName)
{
    const mavren::db::Field& field = q.fieldByName(QString::fromLatin1(fieldName));
    return field.isNull() || field.asString().isEmpty();
}

} // namespace

TF_Familia::TF_Familia(QWidget* parent) : TF_EntryGrid2(parent)
{
    setObjectName(QStringLiteral("F_Familia"));
    setWindowTitle(QStringLiteral("Famílias"));
    // Must run before the grid is made, because the grid binds to DS_Familia, which buildData
    // creates.
    buildData();
    auto* layout = new QVBoxLayout(clientArea());
    DBGrid1 = new mavren::ui::DataGrid(clientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setReadOnly(true);
    DBGrid1->setDataSource(DS_Familia);
    DBGrid1->addColumn(QStringLiteral("CODIGO_FAMILIA"), QStringLiteral("Código"), 90);
    DBGrid1->addColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 508);
    layout->addWidget(DBGrid1);
    cxGridTV = DBGrid1;

    MainTable = Q_Familia;
    // Built after the dataset exists, because the editor's fields bind to this list's DS_Familia
    // when they are constructed.
    F_Familia_Detalhe = new TF_Familia_Detalhe(this);
    if (mavren::ui::LibraryApplication* application = mavren::ui::LibraryApplication::instance())
        application->adopt(F_Familia_Detalhe.data());
}

TF_Familia::~TF_Familia()
{
    // The close runs through runGuarded so an error while closing does not leave the destructor.
    // The QPointer reads null if the editor was already destroyed, and then the delete does
    // nothing.
    mavren::ui::runGuarded(this, [this] { Q_Familia->close(); });
    delete F_Familia_Detalhe.data();
}

QStringList TF_Familia::familySql()
{
    // The (+) outer joins keep every family row even when a stored code or sequence matches no
    // lookup row; the joined columns are then null. This is how a family whose
    // SEQUENCIAL_GRUPO_ICMS names no ICMS group ends up with an empty CODIGO_GRUPO_ICMS, which
    // missingDefault then reports.
    return {
        "SELECT F.*",
        "      ,A.NOME         NOME_ALMOXARIFADO",
        "      ,I.DESCRICAO    DESCRICAO_IDENTIFICACAO",
        "      ,U.DESCRICAO    DESCRICAO_UNIDADE_MEDIDA",
        "      ,M.DESCRICAO    DESCRICAO_MARCA",
        "      ,L.CODIGO_LINHA",
        "      ,L.DESCRICAO    DESCRICAO_LINHA",
        "      ,G.CODIGO_GRUPO_ICMS",
        "      ,G.DESCRICAO DESCRICAO_GRUPO_ICMS",
        "      ,T.CODIGO_TIPO_EFD",
        "      ,T.DESCRICAO DESCRICAO_TIPO_ITEM_EFD",
        "  FROM MAVREN_MAT.FAMILIA        F",
        "      ,MAVREN_MAT.ALMOXARIFADO   A",
        "      ,MAVREN_MAT.IDENTIFICACAO  I",
        "      ,MAVREN_MAT.UNIDADE_MEDIDA U",
        "      ,MAVREN_MAT.MARCA          M",
        "      ,MAVREN_VEN.LINHA          L",
        "      ,MAVREN_VEN.GRUPO_ICMS     G",
        "      ,MAVREN_FIS.TIPO_ITEM_EFD  T",
        " WHERE T.ID_TIPO_ITEM_EFD(+) = F.ID_TIPO_ITEM_EFD",
        "   AND G.SEQUENCIAL_GRUPO_ICMS(+) = F.SEQUENCIAL_GRUPO_ICMS",
        "   AND A.CODIGO_ALMOXARIFADO(+) = F.CODIGO_ALMOXARIFADO",
        "   AND I.CODIGO_IDENTIFICACAO(+) = F.CODIGO_IDENTIFICACAO",
        "   AND U.CODIGO_UNIDADE_MEDIDA(+) = F.CODIGO_UNIDADE_MEDIDA",
        "   AND M.CODIGO_MARCA(+) = F.CODIGO_MARCA",
        "   AND L.SEQUENCIAL_LINHA(+) = F.SEQUENCIAL_LINHA",
        " ORDER BY L.CODIGO_LINHA",
    };
}

const QList<TF_Familia::RequiredDefault>& TF_Familia::requiredDefaults()
{
    // The list order decides which message the save shows, and only the first empty default is
    // reported on each post.
    static const QList<RequiredDefault> defaults = {
        {"CODIGO_IDENTIFICACAO", "DBEdit4", "Atenção! É Obrigatório informar a Identificação. Por favor verifique!"},
        {"CODIGO_MARCA", "DBEdit1", "Atenção! É Obrigatório informar a Marca. Por favor verifique!"},
        {"CODIGO_UNIDADE_MEDIDA", "DBEdit6", "Atenção! É Obrigatório informar a Unidade Medida. Por favor verifique!"},
        {"CODIGO_ALMOXARIFADO", "DBEdit5", "Atenção! É Obrigatório informar o Almoxarifado. Por favor verifique!"},
        {"CODIGO_TIPO_EFD", "edtTipoEFD", "Atenção! É Obrigatório informar o Tipo EFD. Por favor verifique!"},
        {"CODIGO_LINHA", "edtLinha", "Atenção! É Obrigatório informar a Linha Por favor verifique!"},
        {"CODIGO_GRUPO_ICMS", "edtGrupoICMS", "Atenção! É Obrigatório informar o Grupo ICMS. Por favor verifique!"},
        {"ESPECIE_VOLUME", "edtEspecieVolume",
         "Atenção! É Obrigatório informar a Espécie Volume. Por favor verifique!"},
    };
    return defaults;
}

const TF_Familia::RequiredDefault* TF_Familia::missingDefault(Query& family)
{
    for (const RequiredDefault& required : requiredDefaults()) {
        bool isMissing = isBlank(family, required.fieldName);
        // The line is checked twice because edtLinhaExit can keep a typed code while setting
        // SEQUENCIAL_LINHA to null when no line matches. For example, a code that names no line
        // fills CODIGO_LINHA but not SEQUENCIAL_LINHA, so it is reported as missing.
        if (!isMissing && QByteArrayView(required.fieldName) == "CODIGO_LINHA")
            isMissing = isBlank(family, "SEQUENCIAL_LINHA");
        if (isMissing)
            return &required;
    }
    return nullptr;
}

void TF_Familia::buildData()
{
    Q_Familia = new Query(this);
    Q_Familia->setObjectName(QStringLiteral("Q_Familia"));
    Q_Familia->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Familia->setSql(familySql());
    Upd_Familia = new mavren::db::UpdateSql(this);
    Upd_Familia->setObjectName(QStringLiteral("Upd_Familia"));
    Upd_Familia->setModifySql(modifySql());
    Upd_Familia->setInsertSql(insertSql());
    Upd_Familia->setDeleteSql(
        QStringList{"delete from MAVREN_MAT.FAMILIA", "where", "  CODIGO_FAMILIA = :OLD_CODIGO_FAMILIA"});
    Q_Familia->setCachedUpdates(true);
    Q_Familia->setUpdateObject(Upd_Familia);
    Q_Familia->setHandler(Query::Event::BeforePost, [this](Query&) { Q_FamiliaBeforePost(); });
    DS_Familia = new mavren::db::DataSource(this);
    DS_Familia->setObjectName(QStringLiteral("DS_Familia"));
    DS_Familia->setDataSet(Q_Familia);
}

void TF_Familia::Q_FamiliaBeforePost()
{
    // Any parameter value other than 1, including an empty one, skips every required-default
    // check.
    if (GetParametroConfig(QStringLiteral("ATIVA_CAD_PRODUTO_SUPRIMENTO")).toDouble() != 1.0)
        return;
    const RequiredDefault* missing = missingDefault(*Q_Familia);
    if (!missing)
        return;
    mavren::ui::messageBox(mavren::ui::MessageKind::Information, QString(), QString::fromUtf8(missing->message));
    // The editor may already be gone. findChild looks the editor field up by the objectName stored
    // in the table, and focusIfPossible does nothing when given null.
    if (F_Familia_Detalhe)
        TF_Familia_Detalhe::focusIfPossible(
            F_Familia_Detalhe->findChild<QWidget*>(QString::fromLatin1(missing->editor)));
    // Abort cancels this post after the message has been shown.
    throw mavren::Abort();
}

void TF_Familia::ValidarAbrirModoEdicao(double codigoFamilia)
{
    try {
        // Wrapping the list SQL in a subselect lets CODIGO_FAMILIA filter the joined row, so the
        // lookup columns that missingDefault reads are still there. Q_Familia keeps this filtered
        // SQL from then on.
        QStringList sql{QStringLiteral("SELECT * FROM (")};
        sql << familySql() << QStringLiteral(") WHERE CODIGO_FAMILIA = :CODIGO_FAMILIA");
        Q_Familia->setSql(sql);
        Q_Familia->paramByName(QStringLiteral("CODIGO_FAMILIA")).setAsFloat(codigoFamilia);
        Q_Familia->open();
        if (Q_Familia->isEmpty() || !missingDefault(*Q_Familia))
            return;
        // Completion mode is set before AlteraRegistro so the editor opens already limited to this
        // family.
        F_Familia_Detalhe->setCompletionMode();
        F_Familia_Detalhe->AlteraRegistro(Q_Familia);
    } catch (...) {
        // A family that cannot be read is taken as complete: the material editor goes on.
    }
}
