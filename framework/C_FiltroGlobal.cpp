/*
 * Implements the filter dialog and the helpers it builds SQL with. installFiltroGlobal registers a
 * runner that creates the dialog, prefills it from the list's request and calls Filtro. Filtro
 * loads the query's field names and parameters and runs the dialog modally. The criterion tab
 * appends comparison fragments to the memo, built from the selected field and typed values. The
 * sort tab moves fields between an available list and a chosen list. OK wraps the base statement
 * with the combined condition and the sort order, test-runs a variant that returns no rows, and
 * accepts only when that succeeds.
 */
#include "framework/C_FiltroGlobal.h"

#include "framework/C_EntryGrid2.h"
#include "framework/C_Global_Form5.h"
#include "framework/C_PesquisaGlobalSql.h"
#include "framework/U_Erro.h"
#include "platform/db/abort.h"
#include "platform/db/field.h"
#include "platform/db/oracle_sql/criterion_guard.h"
#include "platform/db/oracle_sql/translator.h"
#include "platform/db/query.h"
#include "platform/format/conversion_error.h"
#include "platform/format/date_format.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/key_conventions.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

using mavren::ui::guarded;

namespace mavren::framework::filter {

// Each part is wrapped in parentheses, so an OR in one cannot bind across the AND. For example,
// "a=1 or b=2" and "c=3" give "(a=1 or b=2) AND (c=3)". A part made only of blanks counts as
// absent, and two absent parts give an empty string.
QString combinedCondition(const QString& criterion, const QString& extraCondition)
{
    const bool hasCriterion = !criterion.trimmed().isEmpty();
    const bool hasExtra = !extraCondition.trimmed().isEmpty();
    if (hasCriterion && hasExtra)
        return u'(' + criterion + QStringLiteral(") AND (") + extraCondition + u')';
    if (hasCriterion)
        return u'(' + criterion + u')';
    if (hasExtra)
        return u'(' + extraCondition + u')';
    return {};
}

// An entry is quoted when it is empty or holds a blank, control character, comma or double quote;
// inner quotes are doubled. For example, NAME and DATA desc give NAME,"DATA desc".
QString commaText(const QStringList& entries)
{
    QStringList out;
    for (const QString& entry : entries) {
        bool quote = entry.isEmpty();
        for (const QChar c : entry)
            if (c <= u' ' || c == u',' || c == u'"')
                quote = true;
        if (quote) {
            QString inner = entry;
            inner.replace(u'"', QStringLiteral("\"\""));
            out << u'"' + inner + u'"';
        } else {
            out << entry;
        }
    }
    return out.join(u',');
}

// The reverse of commaText: blanks and commas between entries are skipped, so repeated commas
// yield no empty entries. Doubled quotes inside a quoted entry become one quote, and an unclosed
// quote takes the rest of the text. For example, NAME,"DATA desc" gives NAME and DATA desc.
QStringList fromCommaText(const QString& text)
{
    QStringList entries;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && (text[i] <= u' ' || text[i] == u','))
            ++i;
        if (i >= n)
            break;
        QString entry;
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        entry += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                entry += text[i++];
            }
        } else {
            while (i < n && text[i] > u' ' && text[i] != u',')
                entry += text[i++];
        }
        entries << entry;
    }
    return entries;
}

// For example, NAME,"DATA desc" becomes NAME,"DATA" desc, leaving the keyword outside the quoted
// name. Each round moves a quote to the left, so the loop ends.
QString AjustaOrdemDesc(const QString& commaText)
{
    QString text = commaText;
    // An entry "NAME desc" (quoted because of its blank): its closing quote moves in front of
    // " desc", one entry per round, until none is left.
    static const QRegularExpression descInside(QStringLiteral("( desc)\""), QRegularExpression::CaseInsensitiveOption);
    for (;;) {
        const QRegularExpressionMatch m = descInside.match(text);
        if (!m.hasMatch())
            break;
        text.replace(m.capturedStart(), m.capturedLength(), u'"' + m.captured(1));
    }
    return text;
}

// An empty sort list gives no ORDER BY part and no marker. ["NAME", "DATA desc"] gives the marker,
// then " order by NAME,"DATA" desc".
QString orderByPart(const QStringList& sortList)
{
    if (sortList.isEmpty())
        return {};
    return orderByMarker() + QStringLiteral(" order by ") + AjustaOrdemDesc(commaText(sortList).trimmed());
}

