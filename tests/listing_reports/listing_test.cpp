// The grid listing report: the column layout rules as a table, and a listing of a real grid
// printed to PDF whose text is read back with pdftotext.
#include "tests/support/db_session.h"
#include "tests/support/pdf_text.h"
#include "tests/support/ui/modal_helper.h"

#include "framework/U_Listagem5.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/data/data_grid.h"

#include <QAction>
#include <QBuffer>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

using namespace mavren::test;

namespace {

// Tests the grid listing report TF_Listagem5 in two ways. A parameterized table feeds column
// widths to addColumn and checks where each column lands, when the page turns landscape, and which
// columns are dropped. The other tests bind a DataGrid to a Query through a DataSource, let
// CriaRelatorio build the report from the grid, and print it to PDF. The PDF is then read back as
// text or as positioned words. Further tests cover the company logo loading, the preview's
// Portuguese save-as-PDF path, and the error for a path that cannot be written.
struct LayoutCase {
    const char* name;
    QList<int> widths;
    bool landscape;
    QList<int> lefts; // of each column, -1 when it was left out
};

class ListingLayout : public ::testing::TestWithParam<LayoutCase> {};

// Columns are added one by one, so each case also shows how an earlier column's outcome moves the
// later ones.
TEST_P(ListingLayout, PlacesTurnsAndDrops)
{
    TF_Listagem5 report;
    QList<int> lefts;
    for (int i = 0; i < GetParam().widths.size(); ++i) {
        const QString field = QStringLiteral("F%1").arg(i);
        // addColumn returns false when the column is left out; such a column gets -1 and leaves no
        // gap.
        const bool kept = report.addColumn(field, field, GetParam().widths[i], Qt::AlignRight);
        int left = -1;
        if (kept) {
            // The detail cell and its header must share the same left edge.
            left = report.DetailBand1.printables.back()->rect.x();
            EXPECT_EQ(report.ColumnHeaderBand1.printables.back()->rect.x(), left);
        }
        lefts << left;
    }
    EXPECT_EQ(lefts, GetParam().lefts);
    EXPECT_EQ(report.orientation() == TF_Relatorio_Default5::Orientation::Landscape, GetParam().landscape);
    // In landscape the labels QRLabel5, QRSysData1 and QRLabel6 move right by 328 units, while
    // QRLabel4 stays at the left edge.
    const int shift = GetParam().landscape ? 328 : 0;
    EXPECT_EQ(report.QRLabel5->rect.x(), 393 + shift);
    EXPECT_EQ(report.QRSysData1->rect.x(), 451 + shift);
    EXPECT_EQ(report.QRLabel6->rect.x(), 624 + shift);
    EXPECT_EQ(report.QRLabel4->rect.x(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, ListingLayout,
    ::testing::Values(LayoutCase{"PortraitFits", {100, 200, 300}, false, {0, 110, 320}},
                      LayoutCase{"ExactlyThePortraitWidth", {718}, false, {0}},
                      LayoutCase{"FirstOverflowTurnsLandscape", {300, 300, 300, 300}, true, {0, 310, 620, -1}},
                      LayoutCase{"OverflowByOneUnit", {700, 9}, true, {0, 710}},
                      LayoutCase{"TooWideColumnDroppedNarrowerOneStillPrinted", {300, 1100, 200}, true, {0, -1, 310}},
                      LayoutCase{"TurnsOnlyOnce", {1100, 1100, 1047}, true, {-1, -1, 0}}),
    [](const ::testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.name); });

// The grid reads from the DataSource, which reads from the Query on the session's database; the
// report only ever sees the grid.
class ListingPdfTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The session is opened before the query is given its database, because the query holds a
        // pointer into it.
        session = DbSession::dataBase();
        query.setDatabase(&session->database());
        source.setDataSet(&query);
        grid.setDataSource(&source);
    }
    void TearDown() override
    {
        // The query is closed before the session is reset, so it never outlives the database it
        // points into.
        query.close();
        session.reset();
        WidgetTest::TearDown();
    }

    std::unique_ptr<DbSession> session;
    mavren::db::Query query;
    mavren::db::DataSource source;
    mavren::ui::DataGrid grid;
};

