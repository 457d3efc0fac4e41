#pragma once

// What the tests of the material editor's code fields and row dialogs share: the registers
// their codes point at, the library's search dialogs, typing a code as a user does and picking
// a row in a search.
#include "tests/supplies/supplies_fixture.h"

#include <QList>
#include <QPair>
#include <QString>

namespace mavren::ui {
class DataEdit;
} // namespace mavren::ui

namespace mavren::test::supplies {

// Beyond createRegisters(): company 2 with storeroom 3 and a return type that reuses company
// 1's code 1; the login's company 1; identification 2, brands 1 and 2, fiscal class 3402, ICMS
// group 20, genres 48 and 84, NF-e classes 101 and 102, lines 01 and 02, unit CX; addresses of
// storeroom 1 (active, inactive, Null status); suppliers 1 and 2; families 1 and 2 complete
// (every default the family editor requires), family 3 complete with every default a new
// material takes over, family 4 incomplete and without an EFD type; the stand-in product table
// mavren_ven.t_produto_lookup. Once per program.
void createEditorRegisters(bases::Observer& observer);

// A field's value as text ("" for Null).
using Values = QList<QPair<QString, QString>>;

class EditorTest : public SuppliesTest {
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    TF_SuprimentosDetalhe* editor() { return list->F_SuprimentosDetalhe; }
    void clickListButton(const char* name);

    // Types `text` over the field's text (clears it for an empty one) and leaves the field for
    // `next`, a control without an exit of its own, so that no other field's rule runs.
    static void typeAndLeave(mavren::ui::DataEdit* edit, const QString& text, QWidget* next);
    // The same, leaving for the item's name.
    void typeAndLeave(mavren::ui::DataEdit* edit, const QString& text);

    QString value(const QString& field);
    void expectValues(const Values& expected, const char* label, const char* when);
};

// Puts the current row of a search dialog on the row whose `column` reads `code`, as a click
// on its line does.
void pointAt(QWidget* searchDialog, const QString& code, const QString& column = QStringLiteral("Código"));

} // namespace mavren::test::supplies
