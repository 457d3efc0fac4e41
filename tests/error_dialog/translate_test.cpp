// TF_Erro.Translate as the application object's exception handler (installed by DBSync): an
// error raised in an event of a library window reaches it through the event guard, on the
// real database, with the dialog and the inconsistency list answered as a user would.
#include "framework/U_Datamodule_Library.h"
#include "framework/U_Erro.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "boundary/library_main.h"
#include "platform/db/abort.h"
#include "platform/db/query.h"
#include "platform/ui/data/data_grid.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/library_application.h"
#include "tests/error_dialog/error_dialog_support.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

namespace mavren::test {
namespace {

// Line break placed between the parts of the technical text and on every line of the clipboard
// copy; the expected strings below are built from it so they match character for character.
const QString CrLf = QStringLiteral("\r\n");
// Lead that the dialog puts before its own failure when handling an error fails: the technical
// text is then the raised message, two CrLf, this lead and the failure, which the routing test
// rebuilds as a regular expression.
const QString FailureLead = QStringLiteral("Falha ao tratar o erro: ");

// A statement of a library form, on "Data_Base".
void libraryExec(const QString& sql, const QVariantMap& params = {})
{
    // A new Query for each statement, bound to the database by its name, as the library forms bind
    // theirs.
    mavren::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.paramByName(it.key()).setValue(it.value());
    // Nothing here catches: a server error from exec leaves this function as an exception, which
    // is how each case's work fails into the button handler.
    query.exec();
}

// An accounting posting that notes `problems` inconsistencies and fails with `error`.
void post(const QString& document, int problems, const QString& error)
{
    // The function is called for its side effects and its failure; the selected value is never
    // read. The three values are bound by name through libraryExec.
    libraryExec(
        QStringLiteral("SELECT mavren_fis.contabiliza_documento_teste(:documento, :problemas, :erro) FROM DUAL"),
        {{QStringLiteral("documento"), document},
         {QStringLiteral("problemas"), problems},
         {QStringLiteral("erro"), error}});
}

// A save as the record editor makes it: one transaction, rolled back by the failure.
void save(const QString& document, int problems, const QString& error)
{
    mavren::db::Database* database = DataModule_Library->Database1;
    // Started on the library data module's Database1 before the draft row is written, so the draft
    // and the posting are undone together; draftRows is 0 afterwards only because of this order.
    database->startTransaction();
    try {
        libraryExec(QStringLiteral("INSERT INTO mavren.mavren_session (name, c_value) VALUES ('RASCUNHO', :documento)"),
                    {{QStringLiteral("documento"), document}});
        post(document, problems, error);
        database->commit();
    } catch (...) {
        // The rollback happens before the exception moves on, so the failed save is already undone
        // when the event guard and Translate handle it; catch (...) also covers exceptions not
        // derived from std::exception.
        database->rollback();
        // A bare rethrow keeps the original exception type and message, which decide how Translate
        // routes it.
        throw;
    }
}

// Stands in for a library record form: a dialog adopted by the application object, with one button
// whose click runs the test's work. Each test supplies that work through press, and the error it
// raises travels from the click handler through the guard to the installed handler.
class TranslateTest : public ErrorDialogTest {
public:
    void SetUp() override
    {
        ErrorDialogTest::SetUp();
        // ASSERT in SetUp ends the test at once if F_Erro is null, since every check below reads
        // it.
        ASSERT_TRUE(F_Erro) << "LibraryMain creates the error dialog";
        // form is a QPointer, so if the form is destroyed during a test it becomes null and the
        // delete in TearDown is a delete of null, which does nothing.
        form = libraryApplication()->adopt(new QDialog);
        form->setWindowTitle(QStringLiteral("Cadastro"));
        auto* layout = new QVBoxLayout(form);
        B_Grava = new QPushButton(QStringLiteral("Grava"), form);
        layout->addWidget(B_Grava);
        // The slot is wrapped by mavren::ui::guarded with the form as its window, so the exception
        // onGrava rethrows goes to the guard. The form is also the connection's context, so the
        // connection ends when the form is destroyed.
        QObject::connect(B_Grava, &QPushButton::clicked, form, mavren::ui::guarded(form.data(), [this] { onGrava(); }));
        // Stops SetUp when the form cannot be shown and made active, since a click on it would
        // otherwise test nothing.
        ASSERT_TRUE(showActive(form));
    }

    void TearDown() override
    {
        // Deleted before the base TearDown, while the application object that adopted it still
        // exists.
        delete form.data();
        ErrorDialogTest::TearDown();
    }

