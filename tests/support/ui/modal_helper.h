#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QWidget;

namespace mavren::test {

// Answers real modal widgets as a user would. A test lists the modal widgets it expects, in
// order, with what to check and do on each, then runs the code that opens them:
//
//   ModalHelper modals;
//   modals.next().title(".:: Advertência ::.").text("Deseja excluir registro?").click("Sim");
//   form->B_Exclui->click();          // opens the box; the helper answers it
//   EXPECT_TRUE(modals.allDone());
//
// A timer polls QApplication::activeModalWidget(); each new modal widget takes the next step.
// The step's actions run from a queued call, never inside the timer's own slot, so that a click
// which opens a nested modal loop leaves the timer free to answer the nested widget. A modal
// widget that no step expects, a check that fails, or a step that waits longer than its
// time-out is a test failure, and the widget is dismissed so that the test never hangs.
// Destroying the helper with steps left is a failure too.
class ModalHelper : public QObject {
    Q_OBJECT
public:
    class Step {
    public:
        // Exact window title / QMessageBox text (the informative text is not part of it).
        Step& title(const QString& expected);
        Step& text(const QString& expected);
        Step& textMatches(const QRegularExpression& expected);
        // The widget must be of this class (qobject_cast-able).
        template <class W> Step& is()
        {
            m_checks.push_back([](QWidget* w) -> QString {
                return qobject_cast<W*>(w) ? QString()
                                           : QStringLiteral("not a %1").arg(W::staticMetaObject.className());
            });
            return *this;
        }
        // Any check; return an empty string when it passes, else what failed.
        Step& check(std::function<QString(QWidget*)> check);
        // Types with real key events into the child named `objectName` (focused first).
        Step& type(const QString& objectName, const QString& text);
        // Clicks the button whose caption, without "&", is `button`, or whose objectName is.
        Step& click(const QString& button);
        // Runs any action on the widget.
        Step& call(std::function<void(QWidget*)> action);
        // Lets this step act on a modal widget that an earlier step already answered (a dialog
        // that is active again after the nested box its click opened has closed).
        Step& again();
        Step& timeout(int milliseconds);

    private:
        friend class ModalHelper;
        QString describe() const;
        std::vector<std::function<QString(QWidget*)>> m_checks;
        std::vector<std::function<void(QWidget*)>> m_actions;
        QStringList m_description;
        bool m_again = false;
        int m_timeoutMs = 5000;
    };

    ModalHelper();
    ~ModalHelper() override;

    // Appends a step.
    Step& next();
    // Shorthand for a message box: its text and the button to click.
    Step& messageBox(const QString& text, const QString& button = QStringLiteral("OK"));

    // Processes events until every step is done (or failed by time-out). True when done.
    bool waitUntilDone(int milliseconds = 10000);
    bool allDone() const { return m_steps.empty(); }
    // The modal widgets answered so far (those still alive).
    int answered() const { return m_answered; }

    // Finds a button of `widget` by caption (without "&") or objectName.
    static QAbstractButton* findButton(QWidget* widget, const QString& button);
    // Dismisses a modal widget: Esc button or reject() for dialogs, close() for others.
    static void dismiss(QWidget* widget);

private:
    void poll();
    void act(QWidget* widget, Step step);

    std::vector<Step> m_steps;
    QList<QPointer<QWidget>> m_handled; // answered and still shown
    QPointer<QWidget> m_stuck;          // an answered widget still on top
    QElapsedTimer m_stuckSince;
    QElapsedTimer m_waiting; // since the current step started waiting
    QTimer m_timer;
    bool m_acting = false;
    int m_answered = 0;
    int m_lastTimeoutMs = 5000;
};

// Turns every Qt warning, critical or fatal message into a test failure while it lives,
// except those the test announces with expect().
class QtWarningGuard {
public:
    QtWarningGuard();
    ~QtWarningGuard();
    QtWarningGuard(const QtWarningGuard&) = delete;
    QtWarningGuard& operator=(const QtWarningGuard&) = delete;

    // The next warning matching `pattern` is expected (one each call); an expected warning that
    // never comes fails the test.
    void expect(const QRegularExpression& pattern);

    struct State;

private:
    State* m_state;
};

// The fixture of widget tests: fails on unexpected Qt warnings, uses the pt-BR number format
// the library assumes, and closes every top-level window the test left open.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Shows a top-level widget and waits until it is the active window.
    static bool showActive(QWidget* window);

    std::unique_ptr<QtWarningGuard> m_warnings;
};

} // namespace mavren::test
