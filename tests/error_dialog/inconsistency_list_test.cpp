// The accounting-inconsistency list: its grid over the session's rows with the footer count,
// and its A4 report, rendered to PDF and read back with pdftotext.
#include "framework/U_Global_Routines.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/format/date_format.h"
#include "platform/ui/data/data_grid.h"
#include "tests/error_dialog/error_dialog_support.h"
#include "tests/support/fixtures.h"
#include "tests/support/pdf_text.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace mavren::test {
namespace {

// 300 characters: the list shows the first 250, the report the whole text.
QString longDescription()
{
    // The phrase is repeated until the text reaches at least 290 characters and is then cut to
    // exactly 290. The end marker appended after that lies past the list's 250-character cut, so
    // it shows only where the whole text is printed.
    QString text = QStringLiteral(
        "Conta contábil de estoque não encontrada para o grupo do item; verifique o plano de contas ");
    while (text.size() < 290)
        text += QStringLiteral("e a configuração contábil ");
    text = text.left(290);
    return text + QStringLiteral(" FIM-DO-TEXTO");
}

class InconsistencyListTest : public ErrorDialogTest {
protected:
    // The form is destroyed first, then every row is deleted and committed so the next test starts
    // from an empty table. The base TearDown then closes the library's database and drops the
    // session.
    void TearDown() override
    {
        list.reset();
        host->run(QStringLiteral("DELETE FROM mavren_fis.inconsistencia_contabilizacao"));
        host->commit();
        ErrorDialogTest::TearDown();
    }

    // Company 1 throughout. The date goes in as text and is parsed with TO_DATE in the DD/MM/YYYY
    // HH24:MI:SS layout; the other fields are bound by name.
    void record(const QString& data, double chave, const QString& especie, const QString& documento,
                const QString& descricao)
    {
        host->run(QStringLiteral(
                      "INSERT INTO mavren_fis.inconsistencia_contabilizacao"
                      " (codigo_empresa, data, chave, especie, documento, descricao_erro)"
                      " VALUES (1, TO_DATE(:data, 'DD/MM/YYYY HH24:MI:SS'), :chave, :especie, :documento, :descricao)"),
                  {{QStringLiteral("data"), data},
                   {QStringLiteral("chave"), chave},
                   {QStringLiteral("especie"), especie},
                   {QStringLiteral("documento"), documento},
                   {QStringLiteral("descricao"), descricao}});
    }

    // Three rows, recorded out of the list's order (date, then kind).
    void recordThree()
    {
        // Recorded in reverse of the expected display. The two 01/03 10:30 rows differ only in
        // kind, so CT-e must come before NF-e.
        record(QStringLiteral("02/03/2024 08:00:00"), 2, QStringLiteral("NF-e"), QStringLiteral("000123"),
               QStringLiteral("Centro de custo inexistente"));
        record(QStringLiteral("01/03/2024 10:30:00"), 1, QStringLiteral("NF-e"), QStringLiteral("000120"),
               longDescription());
        record(QStringLiteral("01/03/2024 10:30:00"), 3, QStringLiteral("CT-e"), QStringLiteral("000077"),
               QStringLiteral("Histórico padrão não cadastrado"));
    }

