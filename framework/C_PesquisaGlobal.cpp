/*
 * A look-up dialog over a statement the caller writes, with an optional panel that turns the typed
 * text into the :WordSearch pattern. Showing the dialog runs FormShow, which sets the panel,
 * button and F3 item from WordSearch and reopens Query; each later search sets the parameter again
 * and closes and reopens Query. Keys reach FormKeyPress through the base's key preview, and Open
 * returns the chosen row's value once the modal loop ends. OrdenaGridPorTitulo rewrites the
 * statement behind any grid with an order by the clicked column, keeping its bound parameters, and
 * puts the former statement back when the reopen fails.
 */
#include "framework/C_PesquisaGlobal.h"

#include "framework/C_Global_Form5.h"
#include "platform/db/abort.h"
#include "platform/db/query.h"
#include "platform/ui/data/data_grid.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/key_conventions.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using mavren::ui::guarded;
namespace search = mavren::framework::search;

// Guarded pointer: it reads null once the dialog object is destroyed.
QPointer<TF_PesquisaGlobal> F_PesquisaGlobal;

TF_PesquisaGlobal::TF_PesquisaGlobal(QObject* owner)
    : SearchDialog(QStringLiteral("F_PesquisaGlobal"), owner, QStringLiteral("Pesquisar"))
{
    QHBoxLayout* row = panelLayout();
    row->addWidget(new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1));
    RadioButton1 = new QRadioButton(QStringLiteral("Conteúdo"), Panel1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Iniciado por"), Panel1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(QStringLiteral("Finalizado por"), Panel1);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    row->addWidget(RadioButton1);
    row->addWidget(RadioButton2);
    row->addWidget(RadioButton3);
    row->addWidget(Word_Search, 1);
    row->addWidget(B_Pesquisa);

    // A right click on the panel or the text field shows PopupMenu2, whose item runs
    // panelSearchCommand.
    popUpOnRightClick(Panel1, PopupMenu2);
    popUpOnRightClick(Word_Search, PopupMenu2);
    connect(B_Pesquisa, &QToolButton::clicked, this, guarded(this, [this] { B_PesquisaClick(); }));
    // The column index is used, not the field name: OrdenaGridPorTitulo looks up the field through
    // the grid's column.
    connect(DBGrid1, &mavren::ui::DataGrid::titleClicked, this,
            guarded(this, [this](int column, const QString&) { OrdenaGridPorTitulo(DBGrid1, column); }));
}

QVariant TF_PesquisaGlobal::Open()
{
    // The value comes from column ResultField counted from 1; showAndTake closes Query on every
    // way out.
    return showAndTake(ResultField);
}

void TF_PesquisaGlobal::showEvent(QShowEvent* event)
{
    SearchDialog::showEvent(event);
    mavren::ui::runGuarded(this, [this] { FormShow(); });
}

void TF_PesquisaGlobal::FormShow()
{
    // With WordSearch off the panel is hidden and the button and F3 are off, so the statement is
    // opened as written and :WordSearch is never set.
    setSearchEnabled(WordSearch);
    B_Pesquisa->setEnabled(WordSearch);
    // The field is cleared before the parameter is set, so the first open uses only wildcards, for
    // example "%%" in "Conteúdo" mode.
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    if (WordSearch) {
        Word_Search->setFocus();
        setWordSearchParam();
    }
    // Close, then open, so the statement runs again with the parameter just bound.
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::setWordSearchParam()
{
    // The text is always sent upper-cased and trimmed: " abc " becomes "ABC".
    const QString t = Word_Search->text().toUpper().trimmed();
    // "Conteúdo" (the default) gives "%ABC%", "Iniciado por" gives "ABC%" and "Finalizado por"
    // gives "%ABC".
    QString value = u'%' + t + u'%';
    if (RadioButton2->isChecked())
        value = t + u'%';
    else if (RadioButton3->isChecked())
        value = u'%' + t;
    Query->paramByName(QStringLiteral("WordSearch")).setAsString(value);
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    setWordSearchParam();
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::searchCommand()
{
    // searchEnabled follows WordSearch, so F3 does nothing when word search is off.
    if (searchEnabled())
        B_PesquisaClick();
}

void TF_PesquisaGlobal::panelSearchCommand()
{
    // The focus moves to the grid so the next Enter accepts the row.
    B_PesquisaClick();
    DBGrid1->setFocus();
}

bool TF_PesquisaGlobal::FormKeyPress(QKeyEvent* event)
{
    const bool inGrid = DBGrid1->hasFocus();
    // F3 outside the grid returns false and goes on to normal key handling.
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        if (inGrid)
            searchCommand();
        return inGrid;
    }
    // Esc is always consumed, but it closes the dialog only from the grid; elsewhere it is
    // swallowed.
    if (event->key() == Qt::Key_Escape) {
        if (inGrid)
            B_CancelaClick();
        return true;
    }
    // Enter is always consumed: it accepts from the grid and searches from inside Panel1. It does
    // nothing on any other widget.
    if (mavren::ui::isEnterKey(event)) {
        if (inGrid) {
            B_OKClick();
        } else if (Panel1->isAncestorOf(QApplication::focusWidget())) {
            panelSearchCommand();
        }
        return true;
    }
    return false;
}

void OrdenaGridPorTitulo(mavren::ui::DataGrid* grid, int column)
{
    // A null grid, or a grid with no data set, leaves at once.
    mavren::db::Query* query = grid ? grid->dataSet() : nullptr;
    if (!query)
        return;
    mavren::ui::WaitCursor wait;
    QString s;
    // The statement lines are joined with newlines because titleOrderStatement takes one text.
    for (const QString& line : query->sql())
        s += line + u'\n';
    // The bound values are copied and restored after each setSql, so the statement's condition
    // keeps its parameters.
    const QList<mavren::db::Param> kept = query->params();
    const QStringList former = query->sql();

    query->setSql(search::titleOrderStatement(s, grid->column(column).fieldName));
    query->restoreParams(kept);
    // Abort passes through unchanged. Any other error shows the message, restores the former text
    // and parameters, reopens, then raises Abort. If that reopen fails too, its own error
    // propagates instead.
    try {
        query->close();
        query->open();
    } catch (const mavren::Abort&) {
        throw;
    } catch (const std::exception&) {
        mavren::ui::messageBox(mavren::ui::MessageKind::Error, QString(), QStringLiteral("Erro no filtro!"));
        query->setSql(former);
        query->restoreParams(kept);
        query->open();
        throw mavren::Abort();
    }
}