    // The user presses the form's button; its handler runs `work`, which fails.
    void press(std::function<void()> work)
    {
        // Kept in a member because onGrava, connected once in SetUp, takes no arguments and runs
        // whatever the last press stored.
        m_work = std::move(work);
        // The handler, the failure, the guard and every modal window the queued steps answer all
        // run inside this click, before mouseClick returns.
        QTest::mouseClick(B_Grava, Qt::LeftButton);
        // Objects released with deleteLater, such as a closed inconsistency list, are destroyed
        // here, so the later scan of top-level widgets no longer finds them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    int draftRows()
    {
        // Counts the draft rows that save writes, read through the host session; 0 after a failed
        // save shows the rollback.
        return host->value(QStringLiteral("select count(*) from mavren.mavren_session where name = 'RASCUNHO'"))
            .toInt();
    }

    QString raised; // the message of the error the handler received
    // Size of the SQL trace when the error was caught; the routing test compares only statements
    // sent after this point, those of the handler rather than of the failing work.
    int traceAtRaise = 0;
    // Set only while a routing test presses the button and reset right after, so onGrava reads it
    // only while the local trace exists.
    SqlTrace* trace = nullptr;
    QPointer<QDialog> form;
    QPushButton* B_Grava = nullptr;

private:
    // Catches std::exception only to note the message and the trace size, then rethrows;
    // exceptions of other types pass through unrecorded, leaving raised and traceAtRaise as they
    // were.
    void onGrava()
    {
        try {
            m_work();
        } catch (const std::exception& e) {
            raised = QString::fromUtf8(e.what());
            if (trace)
                traceAtRaise = trace->size();
            // Rethrown as is, so the guard and Translate get the same exception object that the
            // work threw.
            throw;
        }
    }
    std::function<void()> m_work;
};

// --- Translate's routing

enum class Shows { ErrorDialog, InconsistencyList, Nothing };

// One row of the routing table. The test runs setUp, presets the dialog's texts, queues the answer
// for the expected window, presses the button with raise, checks the fields that apply to shows
// and finally runs after.
struct RoutingCase {
    const char* name;
    // Runs before the texts are preset and before the trace starts, so what it sends is never
    // compared.
    std::function<void(TranslateTest&)> setUp; // may be empty
    std::function<void()> raise;               // the event's work; it throws
    Shows shows;
    // ErrorDialog: the text shown; nullopt for the raised message itself.
    std::optional<QString> memo;
    // ErrorDialog: the dialog's own failure that the technical text reports after the raised
    // message (a pattern); empty when the technical text is the raised message alone.
    QString failure;
    // Expected both as the list's row count and in its footer, written as Total: followed by the
    // number.
    int listed;                                // InconsistencyList: its rows
    // Names as namedSince reports them; an empty list means the handler sent no named statement
    // after the raise.
    QStringList statements;                    // what the handler sent, in order
    // Runs at the very end of the test body, after every check.
    std::function<void(TranslateTest&)> after; // checks and cleaning; may be empty
};

// Google Test prints parameters through this; only the name is printed, since the std::function
// members have no printable form.
void PrintTo(const RoutingCase& c, std::ostream* os)
{
    *os << c.name;
}

// Named statements of the accounting branch, in order, with DataServidor twice. The same path is
// expected when the list has rows, has none, or fails to read, so the clearing at its end runs in
// all three.
const QStringList AccountingPath = {
    QStringLiteral("grava_inconsistencia"), QStringLiteral("GetEmpresaAtual"),
    QStringLiteral("GetNomeEmpresa"),       QStringLiteral("DataServidor"),
    QStringLiteral("DataServidor"),         QStringLiteral("lista inconsistencias"),
    QStringLiteral("zera_inconsistencia"),  QStringLiteral("delete inconsistencias"),
};

// Runs the same test body once for each RoutingCase of the Errors instantiation.
class TranslateRouting : public TranslateTest, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(TranslateRouting, RoutesTheErrorOfAnEvent)
{
    const RoutingCase& c = GetParam();
    if (c.setUp)
        c.setUp(*this);
    // Both texts start from known values: cases that show the dialog must replace them, and cases
    // that show no dialog must leave them exactly so.
    F_Erro->Memo1->setPlainText(QStringLiteral("texto anterior"));
    F_Erro->sMensagemTecnica = QStringLiteral("mensagem anterior");