TEST_F(ListingPdfTest, PrintsTitleColumnsRowsAndPageNumbers)
{
    query.setSql(QStringLiteral("SELECT g CODIGO, 'ITEM ' || g NOME, CAST(g * 1.5 AS numeric(10,2)) VALOR, "
                                "g % 2 = 0 PAR FROM generate_series(1, 60) g ORDER BY g"));
    query.open();
    grid.setColumnVisible(QStringLiteral("PAR"), false);
    TF_Listagem5 report;
    report.CriaRelatorio(&grid);
    report.QRLabel1->caption = QStringLiteral("Listagem Materiais");
    // A column hidden in the grid still gets a printable, so all four SELECT columns appear.
    ASSERT_EQ(report.DetailBand1.printables.size(), 4u) << "the hidden column is printed too";
    EXPECT_EQ(report.orientation(), TF_Relatorio_Default5::Orientation::Portrait);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("listagem.pdf"));
    // Sixty rows need two portrait pages.
    const int pages = report.printToPdf(file);
    EXPECT_EQ(pages, 2);
    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("Listagem Materiais"))) << text.toStdString();
    for (const char* caption : {"CODIGO", "NOME", "VALOR", "PAR"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(caption))) << caption;
    // A space or line break after "ITEM 1" keeps "ITEM 10" to "ITEM 19" from matching.
    EXPECT_TRUE(text.contains(QStringLiteral("ITEM 1 ")) || text.contains(QStringLiteral("ITEM 1\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("ITEM 60")));
    // Row 59's VALOR is 59 × 1.5 = 88.50, printed with a decimal comma.
    EXPECT_TRUE(text.contains(QStringLiteral("88,5")));
    EXPECT_TRUE(text.contains(QStringLiteral("MAVREN - Sistemas Corporativos")));
    // The issue-date label is printed once per page, so two pages give two.
    EXPECT_EQ(text.count(QStringLiteral("Emissão:")), 2);
    EXPECT_TRUE(text.contains(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    // pdftotext separates pages with form feeds.
    const QStringList pagesText = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pagesText.size(), 2);
    // The page number must end its line on each page: 1 on the first page, 2 on the second.
    EXPECT_TRUE(pagesText[0].contains(
        QRegularExpression(QStringLiteral("Página:\\s+1\\s*$"), QRegularExpression::MultilineOption)));
    EXPECT_TRUE(pagesText[1].contains(
        QRegularExpression(QStringLiteral("Página:\\s+2\\s*$"), QRegularExpression::MultilineOption)));
    // Every page repeats the title and the column titles.
    EXPECT_TRUE(pagesText[1].contains(QStringLiteral("Listagem Materiais")));
    EXPECT_TRUE(pagesText[1].contains(QStringLiteral("CODIGO")));
}

TEST_F(ListingPdfTest, AlignmentFollowsTheFieldType)
{
    // Text, numbers and date-times right; a date without a time (ftDate) and a Boolean left.
    query.setSql(QStringLiteral("SELECT CAST('a' AS varchar(5)) TEXTO, 1.5 NUMERO, "
                                "CAST(CURRENT_TIMESTAMP AS timestamp(0)) DATA, CAST(1 AS boolean) FLAG, "
                                "CURRENT_DATE DIA FROM DUAL"));
    query.open();
    TF_Listagem5 report;
    report.CriaRelatorio(&grid);
    QStringList alignments;
    for (const auto& p : report.DetailBand1.printables)
        alignments << (p->alignment & Qt::AlignRight ? "right" : "left");
    // The order follows the SELECT: TEXTO, NUMERO, DATA, FLAG, DIA.
    EXPECT_EQ(alignments, (QStringList{"right", "right", "right", "left", "left"}));
}

// A right-aligned text wider than its column shows its beginning, cut where the column ends,
// not its end with the start pushed out over the column before; a text that fits stays right.
TEST_F(ListingPdfTest, TextWiderThanItsColumnShowsItsBeginning)
{
    query.setSql(QStringLiteral("SELECT 1 CODIGO, CAST('CAIXA DE PAPELÃO ONDULADO REFORÇADO' AS varchar(60)) NOME "
                                "FROM DUAL UNION ALL SELECT 2, CAST('CX' AS varchar(60)) FROM DUAL ORDER BY 1"));
    query.open();
    // With a 10-unit gap, NOME starts at 100 + 10 = 110 and ends at 110 + 80 = 190.
    grid.setColumnWidth(0, 100);
    grid.setColumnWidth(1, 80);
    TF_Listagem5 report;
    report.CriaRelatorio(&grid);
    ASSERT_EQ(report.DetailBand1.printables.size(), 2u);
    ASSERT_EQ(report.DetailBand1.printables[1]->rect.x(), 110);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("largo.pdf"));
    report.printToPdf(file);

    // The band's 718 units span the A4 page between its 10 mm margins.
    const double margin = 10 / 25.4 * 72, scale = (210 - 20) / 25.4 * 72 / 718;
    const double left = margin + 110 * scale, right = margin + 190 * scale;
    const std::vector<PdfWord> words = pdfWords(file);
    // Returns the first word with exactly that text, or nullptr.
    const auto word = [&](const QString& text) -> const PdfWord* {
        for (const PdfWord& w : words)
            if (w.text == text)
                return &w;
        return nullptr;
    };
    const PdfWord* start = word(QStringLiteral("CAIXA"));
    ASSERT_NE(start, nullptr);
    // One point of slack absorbs rounding in the PDF coordinates; the upper bound keeps the word
    // at the column's left edge.
    EXPECT_GE(start->xMin, left - 1) << "the text begins inside its column";
    EXPECT_LT(start->xMin, left + 4);
    for (const PdfWord& w : words) {
        // Only words on CAIXA's line that start at or after the column are checked, which leaves
        // out the CODIGO value to the left.
        if (std::abs(w.yMin - start->yMin) < 1 && w.xMin >= left - 1) {
            EXPECT_LE(w.xMax, right + 1) << w.text.toStdString();
        }
    }
    const PdfWord* shortText = word(QStringLiteral("CX"));
    ASSERT_NE(shortText, nullptr);
    // Three points of slack around the column's right edge, at about 170.87 points.
    EXPECT_NEAR(shortText->xMax, right, 3) << "a text that fits keeps its right alignment";
}

TEST_F(ListingPdfTest, EmptyDatasetAndNoDatasetStillPrintThePageLayout)
{
    // WHERE 1 = 0 gives an open dataset with columns but no rows.
    query.setSql(QStringLiteral("SELECT 1 CODIGO FROM DUAL WHERE 1 = 0"));
    query.open();
    TF_Listagem5 report;
    report.CriaRelatorio(&grid);
    QTemporaryDir dir;
    EXPECT_EQ(report.printToPdf(dir.filePath("vazio.pdf")), 1);
    // The title was not set, so the default caption is printed.
    EXPECT_TRUE(pdfText(dir.filePath("vazio.pdf")).contains(QStringLiteral("Título do Relatório")));

    // A grid with no data source gives no columns at all, yet one page with its page label is
    // still printed.
    mavren::ui::DataGrid unbound;
    TF_Listagem5 none;
    none.CriaRelatorio(&unbound);
    EXPECT_TRUE(none.DetailBand1.printables.empty());
    EXPECT_EQ(none.printToPdf(dir.filePath("sem.pdf")), 1);
    EXPECT_TRUE(pdfText(dir.filePath("sem.pdf")).contains(QStringLiteral("Página:")));
}

TEST_F(ListingPdfTest, LogoOfTheCurrentCompanyIsLoadedOnceAndItsAbsenceLeavesAnEmptyArea)
{
    // Company 77 has a 3 x 2 red logo, company 78 none.
    QImage logo(3, 2, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(logo.save(&buffer, "PNG"));
    // Both companies are deleted first, so the insert cannot collide with rows left by an earlier
    // run.
    session->run(QStringLiteral("DELETE FROM MAVREN_FIS.EMPRESA WHERE CODIGO_EMPRESA IN (77, 78)"));
    session->run(QStringLiteral("INSERT INTO MAVREN_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) "
                                "VALUES (77, 'COM LOGO', pg_catalog.decode('%1', 'hex')), (78, 'SEM LOGO', NULL)")
                     .arg(QString::fromLatin1(png.toHex())));
    session->run(QStringLiteral("BEGIN MAVREN.PKG_MAVREN.SET_EMPRESA(77); END;"));

    TF_Listagem5 report;
    // The tag is 0 before any load and 1 once the logo has been looked up.
    EXPECT_EQ(report.QRImage1->tag, 0);
    report.QuickRepBeforePrint();
    EXPECT_EQ(report.QRImage1->tag, 1);
    ASSERT_EQ(report.QRImage1->picture.size(), QSize(3, 2));
    EXPECT_EQ(report.QRImage1->picture.pixelColor(0, 0), QColor(Qt::red));
    // The page header's event finds it loaded and leaves the picture as it is.
    report.QRImage1->picture = QImage(4, 4, QImage::Format_RGB32);
    report.QRBand2BeforePrint();
    EXPECT_EQ(report.QRImage1->picture.size(), QSize(4, 4)) << "loaded a second time";

    session->run(QStringLiteral("BEGIN MAVREN.PKG_MAVREN.SET_EMPRESA(78); END;"));
    TF_Listagem5 withoutLogo;
    // The page header's event loads the logo on its own when nothing was loaded yet. For a company
    // without a logo, the tag still becomes 1 and the picture stays null.
    withoutLogo.QRBand2BeforePrint();
    EXPECT_EQ(withoutLogo.QRImage1->tag, 1);
    EXPECT_TRUE(withoutLogo.QRImage1->picture.isNull());
}

} // namespace

namespace {

TEST_F(ListingPdfTest, ThePreviewSavesTheListingAsPdfAndSpeaksPortuguese)
{
    query.setSql(QStringLiteral("SELECT g CODIGO, 'ITEM ' || g NOME FROM generate_series(1, 3) g ORDER BY g"));
    query.open();
    TF_Listagem5 report;
    report.CriaRelatorio(&grid);
    report.QRLabel1->caption = QStringLiteral("Listagem Itens");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("salva.pdf"));

    ModalHelper modals;
    QStringList english;
    // The three handlers are set up before report.Preview() is called, since the dialogs they
    // handle are opened from inside that call.
    modals.next().is<QPrintPreviewDialog>().call([&](QWidget* preview) {
        for (const QAction* action : preview->findChildren<QAction*>())
            for (const char* text : {"Next page", "Previous page", "Zoom in", "Zoom out", "Print", "Page setup",
                                     "Portrait", "Landscape", "Close"})
                if (action->text() == QLatin1String(text))
                    english << action->text();
        QAction* save = preview->findChild<QAction*>(QStringLiteral("SalvarPdf"));
        ASSERT_TRUE(save);
        EXPECT_EQ(save->text(), QStringLiteral("Salvar em PDF"));
        save->trigger();
    });
    modals.next().is<QFileDialog>().title(QStringLiteral("Salvar em PDF")).call([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("PDF (*.pdf)")});
        // The user types the file's name and presses Save.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setText(file);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_TRUE(buttons);
        QPushButton* saveButton = nullptr;
        for (QAbstractButton* b : buttons->buttons())
            if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
                saveButton = qobject_cast<QPushButton*>(b);
        ASSERT_TRUE(saveButton);
        // The ampersand marks the button's keyboard shortcut.
        EXPECT_EQ(saveButton->text(), QStringLiteral("&Salvar"));
        saveButton->click();
    });
    // After the save, the preview is rejected so that Preview() can return.
    modals.next().again().is<QPrintPreviewDialog>().call([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    report.Preview();
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_TRUE(english.isEmpty()) << english.join(", ").toStdString();
    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("Listagem Itens"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ITEM 3")));
}

TEST_F(ListingPdfTest, APdfThatCannotBeWrittenIsAnError)
{
    TF_Listagem5 report;
    // A directory that does not exist makes printToPdf throw rather than return a page count.
    EXPECT_THROW(report.printToPdf(QStringLiteral("/nao/existe/listagem.pdf")), std::runtime_error);
}

} // namespace