    // Closing and reopening the query reruns it, so the grid holds the rows on the host session as
    // they stand when the test opens the form.
    TF_ProcessarContabilizacaoInconsistencia& open()
    {
        list = std::make_unique<TF_ProcessarContabilizacaoInconsistencia>();
        list->Q_Inconsistencia->close();
        list->Q_Inconsistencia->open();
        return *list;
    }

    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> list;
};

TEST_F(InconsistencyListTest, GridListsTheRowsByDateAndKindWithTheFooterCount)
{
    recordThree();
    TF_ProcessarContabilizacaoInconsistencia& w = open();
    ASSERT_TRUE(showActive(&w));

    EXPECT_EQ(w.windowTitle(), QStringLiteral("Inconsistências Contábeis"));
    EXPECT_EQ(w.size(), QSize(885, 560));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(w.B_Imprime->text(), QStringLiteral("&Imprime"));
    EXPECT_EQ(w.B_Imprime->toolTip(), QStringLiteral("Imprimir o relatório"));
    // B_Sair, the divider, then B_Imprime.
    QList<QWidget*> toolBar;
    for (QAction* action : w.ToolBar1->actions())
        toolBar << w.ToolBar1->widgetForAction(action);
    // widgetForAction maps each toolbar action to its widget, so the comparison checks the visible
    // order left to right.
    EXPECT_EQ(toolBar, (QList<QWidget*>{w.B_Sair, w.Panel_Separator_1, w.B_Imprime}));

    QAbstractItemModel* model = w.cxGrid1DBTableView1->model();
    const QStringList captions = {QStringLiteral("Empresa"), QStringLiteral("Data"),      QStringLiteral("Chave"),
                                  QStringLiteral("Espécie"), QStringLiteral("Documento"), QStringLiteral("Descrição")};
    // Five widths for six columns: the last column, Descrição, is left to stretch.
    const QList<int> widths = {76, 74, 69, 126, 146};
    ASSERT_EQ(model->columnCount(), captions.size());
    for (int c = 0; c < captions.size(); ++c) {
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), captions.at(c));
        EXPECT_EQ(qvariant_cast<Qt::Alignment>(model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole)),
                  Qt::AlignCenter);
        if (c < widths.size()) {
            EXPECT_EQ(w.cxGrid1DBTableView1->columnWidth(c), widths.at(c)) << captions.at(c).toStdString();
        }
    }
    EXPECT_TRUE(w.cxGrid1DBTableView1->horizontalHeader()->stretchLastSection()) << "Descrição takes the rest";

    auto row = [&](int r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        return cells;
    };
    ASSERT_EQ(model->rowCount(), 3);
    // Row 0 is key 3: it shares the 10:30 time on 01/03 with key 1, and its kind CT-e sorts before
    // NF-e.
    EXPECT_EQ(row(0),
              (QStringList{QStringLiteral("1"), QStringLiteral("01/03/2024 10:30:00"), QStringLiteral("3"),
                           QStringLiteral("CT-e"), QStringLiteral("000077"),
                           QStringLiteral("Histórico padrão não cadastrado")}));
    EXPECT_EQ(row(1),
              (QStringList{QStringLiteral("1"), QStringLiteral("01/03/2024 10:30:00"), QStringLiteral("1"),
                           QStringLiteral("NF-e"), QStringLiteral("000120"), longDescription().left(250)}));
    // The 02/03 row comes last because it has the later date.
    EXPECT_EQ(row(2).at(4), QStringLiteral("000123"));
    EXPECT_EQ(w.cxGrid1DBTableView1Footer->text(), QStringLiteral("Total:3"));
}

struct FooterCase {
    const char* name;
    int rows;
    const char* footer;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const FooterCase& c, std::ostream* os)
{
    *os << c.name;
}

class FooterCount : public InconsistencyListTest, public ::testing::WithParamInterface<FooterCase> {};

TEST_P(FooterCount, CountsTheRowsWithThousandsGrouped)
{
    const FooterCase& c = GetParam();
    // The None case inserts nothing. Otherwise generate_series(1, n) inserts n rows, with keys and
    // documents numbered 1 to n.
    if (c.rows > 0)
        host->run(QStringLiteral("INSERT INTO mavren_fis.inconsistencia_contabilizacao"
                                 " (codigo_empresa, chave, especie, documento, descricao_erro)"
                                 " SELECT 1, g, 'NF-e', 'D' || g, 'Sem conta' FROM generate_series(1, :n) g"),
                  {{QStringLiteral("n"), c.rows}});
    EXPECT_EQ(open().cxGrid1DBTableView1Footer->text(), QString::fromUtf8(c.footer));
}