    // Each next() queues a step for the next modal window that opens; check inspects it and click
    // presses the named button to close it.
    ModalHelper modals;
    QString shownMemo;
    int shownRows = -1;
    QString shownFooter;
    // Only the expected window gets a step, so with Shows::Nothing no step is queued at all.
    if (c.shows == Shows::ErrorDialog)
        modals.next()
            .check([&](QWidget* w) {
                // A wrong window is reported by returning a non-empty text naming its class; an
                // empty text means the check passed.
                auto* dialog = qobject_cast<TF_Erro*>(w);
                if (!dialog)
                    return QStringLiteral("not the error dialog: %1").arg(w->metaObject()->className());
                // Read while the dialog is still open, before SpeedButton1 closes it.
                shownMemo = dialog->Memo1->toPlainText();
                return QString();
            })
            .click(QStringLiteral("SpeedButton1"));
    if (c.shows == Shows::InconsistencyList)
        modals.next()
            .check([&](QWidget* w) {
                auto* list = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(w);
                if (!list)
                    return QStringLiteral("not the inconsistency list: %1").arg(w->metaObject()->className());
                // Row count and footer are read while the list is open, before B_Sair closes and
                // releases it.
                shownRows = list->cxGrid1DBTableView1->model()->rowCount();
                shownFooter = list->cxGrid1DBTableView1Footer->text();
                return QString();
            })
            .click(QStringLiteral("B_Sair"));

    // Collects the statements sent during the press; trace points to it only for that span, since
    // sql is a local of the test body.
    SqlTrace sql;
    trace = &sql;
    press(c.raise);
    trace = nullptr;

