#include "printing/continuous/continuous_form.h"

#include "framework/U_Global_Routines.h"
#include "platform/db/query.h"
#include "platform/format/number_format.h"
#include "platform/print/character_printer.h"
#include "printing/fixed_width_text.h"
#include "printing/invoice_queries.h"
#include "printing/print_formats.h"
#include "printing/print_run.h"

namespace mavren::printing {

namespace {

using print::CharacterPrinter;

// Every continuous form runs the same four statements.
const QString Tag = QStringLiteral("/*PRG #7955*/");

const QString CarriedForward = QStringLiteral("A TRANSPORTAR....           ");
const QString BroughtForward = QStringLiteral("DE TRANSPORTE....           ");
const QString CarryOverFormat = QStringLiteral("##,###,##0.00");
constexpr int CarryOverColumn = 10;
constexpr int ObservationWidth = 130;
constexpr int FooterClientWidth = 60;

const QStringList& companySql()
{
    static const QStringList sql = companyQuerySql({.tag = Tag, .aligned = true});
    return sql;
}

const QStringList& masterSql()
{
    static const QStringList sql =
        masterQuerySql({.tag = Tag, .entryTime = true, .clientCounterpart = true, .oneLine = true});
    return sql;
}

const QStringList& itemSql()
{
    static const QStringList sql = itemQuerySql({.tag = Tag, .itemCount = true});
    return sql;
}

const QStringList& markingSql()
{
    static const QStringList sql = markingBlockSql({.tag = Tag, .aligned = true});
    return sql;
}

// The pieces of 130 characters that the observations take.
int observationLines(const QString& observations)
{
    return int((observations.size() + ObservationWidth - 1) / ObservationWidth);
}

// The pages of one invoice (one master row): where the next text goes, the lines of the item
// area used on this page and the running total of the item values.
class ContinuousPages {
public:
    ContinuousPages(const ContinuousForm& form, CharacterPrinter& rd, db::Query& nota)
        : m_form(form), m_rd(rd), m_nota(nota)
    {
    }

    void ImprimeCabecalhoPagina()
    {
        placeFields(m_rd, m_nota, m_form.header);
        m_line = m_form.headerLine;
        m_pageLines = 0;
    }

    void PreencheAsteriscosTotais() { placeFields(m_rd, m_nota, m_form.asterisks); }

    void printItemsAndObservations(db::Query& itens)
    {
        const QString observations = TextoEmLinha(fieldText(m_nota, "OBSERVACOES"));
        const int pieces = observationLines(observations);
        int done = 0;
        for (itens.first(); !itens.eof(); itens.next()) {
            ++m_line;
            ++done;
            ++m_pageLines;
            // The last item goes over with the observations when they would not fit under it.
            const bool last = done == fieldNumber(itens, "QTD_ITENS");
            if (m_pageLines > m_form.capacity || (last && m_pageLines + pieces > m_form.capacity))
                carryOver();
            printItemLine(m_rd, itens, m_line, m_form.items);
            m_total += fieldNumber(itens, "VALOR_TOTAL");
        }
        if (done > 0)
            printObservations(observations);
    }

    void printClosingBlocks()
    {
        placeFields(m_rd, m_nota, m_form.totals);
        const FooterLine& footer = m_form.footer;
        if (footer.line == 0)
            return;
        m_rd.print(footer.line, footer.clientColumn,
                   (QStringLiteral("Cliente: ") + fieldText(m_nota, "RAZAO_SOCIAL_FORNECEDOR")).left(FooterClientWidth));
        m_rd.print(footer.line, footer.totalColumn,
                   QStringLiteral("Valor Total: ") + formatted(m_nota, "VALOR_TOTAL", FieldFormat::Money));
    }

private:
    // The item on the current line moves to a new page: the total so far closes this page on
    // that line and opens the next one.
    void carryOver()
    {
        const QString total = format::formatFloat(CarryOverFormat, m_total);
        m_rd.print(m_line, CarryOverColumn, CarriedForward + total);
        PreencheAsteriscosTotais();
        m_rd.newPage();
        ImprimeCabecalhoPagina();
        ++m_line;
        m_rd.print(m_line, CarryOverColumn, BroughtForward + total);
        m_pageLines = 2;
        ++m_line;
    }

    // Every piece, on the lines below the last item, whatever page line they reach.
    void printObservations(QString rest)
    {
        while (!AllTrim(rest).isEmpty()) {
            ++m_line;
            m_rd.print(m_line, m_form.observationColumn, rest.left(ObservationWidth));
            rest.remove(0, ObservationWidth);
        }
    }

    const ContinuousForm& m_form;
    CharacterPrinter& m_rd;
    db::Query& m_nota;
    int m_line = 0;
    int m_pageLines = 0;
    double m_total = 0;
};

void printPages(const ContinuousForm& form, QObject* owner, CharacterPrinter& rd, double sequencial)
{
    runPrint(rd, [&] {
        auto nota = openInvoiceQuery(owner, masterSql(), sequencial);
        setPageGeometry(rd, form.geometry);
        ClosingPrintRun run(rd, SetupDialog::FirstUseAtClose);
        run.run([&] {
            rd.open();
            for (nota->first(); !nota->eof();) {
                ContinuousPages pages(form, rd, *nota);
                pages.ImprimeCabecalhoPagina();
                auto itens = openInvoiceQuery(owner, itemSql(), sequencial);
                pages.printItemsAndObservations(*itens);
                pages.printClosingBlocks();
                run.markBeforeClose(markingSql(), sequencial);
                nota->next();
                if (!nota->eof())
                    rd.newPage();
            }
        });
    });
}

} // namespace

void printContinuousForm(const ContinuousForm& form, QObject* owner, CharacterPrinter* printer, double sequencial)
{
    CharacterPrinter& rd = printComponent(printer);
    const double company = invoiceCompanyOrWarn(sequencial, companySql());
    handOnByCompany(company, owner, printer, sequencial, form.dispatched);
    printPages(form, owner, rd, sequencial);
}

} // namespace mavren::printing