// 1234 rows must show as Total:1.234, with a dot grouping the thousands.
INSTANTIATE_TEST_SUITE_P(Counts, FooterCount,
                         ::testing::Values(FooterCase{"None", 0, "Total:0"}, FooterCase{"One", 1, "Total:1"},
                                           FooterCase{"Thousands", 1234, "Total:1.234"}),
                         [](const ::testing::TestParamInfo<FooterCase>& p) { return std::string(p.param.name); });

TEST_F(InconsistencyListTest, CreationReadsTheCompanyAndTheServersDateAsThePeriod)
{
    TF_ProcessarContabilizacaoInconsistencia& w = open();
    // Both ends of the expected period are the server's date, formatted as dd/mm/yyyy.
    const QString today = mavren::format::formatDateTime(QStringLiteral("dd/mm/yyyy"), DataServidor());

    EXPECT_EQ(w.sEmpresaContabil, QStringLiteral("FRIGORÍFICO CONTÁBIL LTDA"));
    EXPECT_EQ(w.sPeriodoContabil, today + QStringLiteral(" a ") + today);
}

// --- the report

// The report's text as pdftotext reads it, page by page, the emission date (today) replaced.
QStringList reportPages(TF_ProcessarContabilizacaoInconsistencia& list, int* pageCount = nullptr)
{
    // The PDF lives in a temporary directory that is removed when the function returns.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("relatorio.pdf"));
    {
        // The writer is scoped by the braces so it is destroyed, and the PDF finished, before
        // pdftotext reads the file. render returns the number of pages it produced.
        QPdfWriter writer(pdf);
        InconsistencyReport::setupPage(writer);
        const int pages = list.Relatorio->render(writer);
        if (pageCount)
            *pageCount = pages;
    }
    QString text = mavren::test::pdfText(pdf);
    // Today's date is replaced by <hoje> so the golden text does not change from day to day.
    text.replace(mavren::format::dateToStr(QDate::currentDate()), QStringLiteral("<hoje>"));
    // pdftotext separates pages with form feeds, and the text after the last one is blank, so that
    // empty piece is dropped to leave one entry per page.
    QStringList pages = text.split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString simplified(const QString& text)
{
    // Collapses the line breaks and runs of spaces pdftotext puts in, so text is compared as
    // single-spaced words.
    return text.simplified();
}

TEST_F(InconsistencyListTest, ReportPrintsTheHeaderTheRowsWithTheWholeDescriptionAndTheFooter)
{
    recordThree();
    TF_ProcessarContabilizacaoInconsistencia& w = open();
    w.sPeriodoContabil = QStringLiteral("01/03/2024 a 01/03/2024"); // what the report shows is what the form holds

    int pageCount = 0;
    const QStringList pages = reportPages(w, &pageCount);

    EXPECT_EQ(pageCount, 1);
    ASSERT_EQ(pages.size(), 1);
    mavren::test::expectGolden(QStringLiteral("error_dialog/relatorio_tres_linhas.txt"), pages.at(0).toUtf8());
    // The last word of the description is the FIM-DO-TEXTO marker. Finding it on the page shows
    // the report printed the text past the list's cut.
    EXPECT_TRUE(simplified(pages.at(0)).contains(simplified(longDescription()).split(u' ').last()))
        << "the whole description, past the list's 250 characters";
    EXPECT_EQ(w.Relatorio->pplbEmpresa, w.sEmpresaContabil) << "copied before printing";
    EXPECT_EQ(w.Relatorio->pplbPeriodo, QStringLiteral("01/03/2024 a 01/03/2024"));
}

TEST_F(InconsistencyListTest, ReportRepeatsHeaderAndFooterOnEveryPage)
{
    // 150 rows, enough to need more than one page.
    host->run(QStringLiteral(
        "INSERT INTO mavren_fis.inconsistencia_contabilizacao"
        " (codigo_empresa, chave, especie, documento, descricao_erro)"
        " SELECT 1, g, 'NF-e', 'DOC-' || g, 'Sem conta para o item ' || g FROM generate_series(1, 150) g"));
    TF_ProcessarContabilizacaoInconsistencia& w = open();

    int pageCount = 0;
    const QStringList pages = reportPages(w, &pageCount);

    ASSERT_GE(pageCount, 2);
    ASSERT_EQ(pages.size(), pageCount);
    QString all;
    for (int p = 0; p < pages.size(); ++p) {
        const QString page = simplified(pages.at(p));
        EXPECT_TRUE(page.startsWith(
            QStringLiteral("Relação Inconsistências Contabilização Empresa: FRIGORÍFICO CONTÁBIL LTDA")))
            << "page " << p + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("Empresa Data Chave Espécie Documento Descrição")))
            << "page " << p + 1;
        EXPECT_TRUE(
            page.endsWith(QStringLiteral("Mavren - Sistemas Corporativos - RB Emissão: <hoje> Pag.: %1").arg(p + 1)))
            << page.right(80).toStdString();
        all += pages.at(p);
    }
    // The trailing space in the pattern keeps DOC-1 from also matching DOC-10 and the like. Each
    // row must appear exactly once across all pages.
    for (int g = 1; g <= 150; ++g)
        EXPECT_EQ(all.count(QStringLiteral("DOC-%1 ").arg(g)), 1) << "row " << g << " printed once";
}

