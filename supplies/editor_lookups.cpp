/*
 * Gives data-aware code edits a search dialog and an exit that completes the row from the code,
 * and defines the material editor's lookups as tables. attachLookups finds each edit and its
 * button, making a button beside the edit when none exists, and hangs a LookupBinding under the
 * edit. F3 clicks the button; the click opens the search, writes a pick into the edit's field and
 * runs the lookup's exit, which leaving the edit also runs. Most exits do nothing unless the row
 * is already being edited, and some chain to other edits' exits through runLookupExit.
 */
#include "supplies/editor_lookups.h"

#include "supplies/U_Familia.h"

#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/U_Global_Routines.h"
#include "platform/db/abort.h"
#include "platform/db/data_source.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/control_exit.h"
#include "platform/ui/data/data_edit.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/message_box.h"

#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QToolButton>

#include <memory>

using mavren::db::Query;
using mavren::ui::DataEdit;

namespace {

// Every LookupBinding carries this object name, and runLookupExit looks for it among the edit's
// direct children.
const QString BindingName = QStringLiteral("mavren_lookup");

// An edit without a data source, or a source without a dataset, raises UsageError instead of
// yielding a null row.
Query& rowOf(DataEdit* edit)
{
    Query* row = edit->dataSource() ? edit->dataSource()->dataSet() : nullptr;
    if (!row)
        throw mavren::db::UsageError(QStringLiteral("%1: the code field shows no dataset").arg(edit->objectName()));
    return *row;
}

// A Global search reuses F_PesquisaGlobal's query. Any other dialog kind goes to F_PesquisaGlobal2
// with the lines joined by newlines. A missing dialog raises UsageError. search() treats an
// invalid or null result as no pick.
QVariant openSearch(const LookupSearch& search, Query& row)
{
    if (search.dialog == LookupSearch::Dialog::Global) {
        if (!F_PesquisaGlobal)
            throw mavren::db::UsageError(QStringLiteral("F_PesquisaGlobal does not exist"));
        // Every Global search shares this query, so it is closed and its old statement cleared
        // before this search's statement is set.
        F_PesquisaGlobal->Query->close();
        F_PesquisaGlobal->Query->clearSql();
        F_PesquisaGlobal->Query->setSql(search.sql);
        F_PesquisaGlobal->ResultField = search.resultField;
        F_PesquisaGlobal->WordSearch = search.wordSearch;
        if (search.bind)
            search.bind(*F_PesquisaGlobal->Query, row);
        return F_PesquisaGlobal->Open();
    }
    if (!F_PesquisaGlobal2)
        throw mavren::db::UsageError(QStringLiteral("F_PesquisaGlobal2 does not exist"));
    const QString sql = search.sql.join(u'\n');
    if (search.bind) {
        // Open wraps the statement; the values bound here stay with the parameters' names.
        F_PesquisaGlobal2->Query->setSql(sql);
        search.bind(*F_PesquisaGlobal2->Query, row);
    }
    return F_PesquisaGlobal2->Open(sql, search.resultField, search.defaultField, 1, pgWordSearch);
}

// A lookup attached to its code edit: the edit's F3, the button's click and the edit's exit.
class LookupBinding : public QObject {
public:
    // The binding is parented to the edit, so Qt deletes it along with the edit, and runLookupExit
    // can find it among the edit's direct children.
    LookupBinding(QWidget* form, DataEdit* edit, QToolButton* button, LookupField lookup)
        : QObject(edit), m_form(form), m_edit(edit), m_button(button), m_lookup(std::move(lookup))
    {
        setObjectName(BindingName);
        edit->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, mavren::ui::guarded(form, [this] { search(); }));
        mavren::ui::setExitHandler(edit, [this](QWidget*) { exit(); });
    }

