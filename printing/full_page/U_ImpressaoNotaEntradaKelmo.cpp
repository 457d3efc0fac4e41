/*
 * Builds the Kelmo form once, as a copy of the Nadrumel main form with a page of 100 lines and its
 * own header, item and totals positions, and prints it through the Nadrumel company split. The
 * copy keeps the main form's statements, observation pieces and item limit. Only the page length,
 * header, first item line, item columns and totals are replaced.
 */
#include "printing/full_page/U_ImpressaoNotaEntradaKelmo.h"

#include "platform/print/character_printer.h"
#include "printing/form_boxes.h"
#include "printing/full_page/U_Impressao_Nota_Entrada_Nadrumel.h"
#include "printing/full_page/full_page_form.h"

namespace mavren::printing {

namespace {

using print::CharacterPrinter;

constexpr auto KelmoHeader = invoiceHeader({Omitted, at(1, 127), Omitted, at(11, 12), at(11, 59), at(15, 12),
                                            at(15, 114), at(15, 149), at(17, 12), at(17, 89), at(17, 121), at(17, 149),
                                            at(20, 12), at(20, 66), at(20, 98), at(20, 106), Omitted});

constexpr auto KelmoItems = itemLine({11, 21, 99, 109, 124, 145, 157});

constexpr auto KelmoTotals = totalsBox({at(58, 23),  at(58, 52),  at(58, 83),  at(58, 111), at(58, 141), at(61, 23),
                                        at(61, 52),  at(61, 83),  at(61, 111), at(61, 141), at(65, 12),  at(65, 102),
                                        at(65, 107), at(65, 133), at(67, 12),  at(67, 87),  at(67, 128), at(67, 133),
                                        at(70, 15),  at(70, 28),  at(70, 120), at(70, 145)});

// The main form's statements, observation pieces and limit, on the Kelmo page and positions.
const FullPageForm& kelmoForm()
{
    // A function-local static, built on the first call. nadrumelMainForm() builds the main form
    // first if it does not exist yet, so the copy always starts from a finished form.
    static const FullPageForm form = [] {
        FullPageForm kelmo = nadrumelMainForm();
        kelmo.geometry.linesPerPage = 100;
        kelmo.header = KelmoHeader;
        kelmo.firstItemLine = 26;
        kelmo.items = KelmoItems;
        kelmo.totals = KelmoTotals;
        return kelmo;
    }();
    return form;
}

void printKelmoForm(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printFullPageForm(kelmoForm(), owner, printer, sequence);
}

} // namespace

void printKelmoInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    // printCompany3Apart reads the invoice's company. Company 3 goes to the Nadrumel company-3
    // form and every other company to printKelmoForm.
    printCompany3Apart(owner, printer, sequence, printKelmoForm);
}

} // namespace mavren::printing
