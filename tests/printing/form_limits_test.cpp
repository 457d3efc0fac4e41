// Observations and items at the data's limits, one layout of each family, on invoices made for
// the test: nothing lands on a box or past the form. A form that turns pages carries what does
// not fit over to the next page; one that does not refuses the invoice, saying how many lines
// fit, before anything is numbered or marked.
#include "platform/db/abort.h"
#include "tests/printing/host_form_print_test.h"
#include "tests/printing/numbering_support.h"
#include "tests/support/invoice_builder.h"

#include <gtest/gtest.h>

using mavren::test::answerTooManyLines;
using mavren::test::cells;
using mavren::test::ModalHelper;
using mavren::test::pageCount;
using mavren::test::pageOf;
using mavren::test::PrintSession;

namespace {

// A text of `length` characters without line breaks: "0123456789" repeated.
QString digitsText(int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(u'0' + i % 10);
    return text;
}

// `count` lines "Linha 1", "Linha 2"... joined by line breaks.
QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Linha %1").arg(i);
    return lines.join(u'\n');
}

class FormLimitsTest : public mavren::test::HostFormPrintTest {
protected:
    void TearDown() override
    {
        for (int sequence : m_built)
            PrintSession::exec(mavren::test::deleteInvoiceSql(sequence));
        HostFormPrintTest::TearDown();
        mavren::test::resetSelfNumberedInvoices();
    }
    void build(const mavren::test::BuiltInvoice& invoice)
    {
        PrintSession::exec(mavren::test::deleteInvoiceSql(invoice.sequence) + mavren::test::insertInvoiceSql(invoice));
        m_built.push_back(invoice.sequence);
    }
    // Sapdorin shows its set-up dialog on every run: answered OK.
    void printSapdorin(double sequence)
    {
        standOn(sequence);
        ModalHelper answers;
        mavren::test::answerSetup(answers);
        print(ex_imprime_nota_entrada_sapdorin, sequence);
    }
    std::vector<int> m_built;
};

// Telvuna Pirsoke (a continuous form): three items and 4 000 characters of observations, 31
// pieces of 130. The last item goes to page 2 with them (they do not fit under it on page 1);
// page 2 holds it and 30 pieces down to line 55, and the last piece goes on to page 3 under its
// header. Every piece prints once, none below line 55; the totals print on the last page only.
TEST_F(FormLimitsTest, AContinuousFormCarriesLongObservationsOverToTheNextPage)
{
    const QString observations = digitsText(4000);
    build({.sequence = 4290, .model = 4202, .items = 3, .observations = observations});
    print(ex_ImpressaoNotaEntradaTelvunaPirsoke, 4290);
    const QString capture = page();
    ASSERT_EQ(pageCount(capture), 3);
    QString printed;
    for (int p = 1; p <= 3; ++p) {
        const QString text = pageOf(capture, p);
        for (int line = 24; line <= 58; ++line) {
            const QString piece = cells(text, line, 11, 130);
            if (!piece.isEmpty() && piece.at(0).isDigit()) {
                EXPECT_LE(line, 55) << "an observation on line " << line << " of page " << p;
                printed += piece.trimmed();
            }
        }
        EXPECT_EQ(cells(text, 12, 1, 10), cells(pageOf(capture, 1), 12, 1, 10)) << "the header of page " << p;
        EXPECT_EQ(cells(text, 59, 17, 8) == QStringLiteral("********"), p < 3) << "the totals' box of page " << p;
    }
    EXPECT_EQ(printed, observations);
    EXPECT_EQ(cells(pageOf(capture, 3), 24, 11, 10), observations.mid(3900, 10));
    EXPECT_EQ(PrintSession::usoInterno(4290), "I");
}

// Tavrick (a client-counterpart form, which does not turn pages): 20 items and 8 observation
// lines fill lines 32 to 59, above the totals on line 60; a ninth line is refused before the
// invoice is marked.
TEST_F(FormLimitsTest, AClientCounterpartFormRefusesObservationsThatReachTheTotals)
{
    build({.sequence = 4690, .model = 4604, .items = 20, .observations = numberedLines(8)});
    standOn(4690);
    print(ex_imprime_nota_entrada_tavrick, 4690);
    EXPECT_EQ(cells(page(), 59, 2, 7), QStringLiteral("Linha 8"));
    EXPECT_EQ(PrintSession::usoInterno(4690), "I");

    removePage();
    build({.sequence = 4691, .model = 4604, .items = 20, .observations = numberedLines(9)});
    standOn(4691);
    {
        ModalHelper answers;
        answerTooManyLines(answers, 28, 29);
        EXPECT_THROW(print(ex_imprime_nota_entrada_tavrick, 4691), mavren::Abort);
    }
    EXPECT_FALSE(mavren::print::CharacterPrinter::isReportOpen());
    EXPECT_FALSE(printed());
    EXPECT_EQ(PrintSession::usoInterno(4691), "<null>");
}