// For example, base "select * from t" with condition "(x = 1)" and no sort gives "SELECT * FROM (
// select * from t) X where (x = 1)".
QString resultCommand(const QString& base, const QString& condition, const QStringList& sortList)
{
    QString sql = QStringLiteral("SELECT * FROM ( ") + base + QStringLiteral(") X");
    if (!condition.isEmpty())
        sql += QStringLiteral(" where ") + condition;
    return sql + orderByPart(sortList);
}

// Same shape as resultCommand, but "1 = 0" makes the server parse and check the statement while
// returning no rows. The condition is already parenthesized, so the added AND covers all of it.
QString checkStatement(const QString& base, const QString& condition, const QStringList& sortList)
{
    QString sql = QStringLiteral("SELECT * FROM ( ") + base + QStringLiteral(") X");
    sql += condition.isEmpty() ? QStringLiteral(" where 1 = 0")
                               : QStringLiteral(" where ") + condition + QStringLiteral(" and 1 = 0");
    return sql + orderByPart(sortList);
}

// Single quotes are doubled: O'Brien becomes 'O''Brien'.
QString stringLiteral(const QString& value)
{
    QString inner = value;
    inner.replace(u'\'', QStringLiteral("''"));
    return u'\'' + inner + u'\'';
}

// The value is trimmed first; wildcards the user typed are kept. For "abc", option 1 gives 'abc%',
// option 2 gives '%abc%' and option 3 gives '%abc'. Any other option throws.
QString likePattern(int opcao, const QString& value)
{
    const QString v = value.trimmed();
    switch (opcao) {
    case 1:
        return stringLiteral(v + u'%');
    case 2:
        return stringLiteral(u'%' + v + u'%');
    case 3:
        return stringLiteral(u'%' + v);
    }
    throw std::invalid_argument("Opção de comparação inválida: " + std::to_string(opcao));
}

// "12.5" and "-3" stay bare; "1,5", ".5" and "1e3" become quoted strings.
QString numberOrLiteral(const QString& value)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    return number.match(value).hasMatch() ? value : stringLiteral(value);
}

// True only when the translator finds exactly one statement and that statement is of the plain SQL
// kind.
bool isSingleStatement(const QString& sql)
{
    const sql::CachedTranslation translation = sql::translate(sql.toStdString());
    if (translation.statements.size() != 1)
        return false;
    return translation.statements.front().kind == sql::TranslatedStatement::Kind::Sql;
}

} // namespace mavren::framework::filter

using namespace mavren::framework::filter;

namespace {

// Returns the texts in the list's current order, which is alphabetical in a sorting list.
QStringList itemTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    return label;
}

} // namespace

