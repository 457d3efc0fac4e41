/*
 * Answers modal widgets on a test's behalf. A ModalHelper holds a queue of Steps, each built with
 * next() from checks and actions. A 10 ms timer polls the active modal widget and hands it, with
 * the front Step, to act() through a queued call. It fails the test for unexpected, stuck or
 * never-seen widgets. QtWarningGuard swaps in a message handler that fails on any warning not
 * matched by an expected pattern. WidgetTest installs one guard per test with a Brazilian
 * Portuguese locale and closes leftover windows before removing it.
 */
#include "tests/support/ui/modal_helper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMetaObject>
#include <QTest>

#include <mutex>

namespace mavren::test {

namespace {

// For example, "&Save && Exit" becomes "Save & Exit": doubled ampersands are parked on a control
// character while the mnemonic markers are removed.
QString plainCaption(QString caption)
{
    // "&&" stands for a literal "&"; a single "&" marks the mnemonic.
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return caption;
}

QString describeWidget(const QWidget* w)
{
    QString d = QStringLiteral("%1 \"%2\"").arg(w->metaObject()->className(), w->windowTitle());
    if (auto* box = qobject_cast<const QMessageBox*>(w))
        d += QStringLiteral(" text \"%1\"").arg(box->text());
    return d;
}

QString widgetText(const QWidget* w)
{
    // Only message boxes have text here; any other widget gives the empty text.
    if (auto* box = qobject_cast<const QMessageBox*>(w))
        return box->text();
    return QString();
}

} // namespace

// --- Step -------------------------------------------------------------------------------

ModalHelper::Step& ModalHelper::Step::title(const QString& expected)
{
    m_description << QStringLiteral("title \"%1\"").arg(expected);
    // Each check returns an empty string on success, or else the reason it failed.
    m_checks.push_back([expected](QWidget* w) -> QString {
        return w->windowTitle() == expected
            ? QString()
            : QStringLiteral("title is \"%1\", expected \"%2\"").arg(w->windowTitle(), expected);
    });
    return *this;
}

ModalHelper::Step& ModalHelper::Step::text(const QString& expected)
{
    m_description << QStringLiteral("text \"%1\"").arg(expected);
    m_checks.push_back([expected](QWidget* w) -> QString {
        if (!qobject_cast<QMessageBox*>(w))
            return QStringLiteral("not a message box");
        const QString actual = widgetText(w);
        return actual == expected ? QString() : QStringLiteral("text is \"%1\", expected \"%2\"").arg(actual, expected);
    });
    return *this;
}

ModalHelper::Step& ModalHelper::Step::textMatches(const QRegularExpression& expected)
{
    m_description << QStringLiteral("text ~ /%1/").arg(expected.pattern());
    // Unlike text(), a widget that is not a message box is matched against the empty text rather
    // than failed.
    m_checks.push_back([expected](QWidget* w) -> QString {
        const QString actual = widgetText(w);
        return expected.match(actual).hasMatch()
            ? QString()
            : QStringLiteral("text \"%1\" does not match /%2/").arg(actual, expected.pattern());
    });
    return *this;
}

ModalHelper::Step& ModalHelper::Step::check(std::function<QString(QWidget*)> check)
{
    m_description << QStringLiteral("check");
    m_checks.push_back(std::move(check));
    return *this;
}

ModalHelper::Step& ModalHelper::Step::type(const QString& objectName, const QString& text)
{
    m_description << QStringLiteral("type \"%1\" into %2").arg(text, objectName);
    m_actions.push_back([objectName, text](QWidget* w) {
        // The field may be the modal widget itself or any descendant with that object name.
        auto* field = w->objectName() == objectName ? w : w->findChild<QWidget*>(objectName);
        if (!field) {
            ADD_FAILURE() << "no field " << objectName.toStdString() << " in " << describeWidget(w).toStdString();
            return;
        }
        field->setFocus(Qt::TabFocusReason);
        // Selecting everything first makes the typed text replace what the line edit held.
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
        QTest::keyClicks(field, text);
    });
    return *this;
}

ModalHelper::Step& ModalHelper::Step::click(const QString& button)
{
    m_description << QStringLiteral("click %1").arg(button);
    m_actions.push_back([button](QWidget* w) {
        QAbstractButton* b = findButton(w, button);
        // The widget is dismissed on failure as well, so the test does not wait on a modal loop
        // that nothing would end.
        if (!b || !b->isEnabled()) {
            ADD_FAILURE() << "no enabled button \"" << button.toStdString() << "\" in "
                          << describeWidget(w).toStdString();
            dismiss(w);
            return;
        }
        b->click();
    });
    return *this;
}

ModalHelper::Step& ModalHelper::Step::call(std::function<void(QWidget*)> action)
{
    m_description << QStringLiteral("call");
    m_actions.push_back(std::move(action));
    return *this;
}

ModalHelper::Step& ModalHelper::Step::again()
{
    // Lets this step answer a widget that was already answered, such as a dialog that stays open
    // after its first answer, instead of treating it as stuck.
    m_again = true;
    return *this;
}

ModalHelper::Step& ModalHelper::Step::timeout(int milliseconds)
{
    m_timeoutMs = milliseconds;
    return *this;
}

QString ModalHelper::Step::describe() const
{
    return m_description.isEmpty() ? QStringLiteral("any modal widget") : m_description.join(QStringLiteral(", "));
}

// --- ModalHelper ------------------------------------------------------------------------

ModalHelper::ModalHelper()
{
    m_waiting.start();
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalHelper::poll);
    m_timer.start();
}

