#include "tests/printing/host_form_print_test.h"

#include "platform/db/query.h"
#include "tests/print/modal_answers.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace mavren::test {

void HostFormPrintTest::SetUp()
{
    PrintTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    printer.setTag(1);
    printer.setUnattended(true);
    printer.setOutput({print::PrintOutput::TextFile, path(QStringLiteral("nota.txt"))});
    printer.setErrorHandler([this](int code, const QString& text) { errors.emplace_back(code, text); });
}

void HostFormPrintTest::TearDown()
{
    // The run's queries belong to the form and are gone once it returns or raises.
    EXPECT_EQ(form.findChildren<db::Query*>(), QList<db::Query*>{form.Q_Nota_Entrada})
        << "a query of the run was not freed";
    EXPECT_TRUE(errors.empty()) << "engine error: " << errors.front().second.toStdString();
    PrintTest::TearDown();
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

void HostFormPrintTest::print(PrintEntryPoint entryPoint, double nota)
{
    entryPoint(&form, &printer, nota);
}

void answerItemLimit(ModalAnswers& answers)
{
    answers.then([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr) << "expected the item-limit message, got " << w->metaObject()->className();
        EXPECT_EQ(box->text(), QStringLiteral("A nota possui mais itens que o permitido!"));
        EXPECT_EQ(box->icon(), QMessageBox::Information);
        ASSERT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->buttons().first()->text(), QStringLiteral("OK"));
        box->buttons().first()->click();
    });
}

QString goldenPage(const QString& name)
{
    return readText(QStringLiteral(MAVREN_FIXTURES_DIR "/printing/") + name);
}

} // namespace mavren::test
