/*
 * Tests ModalHelper and QtWarningGuard themselves. Steps queued with next() or messageBox() answer
 * modal widgets in the order they open, including a box opened from inside a modal dialog and the
 * later return to that dialog. The failure cases run inside EXPECT_NONFATAL_FAILURE. Each one
 * checks the reported message and that the widget is still dismissed, so exec() returns instead of
 * hanging.
 */
#include "tests/support/ui/modal_helper.h"

#include "platform/ui/message_box.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>

using namespace mavren::test;
using namespace mavren::ui;

namespace {

// A dialog whose OK button opens a nested message box before it accepts.
class NestedDialog : public QDialog {
public:
    // The button named "ok" does not accept the dialog. It only opens a Yes/No box built from the
    // line edit's text and stores the answer, so the dialog stays open afterwards.
    NestedDialog()
    {
        setWindowTitle(QStringLiteral("Pai"));
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edit"));
        layout->addWidget(edit);
        auto* ok = new QPushButton(QStringLiteral("&Confirma"), this);
        ok->setObjectName(QStringLiteral("ok"));
        layout->addWidget(ok);
        auto* cancel = new QPushButton(QStringLiteral("&Desiste"), this);
        layout->addWidget(cancel);
        connect(ok, &QPushButton::clicked, this, [this] {
            answer = messageBox(MessageKind::Question, QString(), QStringLiteral("Gravar ") + edit->text() + "?",
                                MessageButtons::YesNo);
        });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
    QLineEdit* edit;
    // Starts at Ok, which a Yes/No box never returns, so the test can tell the nested box was
    // answered.
    MessageResult answer = MessageResult::Ok;
};

class ModalHelperTest : public WidgetTest {};

} // namespace

TEST_F(ModalHelperTest, AnswersAMessageBoxWithTheButtonNamed)
{
    ModalHelper modals;
    modals.next().title(QStringLiteral("Confirmação")).text(QStringLiteral("Deseja excluir registro?")).click("Não");
    const MessageResult result = messageBox(MessageKind::Question, QString(),
                                            QStringLiteral("Deseja excluir registro?"), MessageButtons::YesNo);
    EXPECT_EQ(result, MessageResult::No);
    EXPECT_TRUE(modals.allDone());
    EXPECT_EQ(modals.answered(), 1);
}

TEST_F(ModalHelperTest, AnswersANestedBoxThenTheDialogAgain)
{
    NestedDialog dialog;
    ModalHelper modals;
    // Here type() and click() find their widgets by object name, "edit" and "ok", whereas other
    // steps name a button by its caption.
    modals.next().title(QStringLiteral("Pai")).type("edit", QStringLiteral("abc")).click("ok");
    modals.messageBox(QStringLiteral("Gravar abc?"), QStringLiteral("Sim"));
    // When the nested box closes, the same dialog is the modal widget once more. This step, marked
    // with again(), answers it with Desiste, which rejects the dialog.
    modals.next().again().title(QStringLiteral("Pai")).click(QStringLiteral("Desiste"));
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(dialog.answer, MessageResult::Yes);
    EXPECT_TRUE(modals.allDone());
}

TEST_F(ModalHelperTest, UnexpectedModalWidgetFailsAndIsDismissed)
{
    MessageResult result = MessageResult::Yes;
    // No step is queued, so the helper must report the box and still close it.
    EXPECT_NONFATAL_FAILURE(
        {
            ModalHelper modals;
            result = messageBox(MessageKind::Question, QString(), QStringLiteral("Ninguém espera"),
                                MessageButtons::YesNoCancel);
        },
        "unexpected modal widget");
    // Esc on a three-button box gives Cancel, matching the message box tests.
    EXPECT_EQ(result, MessageResult::Cancel); // dismissed with its Esc answer
}

TEST_F(ModalHelperTest, WrongTextFailsAndDismissesInsteadOfClicking)
{
    MessageResult result = MessageResult::Yes;
    EXPECT_NONFATAL_FAILURE(
        {
            ModalHelper modals;
            modals.messageBox(QStringLiteral("Outro texto"), QStringLiteral("Sim"));
            result = messageBox(MessageKind::Question, QString(), QStringLiteral("Texto"), MessageButtons::YesNo);
        },
        "expected \"Outro texto\"");
    // On a text mismatch the box is dismissed, giving No, instead of clicking Sim.
    EXPECT_EQ(result, MessageResult::No);
}

TEST_F(ModalHelperTest, ModalThatNeverAppearsTimesOut)
{
    // No modal ever opens, so the 100 ms step timeout must report and drop the step, letting
    // waitUntilDone succeed well inside its 2000 ms.
    EXPECT_NONFATAL_FAILURE(
        {
            ModalHelper modals;
            modals.next().timeout(100).click("OK");
            EXPECT_TRUE(modals.waitUntilDone(2000)); // the step is dropped by its time-out
        },
        "timed out waiting");
}

TEST_F(ModalHelperTest, AnswerThatLeavesTheWidgetOpenIsCaughtAndDismissed)
{
    QDialog dialog;
    // "Fica" has no connection, so clicking it leaves the dialog open. The helper must notice this
    // within its 200 ms timeout and dismiss the dialog, or exec() would never return.
    auto* stay = new QPushButton(QStringLiteral("Fica"), &dialog);
    Q_UNUSED(stay);
    EXPECT_NONFATAL_FAILURE(
        {
            ModalHelper modals;
            modals.next().timeout(200).click(QStringLiteral("Fica"));
            dialog.exec();
        },
        "still open after its answer");
}

TEST_F(ModalHelperTest, MissingButtonFailsAndDismisses)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ModalHelper modals;
            modals.next().click(QStringLiteral("Inexistente"));
            messageBox(MessageKind::Information, QString(), QStringLiteral("x"));
        },
        "no enabled button");
}

TEST_F(ModalHelperTest, StepsLeftAtTheEndFail)
{
    // A queued step that no modal ever used is reported when the helper is destroyed.
    EXPECT_NONFATAL_FAILURE(
        {
            ModalHelper modals;
            modals.messageBox(QStringLiteral("nunca"));
        },
        "never appeared");
}

TEST(QtWarningGuardTest, UnexpectedWarningFailsAndExpectedOnePasses)
{
    // Any qWarning raised while a guard is alive fails, and the failure carries the warning's
    // text.
    EXPECT_NONFATAL_FAILURE(
        {
            QtWarningGuard guard;
            qWarning("something went wrong");
        },
        "something went wrong");
    {
        QtWarningGuard guard;
        // The expected pattern is anchored at the start; a matching warning raises no failure.
        guard.expect(QRegularExpression(QStringLiteral("^known")));
        qWarning("known warning");
    }
    // An expected warning that never arrives fails when the guard goes out of scope.
    EXPECT_NONFATAL_FAILURE(
        {
            QtWarningGuard guard;
            guard.expect(QRegularExpression(QStringLiteral("never")));
        },
        "never came");
}