ModalHelper::~ModalHelper()
{
    m_timer.stop();
    for (const Step& step : m_steps)
        ADD_FAILURE() << "expected modal widget never appeared: " << step.describe().toStdString();
}

ModalHelper::Step& ModalHelper::next()
{
    // With no step pending, the clock may have run since the last answer; restarting it makes the
    // new step's time-out count from now.
    if (m_steps.empty())
        m_waiting.restart();
    m_steps.emplace_back();
    return m_steps.back();
}

ModalHelper::Step& ModalHelper::messageBox(const QString& text, const QString& button)
{
    return next().is<QMessageBox>().text(text).click(button);
}

bool ModalHelper::waitUntilDone(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // qWait processes events, so the poll timer and the queued act() calls keep running while this
    // waits.
    while (!m_steps.empty() && clock.elapsed() < milliseconds)
        QTest::qWait(10);
    return m_steps.empty();
}

QAbstractButton* ModalHelper::findButton(QWidget* widget, const QString& button)
{
    const QString wanted = plainCaption(button);
    // An object name matches first, whether visible or not; only then is a visible button looked
    // up by caption, with mnemonics ignored on both sides.
    const auto buttons = widget->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons)
        if (b->objectName() == button)
            return b;
    for (QAbstractButton* b : buttons)
        if (plainCaption(b->text()) == wanted && b->isVisible())
            return b;
    return nullptr;
}

void ModalHelper::dismiss(QWidget* widget)
{
    if (!widget)
        return;
    // A message box ends through its escape button when it has one, a dialog is rejected, and any
    // other widget is closed.
    if (auto* box = qobject_cast<QMessageBox*>(widget)) {
        if (QAbstractButton* escape = box->escapeButton()) {
            escape->click();
            return;
        }
    }
    if (auto* dialog = qobject_cast<QDialog*>(widget))
        dialog->reject();
    else
        widget->close();
}

