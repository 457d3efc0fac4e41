#pragma once

#include "platform/db/param.h"
#include "platform/db/query.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>

// Small look-ups in the shared session. Each routine but AbreQuery opens its own query on
// "Data_Base" and frees it before it returns; database errors reach the caller unchanged,
// except where a routine says otherwise.
//
// The table, column, key-column and condition texts, the sequence name and the configuration
// column are the calling code's own SQL text and are checked as such (caller_sql_text.h):
// anything else is refused before a statement is sent. Key values are always bound. The
// look-ups that only read (BuscaCampo, BuscaRegistro, GetParametroConfig) run read-only, in the
// statement frame of the filter dialog's criteria.

// The list that BuscaRegistro returns: one entry per column, in column order.
using TParamList = QList<mavren::db::Param>;

// "<Todas>" for a code of 0 or less; otherwise the company's name in upper case, empty when
// no company has the code.
QString GetNomeEmpresa(double codigoEmpresa);

// The current company's logo; none when there is no logo or it cannot be read (every error
// is absorbed).
std::unique_ptr<QImage> GetLogotipoEmpresa();

// The value of `campo` for the row of `tabela` whose `campoChave` equals `valorChave`, with
// the extra `condicao` when not empty; Null when there is no such row.
QVariant BuscaCampo(const QString& tabela, const QString& campo, const QString& campoChave, const QString& condicao,
                    const QVariant& valorChave);

// The first such row, one entry per column of `campos` (a comma-separated list), each named
// after the column, typed with its data type and holding its value as text ("" for Null);
// none when there is no row.
std::unique_ptr<TParamList> BuscaRegistro(const QString& tabela, const QString& campos, const QString& campoChave,
                                          const QString& condicao, const QVariant& valorChave);

// A column of MAVREN.CONFIG_MAVREN; Null when the column is Null or the table has no row.
QVariant GetParametroConfig(const QString& coluna);

// The session's current company as an integer (0 when none is set).
QVariant GetEmpresaAtual();

// The next value of a schema-qualified sequence. Every failure reads
// "Sequence <name> não existe!".
double ProximoSequencial(const QString& sequencia);

// The server's date and time.
QDateTime DataServidor();

// Whether the current record of `query` holds unsaved input.
bool RegistroAlterado(mavren::db::Query* query);

// The text's lines, each trimmed and followed by one blank, with the whole result trimmed.
QString TextoEmLinha(const QString& texto);

// A query of one call on "Data_Base" with the statement `sql`, owned by the caller; nothing is
// sent before it is opened or executed.
std::unique_ptr<mavren::db::Query> newStatement(const QStringList& sql);

// Creates a query on "Data_Base" in `query` at once (the caller owns it, also when the open
// fails), gives it `sql`, binds each value to the parameter of its name and opens it.
mavren::db::Query& AbreQuery(std::unique_ptr<mavren::db::Query>& query, const QString& sql,
                             const QVariantMap& valores = {});

// The export layout's active flag (Null reads as 0); 0 for a missing layout.
double LayoutExportacaoAtivo(double idLayoutExp);

// Whether an integration API whose name contains `nomeApi` has a resource named
// `nomeRecurso` and an address; letter case ignored in both.
bool IntegracaoApiAtiva(const QString& nomeApi, const QString& nomeRecurso);

namespace mavren::framework {
// Whether such a resource exists and the service path of the first one (its stored_procedure),
// read over "Data_Base" with the webhook client's service look-up; inside a save (SaveLookups)
// once per save.
struct IntegrationResource {
    bool found = false;
    QString service;
};
IntegrationResource integrationResource(const QString& nomeApi, const QString& nomeRecurso);
} // namespace mavren::framework

// Reads the host's hand-over rows ("*BDE*..." in mavren.mavren_session, by n_value) and
// deletes them, without a commit. One line "NAME=value" per row, each ended by a line break.
QString LeParametrosSessaoBDE();
