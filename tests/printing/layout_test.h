#pragma once

#include "platform/db/query.h"
#include "platform/print/character_printer.h"
#include "printing/print_entry_points.h"
#include "tests/support/ui/modal_helper.h"
#include "tests/printing/print_session.h"
#include "tests/support/pdf_text.h"

#include <QFile>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace mavren::test {

// A layout test: a print component that has shown its set-up dialog before (Tag 1), writing
// its pages as text into a folder of the test; engine errors are collected and fail the test.
class LayoutTest : public PrintTest {
protected:
    void SetUp() override;
    void TearDown() override;

    QString path(const QString& name) const { return dir.filePath(name); }
    // The text capture of the last run, and whether the run wrote one.
    QString page() const;
    bool printed() const;
    void removePage();
    // The entry point on this test's owner and print component.
    void print(PrintEntryPoint entry, double sequencial) { entry(&owner, &printer, sequencial); }
    // A run that the item limit refuses (after a confirmed set-up dialog when `setupFirst`): its
    // message, the silent stop, nothing printed or marked, the engine closed for the next run.
    void expectRefusedByItemLimit(PrintEntryPoint entry, double sequencial, bool setupFirst = false);
    // A run that a form which does not turn pages refuses, its items and observations needing
    // `needed` of its `fitting` lines: the message, the silent stop, nothing printed or marked.
    void expectRefusedAsTooLong(PrintEntryPoint entry, double sequencial, int fitting, int needed);

    QTemporaryDir dir;
    QObject owner;
    print::CharacterPrinter printer;
    std::vector<std::pair<int, QString>> errors;
};

// Expects the item limit's message box next and presses its OK.
void answerItemLimit(ModalHelper& answers);
// Expects the refusal of a form that holds `fitting` lines of items and observations, for an
// invoice that needs `needed`, next and presses its OK.
void answerTooManyLines(ModalHelper& answers, int fitting, int needed);
// Expects the printer set-up dialog next and presses OK or Cancel.
void answerSetup(ModalHelper& answers, bool ok = true);

// HORA_ENTRADA is the server's time of printing: a golden page holds "HH:MM:SS" in its place.
QString withFixedTime(QString text);
QByteArray withFixedTime(const QByteArray& bytes);

// A text page (or a PDF's text, tests/support/pdf_text.h) reduced to its non-empty lines with
// runs of blanks folded, so that the two can be compared.
QString foldedText(const QString& text);

} // namespace mavren::test
