#pragma once

#include "platform/host_forms/TF_Nota_Entrada.h"
#include "platform/print/character_printer.h"
#include "printing/print_entry_points.h"
#include "tests/printing/page_positions.h"
#include "tests/printing/print_session.h"

#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace mavren::test {

// A print test of the layouts that take the client and carrier from the host's invoice form:
// the form, a print component that has shown its set-up dialog before and has nobody at its
// preview (so that the preview prints at once), and the page it writes.
class HostFormPrintTest : public PrintTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stands the form on the invoice, as the host does before it calls the entry point.
    void standOn(double nota);
    // Picks a carrier or client on the form's row, posted into its cache and not saved.
    void pickOnForm(const char* field, double value);
    void print(PrintEntryPoint entryPoint, double nota);

    QString path(const QString& name) const { return dir.filePath(name); }
    QString page() const { return readText(path(QStringLiteral("nota.txt"))); }
    bool printed() const { return QFile::exists(path(QStringLiteral("nota.txt"))); }

    QTemporaryDir dir;
    TF_Nota_Entrada form;
    print::CharacterPrinter printer;
    std::vector<std::pair<int, QString>> errors;
};

// Expects the item-limit message box, and presses its OK.
class ModalAnswers;
void answerItemLimit(ModalAnswers& answers);

// A golden page under tests/fixtures/printing/.
QString goldenPage(const QString& name);

} // namespace mavren::test