    void exit()
    {
        // rowOf runs only when an exit exists, and then an edit without a dataset raises
        // UsageError.
        if (m_lookup.exit)
            m_lookup.exit(LookupContext{m_form, m_edit, rowOf(m_edit)});
    }

protected:
    // Only a bare F3 press counts: Shift+F3 or a key release passes through. F3 is swallowed even
    // when the button is gone, and the click runs search() just as a mouse click would.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_edit && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_F3 && key->modifiers() == Qt::NoModifier) {
                if (m_button)
                    m_button->click(); // a disabled button ignores it
                return true;
            }
        }
        return false;
    }

private:
    void search()
    {
        // beforeSearch runs before the dialog, so it can prepare the row. An invalid or null pick
        // leaves the row untouched. Otherwise the row is put into editing through the data source,
        // the pick is written, and exit() completes the row as if the user had left the edit.
        Query& row = rowOf(m_edit);
        if (m_lookup.beforeSearch)
            m_lookup.beforeSearch(row);
        m_edit->setFocus(Qt::OtherFocusReason);
        const QVariant picked = openSearch(m_lookup.search, row);
        if (!picked.isValid() || picked.isNull())
            return;
        if (!row.isEditing())
            m_edit->dataSource()->edit();
        m_edit->field()->setValue(picked);
        exit();
    }

    QPointer<QWidget> m_form;
    QPointer<DataEdit> m_edit;
    // The button can be destroyed on its own, so eventFilter checks it before clicking.
    QPointer<QToolButton> m_button;
    LookupField m_lookup;
};

// The search button beside an edit whose form made none: next to the edit in its row.
QToolButton* makeSearchButton(DataEdit* edit, const QString& name)
{
    // The edit's parent must lay out its children in a QBoxLayout, or UsageError is raised. The
    // button takes the next slot, index 3 for an edit at index 2. It takes no focus, so tabbing
    // skips it.
    auto* box = edit->parentWidget() ? qobject_cast<QBoxLayout*>(edit->parentWidget()->layout()) : nullptr;
    if (!box)
        throw mavren::db::UsageError(QStringLiteral("%1: no row to put the search button in").arg(edit->objectName()));
    auto* button = new QToolButton(edit->parentWidget());
    button->setObjectName(name);
    button->setText(QStringLiteral("..."));
    button->setFocusPolicy(Qt::NoFocus);
    box->insertWidget(box->indexOf(edit) + 1, button);
    return button;
}

} // namespace

// Returns the first column of the first row, or an invalid QVariant when the query returns no row.
// Each map key binds the parameter of the same name, so the key codigo binds :codigo.
QVariant lookupValue(const QStringList& sql, const QVariantMap& values)
{
    Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setReadOnly(true);
    query.setSql(sql);
    for (auto it = values.begin(); it != values.end(); ++it)
        query.paramByName(it.key()).setValue(it.value());
    query.open();
    return query.isEmpty() ? QVariant() : query.field(0).value();
}

QVariant LookupContext::code() const
{
    const mavren::db::Field* field = edit->field();
    // An edit with no field gives an invalid QVariant, which isNull() reports as null, so the
    // callers treat it as an empty code.
    return field ? field->value() : QVariant();
}

// A null code clears every target field. Otherwise BuscaCampo looks the code up for each
// description, with the key sent as a float for Key::Number or as a string for Key::Text. For
// example, code 12 goes as 12.0 or as the text 12.
LookupExit describe(std::vector<LookupDescription> descriptions)
{
    return [descriptions = std::move(descriptions)](const LookupContext& c) {
        if (!c.row.isEditing())
            return;
        const QVariant code = c.code();
        for (const LookupDescription& d : descriptions) {
            if (code.isNull()) {
                c.row.fieldByName(d.target).clear();
                continue;
            }
            const QVariant key = d.key == LookupDescription::Key::Number ? QVariant(c.edit->field()->asFloat())
                                                                         : QVariant(c.edit->field()->asString());
            c.row.fieldByName(d.target).setValue(BuscaCampo(d.table, d.column, d.keyColumn, d.condition, key));
        }
    };
}

