/*
 * Carries out the small session look-ups the header declares. Each look-up runs on a query from
 * newQuery, which is bound to the shared "Data_Base" connection. The look-ups that only read use
 * newLookupQuery, which adds the read-only flag. BuscaCampo and BuscaRegistro build their
 * statement in lookupStatement, which runs the caller_sql_text checks before it joins any text.
 * GetParametroConfig and integrationResource ask SaveLookups first, so inside a save a result is
 * read under its key and reused by later calls. Queries are held in unique_ptr and freed on
 * return, except the ones AbreQuery and newStatement hand to the caller.
 */
#include "framework/U_Global_Routines.h"

#include "framework/caller_sql_text.h"
#include "framework/save_lookups.h"
#include "platform/db/field.h"
#include "platform/format/text.h"

#include <stdexcept>

using mavren::db::Field;
using mavren::db::Param;
using mavren::db::Query;

namespace {

// The connection name that every query made here is bound to, including the ones handed out by
// AbreQuery and newStatement.
const QString DataBase = QStringLiteral("Data_Base");

// A query of one routine's own, on the shared database.
std::unique_ptr<Query> newQuery()
{
    auto query = std::make_unique<Query>();
    query->setDatabaseName(DataBase);
    return query;
}

// The same for a look-up that only reads, in the read-only statement frame that the filter
// dialog's criteria run in: whatever the caller's texts might make it do besides reading is
// refused by the server and undone.
std::unique_ptr<Query> newLookupQuery()
{
    auto query = newQuery();
    query->setReadOnly(true);
    return query;
}

// Maps a field's type to the parameter type that BuscaRegistro gives each entry; Date and DateTime
// both become DateTime.
Param::Type paramType(Field::Type type)
{
    switch (type) {
    case Field::Type::String:
        return Param::Type::String;
    case Field::Type::Float:
        return Param::Type::Float;
    case Field::Type::DateTime:
    case Field::Type::Date:
        return Param::Type::DateTime;
    case Field::Type::Boolean:
        return Param::Type::Boolean;
    case Field::Type::Blob:
        return Param::Type::Blob;
    }
    // Reached only for a value outside the listed enumerators, since every listed case returns.
    return Param::Type::Unknown;
}

// The look-up statement of BuscaCampo and BuscaRegistro, after checking the caller's texts.
QStringList lookupStatement(const char* routine, const QString& tabela, const QString& campos,
                            const QString& campoChave, const QString& condicao)
{
    // Each text is checked before any SQL is joined, so a refused text throws here and no
    // statement is built; the condition is checked only when it is given.
    mavren::framework::requireTableList(routine, "tabela", tabela);
    mavren::framework::requireExpression(routine, "campo", campos);
    mavren::framework::requireQualifiedName(routine, "campo chave", campoChave);
    // The key value is never joined into the text: it is bound as parameter "1". Example: tabela
    // "A", campos "X", campoChave "A.K" and condicao "Y > 0" give the lines "SELECT X FROM A WHERE
    // A.K = :1" and "AND (Y > 0)"; the parentheses keep an OR in the condition from widening the
    // key match.
    QStringList sql{QStringLiteral("SELECT ") + campos + QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE ")
                    + campoChave + QStringLiteral(" = :1")};
    if (!condicao.isEmpty()) {
        mavren::framework::requireExpression(routine, "condição", condicao);
        sql.append(QStringLiteral("AND (") + condicao + QStringLiteral(")"));
    }
    return sql;
}

} // namespace

