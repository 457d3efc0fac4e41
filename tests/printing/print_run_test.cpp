// The steps of the common run that every layout shares.
#include "platform/db/abort.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/print/character_printer.h"
#include "platform/print/print_error.h"
#include "printing/print_run.h"
#include "tests/support/ui/modal_helper.h"
#include "tests/support/qstring_printer.h"
#include "tests/printing/layout_test.h"
#include "tests/printing/print_session.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

using mavren::print::CharacterPrinter;
using mavren::print::PrintOutput;
using mavren::printing::ClosingPrintRun;
using mavren::printing::SetupDialog;
using mavren::test::answerSetup;
using mavren::test::ModalHelper;
using mavren::test::PrintSession;
namespace printing = mavren::printing;

namespace {

class PrintRunTest : public mavren::test::PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        printer.setOutput({PrintOutput::TextFile, out()});
        printer.setErrorHandler([this](int code, const QString&) { errors.push_back(code); });
    }
    QString out() const { return dir.filePath(QStringLiteral("out.txt")); }
    bool printed() const { return QFile::exists(out()); }
    QString page() const { return QString::fromUtf8(mavren::test::readFile(out())); }
    void place(const QString& text = QStringLiteral("texto")) { printer.print(1, 1, text); }
    void openAndPlace()
    {
        printer.open();
        place();
    }
    // The output goes to a device that takes no byte: every write fails.
    void outputToFullDevice()
    {
        const QString full = dir.filePath(QStringLiteral("cheio.txt"));
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), full));
        printer.setOutput({PrintOutput::TextFile, full});
    }

    QTemporaryDir dir;
    QObject owner;
    CharacterPrinter printer;
    std::vector<int> errors;
};

TEST_F(PrintRunTest, CompanyDispatchReadsTheInvoicesCompany)
{
    EXPECT_EQ(printing::invoiceCompany(&owner, 4102), 4.0);
    EXPECT_EQ(printing::invoiceCompany(&owner, 4103), 5.0);
    EXPECT_EQ(printing::invoiceCompany(&owner, 4011), 0.0); // no company
    EXPECT_EQ(printing::invoiceCompany(&owner, 999999), 0.0);
    // The layouts' own spellings of the statement read the same.
    EXPECT_EQ(printing::invoiceCompany(&owner, 4401, printing::companyQuerySql({.tag = QString(), .aligned = true})),
              3.0);
    EXPECT_EQ(printing::invoiceCompany(
                  &owner, 4102, printing::companyQuerySql({.tag = QStringLiteral("/*PRG #7955*/"), .aligned = true})),
              4.0);
    EXPECT_TRUE(owner.findChildren<mavren::db::Query*>().isEmpty());
}

// The continuous forms go on with company 0 after telling the user; a missing invoice is no error.
TEST_F(PrintRunTest, TheTolerantCompanyLookUpWarnsAndGivesCompanyZero)
{
    const QStringList tagged = printing::companyQuerySql({.tag = QStringLiteral("/*PRG #7955*/"), .aligned = true});
    {
        ModalHelper none;
        EXPECT_EQ(printing::invoiceCompanyOrWarn(4102, tagged), 4.0);
        EXPECT_EQ(printing::invoiceCompanyOrWarn(999999, tagged), 0.0);
        EXPECT_EQ(none.answered(), 0);
    }
    PrintSession::connection().rollback(); // its locks would hold the change below
    PrintSession::exec("ALTER TABLE mavren_mat.nota_entrada RENAME COLUMN codigo_empresa TO codigo_empresa_fora");
    double company = -1;
    {
        ModalHelper answers;
        answers.next().call([](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), QStringLiteral("Nota Fiscal não encontrada para impressão."));
            EXPECT_EQ(box->windowTitle(), QStringLiteral(".:: Advertência ::."));
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            box->buttons().first()->click();
        });
        company = printing::invoiceCompanyOrWarn(4102, tagged);
    }
    PrintSession::connection().rollback();
    PrintSession::exec("ALTER TABLE mavren_mat.nota_entrada RENAME COLUMN codigo_empresa_fora TO codigo_empresa");
    EXPECT_EQ(company, 0.0);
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
    int shownAfterOpen;
    int shownAtClose;
    int tagAfter;
};

