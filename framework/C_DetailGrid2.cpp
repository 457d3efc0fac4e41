/*
 * Implements a modal record editor over a Query, MainTable. It also holds the helpers it uses:
 * rights reading, menu translation and a transaction frame. NovoRegistro, AlteraRegistro and
 * ExcluiRegistro each read the user's rights and set MainTable. The first two put the query into
 * insert or edit and run the dialog, while ExcluiRegistro deletes inside a transaction. Saves go
 * through Grava: a rights check, the focused edit's exit step, then post and applyUpdates in a
 * transaction, and commitUpdates after it. For a user without the update right, FormActivate
 * disables the form's buttons and menu items and makes its grids read-only, saving their states in
 * SavedObjects. restoreSavedObjects puts those states back at the next entry.
 */
#include "framework/C_DetailGrid2.h"

#include "framework/C_Global_Form5.h"
#include "framework/U_Datamodule_Library.h"
#include "framework/U_Global_Routines.h"
#include "platform/db/abort.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/control_exit.h"
#include "platform/ui/data/data_edit.h"
#include "platform/ui/data/data_grid.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/key_conventions.h"
#include "platform/ui/language_dispatcher.h"
#include "platform/ui/message_box.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QShowEvent>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>
#include <memory>

using mavren::db::Query;
using mavren::ui::guarded;
using mavren::ui::runGuarded;

// ---------------------------------------------------------------- rights

UserRights readUserRights()
{
    // The unique_ptr frees the query on return and also when open or a field lookup throws.
    auto q = std::make_unique<Query>();
    q->setDatabaseName(QStringLiteral("Data_Base"));
    q->setSql(QStringLiteral(
        "SELECT NVL(mavren.pkg_mavren.get_NO_INSERT,0) NO_INSERT, NVL(mavren.pkg_mavren.get_NO_UPDATE,0) "
        "NO_UPDATE, NVL(mavren.pkg_mavren.get_NO_DELETE,0) NO_DELETE from DUAL"));
    q->open();
    // A right is denied only when its column holds 1; null or any other value leaves it granted.
    const auto denied = [&](const char* column) {
        const mavren::db::Field& f = q->fieldByName(QString::fromLatin1(column));
        return !f.isNull() && f.asInteger() == 1;
    };
    UserRights rights;
    rights.NO_Insert = denied("NO_INSERT");
    rights.NO_Update = denied("NO_UPDATE");
    rights.NO_Delete = denied("NO_DELETE");
    return rights;
}

void clickButton(QToolButton* button)
{
    // Emitting the signal runs the button's connected handler directly, without going through the
    // button's own click handling.
    emit button->clicked(false);
}

// ---------------------------------------------------------------- translator

FormTranslator::FormTranslator(QObject* parent) : QObject(parent) {}

void FormTranslator::setDispatcher(mavren::ui::LanguageDispatcher* dispatcher)
{
    // The old connection is dropped first, so the translator never follows two dispatchers; a null
    // dispatcher leaves the texts as they are.
    disconnect(m_connection);
    m_dispatcher = dispatcher;
    if (!dispatcher)
        return;
    m_connection = connect(dispatcher, &mavren::ui::LanguageDispatcher::activeLanguageChanged, this,
                           &FormTranslator::apply);
    // Applying the current language at once gives the items the dispatcher's language without
    // waiting for a change.
    apply(dispatcher->activeLanguage());
}

void FormTranslator::addItem(QAction* item, const QString& spanish, const QString& english)
{
    // The item's text at this moment is kept as the Portuguese one, so an item must be added
    // before any translation is applied to it.
    m_items.append(Texts{item, item->text(), spanish, english});
}

void FormTranslator::apply(int language)
{
    for (const Texts& t : std::as_const(m_items)) {
        // An item whose action is gone since it was added is skipped.
        if (!t.item)
            continue;
        QString text = t.portuguese;
        // A language with an empty text falls back to Portuguese. For example, English gives Novo1
        // "&New", but Spanish with an empty Spanish text leaves "&Novo".
        if (language == mavren::ui::LanguageDispatcher::Spanish && !t.spanish.isEmpty())
            text = t.spanish;
        else if (language == mavren::ui::LanguageDispatcher::English && !t.english.isEmpty())
            text = t.english;
        t.item->setText(text);
    }
}

// ---------------------------------------------------------------- save frame, read-only view