TF_FiltroGlobal::TF_FiltroGlobal(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_FiltroGlobal"));
    setWindowTitle(QStringLiteral("Filtro"));
    // A title bar with a close button but no minimize or maximize button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    resize(560, 420);

    const CommonToolBar bar = buildCommonToolBar(this);
    B_OK = addToolBarButton(bar.ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = addToolBarButton(bar.ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));

    auto* area = new QVBoxLayout(bar.clientArea);
    PageControl1 = new QTabWidget(bar.clientArea);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    area->addWidget(PageControl1);
    buildCriterionTab();
    buildSortTab();

    // Owned by the dialog and used only by the OK check, read-only, against "Data_Base".
    Query1 = new mavren::db::Query(this);
    Query1->setObjectName(QStringLiteral("Query1"));
    Query1->setDatabaseName(QStringLiteral("Data_Base"));
    Query1->setReadOnly(true);

    connect(B_OK, &QToolButton::clicked, this, guarded(this, [this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, guarded(this, [this] { B_CancelaClick(); }));
    mavren::ui::setKeyPreview(this, [this](QKeyEvent* event) { return FormKeyPress(event); });
}

void TF_FiltroGlobal::buildCriterionTab()
{
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Critério de Seleção"));
    auto* tab1 = new QGridLayout(TabSheet1);
    ListFieldWhere = new QListWidget(TabSheet1);
    ListFieldWhere->setObjectName(QStringLiteral("ListFieldWhere"));
    // The available fields are kept alphabetical.
    ListFieldWhere->setSortingEnabled(true);
    MemoWhere = new QPlainTextEdit(TabSheet1);
    MemoWhere->setObjectName(QStringLiteral("MemoWhere"));
    SpeedButton1 = new QToolButton(TabSheet1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("&Limpar"));
    SpeedButton2 = new QToolButton(TabSheet1);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("&Restaurar"));
    tab1->addWidget(caption(QStringLiteral("Campos disponíveis"), TabSheet1), 0, 0);
    tab1->addWidget(caption(QStringLiteral("Critério"), TabSheet1), 0, 1);
    tab1->addWidget(ListFieldWhere, 1, 0, 2, 1);
    tab1->addWidget(MemoWhere, 1, 1);
    auto* memoButtons = new QHBoxLayout;
    memoButtons->addWidget(SpeedButton1);
    memoButtons->addWidget(SpeedButton2);
    memoButtons->addStretch();
    tab1->addLayout(memoButtons, 2, 1);

    GroupOperadores = new QGroupBox(QStringLiteral("Operadores"), TabSheet1);
    GroupOperadores->setObjectName(QStringLiteral("GroupOperadores"));
    tab1->addWidget(GroupOperadores, 3, 0, 1, 2);
    buildOperatorButtons();

    connect(SpeedButton1, &QToolButton::clicked, this, guarded(this, [this] { MemoWhere->clear(); }));
    // Restaurar puts back StrWhere, the memo's text when Filtro opened the dialog.
    connect(SpeedButton2, &QToolButton::clicked, this, guarded(this, [this] { MemoWhere->setPlainText(StrWhere); }));
}

void TF_FiltroGlobal::buildOperatorButtons()
{
    auto* ops = new QGridLayout(GroupOperadores);
    int place = 0;
    // Lays the buttons out seven to a row. The fourteen buttons fill rows 0 and 1: "=" sits at
    // (0,0), "Iniciado por" at (0,6) and "Contendo" at (1,0). The by-reference capture is used
    // only while this function runs.
    auto operatorButton = [&](const QString& text, const QString& hint, auto handler) {
        auto* b = new QPushButton(text, GroupOperadores);
        b->setToolTip(hint);
        // Without auto-default, a push button does not become the default button that Enter would
        // press.
        b->setAutoDefault(false);
        ops->addWidget(b, place / 7, place % 7);
        ++place;
        connect(b, &QPushButton::clicked, this, guarded(this, handler));
    };
    struct Comparison {
        const char* text;
        const char* hint;
        const char* titulo;
    };
    static const Comparison comparisons[] = {
        {"=", "Igual", "Valor igual a"},
        {"<>", "Diferente", "Diferente de"},
        {"<", "Menor", "Menor que"},
        {">", "Maior", "Maior que"},
        {"<=", "Menor ou Igual", "Menor ou igual a"},
        {">=", "Maior ou Igual", "Maior ou igual a"},
    };
    for (const Comparison& c : comparisons) {
        const QString op = QString::fromUtf8(c.text);
        const QString titulo = QString::fromUtf8(c.titulo);
        // The operator and title are captured by value, since the handler runs after this loop has
        // ended.
        operatorButton(op, QString::fromUtf8(c.hint), [this, op, titulo] { append(Expressao(titulo, op)); });
    }
    operatorButton(QStringLiteral("Iniciado por"), QString(), [this] { append(ExpressaoLike(1)); });
    operatorButton(QStringLiteral("Contendo"), QString(), [this] { append(ExpressaoLike(2)); });
    operatorButton(QStringLiteral("Finalizado por"), QString(), [this] { append(ExpressaoLike(3)); });
    operatorButton(QStringLiteral("Período"), QString(), [this] { askPeriod(); });
    operatorButton(QStringLiteral("E"), QString(), [this] { append(QStringLiteral(" AND ")); });
    operatorButton(QStringLiteral("OU"), QString(), [this] { append(QStringLiteral(" OR ")); });
    operatorButton(QStringLiteral("("), QStringLiteral("Abre Parênteses"), [this] { append(QStringLiteral(" ( ")); });
    operatorButton(QStringLiteral(")"), QStringLiteral("Fecha Parênteses"), [this] { append(QStringLiteral(" ) ")); });
}

void TF_FiltroGlobal::buildSortTab()
{
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Classificação"));
    auto* tab2 = new QGridLayout(TabSheet2);
    ListFieldOrder = new QListWidget(TabSheet2);
    ListFieldOrder->setObjectName(QStringLiteral("ListFieldOrder"));
    ListFieldOrder->setSortingEnabled(true);
    // Not sorted: the order of entries in the chosen list is the order of the sort keys.
    ListFieldOrderSelect = new QListWidget(TabSheet2);
    ListFieldOrderSelect->setObjectName(QStringLiteral("ListFieldOrderSelect"));
    B_adiciona = new QPushButton(QStringLiteral("&Adiciona >>"), TabSheet2);
    B_adiciona->setObjectName(QStringLiteral("B_adiciona"));
    B_adiciona->setAutoDefault(false);
    B_Remove = new QPushButton(QStringLiteral("<< &Remove"), TabSheet2);
    B_Remove->setObjectName(QStringLiteral("B_Remove"));
    B_Remove->setAutoDefault(false);
    ckDesc = new QCheckBox(QStringLiteral("Decrescente"), TabSheet2);
    ckDesc->setObjectName(QStringLiteral("ckDesc"));
    tab2->addWidget(caption(QStringLiteral("Campos disponíveis"), TabSheet2), 0, 0);
    tab2->addWidget(caption(QStringLiteral("Classificar por"), TabSheet2), 0, 2);
    tab2->addWidget(ListFieldOrder, 1, 0, 4, 1);
    tab2->addWidget(B_adiciona, 1, 1);
    tab2->addWidget(B_Remove, 2, 1);
    tab2->addWidget(ckDesc, 3, 1);
    tab2->addWidget(ListFieldOrderSelect, 1, 2, 4, 1);

    connect(B_adiciona, &QPushButton::clicked, this, guarded(this, [this] { B_adicionaClick(); }));
    connect(B_Remove, &QPushButton::clicked, this, guarded(this, [this] { B_RemoveClick(); }));
    connect(ListFieldOrder, &QListWidget::itemDoubleClicked, this, guarded(this, [this] { B_adicionaClick(); }));
    connect(ListFieldOrderSelect, &QListWidget::itemDoubleClicked, this, guarded(this, [this] { B_RemoveClick(); }));
}

TF_FiltroGlobal::~TF_FiltroGlobal() = default;

// The chosen entries as comma text, " desc" suffixes included. This is what the list stores and
// hands back through setSortList on the next run.
QString TF_FiltroGlobal::sortList() const
{
    return commaText(itemTexts(ListFieldOrderSelect));
}

void TF_FiltroGlobal::setSortList(const QString& text)
{
    ListFieldOrderSelect->clear();
    ListFieldOrderSelect->addItems(fromCommaText(text));
}

// MainTable must not be null. MTable is kept so that FormataValor can look up field types. The
// parameters are copied so that the OK check can bind them and the runner can return them.
QString TF_FiltroGlobal::Filtro(mavren::db::Query* MainTable)
{
    MTable = MainTable;
    ParametersValues.clear();
    for (const mavren::db::Param& p : MainTable->params())
        ParametersValues << p;
    ParametersCount = int(ParametersValues.size());

    const QStringList names = MainTable->fieldNames();
    ListFieldWhere->clear();
    ListFieldWhere->addItems(names);
    ListFieldOrder->clear();
    // A field already chosen, plain or with " desc", is not offered again.
    const QStringList chosen = itemTexts(ListFieldOrderSelect);
    for (const QString& name : names)
        if (!chosen.contains(name) && !chosen.contains(name + QStringLiteral(" desc")))
            ListFieldOrder->addItem(name);
    // Taken after the runner has prefilled the memo, so Restaurar returns to the criterion of the
    // last run.
    StrWhere = MemoWhere->toPlainText();

    if (exec() == QDialog::Accepted)
        return ResultCommand;
    // After Cancel the list gets back the query's current text, which it treats as "no change".
    return MainTable->sqlText();
}

// The current item counts only while it is selected; otherwise the result is empty.
QString TF_FiltroGlobal::selectedField() const
{
    const QListWidgetItem* item = ListFieldWhere->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void TF_FiltroGlobal::append(const QString& text)
{
    if (text.isEmpty())
        return;
    // Always appends at the end of the text, not at the cursor.
    MemoWhere->setPlainText(MemoWhere->toPlainText() + text);
}

QString TF_FiltroGlobal::Expressao(const QString& titulo, const QString& operador)
{
    bool ok = false;
    // The value is asked for before the field is checked, so with no field selected the typed
    // value is dropped after the error box.
    const QString value = QInputDialog::getText(this, titulo, QString(), QLineEdit::Normal, QString(), &ok);
    const QString field = selectedField();
    if (field.isEmpty()) {
        mavren::ui::messageBox(mavren::ui::MessageKind::Error, QString(),
                               QStringLiteral("Selecione um campo disponível!"));
        return {};
    }
    if (!ok || value.isEmpty())
        return {};
    // The field in quotedName form, the trimmed operator and the value formatted for the field's
    // type. A bad date makes FormataValor throw, and nothing is appended.
    return u' ' + mavren::framework::search::quotedName(field) + u' ' + operador.trimmed() + u' ' + FormataValor(value);
}

QString TF_FiltroGlobal::ExpressaoLike(int opcao)
{
    const QString field = selectedField();
    // Unlike the other operators, a missing field here throws instead of showing a box.
    if (field.isEmpty())
        throw std::runtime_error("Nenhum campo foi selecionado !");
    static const char* const titles[] = {"Iniciado por", "Contendo", "Finalizado por"};
    bool ok = false;
    // opcao must be 1 to 3, since it indexes titles.
    const QString value = QInputDialog::getText(this, QString::fromUtf8(titles[opcao - 1]), QString(),
                                                QLineEdit::Normal, QString(), &ok);
    if (!ok || value.isEmpty())
        return {};
    // The value is always written as a string pattern, whatever the field's type.
    return u' ' + mavren::framework::search::quotedName(field) + QStringLiteral(" like ") + likePattern(opcao, value);
}

void TF_FiltroGlobal::askPeriod()
{
    const QString field = selectedField();
    if (field.isEmpty()) {
        mavren::ui::messageBox(mavren::ui::MessageKind::Error, QString(),
                               QStringLiteral("Selecione um campo disponível!"));
        return;
    }
    // A cancelled input gives empty text: '' for a string field, and the invalid-date error for a
    // date field.
    const QString inicial = FormataValor(QInputDialog::getText(this, QStringLiteral("Valor Inicial"), QString()));
    const QString final = FormataValor(QInputDialog::getText(this, QStringLiteral("Valor Final"), QString()));
    append(u' ' + mavren::framework::search::quotedName(field) + QStringLiteral(" BETWEEN ") + inicial
           + QStringLiteral(" AND ") + final);
}

QString TF_FiltroGlobal::FormataValor(const QString& value)
{
    // With no query, or a name the query does not know, the value is treated as a string.
    const mavren::db::Field* field = MTable ? MTable->findField(selectedField()) : nullptr;
    const mavren::db::Field::Type type = field ? field->type() : mavren::db::Field::Type::String;
    switch (type) {
    case mavren::db::Field::Type::String:
    case mavren::db::Field::Type::Blob:
        return stringLiteral(value);
    case mavren::db::Field::Type::DateTime:
    case mavren::db::Field::Type::Date: {
        // The platform's own date reader: "1/2/2024" and "01/02/24" are dates as well.
        QDate date;
        try {
            // A conversion error is swallowed, so an unreadable date reaches the same error box as
            // an invalid one.
            date = mavren::format::strToDate(value.trimmed());
        } catch (const mavren::format::ConversionError&) {
        }
        if (!date.isValid()) {
            mavren::ui::messageBox(mavren::ui::MessageKind::Error, QString(),
                                   QStringLiteral("Data Inválida!\n\rEstilo válido : DD/MM/AAAA"));
            // Abort stops the operator without appending anything.
            throw mavren::Abort();
        }
        return QStringLiteral("TO_DATE('") + date.toString(QStringLiteral("dd/MM/yyyy"))
            + QStringLiteral("', 'DD-MM-YYYY')");
    }
    case mavren::db::Field::Type::Float:
    case mavren::db::Field::Type::Boolean:
        return numberOrLiteral(value);
    }
    // Field types not listed above are written as string literals.
    return stringLiteral(value);
}

void TF_FiltroGlobal::B_adicionaClick()
{
    QListWidgetItem* item = ListFieldOrder->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString name = item->text();
    delete ListFieldOrder->takeItem(ListFieldOrder->row(item));
    // With Decrescente checked, NAME is added at the end of the chosen list as "NAME desc".
    ListFieldOrderSelect->addItem(ckDesc->isChecked() ? name + QStringLiteral(" desc") : name);
}

void TF_FiltroGlobal::B_RemoveClick()
{
    QListWidgetItem* item = ListFieldOrderSelect->currentItem();
    if (!item || !item->isSelected())
        return;
    QString name = item->text();
    // Only an exact, lower-case " desc" suffix (five characters) is removed before the field
    // returns to the available list.
    if (name.endsWith(QStringLiteral(" desc")))
        name.chop(5);
    delete ListFieldOrderSelect->takeItem(ListFieldOrderSelect->row(item));
    ListFieldOrder->addItem(name);
}

void TF_FiltroGlobal::B_OKClick()
{
    const QStringList sort = itemTexts(ListFieldOrderSelect);
    const QString condition = combinedCondition(MemoWhere->toPlainText(), CONDICAO_EXTRA);
    const QString check = checkStatement(SQL_MAINTABLE, condition, sort);
    // Built before the check but returned by Filtro only if accept() is reached.
    ResultCommand = resultCommand(SQL_MAINTABLE, condition, sort);

    QString failure;
    try {
        // The criterion is the user's own SQL: it may read, but it runs as one read-only
        // statement, here and in the list, and calls nothing but the guard's functions.
        mavren::sql::checkCriterion(MemoWhere->toPlainText().toStdString());
        if (!isSingleStatement(check))
            throw std::runtime_error("O critério de seleção deve formar uma única instrução.");
        Query1->close();
        Query1->setSql(check);
        // Binds the list's own parameter values, so a base statement that uses parameters can run
        // in the check.
        Query1->restoreParams(ParametersValues);
        Query1->open();
        // Opened only to make the server check the statement; no rows are read.
        Query1->close();
    } catch (const mavren::Abort&) {
        // An Abort passes through untouched; any other error becomes the message shown below.
        throw;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isNull()) {
        // The server's words for the user, as the error dialog gives them; its own when it
        // cannot be asked.
        try {
            failure = userErrorText(failure);
        } catch (const std::exception&) {
        }
        mavren::ui::messageBox(mavren::ui::MessageKind::Error, QString(),
                               QStringLiteral("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r")
                                   + failure);
        // accept() is not reached, so the modal run goes on and the user can correct the
        // criterion.
        throw mavren::Abort();
    }
    accept();
}

void TF_FiltroGlobal::B_CancelaClick()
{
    // Filtro then returns the query's current text.
    reject();
}

bool TF_FiltroGlobal::FormKeyPress(QKeyEvent* event)
{
    // In the criterion memo, Enter adds a line.
    return mavren::ui::applyEnterRule(this, event, mavren::ui::EnterRule::KeepMemoEnter);
}

void TF_FiltroGlobal::keyPressEvent(QKeyEvent* event)
{
    // Enter belongs to the key preview's rule; Esc closes the dialog as Cancel does.
    if (mavren::ui::isEnterKey(event))
        return;
    QDialog::keyPressEvent(event);
}

void installFiltroGlobal()
{
    setFiltroGlobalRunner([](QWidget* owner, const FiltroGlobalRequest& request) {
        // A new dialog is built for each run and destroyed when the runner returns.
        TF_FiltroGlobal dialog(owner);
        dialog.SQL_MAINTABLE = request.baseSql;
        dialog.CONDICAO_EXTRA = request.extraCondition;
        // The criterion and sort list from the last run are loaded before Filtro, so StrWhere and
        // the available-field list already reflect them.
        dialog.MemoWhere->setPlainText(request.criterion);
        dialog.setSortList(request.orderBy);
        FiltroGlobalResult result;
        result.sql = dialog.Filtro(request.query);
        // Returned even after Cancel; the list ignores them when the statement is unchanged.
        result.params = dialog.ParametersValues;
        result.criterion = dialog.MemoWhere->toPlainText();
        result.orderBy = dialog.sortList();
        // The list opens the user's criterion as the check ran it: read-only, that statement
        // alone; the list's own statements run as before.
        if (dialog.result() == QDialog::Accepted)
            request.query->setReadOnlyStatement(result.sql);
        return result;
    });
}