// Each policy as the layouts use it: Lintavo and most (first use, at the close), Merlune
// (after opening on every run, and first use at the close), Sapdorin (after opening, Tag
// untouched), Quenrol and Holdrave (never).
TEST_F(PrintRunTest, TheSetUpDialogShowsAsThePolicySays)
{
    const std::vector<SetupCase> cases{
        {SetupDialog::FirstUseAtClose, 0, 0, 1, 1},
        {SetupDialog::FirstUseAtClose, 1, 0, 0, 1},
        {SetupDialog::AfterOpenAndFirstUseAtClose, 0, 1, 1, 1},
        {SetupDialog::AfterOpenAndFirstUseAtClose, 1, 1, 0, 1},
        {SetupDialog::AfterOpen, 0, 1, 0, 0},
        {SetupDialog::AfterOpen, 1, 1, 0, 1},
        {SetupDialog::Never, 0, 0, 0, 0},
        {SetupDialog::Never, 1, 0, 0, 1},
    };
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "policy " << int(c.when) << " tag " << c.tagBefore);
        QFile::remove(out());
        printer.setTag(c.tagBefore);
        int atOpen = 0;
        {
            ModalHelper answers;
            if (c.shownAfterOpen)
                answerSetup(answers);
            printing::openReport(printer, c.when);
            atOpen = answers.answered();
        }
        EXPECT_EQ(atOpen, c.shownAfterOpen);
        EXPECT_EQ(printer.tag(), c.tagBefore) << "the dialog after opening must leave Tag alone";
        place();
        {
            ModalHelper answers;
            if (c.shownAtClose)
                answerSetup(answers);
            printing::closeReport(printer, c.when);
            EXPECT_EQ(answers.answered(), c.shownAtClose);
        }
        EXPECT_EQ(printer.tag(), c.tagAfter);
        EXPECT_TRUE(printed());
        EXPECT_FALSE(CharacterPrinter::isReportOpen());
    }
    EXPECT_TRUE(errors.empty());
}

// Cancel right after opening stops the run silently before anything is placed, instead of the
// engine refusing each later text with "Erro #06"; the next run opens as usual.
TEST_F(PrintRunTest, CancelAfterOpeningIsASilentStop)
{
    for (SetupDialog when : {SetupDialog::AfterOpen, SetupDialog::AfterOpenAndFirstUseAtClose}) {
        SCOPED_TRACE(int(when));
        printer.setTag(0);
        {
            ModalHelper answers;
            answerSetup(answers, false);
            EXPECT_THROW(printing::runPrint(printer,
                                            [&] {
                                                printing::openReport(printer, when);
                                                ADD_FAILURE() << "the run went on after Cancel";
                                            }),
                         mavren::Abort);
        }
        EXPECT_EQ(printer.tag(), 0);
        EXPECT_FALSE(CharacterPrinter::isReportOpen());
        EXPECT_FALSE(printed());
    }
    printing::runPrint(printer, [&] {
        printing::openReport(printer, SetupDialog::Never);
        place();
        printing::closeReport(printer, SetupDialog::Never);
    });
    EXPECT_TRUE(printed());
    EXPECT_TRUE(errors.empty()) << "engine error " << errors.front();
}