    EXPECT_TRUE(modals.allDone());
    // Only statements from traceAtRaise on are compared, so the failing work's own statements are
    // left out.
    EXPECT_EQ(namedSince(sql, traceAtRaise), c.statements) << "no commit either: the host's work stays pending";
    switch (c.shows) {
    case Shows::ErrorDialog:
        // With memo as nullopt the dialog must show the raised message unchanged, as in the
        // broken-session cases.
        EXPECT_EQ(shownMemo, c.memo.value_or(raised));
        // The dialog keeps its text after closing, which the copy tests and
        // SecondErrorReplacesTheText rely on.
        EXPECT_EQ(F_Erro->Memo1->toPlainText(), shownMemo);
        // With no failure the technical text equals the raised message. Otherwise the expression
        // is anchored at both ends: escaped raised, CrLf, CrLf and FailureLead, then the case's
        // failure as a pattern. For the broken-session case that pattern is (?s).*connection.*,
        // where (?s) lets the dot cross line breaks.
        if (c.failure.isEmpty())
            EXPECT_EQ(F_Erro->sMensagemTecnica, raised);
        else
            EXPECT_TRUE(QRegularExpression(QStringLiteral("\\A")
                                           + QRegularExpression::escape(raised + CrLf + CrLf + FailureLead) + c.failure
                                           + QStringLiteral("\\z"))
                            .match(F_Erro->sMensagemTecnica)
                            .hasMatch())
                << F_Erro->sMensagemTecnica.toStdString();
        break;
    case Shows::InconsistencyList:
        EXPECT_EQ(shownRows, c.listed);
        EXPECT_EQ(shownFooter, QStringLiteral("Total:%1").arg(c.listed));
        // The list case also takes the Nothing checks, because showing the list must leave the
        // error dialog's preset texts untouched.
        [[fallthrough]];
    case Shows::Nothing:
        EXPECT_EQ(F_Erro->Memo1->toPlainText(), QStringLiteral("texto anterior"));
        EXPECT_EQ(F_Erro->sMensagemTecnica, QStringLiteral("mensagem anterior"));
        break;
    }
    // Any TF_ProcessarContabilizacaoInconsistencia still among the top-level widgets fails the
    // test.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(w)) << "the list is released";
    if (c.after)
        c.after(*this);
}

const QString NotNullMessage = QStringLiteral(
    "null value in column \"name\" of relation \"mavren_session\" violates not-null constraint");

// Each instance is reported under its case's name. EmptyMessageIsShownEmpty throws a runtime_error
// with an empty message, shown as empty text. SilentAbortNeverArrives throws mavren::Abort and
// expects no window, no statement and the preset texts.
INSTANTIATE_TEST_SUITE_P(
    Errors, TranslateRouting,
    ::testing::Values(
        RoutingCase{"OrdinaryErrorShowsTheServersText",
                    {},
                    [] {
                        // A null QVariant is bound to name, so the insert breaks the not-null
                        // constraint; the dialog shows the Portuguese required-field message
                        // instead of the server's text, and only mensagem_erro is sent.
                        libraryExec(QStringLiteral("INSERT INTO mavren.mavren_session (name) VALUES (:name)"),
                                    {{QStringLiteral("name"), QVariant()}});
                    },
                    Shows::ErrorDialog,
                    QStringLiteral("O campo name é de preenchimento obrigatório."),
                    {},
                    0,
                    {QStringLiteral("mensagem_erro")},
                    {}},
        RoutingCase{"EmptyMessageIsShownEmpty",
                    {},
                    [] { throw std::runtime_error(""); },
                    Shows::ErrorDialog,
                    QString(),
                    {},
                    0,
                    {QStringLiteral("mensagem_erro")},
                    {}},
        RoutingCase{"LowerCaseMarkerTakesTheOrdinaryPath",
                    {},
                    [] { post(QStringLiteral("NF 10"), 2, QStringLiteral("erro ctb_online: deadlock detected")); },
                    Shows::ErrorDialog,
                    QStringLiteral("Conflito com outro usuário ao gravar (deadlock). Repita a operação."),
                    {},
                    0,
                    {QStringLiteral("mensagem_erro")},
                    [](TranslateTest& f) {
                        // Here the marker is in lower case and the ordinary path is taken, so the
                        // two inconsistencies the posting noted are neither recorded nor cleared
                        // and stay pending.
                        EXPECT_EQ(f.recordedInconsistencies(), 0);
                        EXPECT_EQ(f.pendingInconsistencies(), 2) << "nothing recorded or cleared them";
                    }},
        RoutingCase{"AccountingErrorListsTheInconsistenciesOfTheRolledBackSave",
                    {},
                    [] {
                        // The draft and the posting share save's transaction, rolled back before
                        // the handler runs; the list still shows 3 inconsistencies, and afterwards
                        // no draft row remains.
                        save(QStringLiteral("NF 20"), 3,
                             QStringLiteral("ORA-20100: CTB_ONLINE - documento NF 20 não contabilizado"));
                    },
                    Shows::InconsistencyList,
                    std::nullopt,
                    {},
                    3,
                    AccountingPath,
                    [](TranslateTest& f) {
                        EXPECT_EQ(f.draftRows(), 0) << "the save was rolled back";
                        EXPECT_EQ(f.recordedInconsistencies(), 0) << "cleared after the list";
                        EXPECT_EQ(f.pendingInconsistencies(), 0);
                    }},
        RoutingCase{"AccountingErrorWithoutInconsistenciesShowsNothing",
                    {},
                    [] { post(QStringLiteral("NF 30"), 0, QStringLiteral("CTB_ONLINE: nada a contabilizar")); },
                    Shows::Nothing,
                    std::nullopt,
                    {},
                    0,
                    AccountingPath,
                    [](TranslateTest& f) { EXPECT_EQ(f.recordedInconsistencies(), 0); }},
        RoutingCase{"FailureInsideTheListStillShowsTheErrorAndClears",
                    [](TranslateTest&) {
                        // The list's query reads every column; the session may no longer.
                        superuserScript(
                            "REVOKE SELECT ON mavren_fis.inconsistencia_contabilizacao FROM mavren_user;"
                            "GRANT SELECT (id_sessao) ON mavren_fis.inconsistencia_contabilizacao TO mavren_user;");
                    },
                    [] { post(QStringLiteral("NF 40"), 2, QStringLiteral("CTB_ONLINE: documento NF 40")); },
                    Shows::ErrorDialog, std::nullopt,
                    QStringLiteral("permission denied for table inconsistencia_contabilizacao"), 0, AccountingPath,
                    [](TranslateTest& f) {
                        // The full grant is given back first, so the permission taken away in
                        // setUp does not outlast this case.
                        superuserScript("GRANT SELECT ON mavren_fis.inconsistencia_contabilizacao TO mavren_user;");
                        EXPECT_EQ(f.recordedInconsistencies(), 0) << "the clearing still ran";
                        EXPECT_EQ(f.pendingInconsistencies(), 0);
                    }},
        RoutingCase{"BrokenSessionStillShowsTheError",
                    [](TranslateTest& f) {
                        // Ends the host's own server process from a superuser session, so the
                        // work's statement and the handler's statements meet a broken connection;
                        // no named statement is expected, and the technical text reports the
                        // dialog's own failure.
                        superuserScript("SELECT pg_terminate_backend("
                                        + std::to_string(f.host->connection()->backendPid()) + ")");
                    },
                    [] { libraryExec(QStringLiteral("SELECT 1 FROM DUAL")); },
                    Shows::ErrorDialog,
                    std::nullopt,
                    QStringLiteral("(?s).*connection.*"),
                    0,
                    {},
                    {}},
        RoutingCase{"AccountingErrorInABrokenSessionStillShowsTheError",
                    [](TranslateTest& f) {
                        // The message carries the accounting marker, but the session is already
                        // ended: no list is shown, and the dialog shows the raised message and
                        // reports its own connection failure.
                        superuserScript("SELECT pg_terminate_backend("
                                        + std::to_string(f.host->connection()->backendPid()) + ")");
                    },
                    [] { throw std::runtime_error("ORA-20100: CTB_ONLINE - documento NF 60 não contabilizado"); },
                    Shows::ErrorDialog,
                    std::nullopt,
                    QStringLiteral("(?s).*connection.*"),
                    0,
                    {},
                    {}},
        RoutingCase{
            "SilentAbortNeverArrives", {}, [] { throw mavren::Abort(); }, Shows::Nothing, std::nullopt, {}, 0, {}, {}}),
    [](const ::testing::TestParamInfo<RoutingCase>& p) { return std::string(p.param.name); });

// Two errors at once: while the inconsistency list of the first error is open, an event of the
// list fails too.
TEST_F(TranslateTest, ErrorOfAnEventInsideTheShownListIsShownAndTheListStillCleared)
{
    ModalHelper modals;
    // runGuarded with the list as window raises the second error from inside the handling of the
    // first.
    modals.next().is<TF_ProcessarContabilizacaoInconsistencia>().call([](QWidget* list) {
        mavren::ui::runGuarded(list, [] { throw std::runtime_error("Impressora indisponível"); });
    });
    // The error dialog is busy with the accounting error: the second error gets the plain box.
    modals.messageBox(QStringLiteral("Impressora indisponível"));
    // again() answers the same list once more after the message box closes; B_Sair then ends the
    // first error's handling.
    modals.next().is<TF_ProcessarContabilizacaoInconsistencia>().again().click(QStringLiteral("B_Sair"));

    // One inconsistency, so the list opens with one row.
    press([] { post(QStringLiteral("NF 50"), 1, QStringLiteral("CTB_ONLINE: documento NF 50")); });

    EXPECT_TRUE(modals.allDone());
    // Both counts are 0: the second error did not stop the clearing that follows the list.
    EXPECT_EQ(recordedInconsistencies(), 0);
    EXPECT_EQ(pendingInconsistencies(), 0);
}

// --- the dialog itself

// Opens the error dialog for `message` and runs `inside` on it before it is closed with OK.
void showError(const QString& message, std::function<void(TF_Erro*)> inside)
{
    // The only queued step expects TF_Erro, runs inside while it is open, then closes it with OK.
    ModalHelper modals;
    modals.next()
        .is<TF_Erro>()
        .call([inside](QWidget* w) { inside(static_cast<TF_Erro*>(w)); })
        .click(QStringLiteral("OK"));
    // A null window lets the message be raised straight into the guard without any form; the text
    // goes through toStdString on the way.
    mavren::ui::runGuarded(nullptr, [&] { throw std::runtime_error(message.toStdString()); });
    EXPECT_TRUE(modals.allDone());
}

TEST_F(TranslateTest, CopyPutsTheShownAndTheTechnicalTextOnTheClipboard)
{
    // The ORA-01400 text is shown as the required-field message for the quoted column, while the
    // technical text keeps the message as raised.
    const QString message = QStringLiteral("ORA-01400: cannot insert NULL into (\"MAVREN_MAT\".\"MATERIAL\".\"NOME\")");
    showError(message, [](TF_Erro* dialog) { dialog->Copiarinformaestcnicas1->trigger(); });

    // The copy is the first heading, CrLf, the shown text, CrLf, two more CrLf, the second
    // heading, CrLf, the technical text, then CrLf.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("****** Mensagem Exibida ******") + CrLf
                  + QStringLiteral("O campo \"MAVREN_MAT\".\"MATERIAL\".\"NOME\" é de preenchimento obrigatório.")
                  + CrLf + CrLf + CrLf + QStringLiteral("****** Mensagem Técnica ******") + CrLf + message + CrLf);
}

TEST_F(TranslateTest, CopyGivesEachShownLineItsLineBreak)
{
    // Two lines separated by \n, with a trailing \n.
    const QString message = QStringLiteral("Primeira linha\nSegunda linha\n");
    showError(message, [](TF_Erro* dialog) { dialog->Copiarinformaestcnicas1->trigger(); });

    // Each shown line ends with CrLf and the trailing \n adds no empty line; the technical text
    // keeps its \n characters, followed by one CrLf.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("****** Mensagem Exibida ******") + CrLf + QStringLiteral("Primeira linha") + CrLf
                  + QStringLiteral("Segunda linha") + CrLf + CrLf + CrLf
                  + QStringLiteral("****** Mensagem Técnica ******") + CrLf + message + CrLf);
}

TEST_F(TranslateTest, CopyBeforeAnyErrorGivesTheHeadingsWithEmptyTexts)
{
    // Constructed directly and never shown, so both texts are still empty and only the headings
    // and line breaks are copied.
    TF_Erro fresh;
    fresh.Copiarinformaestcnicas1->trigger();

    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("****** Mensagem Exibida ******") + CrLf + CrLf + CrLf
                  + QStringLiteral("****** Mensagem Técnica ******") + CrLf + CrLf);
}