namespace {

// The editor's transaction frame for a save or a delete: start a transaction unless one is
// open, do the work, commit. On an error roll back, undo the dataset's side and pass the error
// on: the first error is the one to report, so a failure while undoing must not hide it.
template <class Work, class Undo> void inEditorTransaction(mavren::db::Database& db, Work work, Undo undo)
{
    // A transaction already open is used as it is, and this frame commits it too.
    if (!db.inTransaction())
        db.startTransaction();
    try {
        work();
        // The work may have ended the transaction itself, so the commit happens only while one is
        // still open.
        if (db.inTransaction())
            db.commit();
    } catch (...) {
        try {
            if (db.inTransaction())
                db.rollback();
        } catch (...) {
        }
        try {
            undo();
        } catch (...) {
        }
        // The rethrow passes on the work's or the commit's own error, not one from the rollback or
        // the undo.
        throw;
    }
}

// Read-only view.
constexpr const char* savedTriggersProperty = "mavren_savedEditTriggers";

// These tags go into TSavedObject.SavedClass and tell restoreSavedObjects which kind of state to
// put back.
const QString speedButtonClass = QStringLiteral("TSpeedButton");
const QString menuItemClass = QStringLiteral("TMenuItem");
const QString dataGridClass = QStringLiteral("TDBGrid");

// A speed button of the form: not a part of another control (a tab bar's scroll arrows, a
// toolbar's extension button), which the read-only view leaves alone.
bool isSpeedButton(const QObject* object)
{
    const auto* button = qobject_cast<const QToolButton*>(object);
    // Buttons named with the qt_ prefix are skipped, as are buttons inside a tab bar or a spin
    // box.
    if (!button || button->objectName().startsWith(QLatin1String("qt_")))
        return false;
    const QWidget* parent = button->parentWidget();
    return !qobject_cast<const QTabBar*>(parent) && !qobject_cast<const QAbstractSpinBox*>(parent);
}

// A menu item: an action shown in a pop-up menu (not the action standing for a toolbar's
// widget, whose state is the widget's own, nor a separator).
bool isMenuItem(const QObject* object)
{
    const auto* action = qobject_cast<const QAction*>(object);
    if (!action || action->isSeparator() || qobject_cast<const QWidgetAction*>(object))
        return false;
    const QList<QObject*> shownIn = action->associatedObjects();
    // An action counts as a menu item when any object it is shown in is a QMenu. Novo1 is also
    // added to the form, and still counts.
    return std::any_of(shownIn.begin(), shownIn.end(), [](QObject* o) { return qobject_cast<QMenu*>(o); });
}

// A data grid has its own read-only switch; another standard grid is read-only when the user
// cannot edit its cells in place.
bool isGridReadOnly(const QTableView* grid)
{
    if (const auto* dataGrid = qobject_cast<const mavren::ui::DataGrid*>(grid))
        return dataGrid->isReadOnly();
    return grid->editTriggers() == QAbstractItemView::NoEditTriggers;
}

void setGridReadOnly(QTableView* grid, bool readOnly)
{
    if (auto* dataGrid = qobject_cast<mavren::ui::DataGrid*>(grid)) {
        dataGrid->setReadOnly(readOnly);
        return;
    }
    // Returning when the grid is already in the wanted state keeps a second read-only call from
    // overwriting the saved triggers with NoEditTriggers.
    if (readOnly == isGridReadOnly(grid))
        return;
    if (readOnly) {
        // The old triggers live in a dynamic property on the grid itself, so they can be restored
        // later.
        grid->setProperty(savedTriggersProperty, int(grid->editTriggers()));
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    } else {
        const QVariant saved = grid->property(savedTriggersProperty);
        // Without a saved value, the grid gets double click, the edit key and any key as its edit
        // triggers.
        grid->setEditTriggers(saved.isValid() ? QAbstractItemView::EditTriggers(saved.toInt())
                                              : QAbstractItemView::EditTriggers(QAbstractItemView::DoubleClicked
                                                                                | QAbstractItemView::EditKeyPressed
                                                                                | QAbstractItemView::AnyKeyPressed));
    }
}

// The standard data-aware edit and the classes derived from it; the grid library's editors
// (date edits, combos) are no such edit.
bool isStandardDataEdit(const QWidget* widget)
{
    return qobject_cast<const mavren::ui::DataEdit*>(widget) != nullptr;
}

void refuse(const QString& text)
{
    mavren::ui::messageBox(mavren::ui::MessageKind::Error, QString(), text);
    // Abort stops the calling step after the user has seen the message.
    throw mavren::Abort();
}

} // namespace

