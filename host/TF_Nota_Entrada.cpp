/*
 * Builds the invoice form's query and its update object. The query selects one row of
 * MAVREN_MAT.NOTA_ENTRADA by its sequence and keeps edits in its cache. The update object is set
 * on that query; its statement writes only NOTA_ENTRADA and USO_INTERNO, to the row found by the
 * key's old value. openInvoice reopens the query for a given sequence and copies the row's rural
 * property into the form's property, which the layouts read by name.
 */
#include "host/TF_Nota_Entrada.h"

#include "platform/db/query.h"
#include "platform/db/update_sql.h"

TF_Nota_Entrada::TF_Nota_Entrada(QWidget* parent)
    : QWidget(parent), Q_Nota_Entrada(new mavren::db::Query(this)), Upd_Nota_Entrada(new mavren::db::UpdateSql(this))
{
    setObjectName(QStringLiteral("F_Nota_Entrada"));
    Q_Nota_Entrada->setObjectName(QStringLiteral("Q_Nota_Entrada"));
    Upd_Nota_Entrada->setObjectName(QStringLiteral("Upd_Nota_Entrada"));

    Q_Nota_Entrada->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Nota_Entrada->setSql(QStringList{
        QStringLiteral("SELECT NOTA_ENTRADA.*"),
        QStringLiteral("FROM MAVREN_MAT.NOTA_ENTRADA"),
        QStringLiteral("WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA"),
    });
    Q_Nota_Entrada->setCachedUpdates(true);
    Upd_Nota_Entrada->setModifySql(QStringList{
        QStringLiteral("UPDATE MAVREN_MAT.NOTA_ENTRADA"),
        QStringLiteral("SET NOTA_ENTRADA = :NOTA_ENTRADA,"),
        QStringLiteral("USO_INTERNO = :USO_INTERNO"),
        QStringLiteral("WHERE SEQUENCIAL_NOTA_ENTRADA = :OLD_SEQUENCIAL_NOTA_ENTRADA"),
    });
    Q_Nota_Entrada->setUpdateObject(Upd_Nota_Entrada);
}

TF_Nota_Entrada::~TF_Nota_Entrada() = default;

bool TF_Nota_Entrada::openInvoice(double sequencialNotaEntrada)
{
    // The query is closed before its parameter changes and then reopened, so it shows the newly
    // asked row.
    Q_Nota_Entrada->close();
    Q_Nota_Entrada->paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setAsFloat(sequencialNotaEntrada);
    Q_Nota_Entrada->open();
    m_idPropriedadeRural = Q_Nota_Entrada->isEmpty()
        ? 0
        : Q_Nota_Entrada->fieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).asFloat();
    return !Q_Nota_Entrada->isEmpty();
}
