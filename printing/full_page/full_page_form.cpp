#include "printing/full_page/full_page_form.h"

#include "platform/db/query.h"
#include "platform/print/character_printer.h"
#include "printing/print_run.h"

#include <algorithm>

namespace mavren::printing {

namespace {

// The amount in words and the instalments below the header.
void printWordsAndInstalments(print::CharacterPrinter& rd, const FullPageForm& form, db::Query& nota,
                              db::Query* parcelas)
{
    int slotShift = 0;
    if (form.words.line > 0) {
        const int pieces = printAmountInWords(rd, fieldNumber(nota, "VALOR_TOTAL"), form.words.line,
                                              form.words.column, form.words.pieces);
        if (form.words.slotsFollow)
            slotShift = std::max(pieces - 1, 0);
    }
    if (parcelas)
        printInstalmentSlots(rd, *parcelas, form.instalmentSlots, slotShift);
}

} // namespace

void printFullPageForm(const FullPageForm& form, QObject* owner, print::CharacterPrinter* printer,
                       double sequencial)
{
    print::CharacterPrinter& rd = printComponent(printer);
    runPrint(rd, [&] {
        auto nota = openInvoiceQuery(owner, masterQuerySql(form.master), sequencial);
        std::unique_ptr<db::Query> parcelas;
        if (!form.instalmentSql.isEmpty())
            parcelas = openInvoiceQuery(owner, form.instalmentSql, sequencial);

        setPageGeometry(rd, form.geometry);
        openReport(rd, SetupDialog::FirstUseAtClose);

        for (nota->first(); !nota->eof();) {
            placeFields(rd, *nota, form.header);
            printWordsAndInstalments(rd, form, *nota, parcelas.get());
            parcelas.reset();

            auto itens = openInvoiceQuery(owner, form.itemSql, sequencial);
            const int counted = printItemsAndObservations(rd, *itens, form.firstItemLine, form.items,
                                                          fieldText(*nota, "OBSERVACOES"), form.observations);
            checkItemLimit(counted, form.itemLimit);
            placeFields(rd, *nota, form.totals);
            if (form.reprintLine > 0)
                printItemLines(rd, *itens, form.reprintLine, form.reprint);

            nota->next();
            closeReport(rd, SetupDialog::FirstUseAtClose);
            markPrinted(form.markingSql, sequencial);
        }
    });
}

} // namespace mavren::printing
