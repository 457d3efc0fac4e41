#include "tests/printing/host_form_print_test.h"

#include "platform/db/query.h"

namespace mavren::test {

void HostFormPrintTest::SetUp()
{
    LayoutTest::SetUp();
    printer.setUnattended(true);
}

void HostFormPrintTest::TearDown()
{
    // The run's queries belong to the form and are gone once it returns or raises.
    EXPECT_EQ(form.findChildren<db::Query*>(), QList<db::Query*>{form.Q_Nota_Entrada})
        << "a query of the run was not freed";
    LayoutTest::TearDown();
}

void HostFormPrintTest::standOn(double nota)
{
    ASSERT_TRUE(form.openInvoice(nota)) << nota;
}

void HostFormPrintTest::pickOnForm(const char* field, double value)
{
    db::Query& invoice = *form.Q_Nota_Entrada;
    invoice.edit();
    invoice.fieldByName(QLatin1String(field)).setAsFloat(value);
    invoice.post();
}

} // namespace mavren::test