TEST_F(TranslateTest, SecondErrorReplacesTheText)
{
    // The first error only fills the texts; the second must replace both, and the clipboard then
    // holds nothing of the first.
    showError(QStringLiteral("Primeiro erro"), [](TF_Erro*) {});
    QString shown;
    showError(QStringLiteral("Segundo erro"), [&](TF_Erro* dialog) {
        shown = dialog->Memo1->toPlainText();
        dialog->Copiarinformaestcnicas1->trigger();
    });

    EXPECT_EQ(shown, QStringLiteral("Segundo erro"));
    EXPECT_EQ(F_Erro->sMensagemTecnica, QStringLiteral("Segundo erro"));
    EXPECT_FALSE(QGuiApplication::clipboard()->text().contains(QStringLiteral("Primeiro erro")));
}

TEST_F(TranslateTest, EnterInTheTextAreaClosesTheDialogEscDoesNot)
{
    bool openAfterEsc = false;
    ModalHelper modals;
    modals.next().is<TF_Erro>().call([&](QWidget* w) {
        auto* dialog = static_cast<TF_Erro*>(w);
        // Memo1 holds the focus when the dialog opens, so both keys are sent to it.
        EXPECT_EQ(QApplication::focusWidget(), dialog->Memo1);
        // Escape leaves the dialog open; Return then closes it with Accepted, and Return is
        // Fechar1's shortcut.
        QTest::keyClick(dialog->Memo1, Qt::Key_Escape);
        openAfterEsc = dialog->isVisible();
        QTest::keyClick(dialog->Memo1, Qt::Key_Return);
    });
    mavren::ui::runGuarded(nullptr, [] { throw std::runtime_error("Registro em uso"); });

    EXPECT_TRUE(modals.allDone());
    EXPECT_TRUE(openAfterEsc);
    EXPECT_EQ(F_Erro->result(), QDialog::Accepted);
}

