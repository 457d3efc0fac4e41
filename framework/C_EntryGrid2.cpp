/*
 * Builds the base of the list forms. The constructor lays out the shared toolbar, the buttons and
 * the pop-up menu, whose shortcuts are added to the form itself, and runs FormCreate last. Each
 * program-made show runs FormShow: it picks the filter query (MainTableFiltro, else MainTable),
 * keeps its filterable statement, reads the user's rights into the buttons and menu items, and
 * opens MainTable. The destructor closes MainTable. The filter and print commands call
 * process-wide runners that other units install, and each menu item reaches its button through
 * clickCommand.
 */
#include "framework/C_EntryGrid2.h"

#include "framework/C_DetailGrid2.h"
#include "framework/C_Global_Form5.h"
#include "platform/db/query.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/key_conventions.h"
#include "platform/ui/wait_cursor.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QShowEvent>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

using mavren::db::Query;
using mavren::ui::guarded;
using mavren::ui::runGuarded;

// Other dialogs search statements for these exact texts, so their spelling, blanks and case must
// not change.
QString whereMarker()
{
    return QStringLiteral("/* Clausula WHERE */");
}
QString orderByMarker()
{
    return QStringLiteral("/* Clausula ORDER BY */");
}
QString ascendingMarker()
{
    return QStringLiteral(" ASC /* ORDER ASC */");
}
QString descendingMarker()
{
    return QStringLiteral(" DESC /* ORDER DESC */");
}

namespace {

// A function-local static is built on first use. A setter called while another unit is being
// initialized therefore still finds the runner ready.
FiltroGlobalRunner& filtroGlobalRunner()
{
    static FiltroGlobalRunner runner;
    return runner;
}

ListagemRunner& listagemRunner()
{
    static ListagemRunner runner;
    return runner;
}

} // namespace

// Replaces any earlier runner. An empty function makes the filter command a no-op again:
// B_FiltroClick then compares the query's text with itself and returns.
void setFiltroGlobalRunner(FiltroGlobalRunner runner)
{
    filtroGlobalRunner() = std::move(runner);
}

// An empty function makes the print command show nothing.
void setListagemRunner(ListagemRunner runner)
{
    listagemRunner() = std::move(runner);
}

