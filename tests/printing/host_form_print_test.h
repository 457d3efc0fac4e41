#pragma once

#include "host/TF_Nota_Entrada.h"
#include "tests/printing/layout_test.h"
#include "tests/printing/page_positions.h"

namespace mavren::test {

// A layout test of the layouts that take the client and carrier from the host's invoice form:
// the form is the owner, and nobody is at the preview, so that it prints at once.
class HostFormPrintTest : public LayoutTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stands the form on the invoice, as the host does before it calls the entry point.
    void standOn(double nota);
    // Picks a carrier or client on the form's row, posted into its cache and not saved.
    void pickOnForm(const char* field, double value);
    void print(PrintEntryPoint entryPoint, double nota) { entryPoint(&form, &printer, nota); }

    TF_Nota_Entrada form;
};

} // namespace mavren::test