// ---------------------------------------------------------------- the form

TF_DetailGrid2::TF_DetailGrid2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_DetailGrid2"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);

    // The common toolbar supplies the panels and the client area that the form's controls go into.
    const CommonToolBar bar = buildCommonToolBar(this);
    Panel_ToolBar = bar.Panel_ToolBar;
    Panel_TopToolBar = bar.Panel_TopToolBar;
    ToolBar1 = bar.ToolBar1;
    Bevel_Panel = bar.Bevel_Panel;
    m_clientArea = bar.clientArea;

    B_Novo = addToolBarButton(ToolBar1, QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                              QStringLiteral("Grava e insere um novo registro"));
    B_Grava = addToolBarButton(ToolBar1, QStringLiteral("B_Grava"), QStringLiteral("&Grava"),
                               QStringLiteral("Grava e fecha a tela"));
    B_Sair = addToolBarButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                              QStringLiteral("Fechar a tela"));
    for (QToolButton* b : {B_Novo, B_Grava, B_Sair})
        b->setFixedSize(76, 26);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Novo1 uses Insert, Grava1 Ctrl+S and Sair1 Escape; Adiciona1 below also uses Insert.
    Novo1 = addMenuItem(PopupMenu1, "Novo1", QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert));
    Grava1 = addMenuItem(PopupMenu1, "Grava1", QStringLiteral("&Grava"), QKeySequence(Qt::CTRL | Qt::Key_S));
    PopupMenu1->addSeparator();
    Sair1 = addMenuItem(PopupMenu1, "Sair1", QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape));
    // The shortcuts work while the menu is closed, from any control of the form.
    addActions({Novo1, Grava1, Sair1});
    popUpOnRightClick(this, PopupMenu1);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Adiciona1 = addMenuItem(PopupMenu2, "Adiciona1", QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert));
    Modifica1 = addMenuItem(PopupMenu2, "Modifica1", QStringLiteral("&Modifica"),
                            QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui1 = addMenuItem(PopupMenu2, "Exclui1", QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete));

    siLang_F_DetailGrid2 = new FormTranslator(this);
    siLang_F_DetailGrid2->setObjectName(QStringLiteral("siLang_F_DetailGrid2"));
    // Grava1 and Modifica1 are not registered, so this translator leaves their Portuguese text in
    // every language.
    siLang_F_DetailGrid2->addItem(Novo1, QStringLiteral("&Nuevo"), QStringLiteral("&New"));
    siLang_F_DetailGrid2->addItem(Sair1, QStringLiteral("&Salir"), QStringLiteral("E&xit"));
    siLang_F_DetailGrid2->addItem(Adiciona1, QStringLiteral("&Añade"), QStringLiteral("&Adds"));
    siLang_F_DetailGrid2->addItem(Exclui1, QStringLiteral("&Borra"), QStringLiteral("&Delete"));

    connect(B_Novo, &QToolButton::clicked, this, guarded(this, [this] { B_NovoClick(); }));
    connect(B_Grava, &QToolButton::clicked, this, guarded(this, [this] { B_GravaClick(); }));
    connect(B_Sair, &QToolButton::clicked, this, guarded(this, [this] { B_SairClick(); }));
    // The menu items reach the same work as the buttons through clickButton.
    connect(Novo1, &QAction::triggered, this, guarded(this, [this] { Novo1Click(); }));
    connect(Grava1, &QAction::triggered, this, guarded(this, [this] { Grava1Click(); }));
    connect(Sair1, &QAction::triggered, this, guarded(this, [this] { Sair1Click(); }));
    mavren::ui::setKeyPreview(this, [this](QKeyEvent* event) { return FormKeyPress(event); });

    // OnShow is a plain member. FormActivate moves it aside for the read-only view, and
    // restoreSavedObjects puts it back.
    OnShow = [this] { FormShow(); };
    runGuarded(this, [this] { FormCreate(); });
}

TF_DetailGrid2::~TF_DetailGrid2() = default;

void TF_DetailGrid2::FormCreate()
{
    // An empty OnCommit keeps the calls in Grava and ExcluiRegistro valid until a caller sets one.
    // It receives 0 after a save and 1 after a delete.
    OnCommit = [](std::uint8_t) {};
    SavedObjects.clear();
    // Without the data module no dispatcher is set, and the menu texts stay Portuguese.
    if (DataModule_Library)
        siLang_F_DetailGrid2->setDispatcher(DataModule_Library->siLangDispatcher_Main);
}

