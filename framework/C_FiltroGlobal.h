#pragma once

#include "platform/db/param.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace mavren::db {
class Query;
}

// The statements the filter dialog builds: pure text work.
namespace mavren::framework::filter {

// The condition of the memo's criterion and the extra condition: each counts when its
// trimmed text is not empty, and is put in parentheses untrimmed; both are joined with AND.
QString combinedCondition(const QString& criterion, const QString& extraCondition);

// A string list as comma text: an entry holding a blank, a control character, a comma or a
// double quote goes in double quotes with inner double quotes doubled.
QString commaText(const QStringList& entries);
// And back: entries split at commas and blanks outside double quotes.
QStringList fromCommaText(const QString& text);

// The sort list's comma text with each " desc" moved out of its entry's quotes:
// "NOME desc",CODIGO gives "NOME" desc,CODIGO.
QString AjustaOrdemDesc(const QString& commaText);

// The ORDER BY part of a sort list: "/* Clausula ORDER BY */ order by " + AjustaOrdemDesc of
// the trimmed comma text; empty for an empty list.
QString orderByPart(const QStringList& sortList);

// "SELECT * FROM ( " + base + ") X", the condition and the ORDER BY part, on one line. The
// check statement adds "1 = 0", so that it reads no row.
QString resultCommand(const QString& base, const QString& condition, const QStringList& sortList);
QString checkStatement(const QString& base, const QString& condition, const QStringList& sortList);

// A SQL string literal: in single quotes, inner single quotes doubled.
QString stringLiteral(const QString& value);
// The pattern literal of the "Iniciado por" (1), "Contendo" (2) and "Finalizado por" (3)
// buttons, from the trimmed value.
QString likePattern(int opcao, const QString& value);
// A typed value for a field that is neither text nor date: a plain number stays as typed;
// anything else becomes a string literal, so that one value is all that is inserted.
QString numberOrLiteral(const QString& value);

// Whether `sql` makes exactly one statement that commits and rolls back nothing.
bool isSingleStatement(const QString& sql);

} // namespace mavren::framework::filter

// The criteria and sort dialog of a list. The list creates it for one run and frees it:
//
//   TF_FiltroGlobal dialog(owner);
//   dialog.SQL_MAINTABLE = SQL_INICIAL_Filtro;
//   dialog.CONDICAO_EXTRA = ULTIMA_CONDICAO_EXTRA;
//   dialog.MemoWhere->setPlainText(ULTIMO_CRITERIO_Filtro);
//   dialog.setSortList(ULTIMO_ORDER_BY_Filtro);
//   const QString sql = dialog.Filtro(MainTableFiltro);
//
// The criterion is the user's own SQL; the check statement that OK runs, like the list that
// then opens the filtered statement, runs read-only (that statement alone: the list's other
// statements run as before; Query::setReadOnlyStatement), and a criterion
// that makes more than one statement is refused.
class TF_FiltroGlobal : public QDialog {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal(QWidget* parent = nullptr);
    ~TF_FiltroGlobal() override;

    // Set by the caller.
    QString SQL_MAINTABLE;
    QString CONDICAO_EXTRA;
    // Filled by the dialog.
    QString ResultCommand;
    int ParametersCount = 0;
    // Per parameter of the list's query, in its order: name, value and data type.
    QList<mavren::db::Param> ParametersValues;

    // Runs the dialog over the list's query; the statement to use: ResultCommand after OK,
    // the query's current text otherwise.
    QString Filtro(mavren::db::Query* MainTable);

    // The chosen sort list as comma text, and presetting it.
    QString sortList() const;
    void setSortList(const QString& commaText);

    // A comparison of the selected field with a value asked in an input box captioned
    // `titulo`; empty when nothing was typed or no field is selected.
    QString Expressao(const QString& titulo, const QString& operador);
    // The LIKE comparison of option 1, 2 or 3; raises "Nenhum campo foi selecionado !" when
    // no field is selected.
    QString ExpressaoLike(int opcao);

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QListWidget* ListFieldWhere;
    QPlainTextEdit* MemoWhere;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QGroupBox* GroupOperadores;
    QListWidget* ListFieldOrder;
    QListWidget* ListFieldOrderSelect;
    QPushButton* B_adiciona;
    QPushButton* B_Remove;
    QCheckBox* ckDesc;
    mavren::db::Query* Query1;

protected:
    virtual void B_OKClick();
    virtual void B_CancelaClick();
    virtual void B_adicionaClick();
    virtual void B_RemoveClick();
    void askPeriod();
    bool FormKeyPress(QKeyEvent* event);
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildCriterionTab();
    void buildOperatorButtons();
    void buildSortTab();
    QString FormataValor(const QString& value);
    QString selectedField() const;
    void append(const QString& text);

    QPointer<mavren::db::Query> MTable;
    QString StrWhere;
};

// Hands the lists' filter command (TF_EntryGrid2::B_FiltroClick) this dialog.
void installFiltroGlobal();