TEST_F(TranslateTest, DialogLooksAsTheLibrarysErrorDialog)
{
    EXPECT_TRUE(libraryApplication()->forms().contains(F_Erro.data())) << "owned by the application object";
    EXPECT_EQ(F_Erro->windowTitle(), QStringLiteral("Mensagem"));
    EXPECT_TRUE(F_Erro->windowFlags() & Qt::FramelessWindowHint);
    // The exact size in pixels is part of the dialog's expected look.
    EXPECT_EQ(F_Erro->size(), QSize(479, 208));
    EXPECT_TRUE(F_Erro->Memo1->isReadOnly());
    EXPECT_EQ(F_Erro->SpeedButton1->text(), QStringLiteral("&OK"));
    // ASSERT so that at(1) below is read only when both actions exist.
    ASSERT_EQ(F_Erro->PopupMenu1->actions().size(), 2);
    EXPECT_EQ(F_Erro->PopupMenu1->actions().at(0)->text(), QStringLiteral("Copiar informações técnicas"));
    EXPECT_EQ(F_Erro->PopupMenu1->actions().at(1)->text(), QStringLiteral("Fechar"));
    EXPECT_EQ(F_Erro->Fechar1->shortcut(), QKeySequence(Qt::Key_Return));
}

} // namespace
} // namespace mavren::test