mavren::db::Database& TF_DetailGrid2::mainDatabase() const
{
    if (!MainTable)
        throw mavren::db::UsageError(QStringLiteral("%1: no MainTable").arg(objectName()));
    mavren::db::Database* db = MainTable->database();
    // A query not bound to a database object is looked up by its database name in the default
    // session.
    if (!db)
        db = mavren::db::Session::defaultSession()->findDatabase(MainTable->databaseName());
    if (!db)
        throw mavren::db::UsageError(
            QStringLiteral("%1: unknown database '%2'").arg(MainTable->objectName(), MainTable->databaseName()));
    return *db;
}

UserRights TF_DetailGrid2::currentRights() const
{
    // RightsSource, when set, replaces the database query for the rights.
    return RightsSource ? RightsSource() : readUserRights();
}

void TF_DetailGrid2::readRights()
{
    const UserRights rights = currentRights();
    NO_Insert = rights.NO_Insert;
    NO_Update = rights.NO_Update;
    NO_Delete = rights.NO_Delete;
}

// ---------------------------------------------------------------- entry points

void TF_DetailGrid2::NovoRegistro(Query* MTable)
{
    readRights();
    // Restoring before MainTable is set undoes any read-only view left from an earlier
    // AlteraRegistro on this editor.
    restoreSavedObjects();
    MainTable = MTable;
    // An insert never gets the read-only view.
    SaveObjectsNow = false;
    // checkSaveRights reads m_mode to tell an insert session from an edit.
    const ModeScope mode(this, Mode::Novo);
    Novo();
    // The cancel below runs after the dialog closes by any path, whether it was saved, left or
    // closed.
    exec();
    if (MainTable)
        MainTable->cancel();
}

void TF_DetailGrid2::AlteraRegistro(Query* MTable)
{
    MainTable = MTable;
    readRights();
    // Each view starts from the controls' own states, also when the rights changed since the
    // last view on this editor.
    restoreSavedObjects();
    // Only a user without the update right gets the read-only view, which FormActivate sets up at
    // the window's next activation.
    SaveObjectsNow = NO_Update;
    const ModeScope mode(this, Mode::Altera);
    Altera();
    exec();
    if (MainTable)
        MainTable->cancel();
}

void TF_DetailGrid2::ExcluiRegistro(Query* MTable)
{
    // Here the rights are read afresh and are not stored in the form's flags.
    if (currentRights().NO_Delete)
        refuse(QStringLiteral("Usuário sem permissão para excluir registros!"));
    if (mavren::ui::messageBox(mavren::ui::MessageKind::Question, QString(), QStringLiteral("Deseja excluir registro?"),
                               mavren::ui::MessageButtons::YesNo)
        != mavren::ui::MessageResult::Yes)
        return;
    MainTable = MTable;
    // The delete and the apply run in one transaction. On an error, Cancela drops the dataset's
    // pending changes.
    inEditorTransaction(
        mainDatabase(),
        [this] {
            MainTable->deleteRecord();
            MainTable->applyUpdates();
            OnCommit(1);
        },
        [this] { Cancela(); });
    // This is reached only when the frame did not throw, so the cached updates are committed only
    // after the database commit.
    MainTable->commitUpdates();
}

// ---------------------------------------------------------------- operations

void TF_DetailGrid2::Novo()
{
    MainTable->insert();
}

void TF_DetailGrid2::Altera()
{
    MainTable->edit();
}

void TF_DetailGrid2::Cancela()
{
    // The query's open edit is cancelled first, then its cached updates.
    if (!MainTable)
        return;
    MainTable->cancel();
    MainTable->cancelUpdates();
}