void attachLookups(QWidget* form, const std::vector<LookupField>& lookups)
{
    // A missing edit raises UsageError, and the lookups before it stay bound. A button that is not
    // found by name is created under that name. Each binding keeps its own copy of the lookup.
    for (const LookupField& lookup : lookups) {
        auto* edit = form->findChild<DataEdit*>(lookup.edit);
        if (!edit)
            throw mavren::db::UsageError(
                QStringLiteral("%1 has no code field %2").arg(form->objectName(), lookup.edit));
        auto* button = form->findChild<QToolButton*>(lookup.button);
        if (!button)
            button = makeSearchButton(edit, lookup.button);
        new LookupBinding(form, edit, button, lookup);
    }
}

// Runs the named edit's exit as if the user had left that edit. dynamic_cast rejects any other
// object of that name. A missing edit or binding raises UsageError, so the target's lookup must be
// attached first.
void runLookupExit(QWidget* form, const QString& editName)
{
    auto* edit = form->findChild<DataEdit*>(editName);
    auto* binding = edit
        ? dynamic_cast<LookupBinding*>(edit->findChild<QObject*>(BindingName, Qt::FindDirectChildrenOnly))
        : nullptr;
    if (!binding)
        throw mavren::db::UsageError(QStringLiteral("%1 has no lookup on %2").arg(form->objectName(), editName));
    binding->exit();
}

// ---------------------------------------------------------------- the material editor's rules

