#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace mavren::test {

// Answers the modal windows a test expects, in order, as a user would: each answer runs
// queued on the next modal widget that shows. A modal widget still waiting when the time-out
// passes fails the test and is closed, so that a wrong expectation never hangs the program.
class ModalAnswers {
public:
    explicit ModalAnswers(int timeoutMs = 10000) : m_timeoutMs(timeoutMs)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(20);
        m_clock.start();
    }
    ~ModalAnswers()
    {
        m_timer.stop();
        EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " expected modal window(s) never showed";
    }

    void then(std::function<void(QWidget*)> answer) { m_answers.push_back(std::move(answer)); }
    int answered() const { return m_answered; }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        const bool fresh = m_handled.isNull() || m_handled->isHidden() || modal != m_handled;
        if (fresh && !m_answers.empty()) {
            auto answer = std::move(m_answers.front());
            m_answers.pop_front();
            m_handled = modal;
            ++m_answered;
            m_clock.restart();
            QPointer<QWidget> target = modal;
            QMetaObject::invokeMethod(
                modal, [target, answer] { if (target) answer(target); }, Qt::QueuedConnection);
            return;
        }
        if (m_clock.elapsed() > m_timeoutMs) {
            m_clock.restart();
            ADD_FAILURE() << "modal window left waiting: " << modal->metaObject()->className() << " \""
                          << modal->windowTitle().toStdString() << "\"";
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_timeoutMs;
    std::deque<std::function<void(QWidget*)>> m_answers;
    QPointer<QWidget> m_handled;
    int m_answered = 0;
};

} // namespace mavren::test