void TF_DetailGrid2::checkSaveRights() const
{
    const Query::State state = MainTable->state();
    bool pendingInsert = false, pendingModify = false, pendingDelete = false;
    for (const mavren::db::UpdateCache::Step& step : MainTable->updateCache().pending()) {
        pendingInsert |= step.kind == mavren::db::UpdateKind::Insert;
        pendingModify |= step.kind == mavren::db::UpdateKind::Modify;
        pendingDelete |= step.kind == mavren::db::UpdateKind::Delete;
    }
    // Example: in Altera mode with the state Browse and only a pending delete, needInsert and
    // needUpdate stay false, and only the delete right is checked.
    bool needInsert = state == Query::State::Insert || pendingInsert;
    bool needUpdate = state == Query::State::Edit || pendingModify;
    if (m_mode == Mode::Novo) {
        // The record the user inserts here stays his insert until the editor closes, also
        // when saves along the way leave it in edit state.
        needInsert = true;
        needUpdate = false;
    } else if (!needInsert && !pendingDelete) {
        // Example: in Altera mode with state Browse and nothing pending, the save still needs the
        // update right.
        needUpdate = true; // a save of the record as it stands
    }

    // Outside an entry point no rights were read for this save: read them now.
    const UserRights rights = m_mode == Mode::None ? currentRights() : UserRights{NO_Insert, NO_Update, NO_Delete};
    if (needInsert && rights.NO_Insert)
        refuse(QStringLiteral("Usuário sem permissão para incluir registros!"));
    if (needUpdate && rights.NO_Update)
        refuse(QStringLiteral("Usuário sem permissão para alterar registros!"));
    if (pendingDelete && rights.NO_Delete)
        refuse(QStringLiteral("Usuário sem permissão para excluir registros!"));
}

void TF_DetailGrid2::Grava()
{
    if (!MainTable)
        throw mavren::db::UsageError(QStringLiteral("%1: no MainTable").arg(objectName()));
    // Rights are checked before the exit step and the transaction, so a refused save changes
    // nothing.
    checkSaveRights();
    // The focused edit's exit step runs before the post, so whatever it does to the record is part
    // of the save.
    ExecutaOnExit();
    inEditorTransaction(
        mainDatabase(),
        [this] {
            MainTable->post();
            MainTable->applyUpdates();
            OnCommit(0);
        },
        [this] {
            // The record goes back into editing, its changes still pending.
            if (MainTable && MainTable->state() == Query::State::Browse)
                MainTable->edit();
        });
    MainTable->commitUpdates();
}

void TF_DetailGrid2::ExecutaOnExit()
{
    QWidget* active = focusWidget();
    if (!isStandardDataEdit(active))
        return;
    QPointer<QWidget> edit(active);
    // The destructor also runs when runExit throws. It gives focus back to the edit if the edit
    // still exists, can take focus and lost it.
    struct GiveFocusBack {
        QPointer<QWidget>& edit;
        ~GiveFocusBack()
        {
            if (edit && !edit->hasFocus() && edit->isEnabled() && edit->isVisible()
                && edit->focusPolicy() != Qt::NoFocus)
                edit->setFocus(Qt::OtherFocusReason);
        }
    } giveFocusBack{edit};
    mavren::ui::runExit(active);
}

// ---------------------------------------------------------------- read-only view

void TF_DetailGrid2::restoreSavedObjects()
{
    // The list is empty when no read-only view was set up, or when it was already restored.
    if (SavedObjects.isEmpty())
        return;
    // Entry 0 holds only the form's OnShow; the controls start at entry 1.
    OnShow = SavedObjects.first().OnShow;
    for (qsizetype i = 1; i < SavedObjects.size(); ++i) {
        const TSavedObject& saved = SavedObjects.at(i);
        QObject* object = saved.SavedObject.data();
        // A control destroyed since it was saved is skipped.
        if (!object)
            continue;
        if (saved.SavedClass == speedButtonClass) {
            if (auto* button = qobject_cast<QToolButton*>(object))
                button->setEnabled(saved.Enabled);
        } else if (saved.SavedClass == menuItemClass) {
            if (auto* item = qobject_cast<QAction*>(object))
                item->setEnabled(saved.Enabled);
        } else if (saved.SavedClass == dataGridClass) {
            if (auto* grid = qobject_cast<QTableView*>(object))
                setGridReadOnly(grid, saved.ReadOnly);
        }
    }
    // Clearing the list makes a second call do nothing.
    SavedObjects.clear();
}

