#pragma once

#include "printing/print_run.h"

#include <QObject>

namespace mavren::print {
class CharacterPrinter;
}

// The Nadrumel firm's full-page forms, with the supplier as counterpart and up to 20 lines of
// items and observations: the form of company 3 (which the Kelmo firm prints its company-3
// invoices on too) and the main form of every other company.
namespace mavren::printing {

struct FullPageForm;

// The main form: its statements, page and positions, which the Kelmo form starts from.
const FullPageForm& nadrumelMainForm();

// An invoice of company 3 on the company-3 form, ending with the silent stop after it was
// printed and marked; any other invoice in `otherwise`.
void printCompany3Apart(QObject* owner, print::CharacterPrinter* printer, double sequence, LayoutRoutine otherwise);

// Company 3 on its own form, every other company on the main form.
void printNadrumelInvoice(QObject* owner, print::CharacterPrinter* printer, double sequence);

} // namespace mavren::printing