TEST_F(PrintRunTest, RunPrintLeavesTheEngineClosed)
{
    EXPECT_THROW(printing::runPrint(printer,
                                    [&] {
                                        openAndPlace();
                                        throw std::runtime_error("falhou");
                                    }),
                 std::runtime_error);
    EXPECT_FALSE(CharacterPrinter::isReportOpen());

    // A run that opened its report and found no invoice to print.
    printing::runPrint(printer, [&] { printer.open(); });
    EXPECT_FALSE(CharacterPrinter::isReportOpen());
    EXPECT_FALSE(printed());

    // Closed again, the engine opens the next report without "Erro #01".
    printing::runPrint(printer, [&] {
        openAndPlace();
        printing::closeReport(printer, SetupDialog::Never);
    });
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(printed());
}

// Cancel at the close discards the report; once the run is over a close without an open is an
// error again, as for a new engine.
TEST_F(PrintRunTest, ACancelledRunLeavesNoDiscardBehind)
{
    printer.setTag(0);
    {
        ModalHelper answers;
        answerSetup(answers, false);
        printing::runPrint(printer, [&] {
            openAndPlace();
            printing::closeReport(printer, SetupDialog::FirstUseAtClose);
        });
    }
    EXPECT_FALSE(printed());
    EXPECT_TRUE(errors.empty());
    printer.close();
    EXPECT_EQ(errors, std::vector<int>{CharacterPrinter::CloseNotOpen});
}

// The closing guard outputs what was placed before the error, then lets the error go on.
TEST_F(PrintRunTest, TheClosingRunPrintsWhatWasPlacedWhenAStepFails)
{
    printer.setTag(1);
    ClosingPrintRun run(printer, SetupDialog::FirstUseAtClose);
    EXPECT_THROW(run.run([&] {
        openAndPlace();
        throw std::runtime_error("falhou");
    }),
                 std::runtime_error);
    EXPECT_TRUE(page().startsWith(QStringLiteral("texto\n"))) << page().toStdString();
    EXPECT_FALSE(CharacterPrinter::isReportOpen());
    EXPECT_TRUE(errors.empty());
}

// At a component's first use the closing step shows the set-up dialog, also after an error.
TEST_F(PrintRunTest, TheClosingRunShowsTheSetUpDialogAtFirstUseAlsoOnError)
{
    printer.setTag(0);
    ClosingPrintRun run(printer, SetupDialog::FirstUseAtClose);
    {
        ModalHelper answers;
        answerSetup(answers);
        EXPECT_THROW(run.run([&] {
            openAndPlace();
            throw mavren::Abort();
        }),
                     mavren::Abort);
        EXPECT_EQ(answers.answered(), 1);
    }
    EXPECT_EQ(printer.tag(), 1);
    EXPECT_TRUE(printed());
}

// Quenrol's guard begins before the report is opened: a run that fails there gets the engine's
// "Erro #02" from the closing step, also right after a run that was cleaned up.
TEST_F(PrintRunTest, TheClosingRunBeforeTheOpenGetsErro02)
{
    printing::runPrint(printer, [&] { printer.open(); }); // cleaned up: discarded without output
    std::vector<QString> texts;
    printer.setErrorHandler([&](int code, const QString& text) {
        errors.push_back(code);
        texts.push_back(text);
    });
    ClosingPrintRun run(printer, SetupDialog::Never);
    EXPECT_THROW(run.run([] { throw std::runtime_error("a consulta falhou"); }), std::runtime_error);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.front(), QStringLiteral("Erro #02 - (FECHAR) Relatório não foi aberto..."));
    EXPECT_FALSE(printed());
}