void TF_DetailGrid2::FormActivate()
{
    // SaveObjectsNow is set only by AlteraRegistro for a user without the update right. It is
    // reset below, so later activations change nothing.
    if (!SaveObjectsNow)
        return;
    TSavedObject form;
    form.OnShow = OnShow;
    // With OnShow cleared, neither a later show nor B_NovoClick runs the focus step during the
    // read-only view; entry 0 keeps it.
    OnShow = nullptr;
    SavedObjects = {form};
    // findChildren searches the whole tree, so controls in nested panels are included.
    for (QObject* object : findChildren<QObject*>()) {
        TSavedObject saved;
        saved.SavedObject = object;
        if (isSpeedButton(object)) {
            auto* button = static_cast<QToolButton*>(object);
            // B_Sair and Sair1 stay enabled, so the user can still close the read-only form.
            if (button == B_Sair)
                continue;
            saved.SavedClass = speedButtonClass;
            saved.Enabled = button->isEnabled();
            button->setEnabled(false);
        } else if (isMenuItem(object)) {
            auto* item = static_cast<QAction*>(object);
            if (item == Sair1)
                continue;
            saved.SavedClass = menuItemClass;
            saved.Enabled = item->isEnabled();
            item->setEnabled(false);
        } else if (auto* grid = qobject_cast<QTableView*>(object); grid && mavren::ui::isStandardDataGrid(grid)) {
            saved.SavedClass = dataGridClass;
            saved.ReadOnly = isGridReadOnly(grid);
            setGridReadOnly(grid, true);
        } else {
            continue;
        }
        SavedObjects.append(saved);
    }
    SaveObjectsNow = false;
}

// ---------------------------------------------------------------- handlers

void TF_DetailGrid2::FormShow()
{
    try {
        // isVisibleTo(this) also holds while the form itself is not yet visible, so the check
        // works during the first show.
        if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisibleTo(this)
            && FirstTabField->focusPolicy() != Qt::NoFocus)
            FirstTabField->setFocus(Qt::OtherFocusReason);
    } catch (...) {
    }
}

bool TF_DetailGrid2::FormClose()
{
    // No question is asked without a table, for a user without the update right, or when updates
    // are not cached; the form just closes.
    if (!MainTable || NO_Update || !MainTable->cachedUpdates())
        return true;
    if (!MainTable->updatesPending() && !RegistroAlterado(MainTable))
        return true;
    switch (mavren::ui::messageBox(mavren::ui::MessageKind::Question, QString(),
                                   QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                                   mavren::ui::MessageButtons::YesNoCancel)) {
    // If Grava throws here, runGuarded in closeEvent reports failure and the form stays open.
    case mavren::ui::MessageResult::Yes:
        Grava();
        return true;
    case mavren::ui::MessageResult::No:
        Cancela();
        return true;
    // Cancel, or any other answer, keeps the form open.
    default:
        return false;
    }
}

void TF_DetailGrid2::B_NovoClick()
{
    // The current record is saved first. If the save throws, no new insert starts.
    Grava();
    Novo();
    // OnShow runs again so the new record starts at the first field; it does not run while the
    // read-only view has cleared it.
    if (OnShow)
        OnShow();
}

void TF_DetailGrid2::B_GravaClick()
{
    Grava();
    close();
}

void TF_DetailGrid2::B_SairClick()
{
    close();
}

void TF_DetailGrid2::Novo1Click()
{
    clickButton(B_Novo);
}

void TF_DetailGrid2::Grava1Click()
{
    clickButton(B_Grava);
}

void TF_DetailGrid2::Sair1Click()
{
    clickButton(B_Sair);
}

bool TF_DetailGrid2::FormKeyPress(QKeyEvent* event)
{
    return mavren::ui::applyEnterRule(this, event, mavren::ui::EnterRule::KeepMemoEnter);
}

// ---------------------------------------------------------------- Qt events

void TF_DetailGrid2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring from minimized, so
    // OnShow runs only when the program shows the form.
    if (!event->spontaneous() && OnShow) {
        // The copy stays valid whatever happens to OnShow while the handler runs.
        const std::function<void()> handler = OnShow;
        runGuarded(this, handler);
    }
}

void TF_DetailGrid2::closeEvent(QCloseEvent* event)
{
    bool mayClose = false;
    // A thrown error and a false from FormClose both ignore the close, keeping the form open.
    if (!runGuarded(this, [&] { mayClose = FormClose(); }) || !mayClose) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool TF_DetailGrid2::event(QEvent* event)
{
    const bool result = QDialog::event(event);
    // FormActivate runs after the base handling of every activation; it sets up the read-only view
    // only when SaveObjectsNow allows.
    if (event->type() == QEvent::WindowActivate)
        runGuarded(this, [this] { FormActivate(); });
    return result;
}

void TF_DetailGrid2::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own key handling rejects the dialog on Escape and presses the default button on
    // Enter; keys that ignoreDialogKeys reports never reach it.
    if (!ignoreDialogKeys(event))
        QDialog::keyPressEvent(event);
}
