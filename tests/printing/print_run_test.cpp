// The steps of the common run that every layout shares.
#include "platform/db/abort.h"
#include "platform/db/query.h"
#include "platform/print/character_printer.h"
#include "printing/print_run.h"
#include "tests/support/ui/modal_helper.h"
#include "tests/print/qstring_printer.h"
#include "tests/printing/print_session.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using mavren::print::CharacterPrinter;
using mavren::print::PrintOutput;
using mavren::printing::SetupDialog;
using mavren::test::ModalHelper;
namespace printing = mavren::printing;

namespace {

class PrintRunTest : public mavren::test::PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        printer.setOutput({PrintOutput::TextFile, dir.filePath(QStringLiteral("out.txt"))});
    }
    bool printed() const { return QFile::exists(dir.filePath(QStringLiteral("out.txt"))); }
    void openAndPlace()
    {
        printer.open();
        printer.print(1, 1, QStringLiteral("texto"));
    }
    QTemporaryDir dir;
    QObject owner;
    CharacterPrinter printer;
};

TEST_F(PrintRunTest, CompanyDispatchReadsTheInvoicesCompany)
{
    EXPECT_EQ(printing::invoiceCompany(&owner, 4102), 4);
    EXPECT_EQ(printing::invoiceCompany(&owner, 4103), 5);
    EXPECT_EQ(printing::invoiceCompany(&owner, 4011), 0); // no company
    EXPECT_EQ(printing::invoiceCompany(&owner, 999999), 0);
    EXPECT_TRUE(owner.findChildren<mavren::db::Query*>().isEmpty());
}

TEST_F(PrintRunTest, TheItemLimitCountsLinesBeyondIt)
{
    printing::checkItemLimit(13, 13); // as many as the form holds: no message
    ModalHelper answers;
    answers.next().call([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("A nota possui mais itens que o permitido!"));
        box->buttons().first()->click();
    });
    EXPECT_THROW(printing::checkItemLimit(14, 13), mavren::Abort);
}

struct SetupCase {
    SetupDialog when;
    int tagBefore;
    bool shows;
};

TEST_F(PrintRunTest, TheSetUpDialogShowsAsTheLayoutSays)
{
    const std::vector<SetupCase> cases{
        {SetupDialog::FirstUse, 0, true},  {SetupDialog::FirstUse, 1, false},
        {SetupDialog::EveryRun, 0, true},  {SetupDialog::EveryRun, 1, true},
        {SetupDialog::Never, 0, false},    {SetupDialog::Never, 1, false},
    };
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "policy " << int(c.when) << " tag " << c.tagBefore);
        QFile::remove(dir.filePath(QStringLiteral("out.txt")));
        printer.setTag(c.tagBefore);
        openAndPlace();
        ModalHelper answers;
        if (c.shows)
            answers.next().call([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("okButton"))->click(); });
        printing::closeReport(printer, c.when);
        EXPECT_EQ(answers.answered(), c.shows ? 1 : 0);
        EXPECT_EQ(printer.tag(), c.shows ? 1 : c.tagBefore);
        EXPECT_TRUE(printed());
        EXPECT_FALSE(CharacterPrinter::isReportOpen());
    }
}

TEST_F(PrintRunTest, RunPrintLeavesTheEngineClosed)
{
    EXPECT_THROW(printing::runPrint(printer, [&] {
        openAndPlace();
        throw std::runtime_error("falhou");
    }), std::runtime_error);
    EXPECT_FALSE(CharacterPrinter::isReportOpen());

    // A run that opened its report and found no invoice to print.
    printing::runPrint(printer, [&] { printer.open(); });
    EXPECT_FALSE(CharacterPrinter::isReportOpen());
    EXPECT_FALSE(printed());

    // Closed again, the engine opens the next report without "Erro #01".
    std::vector<int> errors;
    printer.setErrorHandler([&errors](int code, const QString&) { errors.push_back(code); });
    printing::runPrint(printer, [&] {
        openAndPlace();
        printing::closeReport(printer, SetupDialog::Never);
    });
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(printed());
}

TEST_F(PrintRunTest, ANullPrintComponentIsAnError)
{
    EXPECT_THROW(printing::printComponent(nullptr), std::invalid_argument);
}

} // namespace