namespace {

using Key = LookupDescription::Key;
using mavren::ui::messageBox;
using mavren::ui::MessageKind;

// The search statement over `table` with its shown columns, each with its title. The
// editor's own statements carry its program tag; the row dialogs' carry none.
QStringList searchSql(const QString& columns, const QString& table, const QStringList& more = {}, bool tagged = true)
{
    // Builds SELECT with the columns, then FROM with the table, then the lines in `more`. An
    // untagged statement lacks only the comment after SELECT.
    QStringList sql{(tagged ? QStringLiteral("SELECT /*PRG# 1733*/ ") : QStringLiteral("SELECT ")) + columns,
                    QStringLiteral("  FROM ") + table};
    sql += more;
    return sql;
}

// Binds the current company to :empresa and ignores the row, so the statement must contain
// :empresa.
void bindCompany(Query& search, Query&)
{
    search.paramByName(QStringLiteral("empresa")).setValue(GetEmpresaAtual());
}

bool isZero(const QVariant& value)
{
    // Null counts as zero, so an empty value and a 0 are both treated as unset.
    return value.isNull() || mavren::db::valueToFloat(value) == 0;
}

// Family completion: the family's name, and for a new material the family's defaults, each
// followed by the exit of the field it fills.
void familyExit(const LookupContext& c)
{
    if (!c.row.isEditing())
        return;
    const QVariant family = c.row.fieldByName(QStringLiteral("CODIGO_FAMILIA")).value();
    {
        // A family that lacks a required default opens in its editor to be completed first.
        const auto families = std::make_unique<TF_Familia>(c.form);
        // The family editor lives only inside this block, so it is gone before the family query
        // opens. A null family is validated and looked up as 0.
        families->ValidarAbrirModoEdicao(family.isNull() ? 0.0 : mavren::db::valueToFloat(family));
    }
    Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    // Line, ICMS group and EFD type are outer joins, so a family without them still comes back. An
    // unknown family returns before anything is written.
    query.setSql(QStringList{
        "SELECT F.*",
        ",L.CODIGO_LINHA",
        ",G.CODIGO_GRUPO_ICMS",
        ",T.CODIGO_TIPO_EFD",
        "FROM MAVREN_MAT.FAMILIA       F",
        ",MAVREN_VEN.LINHA         L",
        ",MAVREN_VEN.GRUPO_ICMS    G",
        ",MAVREN_FIS.TIPO_ITEM_EFD T",
        "WHERE T.ID_TIPO_ITEM_EFD(+) = F.ID_TIPO_ITEM_EFD",
        "AND G.SEQUENCIAL_GRUPO_ICMS(+) = F.SEQUENCIAL_GRUPO_ICMS",
        "AND L.SEQUENCIAL_LINHA(+) = F.SEQUENCIAL_LINHA",
        "AND F.CODIGO_FAMILIA = :CODIGO_FAMILIA",
    });
    query.paramByName(QStringLiteral("CODIGO_FAMILIA")).setValue(family.isNull() ? QVariant(0.0) : family);
    query.open();
    if (query.isEmpty())
        return;
    const auto from = [&](const char* column) { return query.fieldByName(QString::fromLatin1(column)).value(); };
    const auto set = [&](const char* field, const QVariant& value) {
        c.row.fieldByName(QString::fromLatin1(field)).setValue(value);
    };
    set("familia", from("nome"));
    // The family name is written for any edited row; the defaults are written only while
    // inserting.
    if (c.row.state() != Query::State::Insert)
        return;

    struct Default {
        const char* column;
        bool zeroIsEmpty; // "not 0" rather than "not empty"
        const char* field;
        const char* exitOf; // the edit whose exit follows, or none
    };
    // A zeroIsEmpty default is skipped when null or 0; any other default is skipped when its text
    // is empty. A written default runs the exit of the edit that shows it, so a unit code is
    // written and DBEdit11's exit fills unidade_medida, while a storeroom code 0 is skipped.
    static const Default defaults[] = {
        {"codigo_unidade_medida", false, "codigo_unidade_medida", "DBEdit11"},
        {"codigo_almoxarifado", true, "codigo_almoxarifado", "DBEdit13"},
        {"classificacao_xyz", false, "xyz", nullptr},
        {"codigo_identificacao", true, "codigo_identificacao", "DBEdit3"},
        {"codigo_marca", true, "codigo_marca", "DBEdit15"},
        {"CODIGO_TIPO_EFD", false, "CODIGO_TIPO_EFD", "DBEdit25"},
    };
    for (const Default& d : defaults) {
        const QVariant value = from(d.column);
        if (d.zeroIsEmpty ? isZero(value) : mavren::db::valueToString(value).isEmpty())
            continue;
        set(d.field, value);
        // Each named edit needs its lookup attached, as materialLookups attaches it, or
        // runLookupExit raises UsageError.
        if (d.exitOf)
            runLookupExit(c.form, QString::fromLatin1(d.exitOf));
    }
    // These three are copied even when null, overwriting whatever the new row held.
    for (const char* always : {"aplicacao_direta", "forma_compra", "lead_time"})
        set(always, from(always));
}

// The group's name within the material's family; an inactive or unknown group is said so, and
// the code stays.
void groupExit(const LookupContext& c)
{
    if (!c.row.isEditing())
        return;
    const QVariant family = c.row.fieldByName(QStringLiteral("CODIGO_FAMILIA")).value();
    // Without a family no group can match, so the name is cleared and no message shows.
    if (family.isNull()) {
        c.row.fieldByName(QStringLiteral("GRUPO")).clear();
        return;
    }
    Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setReadOnly(true);
    query.setSql(QStringList{
        "select /*PRG# 1733*/ nome, ativo from mavren_mat.grupo g",
        "where codigo_familia = :familia",
        "and codigo_grupo   = :grupo",
    });
    query.paramByName(QStringLiteral("familia")).setValue(family);
    query.paramByName(QStringLiteral("grupo")).setValue(c.code());
    query.open();
    // A found group writes its name even when inactive; an unknown code clears the name. The error
    // shows unless the code is null or 0: code 7 with ativo 0 shows the name and the error, while
    // code 0 shows nothing.
    const bool found = !query.isEmpty();
    c.row.fieldByName(QStringLiteral("GRUPO"))
        .setValue(found ? query.fieldByName(QStringLiteral("nome")).value() : QVariant());
    const bool active = found && !isZero(query.fieldByName(QStringLiteral("ativo")).value());
    if (!active && !isZero(c.code()))
        messageBox(MessageKind::Error, {}, QStringLiteral("ATENÇÃO: O grupo informado não está ativo !"));
}

void fiscalClassExit(const LookupContext& c)
{
    if (!c.row.isEditing())
        return;
    if (c.code().isNull()) {
        c.row.fieldByName(QStringLiteral("DESCRICAO_CLASSIFICACAO_FISCAL")).clear();
        c.row.fieldByName(QStringLiteral("CODIGO_NCM")).clear();
        return;
    }
    // All three lookups key CLASSIFICACAO_FISCAL by CODIGO_CLASSIFICACAO. The description, cut to
    // 255 characters, and the id send the code as a number; the NCM sends it as text.
    describe({
        {"MAVREN_FIS.CLASSIFICACAO_FISCAL",
         "SUBSTR(DESCRICAO,1,255)",
         "CODIGO_CLASSIFICACAO",
         {},
         Key::Number,
         "DESCRICAO_CLASSIFICACAO_FISCAL"},
        {"MAVREN_FIS.CLASSIFICACAO_FISCAL",
         "id_classificacao_fiscal",
         "CODIGO_CLASSIFICACAO",
         {},
         Key::Number,
         "id_classificacao_fiscal"},
        {"MAVREN_FIS.Classificacao_Fiscal", "CODIGO_NCM", "Codigo_Classificacao", {}, Key::Text, "CODIGO_NCM"},
    })(c);
}

// The exit that looks the code up among the current company's rows: the company is bound,
// not written into the statement. `statement` selects the description of :codigo where
// CODIGO_EMPRESA = :empresa.
LookupExit describeForCompany(QStringList statement, QString target)
{
    return [statement = std::move(statement), target = std::move(target)](const LookupContext& c) {
        if (!c.row.isEditing())
            return;
        // A null code writes null without running a query. A code that has no row for the current
        // company also gives null, because lookupValue returns an invalid QVariant.
        c.row.fieldByName(target).setValue(
            c.code().isNull()
                ? QVariant()
                : lookupValue(statement, {{"codigo", c.edit->field()->asFloat()}, {"empresa", GetEmpresaAtual()}}));
    };
}

// The sales product's line and ICMS group: a code that no row has is refused.
struct ProductRule {
    // table and keyColumn locate the typed code. sequenceColumn names both the column read from
    // table and the row field written.
    QString table;
    QString keyColumn;
    QString descriptionField;
    QString codeField;
    QString sequenceColumn;
    QString warning;
    bool startsEditing; // the line takes the product into editing; the ICMS group needs it there
};

// The product lookups use this both before their searches and, in the line's exit, to start
// editing.
void ensureEditing(Query& row)
{
    if (!row.isEditing())
        row.edit(); // an empty product dataset takes a new row
}

LookupExit productExit(ProductRule rule)
{
    return [rule = std::move(rule)](const LookupContext& c) {
        if (rule.startsEditing)
            ensureEditing(c.row);
        else if (!c.row.isEditing())
            return;
        // The code is trimmed, so blanks count as empty: " 12 " is looked up as 12. An unknown
        // code shows the warning, refocuses the edit and throws mavren::Abort before anything is
        // written.
        const QString text = c.edit->field()->asString().trimmed();
        if (text.isEmpty()) {
            c.row.fieldByName(rule.descriptionField).clear();
            c.row.fieldByName(rule.codeField).clear();
            c.row.fieldByName(rule.sequenceColumn).clear();
            return;
        }
        const QVariant description = BuscaCampo(rule.table, QStringLiteral("Descricao"), rule.keyColumn, {}, text);
        if (description.isNull()) {
            mavren::ui::messageBox(mavren::ui::MessageKind::Warning, QString(), rule.warning);
            c.edit->setFocus(Qt::OtherFocusReason);
            throw mavren::Abort();
        }
        c.row.fieldByName(rule.descriptionField).setValue(description);
        c.row.fieldByName(rule.sequenceColumn)
            .setValue(BuscaCampo(rule.table, rule.sequenceColumn, rule.keyColumn, {}, text));
    };
}

std::vector<LookupField> materialLookups()
{
    using Dialog = LookupSearch::Dialog;
    // The group search binds :familia from the row, offering only the active groups of the
    // material's family. The storeroom and return-type searches bind the company.
    return {
        {"DBEdit4",
         "b_familia",
         {Dialog::Global, searchSql("nome \"Nome\", codigo_familia \"Código\"", "mavren_mat.familia")},
         familyExit},
        {"DBEdit5",
         "b_grupo",
         {Dialog::Global,
          searchSql("nome \"Nome\", codigo_grupo \"Código\"", "mavren_mat.grupo",
                    {" where codigo_familia = :familia ", "   and ativo          = 1 "}),
          2, false, 1,
          [](Query& search, Query& row) {
              search.paramByName(QStringLiteral("familia"))
                  .setValue(row.fieldByName(QStringLiteral("CODIGO_FAMILIA")).value());
          }},
         groupExit},
        identificationLookup("DBEdit3", "b_identificacao", "Descricao_Identificacao", true),
        {"DBEdit15",
         "b_marca",
         {Dialog::Global,
          searchSql("descricao \"Nome\", codigo_marca \"Código\"", "mavren_mat.marca",
                    {" WHERE Descricao like :wordsearch "}),
          2, true},
         describe({{"Mavren_Mat.Marca", "descricao", "codigo_marca", {}, Key::Number, "descricao_marca"}})},
        unitLookup("DBEdit11", "b_unidade", "unidade_medida", true),
        {"DBEdit10",
         "b_classificacao_fiscal",
         {Dialog::ByColumn,
          searchSql("CODIGO_CLASSIFICACAO \"Código\", codigo_ncm \"Código NCM\", substr(DESCRICAO,1,255) \"Descrição\"",
                    "Mavren_Fis.CLASSIFICACAO_FISCAL"),
          1, false, 3},
         fiscalClassExit},
        {"DBEdit13",
         "b_almoxarifado",
         {Dialog::Global,
          searchSql("Nome \"Nome\", codigo_almoxarifado \"Código\"", "mavren_mat.v_almoxarifado",
                    {" WHERE Nome like :wordsearch  AND CODIGO_EMPRESA = :empresa"}),
          2, true, 1, bindCompany},
         // A storeroom of another company typed by hand shows no name.
         describeForCompany({"SELECT nome FROM Mavren_Mat.v_Almoxarifado", " WHERE codigo_almoxarifado = :codigo",
                             "   AND CODIGO_EMPRESA = :empresa"},
                            "nome_almoxarifado")},
        {"DBEdit37",
         "b_Devolucao",
         {Dialog::ByColumn,
          searchSql("codigo_tipo_devolucao \"Código\", DESCRICAO \"Descrição\", CODIGO_EMPRESA \"Empresa\"",
                    "Mavren_mat.tipo_devolucao", {" Where CODIGO_EMPRESA = :empresa"}),
          1, false, 2, bindCompany},
         // Return-type codes are the company's own: another company may use the same code.
         describeForCompany({"SELECT DESCRICAO FROM MAVREN_MAT.TIPO_DEVOLUCAO",
                             " WHERE CODIGO_TIPO_DEVOLUCAO = :codigo", "   AND CODIGO_EMPRESA = :empresa"},
                            "DESCRICAO_TIPO_DEVOLUCAO")},
        {"DBEdit24",
         "B_ICMS",
         {Dialog::Global, searchSql("descricao \"Descrição\", Codigo_Grupo_Icms \"Código\"", "MAVREN_VEN.Grupo_Icms")},
         describe({{"MAVREN_VEN.Grupo_Icms", "Descricao", "Codigo_Grupo_Icms", {}, Key::Text, "descricao"}})},
        {"DBEdit25",
         "SpeedButton10",
         {Dialog::ByColumn,
          searchSql("codigo_tipo_efd \"Código\", descricao \"Descrição\"", "mavren_fis.tipo_item_efd"), 1, false, 2},
         describe(
             {{"mavren_fis.tipo_item_efd", "descricao", "codigo_tipo_efd", {}, Key::Text, "DESC_TIPO_EFD"},
              {"mavren_fis.tipo_item_efd", "Id_Tipo_Item_Efd", "codigo_tipo_efd", {}, Key::Text, "Id_Tipo_Item_Efd"}})},
        {"DBEdit40",
         "SpeedButton11",
         {Dialog::ByColumn,
          searchSql("codigo \"Código\", substr(descricao,1,150) \"Descrição\"", "mavren_fis.Genero_Item"), 1, false, 2},
         describe({{"mavren_fis.Genero_Item", "descricao", "codigo", {}, Key::Text, "DESC_GENERO"},
                   {"mavren_fis.Genero_Item", "id_genero_item", "codigo", {}, Key::Text, "id_genero_item"}})},
        {"DBEdit41",
         "SpeedButton12",
         {Dialog::ByColumn,
          searchSql("codigo \"Código\", substr(descricao,1,150) \"Descrição\"", "mavren_fis.Classificacao_Item_Nfe"), 1,
          false, 2},
         describe({{"mavren_fis.Classificacao_Item_Nfe", "descricao", "codigo", {}, Key::Text, "DESC_CLASSIFICACAO"},
                   {"mavren_fis.Classificacao_Item_Nfe",
                    "id_classificacao_item_nfe",
                    "codigo",
                    {},
                    Key::Text,
                    "id_classificacao_item_nfe"}})},
    };
}

std::vector<LookupField> productLookups()
{
    using Dialog = LookupSearch::Dialog;
    // Each entry's trailing ensureEditing makes the product row editable before its search.
    return {
        {"DBEdit35",
         "b_linha",
         {Dialog::Global, searchSql("descricao \"Descrição\", Codigo_Linha \"Código\"", "MAVREN_VEN.Linha")},
         productExit({"MAVREN_VEN.Linha", "Codigo_Linha", "descricao_linha", "Codigo_Linha", "sequencial_linha",
                      "Linha incorreta ou não cadastrada, verifique!", true}),
         ensureEditing},
        {"DBEdit39",
         "SpeedButton8",
         {Dialog::Global, searchSql("descricao \"Descrição\", Codigo_Grupo_Icms \"Código\"", "MAVREN_VEN.Grupo_Icms")},
         productExit({"MAVREN_VEN.Grupo_Icms", "Codigo_Grupo_Icms", "descricao_grupo_icms", "Codigo_Grupo_Icms",
                      "sequencial_grupo_icms", "Grupo ICMS incorreto ou não cadastrado, verifique!", false}),
         ensureEditing},
    };
}

} // namespace