// Tavrick: one observation line of 400 characters, wider than the 174 columns from its column
// 2 to the form's edge, goes on over three lines under the items, and every character prints.
TEST_F(FormLimitsTest, AClientCounterpartFormCarriesALongObservationLineOverFurtherLines)
{
    const QString observations = digitsText(400);
    build({.sequence = 4692, .model = 4604, .items = 3, .observations = observations});
    standOn(4692);
    print(ex_imprime_nota_entrada_tavrick, 4692);
    const QString capture = page();
    EXPECT_EQ(cells(capture, 35, 2, 174), observations.left(174));
    EXPECT_EQ(cells(capture, 36, 2, 174), observations.mid(174, 174));
    EXPECT_EQ(cells(capture, 37, 2, 174).trimmed(), observations.mid(348));
    for (const QString& line : capture.split(u'\n'))
        EXPECT_LE(line.size(), 175);
    EXPECT_EQ(PrintSession::usoInterno(4692), "I");
}

// Fossel (a full-page form, which does not turn pages): from line 21, 18 items reach line 38,
// above the totals on line 39, and print; 16 items, the empty line and two observation pieces
// would reach line 40 and are refused before anything is output or marked, although the item
// limit of 20 lets them pass.
TEST_F(FormLimitsTest, AFullPageFormRefusesItemsAndObservationsThatReachTheTotals)
{
    build({.sequence = 4190, .model = 4110, .items = 18});
    print(ex_imprime_nota_entrada_vesparo_fossel, 4190);
    // The built items share one material, so their order among themselves is the server's.
    for (int line = 21; line <= 38; ++line)
        EXPECT_EQ(cells(page(), line, 6, 2), QStringLiteral("31")) << "an item on line " << line;
    EXPECT_EQ(cells(page(), 39, 126, 10), QStringLiteral("    171,00")) << "the totals below them";
    EXPECT_EQ(PrintSession::usoInterno(4190), "I");

    removePage();
    build({.sequence = 4191, .model = 4110, .items = 16, .observations = digitsText(150)});
    {
        ModalHelper answers;
        answerTooManyLines(answers, 18, 19);
        EXPECT_THROW(print(ex_imprime_nota_entrada_vesparo_fossel, 4191), mavren::Abort);
    }
    EXPECT_FALSE(mavren::print::CharacterPrinter::isReportOpen());
    EXPECT_FALSE(printed());
    EXPECT_EQ(PrintSession::usoInterno(4191), "<null>");
}

// Sapdorin (a self-numbering form): 3 items and 20 observation lines; lines 28 to 41 take 14,
// the other 6 go on to a second page, and the totals (line 42 on) print there only. The invoice
// is numbered once.
TEST_F(FormLimitsTest, ASelfNumberingFormCarriesLongObservationsOverToTheNextPage)
{
    build({.sequence = 4790, .model = 4708, .items = 3, .observations = numberedLines(20)});
    printSapdorin(4790);
    const QString capture = page();
    ASSERT_EQ(pageCount(capture), 2);
    for (int j = 1; j <= 14; ++j)
        EXPECT_EQ(cells(pageOf(capture, 1), 27 + j, 20, 9).trimmed(), QStringLiteral("Linha %1").arg(j));
    for (int j = 15; j <= 20; ++j)
        EXPECT_EQ(cells(pageOf(capture, 2), 13 + j, 20, 9).trimmed(), QStringLiteral("Linha %1").arg(j));
    EXPECT_EQ(cells(pageOf(capture, 1), 42, 8, 6), QStringLiteral("******"));
    EXPECT_NE(cells(pageOf(capture, 2), 42, 8, 6), QStringLiteral("******"));
    EXPECT_EQ(PrintSession::usoInterno(4790), "I");
    EXPECT_NE(mavren::test::storedInvoiceColumn("nota_entrada", 4790), "<null>");
}

// Sapdorin: 4 000 characters of observations in one line, 147 columns from column 20 to the
// form's edge: 28 lines of them, 14 on each page's lines 28 to 41, every character once.
TEST_F(FormLimitsTest, ASelfNumberingFormCarriesALongObservationLineOverFurtherLinesAndPages)
{
    const QString observations = digitsText(4000);
    build({.sequence = 4791, .model = 4708, .items = 3, .observations = observations});
    printSapdorin(4791);
    const QString capture = page();
    ASSERT_EQ(pageCount(capture), 2);
    QString printed;
    for (int p = 1; p <= 2; ++p) {
        for (int line = 28; line <= 41; ++line)
            printed += cells(pageOf(capture, p), line, 20, 147).trimmed();
        for (const QString& text : pageOf(capture, p).split(u'\n'))
            EXPECT_LE(text.size(), 166) << "page " << p;
    }
    EXPECT_EQ(printed, observations);
    EXPECT_EQ(PrintSession::usoInterno(4791), "I");
}

} // namespace