TF_EntryGrid2::TF_EntryGrid2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_EntryGrid2"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);

    // The helper supplies the panels, the toolbar and the client area in which derived lists place
    // their content.
    const CommonToolBar bar = buildCommonToolBar(this);
    Panel_ToolBar = bar.Panel_ToolBar;
    Panel_TopToolBar = bar.Panel_TopToolBar;
    ToolBar1 = bar.ToolBar1;
    Bevel_Panel = bar.Bevel_Panel;
    m_clientArea = bar.clientArea;

    // Every toolbar button gets the same fixed 67×26 size.
    const auto button = [this](const char* name, const QString& caption, const QString& hint) {
        QToolButton* b = addToolBarButton(ToolBar1, QString::fromLatin1(name), caption, hint);
        b->setFixedSize(67, 26);
        return b;
    };
    B_Novo = button("B_Novo", QStringLiteral("&Novo"), QStringLiteral("Cria um novo registro"));
    B_Altera = button("B_Altera", QStringLiteral("&Altera"), QStringLiteral("Altera o registro corrente"));
    B_Exclui = button("B_Exclui", QStringLiteral("&Exclui"), QStringLiteral("Exclui o registro corrente"));
    Divisor1 = ToolBar1->addSeparator();
    Divisor1->setObjectName(QStringLiteral("Divisor1"));
    B_Filtro = button("B_Filtro", QStringLiteral("&Filtro"), QStringLiteral("Filtra os dados"));
    B_Print = button("B_Print", QStringLiteral("&Imprime"), QStringLiteral("Imprime relatório de conferência"));
    // While B_Print is disabled, Ctrl+P and Imprime1 do nothing, because clickCommand refuses a
    // disabled, visible button.
    B_Print->setEnabled(false);
    Divisor2 = ToolBar1->addSeparator();
    Divisor2->setObjectName(QStringLiteral("Divisor2"));
    B_Sair = button("B_Sair", QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = addMenuItem(PopupMenu1, "Novo1", QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert));
    Altera1 = addMenuItem(PopupMenu1, "Altera1", QStringLiteral("&Altera"), QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui1 = addMenuItem(PopupMenu1, "Exclui1", QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    PopupMenu1->addSeparator();
    Filtro1 = addMenuItem(PopupMenu1, "Filtro1", QStringLiteral("&Filtro"), QKeySequence(Qt::CTRL | Qt::Key_F));
    Imprime1 = addMenuItem(PopupMenu1, "Imprime1", QStringLiteral("&Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparator();
    Sair1 = addMenuItem(PopupMenu1, "Sair1", QStringLiteral("&Sair"), QKeySequence(Qt::ALT | Qt::Key_F4));
    PopupMenu1->addSeparator();
    // Permisses1 has no shortcut and is not added to the form's actions, so it is reached only
    // through the menu.
    Permisses1 = addMenuItem(PopupMenu1, "Permisses1", QStringLiteral("Permissões"), QKeySequence());
    // The shortcuts work while the menu is closed, from any control of the form.
    addActions({Novo1, Altera1, Exclui1, Filtro1, Imprime1, Sair1});
    popUpOnRightClick(this, PopupMenu1);

    connect(B_Altera, &QToolButton::clicked, this, guarded(this, [this] { B_AlteraClick(); }));
    connect(B_Exclui, &QToolButton::clicked, this, guarded(this, [this] { B_ExcluiClick(); }));
    connect(B_Filtro, &QToolButton::clicked, this, guarded(this, [this] { B_FiltroClick(); }));
    connect(B_Print, &QToolButton::clicked, this, guarded(this, [this] { B_PrintClick(); }));
    connect(B_Sair, &QToolButton::clicked, this, guarded(this, [this] { B_SairClick(); }));
    connect(Novo1, &QAction::triggered, this, guarded(this, [this] { Novo1Click(); }));
    connect(Altera1, &QAction::triggered, this, guarded(this, [this] { Altera1Click(); }));
    connect(Exclui1, &QAction::triggered, this, guarded(this, [this] { Exclui1Click(); }));
    connect(Filtro1, &QAction::triggered, this, guarded(this, [this] { Filtro1Click(); }));
    connect(Imprime1, &QAction::triggered, this, guarded(this, [this] { Imprime1Click(); }));
    connect(Sair1, &QAction::triggered, this, guarded(this, [this] { Sair1Click(); }));
    // FormKeyPress sees each key before the focused control does.
    mavren::ui::setKeyPreview(this, [this](QKeyEvent* event) { return FormKeyPress(event); });

    // Runs after every control exists. Because it is called from the constructor, this class's own
    // FormCreate runs even for derived lists.
    runGuarded(this, [this] { FormCreate(); });
}

TF_EntryGrid2::~TF_EntryGrid2()
{
    runGuarded(this, [this] { FormDestroy(); });
}

// Returns the toolbar action whose widget is `button`, or null when the button is not on ToolBar1.
QAction* TF_EntryGrid2::toolBarAction(QToolButton* button) const
{
    const QList<QAction*> actions = ToolBar1->actions();
    for (QAction* action : actions)
        if (ToolBar1->widgetForAction(action) == button)
            return action;
    return nullptr;
}

void TF_EntryGrid2::SetMaintableFiltro(Query* Query)
{
    // Must be called before the list is shown; FormShow falls back to MainTable only while this is
    // null.
    MainTableFiltro = Query;
}

void TF_EntryGrid2::FormCreate() {}

void TF_EntryGrid2::FormShow()
{
    if (!MainTableFiltro)
        MainTableFiltro = MainTable;
    // Read from the query's text at each show. A statement changed later does not become the
    // filter's base until the next show.
    if (MainTableFiltro)
        SQL_INICIAL_Filtro = filterableSql(MainTableFiltro->sqlText());
    // Lets queued events be handled before the rights statement blocks.
    QCoreApplication::processEvents();

    // An error here leaves FormShow before MainTable is opened.
    const UserRights rights = readUserRights();
    NO_Insert = rights.NO_Insert;
    NO_Update = rights.NO_Update;
    NO_Delete = rights.NO_Delete;

    B_Novo->setEnabled(!NO_Insert);
    // The change command is never disabled. Without the update right it is relabelled
    // "&Visualiza", so the record can still be opened to be viewed.
    B_Altera->setText(NO_Update ? QStringLiteral("&Visualiza") : QStringLiteral("&Altera"));
    B_Exclui->setEnabled(!NO_Delete);
    // The menu items copy the buttons' states after the rights have set them. The filter, print
    // and exit items are not touched.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());

    if (MainTable)
        MainTable->open();
}

void TF_EntryGrid2::FormDestroy()
{
    if (MainTable)
        MainTable->close();
}

// Enter is consumed and moves the focus; every other key returns false and goes on as usual.
bool TF_EntryGrid2::FormKeyPress(QKeyEvent* event)
{
    if (!mavren::ui::isEnterKey(event))
        return false;
    mavren::ui::focusNextControl(this);
    return true;
}

// Empty in the base; derived lists override both commands.
void TF_EntryGrid2::B_AlteraClick() {}

void TF_EntryGrid2::B_ExcluiClick() {}

void TF_EntryGrid2::B_FiltroClick()
{
    if (!MainTableFiltro)
        return;
    // The query's text before the dialog runs. A cancelled dialog returns it unchanged.
    const QString kept = MainTableFiltro->sqlText();

    FiltroGlobalResult result;
    if (const FiltroGlobalRunner& runner = filtroGlobalRunner()) {
        FiltroGlobalRequest request;
        request.query = MainTableFiltro;
        request.baseSql = SQL_INICIAL_Filtro;
        request.criterion = ULTIMO_CRITERIO_Filtro;
        request.extraCondition = ULTIMA_CONDICAO_EXTRA;
        request.orderBy = ULTIMO_ORDER_BY_Filtro;
        result = runner(this, request);
    } else {
        result.sql = kept;
    }

    // Both sides pass through filterableSql and are compared without regard to case. For example,
    // after Cancel the texts are equal, so the query, the stored criterion and the stored order
    // all stay as they were, even if the user edited the memo.
    if (filterableSql(result.sql).compare(filterableSql(kept), Qt::CaseInsensitive) == 0)
        return;
    // Stored for the next run, which prefills the dialog with them.
    ULTIMO_CRITERIO_Filtro = result.criterion;
    ULTIMO_ORDER_BY_Filtro = result.orderBy;
    // The wait cursor lasts until the function returns, covering both the reopen and any error it
    // raises.
    mavren::ui::WaitCursor wait;
    MainTableFiltro->setSql(result.sql);
    // The saved parameters that the new statement still names (a page count of the list's
    // wrapper, say, is not one of them).
    MainTableFiltro->restoreParams(result.params);
    MainTableFiltro->open();
}

// Does nothing without a grid view or a runner. A window titled "Clientes" prints as "Listagem
// Clientes".
void TF_EntryGrid2::B_PrintClick()
{
    if (!cxGridTV)
        return;
    if (const ListagemRunner& runner = listagemRunner())
        runner(cxGridTV, QStringLiteral("Listagem ") + windowTitle());
}

void TF_EntryGrid2::B_SairClick()
{
    close();
}

void TF_EntryGrid2::clickCommand(QToolButton* button)
{
    // Qt disables the widget of a hidden toolbar action as well: a hidden button counts as
    // enabled, as the lists hide buttons only to take them off the bar.
    const QAction* action = toolBarAction(button);
    // For example, a list that hides B_Novo's action still gets Ins, even though Qt disabled the
    // button. A visible B_Novo disabled for lack of the insert right ignores Ins.
    if (button->isEnabled() || (action && !action->isVisible()))
        clickButton(button);
}

void TF_EntryGrid2::Novo1Click()
{
    clickCommand(B_Novo);
}

void TF_EntryGrid2::Altera1Click()
{
    clickCommand(B_Altera);
}

void TF_EntryGrid2::Exclui1Click()
{
    clickCommand(B_Exclui);
}

void TF_EntryGrid2::Filtro1Click()
{
    clickCommand(B_Filtro);
}

void TF_EntryGrid2::Imprime1Click()
{
    clickCommand(B_Print);
}

void TF_EntryGrid2::Sair1Click()
{
    clickCommand(B_Sair);
}

void TF_EntryGrid2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, such as the window system restoring the window, do not rerun FormShow, so
    // the rights and the filter base are not read again then.
    if (!event->spontaneous())
        runGuarded(this, [this] { FormShow(); });
}

void TF_EntryGrid2::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own key handling runs only for keys that ignoreDialogKeys does not take.
    if (!ignoreDialogKeys(event))
        QDialog::keyPressEvent(event);
}