void ModalHelper::poll()
{
    // Answered widgets are remembered only while they exist and stay visible.
    m_handled.removeIf([](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
    QWidget* w = QApplication::activeModalWidget();

    if (!w) {
        m_stuck = nullptr;
        // A step times out only while no modal widget is up; the failed step is dropped and the
        // next one gets a fresh clock.
        if (!m_steps.empty() && m_waiting.elapsed() > m_steps.front().m_timeoutMs) {
            ADD_FAILURE() << "timed out waiting for a modal widget: " << m_steps.front().describe().toStdString();
            m_steps.erase(m_steps.begin());
            m_waiting.restart();
        }
        return;
    }

    const bool handled = m_handled.contains(w);
    // A widget that was answered before counts as stuck unless the front step was marked again().
    if (handled && (m_steps.empty() || !m_steps.front().m_again)) {
        // Answered, and still on top: the answer did not close it.
        const int limit = m_steps.empty() ? m_lastTimeoutMs : m_steps.front().m_timeoutMs;
        // The first sighting starts the clock; a later one past the limit fails the test and
        // dismisses the widget.
        if (m_stuck != w) {
            m_stuck = w;
            m_stuckSince.start();
        } else if (m_stuckSince.elapsed() > limit) {
            ADD_FAILURE() << "modal widget still open after its answer: " << describeWidget(w).toStdString();
            m_stuck = nullptr;
            dismiss(w);
        }
        return;
    }
    m_stuck = nullptr;

    // With no step to answer it, the widget is failed, marked answered and dismissed, so later
    // polls treat it as stuck rather than as new.
    if (m_steps.empty()) {
        ADD_FAILURE() << "unexpected modal widget: " << describeWidget(w).toStdString();
        m_handled.append(w);
        dismiss(w);
        return;
    }

    // The step leaves the queue before act() runs, so the next poll already waits for the step
    // after it.
    Step step = std::move(m_steps.front());
    m_steps.erase(m_steps.begin());
    if (!handled)
        m_handled.append(w);
    // Kept so a widget that outlives its answer after the queue has emptied still gets this step's
    // time-out.
    m_lastTimeoutMs = step.m_timeoutMs;
    ++m_answered;
    m_waiting.restart();
    // The QPointer becomes null if the widget is deleted before the queued call runs, which act()
    // then reports.
    QPointer<QWidget> target(w);
    // Queued: a click that opens a nested modal loop must not run inside this timer slot.
    QMetaObject::invokeMethod(
        this, [this, target, step = std::move(step)]() mutable { act(target.data(), std::move(step)); },
        Qt::QueuedConnection);
}

void ModalHelper::act(QWidget* widget, Step step)
{
    if (!widget) {
        ADD_FAILURE() << "modal widget closed before it was answered: " << step.describe().toStdString();
        return;
    }
    // All checks run and their failures are joined; any failure dismisses the widget and skips
    // every action.
    QStringList failures;
    for (const auto& check : step.m_checks) {
        const QString failure = check(widget);
        if (!failure.isEmpty())
            failures << failure;
    }
    if (!failures.isEmpty()) {
        ADD_FAILURE() << describeWidget(widget).toStdString() << " (expected " << step.describe().toStdString()
                      << "): " << failures.join(QStringLiteral("; ")).toStdString();
        dismiss(widget);
        return;
    }
    QPointer<QWidget> alive(widget);
    for (const auto& action : step.m_actions) {
        // An action that closes and deletes the widget stops the rest of the step.
        if (!alive)
            break;
        action(alive.data());
    }
}

// --- QtWarningGuard ---------------------------------------------------------------------

struct QtWarningGuard::State {
    QtMessageHandler previous = nullptr;
    QList<QRegularExpression> expected;
};

namespace {
// Points at the guard currently installed; failOnWarning reads it under g_mutex.
QtWarningGuard::State* g_state = nullptr;
std::mutex g_mutex;
} // namespace

static void failOnWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Debug and info messages pass silently and are not forwarded to the previous handler either.
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    // The offscreen platform says these for every fixed-size window (message boxes among them)
    // and every pop-up menu; they tell nothing about the code under test.
    static const QStringList platformLimits{QStringLiteral("This plugin does not support propagateSizeHints()"),
                                            QStringLiteral("This plugin does not support raise()"),
                                            QStringLiteral("This plugin does not support grabbing the keyboard"),
                                            QStringLiteral("This plugin does not support grabbing the mouse")};
    if (platformLimits.contains(message))
        return;
    {
        std::lock_guard lock(g_mutex);
        if (g_state) {
            // Each expected pattern is consumed by the first message that matches it, so it
            // absorbs one message only.
            for (qsizetype i = 0; i < g_state->expected.size(); ++i) {
                if (g_state->expected.at(i).match(message).hasMatch()) {
                    g_state->expected.removeAt(i);
                    return;
                }
            }
        }
    }
    ADD_FAILURE() << "unexpected Qt message (" << (context.category ? context.category : "")
                  << "): " << message.toStdString();
}

QtWarningGuard::QtWarningGuard() : m_state(new State)
{
    std::lock_guard lock(g_mutex);
    g_state = m_state;
    m_state->previous = qInstallMessageHandler(failOnWarning);
}

QtWarningGuard::~QtWarningGuard()
{
    // The previous handler is restored first, so messages that come after this point go to it.
    qInstallMessageHandler(m_state->previous);
    std::lock_guard lock(g_mutex);
    for (const auto& pattern : m_state->expected)
        ADD_FAILURE() << "expected Qt warning never came: " << pattern.pattern().toStdString();
    g_state = nullptr;
    delete m_state;
}

void QtWarningGuard::expect(const QRegularExpression& pattern)
{
    std::lock_guard lock(g_mutex);
    m_state->expected.append(pattern);
}

// --- WidgetTest -------------------------------------------------------------------------

void WidgetTest::SetUp()
{
    m_warnings = std::make_unique<QtWarningGuard>();
    // Fixes the default QLocale, so code that reads it formats numbers and dates the same on every
    // machine.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void WidgetTest::TearDown()
{
    // Windows close while the guard is still installed, and processEvents delivers their closing
    // events, so warnings raised meanwhile still fail the test.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->close();
    QCoreApplication::processEvents();
    m_warnings.reset();
}

bool WidgetTest::showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    // False when the window did not become active within QTest's default wait.
    return QTest::qWaitForWindowActive(window);
}

} // namespace mavren::test
