/*
 * Tests the control exit handlers. A callback set on a widget with setExitHandler runs once when
 * the focus leaves that widget for another control of the same window, but not when a message box
 * takes the focus. leaveActiveControl runs it on demand. Errors thrown by an exit during a real
 * focus change go to the application's exception handler, which the fixture records in `errors`.
 * leaveActiveControl instead lets them reach its caller.
 */
#include "tests/support/ui/modal_helper.h"

#include "platform/db/abort.h"
#include "platform/ui/control_exit.h"
#include "platform/ui/library_application.h"
#include "platform/ui/message_box.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

using namespace mavren::test;
using namespace mavren::ui;

namespace {

class ControlExitTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // Records each error message so a test can compare the whole list; it is set before any
        // exit can throw.
        app.setExceptionHandler([this](QObject*, const std::exception& e) { errors << QString::fromUtf8(e.what()); });
        auto* layout = new QVBoxLayout(&window);
        first = new QLineEdit(&window);
        second = new QLineEdit(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        // Focus changes, and with them exits, need the window to be active; if it never becomes
        // active, the fixture stops the test.
        ASSERT_TRUE(showActive(&window));
        first->setFocus();
    }
    LibraryApplication app;
    QStringList errors;
    QWidget window;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
};

} // namespace

TEST_F(ControlExitTest, LeavingForAnotherControlRunsTheExitOnce)
{
    int exits = 0;
    setExitHandler(first, [&](QWidget* sender) {
        EXPECT_EQ(sender, first);
        ++exits;
    });
    EXPECT_TRUE(static_cast<bool>(exitHandler(first)));
    // Tab moves the focus from first to second, which fires first's exit exactly once.
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(exits, 1);
    QTest::keyClick(second, Qt::Key_Tab); // leaving the other control is not this one's exit
    EXPECT_EQ(exits, 1);
}

TEST_F(ControlExitTest, AMessageBoxTakingTheFocusIsNoExit)
{
    int exits = 0;
    setExitHandler(first, [&](QWidget*) { ++exits; });
    ModalHelper modals;
    modals.messageBox(QStringLiteral("aviso"));
    // The box opens modally here and the helper clicks OK; the box taking the focus must not count
    // as leaving first.
    messageBox(MessageKind::Warning, QString(), QStringLiteral("aviso"));
    EXPECT_EQ(exits, 0);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(first->hasFocus()) << "back from the box, the control is still the active one";
    EXPECT_EQ(exits, 0);
    // Only a real move to another control of the window fires the exit.
    second->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(exits, 1);
}

TEST_F(ControlExitTest, AnErrorOfAUserExitGoesToTheHandler)
{
    setExitHandler(first, [](QWidget*) { throw std::runtime_error("código inválido"); });
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(errors, QStringList{QStringLiteral("código inválido")});
}

TEST_F(ControlExitTest, LeaveActiveControlRunsTheExitFirstAndPropagatesItsError)
{
    int exits = 0;
    bool fail = true;
    setExitHandler(first, [&](QWidget*) {
        ++exits;
        if (fail)
            throw mavren::Abort();
    });
    // The exit runs before the focus is cleared; when it throws Abort, leaveActiveControl rethrows
    // it and first keeps the focus.
    EXPECT_THROW(leaveActiveControl(&window), mavren::Abort);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(first->hasFocus()) << "a failed exit keeps the focus";

    fail = false;
    // With the exit passing, this call runs it again (exits becomes 2) and then clears the focus
    // without a third run.
    EXPECT_TRUE(leaveActiveControl(&window));
    EXPECT_EQ(exits, 2) << "clearing the focus does not run the exit a second time";
    EXPECT_FALSE(first->hasFocus());
    EXPECT_TRUE(errors.isEmpty());

    // Focus back and out again by the user: the exit runs as usual.
    first->setFocus();
    second->setFocus();
    EXPECT_EQ(exits, 3);
}

TEST_F(ControlExitTest, ControlsWithoutAHandlerExitQuietly)
{
    EXPECT_TRUE(runExit(first));
    EXPECT_TRUE(leaveActiveControl(&window));
    setExitHandler(second, [](QWidget*) { throw std::runtime_error("x"); });
    // An empty handler replaces the throwing one, so runExit on second returns true.
    setExitHandler(second, {});
    EXPECT_TRUE(runExit(second));
}
