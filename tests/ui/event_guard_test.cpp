/*
 * Tests the guarding of slots and key previews. guarded() wraps a callable so that an exception
 * thrown inside it never crosses Qt. The error goes to the LibraryApplication's exception handler
 * along with the sender or, when no handler is set, to an error box. Abort is silent on both
 * paths. install() records each reported error in `seen`; tests that must see boxes skip it and
 * answer them with ModalHelper.
 */
#include "tests/support/ui/modal_helper.h"

#include "platform/db/abort.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/key_conventions.h"
#include "platform/ui/library_application.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

using namespace mavren::test;
using namespace mavren::ui;

namespace {

class EventGuardTest : public WidgetTest {
protected:
    // One report: the object passed as sender and the exception's message.
    struct Seen {
        QObject* sender = nullptr;
        QString message;
    };
    void install()
    {
        app.setExceptionHandler([this](QObject* sender, const std::exception& e) {
            seen.push_back({sender, QString::fromUtf8(e.what())});
        });
    }
    LibraryApplication app;
    std::vector<Seen> seen;
};

struct ThrowCase {
    const char* name;
    std::function<void()> handler;
    int reported;
    const char* message;
};

} // namespace

TEST_F(EventGuardTest, RoutesEachKindOfErrorFromAConnectedSlot)
{
    install();
    // Each case gives the handler to wrap, how many reports it must produce and the expected
    // message; a thrown value that is not a std::exception, such as the int 42, is reported with a
    // fixed text.
    const std::vector<ThrowCase> cases = {
        {"silent abort", [] { throw mavren::Abort(); }, 0, ""},
        {"runtime error", [] { throw std::runtime_error("ORA-00001: unique constraint"); }, 1,
         "ORA-00001: unique constraint"},
        {"logic error", [] { throw std::logic_error("bad call"); }, 1, "bad call"},
        {"not a std::exception", [] { throw 42; }, 1, "Erro desconhecido."},
        {"no error", [] {}, 0, ""},
    };
    for (const ThrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // `seen` is cleared and a new button is built for each case, so reports from one case
        // never count in the next.
        seen.clear();
        QPushButton button;
        bool after = false;
        // guarded is connected before the plain lambda, so `after` being set proves that the throw
        // in the first slot did not stop the second.
        QObject::connect(&button, &QPushButton::clicked, &button, guarded(&button, c.handler));
        QObject::connect(&button, &QPushButton::clicked, &button, [&] { after = true; });
        button.click(); // would terminate the program if an exception crossed Qt
        EXPECT_TRUE(after) << "the signal's other slots still run";
        ASSERT_EQ(static_cast<int>(seen.size()), c.reported);
        if (c.reported) {
            EXPECT_EQ(seen[0].sender, &button);
            EXPECT_EQ(seen[0].message, QString::fromUtf8(c.message));
        }
    }
}

TEST_F(EventGuardTest, PassesTheSignalArgumentsWhenTheHandlerTakesThem)
{
    QLineEdit edit;
    QString got;
    // A handler taking the QString receives textChanged's argument, and one taking nothing is
    // accepted too; setText fires each of them once.
    QObject::connect(&edit, &QLineEdit::textChanged, &edit, guarded(&edit, [&](const QString& text) { got = text; }));
    int calls = 0;
    QObject::connect(&edit, &QLineEdit::textChanged, &edit, guarded(&edit, [&] { ++calls; }));
    edit.setText(QStringLiteral("abc"));
    EXPECT_EQ(got, QStringLiteral("abc"));
    EXPECT_EQ(calls, 1);
}

TEST_F(EventGuardTest, WithoutAHandlerTheErrorIsShownInAnErrorBox)
{
    ModalHelper modals;
    modals.next().title(QStringLiteral("Erro")).text(QStringLiteral("falhou")).click("OK");
    // runGuarded returns false whenever the callable threw, whether the error was shown in a box
    // or was a silent Abort.
    EXPECT_FALSE(runGuarded(nullptr, [] { throw std::runtime_error("falhou"); }));
    EXPECT_TRUE(modals.allDone());
    // A silent abort shows nothing (the helper would fail on any box).
    EXPECT_FALSE(runGuarded(nullptr, [] { throw mavren::Abort(); }));
}

TEST_F(EventGuardTest, AFailingHandlerStillShowsTheOriginalError)
{
    // The handler itself throws, so two boxes appear in order: first the original error, then the
    // handler's own.
    app.setExceptionHandler([](QObject*, const std::exception&) { throw std::runtime_error("diálogo quebrou"); });
    ModalHelper modals;
    modals.messageBox(QStringLiteral("erro original"));
    modals.messageBox(QStringLiteral("diálogo quebrou"));
    runGuarded(nullptr, [] { throw std::runtime_error("erro original"); });
    EXPECT_TRUE(modals.allDone());
}

TEST_F(EventGuardTest, AnErrorRaisedWhileTheHandlerIsBusyIsShownPlainly)
{
    // The handler's own window raises an error of its own while it is open.
    app.setExceptionHandler([this](QObject*, const std::exception& e) {
        seen.push_back({nullptr, QString::fromUtf8(e.what())});
        // A runGuarded called while the handler is still running shows its error in a plain box
        // instead of calling the handler again, so `seen` ends with only the first error.
        runGuarded(nullptr, [] { throw std::runtime_error("dentro do diálogo"); });
    });
    ModalHelper modals;
    modals.messageBox(QStringLiteral("dentro do diálogo"));
    runGuarded(nullptr, [] { throw std::runtime_error("primeiro"); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, QStringLiteral("primeiro"));
}

TEST_F(EventGuardTest, AKeyPreviewErrorIsReportedAndConsumesTheKey)
{
    install();
    QWidget window;
    auto* edit = new QLineEdit(&window);
    new QVBoxLayout(&window);
    window.layout()->addWidget(edit);
    // Returning false lets every other key through; throwing on X reports the error with the
    // window as sender and consumes the key, so typing "axb" leaves "ab".
    setKeyPreview(&window, [](QKeyEvent* e) -> bool {
        if (e->key() == Qt::Key_X)
            throw std::runtime_error("tecla");
        return false;
    });
    ASSERT_TRUE(showActive(&window));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("axb"));
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].sender, &window);
    EXPECT_EQ(seen[0].message, QStringLiteral("tecla"));
}