// Marked before the close, the invoice is unmarked again when its pages cannot be output.
TEST_F(PrintRunTest, AMarkBeforeTheCloseIsTakenBackWhenTheOutputFails)
{
    const QStringList block = printing::markingBlockSql({.tag = QStringLiteral("/*PRG #7955*/"), .aligned = true});
    PrintSession::clearMark(4201);
    outputToFullDevice();
    printer.setTag(1);
    ClosingPrintRun failing(printer, SetupDialog::FirstUseAtClose);
    EXPECT_THROW(failing.run([&] {
        openAndPlace();
        failing.markBeforeClose(block, 4201);
        EXPECT_EQ(PrintSession::usoInterno(4201), "I") << "the mark comes before the close";
    }),
                 mavren::print::PrintError);
    EXPECT_EQ(PrintSession::usoInterno(4201), "<null>");
    EXPECT_FALSE(CharacterPrinter::isReportOpen());

    // An invoice printed before keeps its mark whatever becomes of this output.
    EXPECT_EQ(PrintSession::usoInterno(4015), "I");
    ClosingPrintRun reprint(printer, SetupDialog::FirstUseAtClose);
    EXPECT_THROW(reprint.run([&] {
        openAndPlace();
        reprint.markBeforeClose(block, 4015);
    }),
                 mavren::print::PrintError);
    EXPECT_EQ(PrintSession::usoInterno(4015), "I");

    printer.setOutput({PrintOutput::TextFile, out()});
    ClosingPrintRun ok(printer, SetupDialog::FirstUseAtClose);
    ok.run([&] {
        openAndPlace();
        ok.markBeforeClose(block, 4201);
    });
    EXPECT_TRUE(printed());
    EXPECT_EQ(PrintSession::usoInterno(4201), "I");
}

// A failing output at the close of a full-page run raises before the marking step.
TEST_F(PrintRunTest, AFailedOutputRaisesFromTheClose)
{
    outputToFullDevice();
    EXPECT_THROW(printing::runPrint(printer,
                                    [&] {
                                        openAndPlace();
                                        printing::closeReport(printer, SetupDialog::Never);
                                        ADD_FAILURE() << "the run went on to mark the invoice";
                                    }),
                 mavren::print::PrintError);
    EXPECT_FALSE(CharacterPrinter::isReportOpen());
}

TEST_F(PrintRunTest, ANumberingMarkStoresTheInvoiceNumber)
{
    PrintSession::exec("UPDATE mavren_mat.nota_entrada SET uso_interno = NULL, nota_entrada = NULL "
                       "WHERE sequencial_nota_entrada = 4501");
    printing::markPrinted(
        printing::markingBlockSql({.tag = QStringLiteral("/*PRG #7591*/"), .aligned = true, .setsNumber = true}), 4501,
        1501);
    EXPECT_EQ(PrintSession::usoInterno(4501), "I");
    EXPECT_EQ(
        PrintSession::scalar("SELECT nota_entrada FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = 4501"),
        "1501");
}

// The close of a run that marked before it: a good output leaves the mark; a failed one takes it
// back before its error goes on, and when that fails too the error says the invoice stays marked.
TEST_F(PrintRunTest, TheCloseAfterAMarkTakesItBackWhenTheOutputFails)
{
    int takenBack = 0;
    printer.setTag(1);
    openAndPlace();
    printing::closeReportAfterMark(printer, SetupDialog::FirstUseAtClose, [&] { ++takenBack; });
    EXPECT_TRUE(printed());
    EXPECT_EQ(takenBack, 0);

    outputToFullDevice();
    openAndPlace();
    EXPECT_THROW(printing::closeReportAfterMark(printer, SetupDialog::FirstUseAtClose, [&] { ++takenBack; }),
                 mavren::print::PrintError);
    EXPECT_EQ(takenBack, 1);
    EXPECT_FALSE(CharacterPrinter::isReportOpen());

    openAndPlace();
    try {
        printing::closeReportAfterMark(printer, SetupDialog::FirstUseAtClose,
                                       [] { throw std::runtime_error("sem conexão"); });
        ADD_FAILURE() << "no error";
    } catch (const mavren::print::PrintError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("A nota continua marcada como impressa: sem conexão")))
            << e.message().toStdString();
    }
    EXPECT_FALSE(CharacterPrinter::isReportOpen());
}

TEST_F(PrintRunTest, ANullPrintComponentIsAnError)
{
    EXPECT_THROW(printing::printComponent(nullptr), std::invalid_argument);
}

} // namespace