QString GetNomeEmpresa(double codigoEmpresa)
{
    // Zero and negative codes stand for all companies and are answered without asking the server.
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    auto query = newQuery();
    query->setSql(QStringLiteral("select RAZAO_SOCIAL NOME from MAVREN_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    query->paramByName(QStringLiteral("empresa")).setAsFloat(codigoEmpresa);
    query->open();
    // No row reads as an empty text, as the absent field does.
    return query->isEmpty() ? QString() : query->fieldByName(QStringLiteral("NOME")).asString().toUpper();
}

std::unique_ptr<QImage> GetLogotipoEmpresa()
{
    // Every exception, from the query or from reading the field, is absorbed and reads as no logo.
    try {
        auto query = newQuery();
        query->setSql(QStringList{QStringLiteral("SELECT LOGOTIPO FROM MAVREN_FIS.EMPRESA"),
                                  QStringLiteral(" WHERE CODIGO_EMPRESA = MAVREN.PKG_MAVREN.GET_EMPRESA")});
        query->open();
        // A missing row and a Null logo both give none.
        if (query->isEmpty() || query->fieldByName(QStringLiteral("LOGOTIPO")).isNull())
            return nullptr;
        auto image = std::make_unique<QImage>();
        // QImage picks the format from the bytes; bytes it cannot decode give none instead of an
        // empty image.
        if (!image->loadFromData(query->fieldByName(QStringLiteral("LOGOTIPO")).asBytes()))
            return nullptr;
        return image;
    } catch (...) {
        return nullptr;
    }
}

QVariant BuscaCampo(const QString& tabela, const QString& campo, const QString& campoChave, const QString& condicao,
                    const QVariant& valorChave)
{
    auto query = newLookupQuery();
    query->setSql(lookupStatement("BuscaCampo", tabela, campo, campoChave, condicao));
    // The key is bound as its text form (valueToString), while BuscaRegistro binds the value as
    // given.
    query->paramByName(QStringLiteral("1")).setAsString(mavren::db::valueToString(valorChave));
    query->open();
    if (query->isEmpty())
        return {};
    // Only the first column of the first row is returned.
    return query->field(0).value();
}

std::unique_ptr<TParamList> BuscaRegistro(const QString& tabela, const QString& campos, const QString& campoChave,
                                          const QString& condicao, const QVariant& valorChave)
{
    auto query = newLookupQuery();
    query->setSql(lookupStatement("BuscaRegistro", tabela, campos, campoChave, condicao));
    query->paramByName(QStringLiteral("1")).setValue(valorChave);
    query->open();
    if (query->isEmpty())
        return nullptr;
    auto list = std::make_unique<TParamList>();
    // Each column of the first row becomes one entry, named after the field. The value is stored
    // as the field's text, while the entry's type still records the column's data type.
    for (int i = 0; i < query->fieldCount(); ++i) {
        const Field& field = query->field(i);
        Param entry(field.name());
        entry.setType(paramType(field.type()));
        entry.setValue(field.asString());
        list->append(entry);
    }
    return list;
}

QVariant GetParametroConfig(const QString& coluna)
{
    // The name is checked as an identifier before either path below joins it into SQL.
    mavren::framework::requireIdentifier("GetParametroConfig", "coluna", coluna);
    // Names are upper-cased when the row is stored and when it is searched, so the cached look-up
    // ignores letter case. With no row, each column maps to Null, which matches the direct path's
    // empty result.
    if (mavren::framework::SaveLookups::active()) {
        // The whole row once per save; a column it does not have is asked for on its own,
        // so that the server's error says which.
        const QVariantMap row = mavren::framework::SaveLookups::value(QStringLiteral("MAVREN.CONFIG_MAVREN"), [] {
                                    auto query = newLookupQuery();
                                    query->setSql(QStringLiteral("SELECT * FROM MAVREN.CONFIG_MAVREN"));
                                    query->open();
                                    QVariantMap values;
                                    for (int i = 0; i < query->fieldCount(); ++i)
                                        values.insert(query->field(i).name().toUpper(),
                                                      query->isEmpty() ? QVariant() : query->field(i).value());
                                    return QVariant(values);
                                }).toMap();
        // Example: coluna "usa_x" is looked up as "USA_X". A name the cached row lacks falls
        // through to the direct query.
        const auto it = row.constFind(coluna.toUpper());
        if (it != row.constEnd())
            return *it;
    }
    // Used outside a save, or for a column the cached row lacks. A column the table does not have
    // fails at open with the server's error.
    auto query = newLookupQuery();
    query->setSql(QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM MAVREN.CONFIG_MAVREN"));
    query->open();
    if (query->isEmpty())
        return {};
    return query->field(0).value();
}

QVariant GetEmpresaAtual()
{
    auto query = newQuery();
    query->setSql(QStringLiteral("select MAVREN.PKG_MAVREN.Get_Empresa EMPRESA from dual"));
    query->open();
    // The result is always an integer variant; a session with no company set gives 0.
    return QVariant(query->fieldByName(QStringLiteral("EMPRESA")).asInteger());
}

double ProximoSequencial(const QString& sequencia)
{
    // The name is trimmed before both the check and the message, so surrounding blanks neither
    // fail the check nor show in the error.
    const QString name = mavren::format::trim(sequencia);
    try {
        // A name its check refuses reads as any missing sequence does.
        mavren::framework::requireQualifiedName("ProximoSequencial", "sequência", name);
        auto query = newQuery();
        query->setSql(QStringLiteral("SELECT ") + name + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL"));
        query->open();
        // NEXTVAL advances the sequence on every call, so each call uses up one value.
        return query->fieldByName(QStringLiteral("SEQUENCIAL")).asFloat();
    } catch (const std::exception&) {
        throw std::runtime_error((QStringLiteral("Sequence ") + name + QStringLiteral(" não existe!")).toStdString());
    }
}

QDateTime DataServidor()
{
    auto query = newQuery();
    // SYSDATE is the server's clock. The quoted alias keeps the column's name as "Data", letter
    // case included, for fieldByName.
    query->setSql(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    query->open();
    return query->fieldByName(QStringLiteral("Data")).asDateTime();
}

bool RegistroAlterado(Query* query)
{
    // With no query or a closed one there is no record, so nothing is unsaved.
    if (!query || !query->isActive())
        return false;
    const Query::State state = query->state();
    // In Browse, an empty result or a position before the first row has no current record.
    if (state == Query::State::Browse && (query->isEmpty() || query->at() < 0))
        return false;
    // Blob fields count by their modified flag in any state. In Edit, other fields are compared
    // through valueToString, so values with the same text form count as unchanged. In Insert, any
    // non-Null field counts. In Browse, only blobs can report a change.
    for (int i = 0; i < query->fieldCount(); ++i) {
        const Field& field = query->field(i);
        if (field.isBlob()) {
            if (field.isModified())
                return true;
        } else if (state == Query::State::Edit) {
            if (mavren::db::valueToString(field.value()) != mavren::db::valueToString(field.oldValue()))
                return true;
        } else if (state == Query::State::Insert) {
            if (!field.isNull())
                return true;
        }
    }
    return false;
}

QString TextoEmLinha(const QString& texto)
{
    // CRLF pairs and then lone CRs become LF, so each line-break style splits the same way.
    QString text = texto;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(u'\n');
    // A final line break ends the last line; it starts no empty one.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    QString joined;
    // Example: "  a \r\n b\r\n" splits into "  a " and " b", joins as "a b " and is trimmed to "a
    // b". An empty middle line still adds a blank, so "a\n\nb" gives "a  b".
    for (const QString& line : lines)
        joined += mavren::format::trim(line) + u' ';
    return mavren::format::trim(joined);
}

std::unique_ptr<Query> newStatement(const QStringList& sql)
{
    auto query = newQuery();
    query->setSql(sql);
    return query;
}

Query& AbreQuery(std::unique_ptr<Query>& query, const QString& sql, const QVariantMap& valores)
{
    // The new query is stored in the caller's pointer before setSql and open, so the caller owns
    // it even when binding or opening throws. Any query the pointer held before is freed by this
    // assignment.
    query = newQuery();
    query->setSql(sql);
    // Each map key is taken as a parameter name of sql, and the value is bound as given.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        query->paramByName(it.key()).setValue(it.value());
    query->open();
    return *query;
}

double LayoutExportacaoAtivo(double idLayoutExp)
{
    auto query = newQuery();
    query->setSql(QStringLiteral("SELECT ativo FROM mavren_ven.layout_exp WHERE id_layout_exp = :id_layout_exp"));
    query->paramByName(QStringLiteral("id_layout_exp")).setAsFloat(idLayoutExp);
    query->open();
    return query->isEmpty() ? 0 : query->fieldByName(QStringLiteral("ativo")).asFloat();
}

bool IntegracaoApiAtiva(const QString& nomeApi, const QString& nomeRecurso)
{
    // Inside a save, the answer comes from integrationResource, whose result is read once per save
    // and shared with the service look-up. Outside a save, the existence query below runs on every
    // call.
    if (mavren::framework::SaveLookups::active())
        return mavren::framework::integrationResource(nomeApi, nomeRecurso).found;
    auto query = newQuery();
    // Both names are compared in upper case, and nomeApi matches as a substring through the LIKE
    // pattern, so "fis" matches an API named "API_FISCAL".
    query->setSql(QStringList{
        QStringLiteral("select 1                                                            "),
        QStringLiteral(" from mavren_mat.integracao_api     ia                               "),
        QStringLiteral(" ,    mavren_mat.integracao_recurso ir                               "),
        QStringLiteral("where upper(ir.nome_recurso) = upper(:NomeRecurso)                   "),
        QStringLiteral("  and ir.id_integracao_api   = ia.id_integracao_api                  "),
        QStringLiteral("  and upper(ia.nome)         like ('%'||upper(:nomeApi)||'%')        "),
        QStringLiteral("  and ia.url                 is not null                             "),
    });
    query->paramByName(QStringLiteral("nomeApi")).setAsString(nomeApi);
    query->paramByName(QStringLiteral("NomeRecurso")).setAsString(nomeRecurso);
    query->open();
    return !query->isEmpty();
}

namespace mavren::framework {

IntegrationResource integrationResource(const QString& nomeApi, const QString& nomeRecurso)
{
    // The cache key joins both names with line breaks, so each pair of names has its own entry.
    // The value is kept as a two-item list, [found, service].
    const QVariantList found =
        SaveLookups::value(QStringLiteral("integracao_recurso\n%1\n%2").arg(nomeApi, nomeRecurso), [&] {
            auto query = newQuery();
            query->setSql(QStringList{
                "select ir.stored_procedure Servico",
                "from mavren_mat.integracao_recurso ir",
                ",    mavren_mat.integracao_api     ia",
                "where upper(ir.nome_recurso) = upper(:NomeRecurso)",
                "and ir.id_integracao_api   = ia.id_integracao_api",
                "and upper(ia.nome)         like ('%'||upper(:nomeApi)||'%')",
                "and ia.url                 is not null",
            });
            query->paramByName(QStringLiteral("NomeRecurso")).setAsString(nomeRecurso);
            query->paramByName(QStringLiteral("nomeApi")).setAsString(nomeApi);
            query->open();
            // No match is stored as [false, ""] too, so a missing resource is also read only once
            // per save.
            if (query->isEmpty())
                return QVariant(QVariantList{false, QString()});
            return QVariant(QVariantList{true, query->fieldByName(QStringLiteral("Servico")).asString()});
        }).toList();
    // value(i) gives a default QVariant past the list's end, so a short entry reads as not found,
    // with an empty service.
    return {found.value(0).toBool(), found.value(1).toString()};
}

} // namespace mavren::framework

QString LeParametrosSessaoBDE()
{
    auto query = newQuery();
    // In this LIKE pattern the asterisks are plain characters, and only '%' is a wildcard; rows
    // come in n_value order.
    query->setSql(QStringLiteral("select * from mavren.mavren_session where name like '*BDE*%' order by n_value"));
    query->open();
    QString lines;
    for (query->first(); !query->eof(); query->next()) {
        QString name = query->fieldByName(QStringLiteral("name")).asString();
        // Every case-sensitive "*BDE*" is removed from the name. Example: name "*BDE*USER" with
        // c_value "x" gives the line "USER=x".
        name.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
        lines += name + u'=' + query->fieldByName(QStringLiteral("c_value")).asString() + u'\n';
    }
    // The delete runs only after every row has been read, and no commit is issued here.
    query->close();
    query->setSql(QStringLiteral("delete mavren.mavren_session where name like '*BDE*%'"));
    query->exec();
    return lines;
}
