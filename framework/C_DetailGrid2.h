#pragma once

#include "platform/ui/language_dispatcher.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

class QAction;
class QFrame;
class QKeyEvent;
class QMenu;
class QToolBar;
class QToolButton;

namespace mavren::db {
class Database;
class Query;
} // namespace mavren::db

// The user's rights in the program the host runs, as the server session holds them; true
// denies. A right is denied exactly when its column reads as the integer 1.
struct UserRights {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

// Runs the rights statement on "Data_Base" with a query of its own; errors reach the caller.
UserRights readUserRights();

// What a form's menu item does with its toolbar button: the button's command runs as a click
// would, also when the form hid the button (a hidden toolbar button is disabled with it); the
// item's own enabled state is the gate.
void clickButton(QToolButton* button);

// The commit hook of a record editor: called inside the save (0) or delete (1) transaction,
// after the rows were applied and before the commit. It reports failure by throwing, which
// rolls the transaction back. A plain procedure fits; a derived editor may also bind the
// editor and list of the save that runs.
using TCommitProc = std::function<void(std::uint8_t operacao)>;

// A form's translator: the captions of its menu items in the three interface languages,
// applied whenever the language dispatcher changes language. An item without a text in a
// language keeps its Portuguese caption, and so does every item for a number outside 1 to 3.
class FormTranslator : public QObject {
    Q_OBJECT
public:
    explicit FormTranslator(QObject* parent = nullptr);

    // Follows `dispatcher` (nothing when null) and applies its active language now.
    void setDispatcher(mavren::ui::LanguageDispatcher* dispatcher);
    mavren::ui::LanguageDispatcher* dispatcher() const { return m_dispatcher.data(); }

    // The item's caption as it stands is its Portuguese text.
    void addItem(QAction* item, const QString& spanish, const QString& english);
    void apply(int language);

private:
    struct Texts {
        QPointer<QAction> item;
        QString portuguese, spanish, english;
    };
    QList<Texts> m_items;
    QPointer<mavren::ui::LanguageDispatcher> m_dispatcher;
    QMetaObject::Connection m_connection;
};

// One control that a read-only view disabled (or made read-only), with the state it had.
struct TSavedObject {
    QPointer<QObject> SavedObject;
    QString SavedClass; // "TSpeedButton", "TMenuItem" or "TDBGrid"
    bool Enabled = false;
    bool ReadOnly = false;
    std::function<void()> OnShow; // entry 0 only: the form's own show handler
};

// The base of every record editor. A list (or a parent editor) hands it the query whose
// current row is to be edited; the editor shows itself modally and saves in one database
// transaction of the shared session:
//   1. the focused data-aware edit's exit runs (its input reaches the field, then its exit
//      handler; an error there ends the save before anything is sent);
//   2. a transaction starts unless one is open;
//   3. MainTable is posted and its cached updates applied;
//   4. OnCommit(0);
//   5. commit, then the update cache is cleared. The saved row stays in the dataset.
// An error in 2 to 5 rolls back, puts the record back into editing with its cached changes
// still pending, and passes the exception on. Deleting runs the same frame with a delete and
// OnCommit(1); an error there rolls back and cancels the cached updates.
//
// Rights: each entry point reads them from the server session. A user without the change
// right gets a read-only view (every speed button, menu item and standard data grid but
// B_Sair/Sair1 disabled or read-only). Grava and ExcluiRegistro refuse, with an error box
// and a silent abort, a save or delete that the rights deny, whoever calls them.
//
// Keys (key preview): Ins saves and starts a new record, Ctrl+S saves and closes, Esc closes
// (asking about unsaved changes). Enter moves to the next control; in a standard data grid
// to the next column, wrapping; memos keep it.
class TF_DetailGrid2 : public QDialog {
    Q_OBJECT
public:
    explicit TF_DetailGrid2(QWidget* parent = nullptr);
    ~TF_DetailGrid2() override;

    // --- entry points; each shows the editor modally (ExcluiRegistro only its confirmation)
    // and, after the editor closes, cancels whatever is still being edited.
    void NovoRegistro(mavren::db::Query* MTable);
    void AlteraRegistro(mavren::db::Query* MTable);
    void ExcluiRegistro(mavren::db::Query* MTable);

    virtual void Novo();  // inserts a new record into MainTable
    virtual void Grava(); // the save (see above)
    void Altera();        // puts MainTable into edit state
    void Cancela();       // discards MainTable's pending changes and cached updates
    // Completes the focused standard data-aware edit: its input is written into its field and
    // its exit handler runs once; the edit keeps (or gets back) the focus. Errors propagate.
    // Any other active control is left alone.
    void ExecutaOnExit();

    QPointer<mavren::db::Query> MainTable;
    QPointer<QWidget> FirstTabField;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    TCommitProc OnCommit;
    // Where the entry points and the save take the user's rights from; empty: the server
    // session. A row dialog of another editor takes that editor's, since a record's rows follow
    // what the user may do with the record.
    std::function<UserRights()> RightsSource;
    // The form's show handler (FormShow); a read-only view detaches it while it lasts.
    std::function<void()> OnShow;

    QWidget* clientArea() const { return m_clientArea; }

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QToolBar* ToolBar1;
    QFrame* Bevel_Panel;
    QToolButton* B_Novo;
    QToolButton* B_Grava;
    QToolButton* B_Sair;
    QMenu* PopupMenu1;
    QAction* Novo1;
    QAction* Grava1;
    QAction* Sair1;
    // For derived editors' row grids; no actions in the base.
    QMenu* PopupMenu2;
    QAction* Adiciona1;
    QAction* Modifica1;
    QAction* Exclui1;
    FormTranslator* siLang_F_DetailGrid2;

    // The snapshot of the current read-only view (entry 0 holds the show handler); empty
    // when there is none.
    const QList<TSavedObject>& savedObjects() const { return SavedObjects; }

protected:
    virtual void B_NovoClick();
    virtual void B_GravaClick();
    virtual void B_SairClick();
    virtual void Novo1Click();
    virtual void Grava1Click();
    virtual void Sair1Click();
    // Called from the constructor: installs the do-nothing commit hook, empties the snapshot
    // and links the translator to the data module's language dispatcher.
    void FormCreate();
    virtual void FormShow();
    virtual void FormActivate();
    // Whether the form may close now (after the unsaved-changes prompt).
    virtual bool FormClose();
    // Sees every key first; true consumes it.
    virtual bool FormKeyPress(QKeyEvent* event);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void readRights();
    UserRights currentRights() const;
    // Puts every control of the snapshot back as it was and empties it.
    void restoreSavedObjects();
    // Refuses (error box, silent abort) a save of MainTable that the rights deny.
    void checkSaveRights() const;
    mavren::db::Database& mainDatabase() const;

    // Which entry point shows the editor: the rights a save needs follow from it.
    enum class Mode { None, Novo, Altera };
    class ModeScope {
    public:
        ModeScope(TF_DetailGrid2* form, Mode mode) : m_form(form) { m_form->m_mode = mode; }
        ~ModeScope() { m_form->m_mode = Mode::None; }
        ModeScope(const ModeScope&) = delete;
        ModeScope& operator=(const ModeScope&) = delete;

    private:
        TF_DetailGrid2* m_form;
    };

    QList<TSavedObject> SavedObjects;
    bool SaveObjectsNow = false;
    Mode m_mode = Mode::None;
    QWidget* m_clientArea;
};
