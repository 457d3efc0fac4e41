// ShowForm's clock check with the server's clock really shifted: the host session's time zone
// moves what SYSDATE reads (the server's wall clock in the session's zone) away from the
// local clock by an exact number of seconds.
#include "boundary/U_ShowForm.h"
#include "boundary/library_main.h"
#include "framework/U_Datamodule_Library.h"
#include "tests/support/db_session.h"
#include "tests/support/ui/modal_helper.h"

#include "platform/db/errors.h"
#include "platform/ui/library_application.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QThread>

#include <gtest/gtest.h>

using mavren::test::DbSession;

namespace {

const QString ClockMessage = QStringLiteral("Data/hora do servidor é muito diferente do computador local.");

class ShowFormTest : public mavren::test::WidgetTest {
protected:
    static void SetUpTestSuite()
    {
        if (!libraryApplication())
            LibraryMain();
    }

    void SetUp() override
    {
        WidgetTest::SetUp();
        host = DbSession::host();
        DataModule_Library->Database1->adoptConnection(host->connection());
    }

    void TearDown() override
    {
        DataModule_Library->Database1->close();
        host.reset();
        WidgetTest::TearDown();
    }

    // Moves the server's clock, as the session sees it, `shiftSeconds` away from the local one.
    void shiftServerClock(qint64 shiftSeconds)
    {
        const qint64 localOffset = QDateTime::currentDateTime().offsetFromUtc();
        // A zone of whole seconds: SET TIME ZONE INTERVAL takes it (a zone name with seconds
        // would be refused as a leap-second zone).
        host->run(QStringLiteral("SET TIME ZONE INTERVAL '%1 seconds'").arg(localOffset + shiftSeconds));
        host->commit();
    }

    // Both clocks are read in the same second: start early in one, well before the server's
    // rounding to the second could carry it into the next.
    static void waitForEarlyInSecond()
    {
        while (QDateTime::currentMSecsSinceEpoch() % 1000 > 200)
            QThread::msleep(5);
    }

    QDialog* newForm()
    {
        auto* form = libraryApplication()->adopt(new QDialog);
        form->setWindowTitle(QStringLiteral("Formulário"));
        return form;
    }

    std::unique_ptr<DbSession> host;
};

struct ClockCase {
    const char* name;
    qint64 shiftSeconds;
    bool shown;
};

class ShowFormClock : public ShowFormTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ShowFormClock, ModalShowChecksTheServersClock)
{
    const ClockCase& c = GetParam();
    shiftServerClock(c.shiftSeconds);
    QPointer<QDialog> form = newForm();
    mavren::test::ModalHelper modals;
    if (c.shown)
        modals.next().title(QStringLiteral("Formulário")).call([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    else
        modals.messageBox(ClockMessage);

    waitForEarlyInSecond();
    ShowForm(form, true);

    EXPECT_TRUE(modals.allDone());
    EXPECT_FALSE(form) << "the form is freed after a modal show or a refusal";
}

constexpr qint64 ThreeHours = 3 * 3600;

INSTANTIATE_TEST_SUITE_P(Shifts, ShowFormClock,
                         ::testing::Values(ClockCase{"SameClock", 0, true},
                                           ClockCase{"ServerExactlyThreeHoursAhead", ThreeHours, true},
                                           ClockCase{"ServerExactlyThreeHoursBehind", -ThreeHours, true},
                                           ClockCase{"ServerOneSecondMoreAhead", ThreeHours + 1, false},
                                           ClockCase{"ServerOneSecondMoreBehind", -ThreeHours - 1, false},
                                           ClockCase{"ServerADayAhead", 24 * 3600, false}),
                         [](const ::testing::TestParamInfo<ClockCase>& p) { return std::string(p.param.name); });

TEST_F(ShowFormTest, NonModalShowIgnoresTheClocksAndKeepsTheForm)
{
    shiftServerClock(24 * 3600);
    QPointer<QDialog> form = newForm();

    ShowForm(form, false);

    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isModal());
    EXPECT_TRUE(libraryApplication()->forms().contains(form.data()));
    delete form.data();
}

// The server's clock is read first in both modes: when it cannot be read nothing is shown,
// and the form stays with its owner.
TEST_F(ShowFormTest, UnreadableServerClockLeavesBeforeShowingInBothModes)
{
    mavren::test::disconnectForGood(*DataModule_Library->Database1);
    for (bool modal : {false, true}) {
        QPointer<QDialog> form = newForm();
        EXPECT_THROW(ShowForm(form, modal), std::exception) << "modal " << modal;
        ASSERT_TRUE(form);
        EXPECT_FALSE(form->isVisible());
        delete form.data();
    }
}

// A form that is no dialog is still shown modally, and freed once it closes.
TEST_F(ShowFormTest, ModalShowOfAPlainWidgetWaitsUntilItCloses)
{
    QPointer<QWidget> form = libraryApplication()->adopt(new QWidget);
    form->setWindowTitle(QStringLiteral("Janela"));
    mavren::test::ModalHelper modals;
    bool wasModal = false;
    modals.next().title(QStringLiteral("Janela")).call([&](QWidget* w) {
        wasModal = w->isModal();
        w->close();
    });

    waitForEarlyInSecond();
    ShowForm(form, true);

    EXPECT_TRUE(modals.allDone());
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(form);
}

TEST(ClocksAgree, ComparesWholeSecondsWithinThreeHoursBothEndsIncluded)
{
    const QDateTime local(QDate(2024, 3, 10), QTime(12, 0, 0, 900));
    EXPECT_TRUE(ClocksAgree(local.addSecs(ThreeHours), local));
    EXPECT_TRUE(ClocksAgree(local.addSecs(-ThreeHours), local));
    EXPECT_FALSE(ClocksAgree(local.addSecs(ThreeHours + 1), local));
    EXPECT_FALSE(ClocksAgree(local.addSecs(-ThreeHours - 1), local));
    // The server's reading has no fraction of a second; the local one's is ignored.
    EXPECT_TRUE(ClocksAgree(QDateTime(QDate(2024, 3, 10), QTime(9, 0, 0)), local));
}

} // namespace