TEST_F(InconsistencyListTest, ReportCarriesADescriptionLongerThanAPageOnToTheNext)
{
    // The column's longest text, in numbered words, is taller than a page's detail area.
    QString description;
    // Each word is 12 characters with its trailing space, and four-digit zero padding keeps any
    // word from being part of another. For example, 331 words reach 3972 characters, still under
    // 3980, so a 332nd is added, giving 3984, or 3983 once trimmed.
    for (int word = 1; description.size() < 3980; ++word)
        description += QStringLiteral("palavra%1 ").arg(word, 4, 10, QLatin1Char('0'));
    description = description.trimmed();
    record(QStringLiteral("01/03/2024 10:30:00"), 1, QStringLiteral("NF-e"), QStringLiteral("000120"), description);
    record(QStringLiteral("02/03/2024 10:30:00"), 2, QStringLiteral("NF-e"), QStringLiteral("000121"),
           QStringLiteral("Depois"));
    TF_ProcessarContabilizacaoInconsistencia& w = open();

    int pageCount = 0;
    const QStringList pages = reportPages(w, &pageCount);

    // Only the long row's band spills over. Page 1 holds its fields, and page 2 holds the rest of
    // its description followed by row 000121.
    ASSERT_EQ(pageCount, 2);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(simplified(pages.at(0)).count(QStringLiteral("000120")), 1);
    EXPECT_FALSE(pages.at(1).contains(QStringLiteral("000120"))) << "the rest of the band carries only the description";
    QString printed;
    for (const QString& page : pages)
        printed += page;
    const QStringList words = description.split(u' ');
    for (const QString& word : words)
        EXPECT_EQ(printed.count(word), 1) << word.toStdString();
    EXPECT_TRUE(simplified(pages.at(1)).contains(QStringLiteral("000121 Depois")));
}

TEST_F(InconsistencyListTest, ImprimeOpensThePrintPreviewOfTheReport)
{
    recordThree();
    TF_ProcessarContabilizacaoInconsistencia& w = open();
    ASSERT_TRUE(showActive(&w));

    int previewPages = -1;
    ModalHelper modals;
    // The modal opened by the click must be a print preview. The helper records the page count of
    // the preview widget and then rejects the dialog.
    modals.next()
        .is<QPrintPreviewDialog>()
        .check([&](QWidget* dialog) {
            auto* preview = dialog->findChild<QPrintPreviewWidget*>();
            previewPages = preview ? preview->pageCount() : -1;
            return QString();
        })
        .call([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    w.B_Imprime->click();

    EXPECT_TRUE(modals.allDone());
    EXPECT_EQ(previewPages, 1);
    // The company is copied into the report even though the test never set the report's fields
    // itself.
    EXPECT_EQ(w.Relatorio->pplbEmpresa, QStringLiteral("FRIGORÍFICO CONTÁBIL LTDA"));
}

} // namespace
} // namespace mavren::test