void attachEditorLookups(QWidget* editor)
{
    // The material lookups always attach, and any missing edit among them raises UsageError.
    attachLookups(editor, materialLookups());
    // The sales product's fields come with the billing tab's product dataset.
    if (editor->findChild<DataEdit*>(QStringLiteral("DBEdit35")))
        attachProductLookups(editor);
}

void attachProductLookups(QWidget* form)
{
    attachLookups(form, productLookups());
}

LookupField unitLookup(const QString& edit, const QString& button, const QString& descriptionField, bool tagged)
{
    // tagged picks the SELECT with the editor's tag. The unit code is looked up as text and its
    // description is written into descriptionField.
    return {
        edit,
        button,
        {LookupSearch::Dialog::Global,
         searchSql("descricao \"Descrição\", codigo_unidade_medida \"Código\"", "mavren_mat.unidade_medida", {},
                   tagged)},
        describe(
            {{"Mavren_Mat.Unidade_Medida", "descricao", "codigo_unidade_medida", {}, Key::Text, descriptionField}})};
}

LookupField identificationLookup(const QString& edit, const QString& button, const QString& descriptionField,
                                 bool tagged)
{
    // This has the same shape as unitLookup, but the identification code is looked up as a number.
    return {
        edit,
        button,
        {LookupSearch::Dialog::Global,
         searchSql("descricao \"Descrição\", codigo_identificacao \"Código\"", "mavren_mat.identificacao", {}, tagged)},
        describe(
            {{"Mavren_Mat.Identificacao", "descricao", "codigo_identificacao", {}, Key::Number, descriptionField}})};
}
