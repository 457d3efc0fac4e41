#pragma once

#include "platform/print/character_printer.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

class TF_Nota_Entrada;

// How the stand-in host prints an invoice through a print entry point, and tells what came of it.
using PrintEntryPoint = void (*)(QObject* owner, mavren::print::CharacterPrinter* printer, double sequencial);

// The library's print entry points, as the host's invoice form offers them.
const QList<const char*>& printEntryPoints();

// Offscreen (no display): nothing can be shown, so no window may wait for a user.
bool hasDisplay();

// Answers the modal windows of a run that nobody is watching. A message box's text is kept (and
// written to standard error when `echo` is on) and its default button pressed; the printer
// set-up dialog is answered OK, or Cancel when asked for, so that every Cancel path can be run
// from the command line.
class UnattendedAnswers {
public:
    // `messages`: answer message boxes; `setupOk`: answer set-up dialogs (none: leave them).
    UnattendedAnswers(bool messages, std::optional<bool> setupOk, bool echo);

    // What the boxes said, whether a set-up dialog was cancelled and whether the engine's
    // preview showed, since the last clear().
    QStringList messages() const { return m_messages; }
    bool setupCancelled() const { return m_setupCancelled; }
    bool previewShown() const { return m_previewShown; }
    void clear();

private:
    void answer();

    QTimer m_timer;
    QPointer<QWidget> m_answered;
    bool m_answerMessages;
    std::optional<bool> m_setupOk;
    bool m_echo;
    QStringList m_messages;
    bool m_setupCancelled = false;
    bool m_previewShown = false;
};

struct PrintAttempt {
    enum Outcome {
        Printed,        // pages went out (a silent stop after them changes nothing)
        NotFound,       // no such invoice
        NothingToPrint, // the layout found nothing to print for it
        Cancelled,      // Cancel in the set-up dialog
        PreviewClosed,  // the preview was closed without printing from it
        Stopped,        // a silent stop before any output (the item limit); its message was shown
        Failed,         // an error, in `error`
    };
    Outcome outcome = NothingToPrint;
    QList<mavren::print::PrintOutput> written;
    QString error;
    // For NothingToPrint: what the invoice, as the form shows it, lacks of what layouts look
    // for ("sem categoria", "sem cliente", ...); empty when it lacks none of them.
    QStringList lacks;
};

// What the user has picked on the invoice form before printing and not saved: the client and
// the carrier the form shows for the invoice, in place of the invoice's own.
struct InvoiceFormChoices {
    std::optional<double> cliente;
    std::optional<double> transportadora;
    bool onlyWhereEmpty = false; // pick them only where the invoice names none
};

// Stands `form` on the invoice, puts `choices` into its row (posted into its cache, not saved)
// and calls the entry point with `printer`, catching what it raises.
PrintAttempt printInvoice(PrintEntryPoint entryPoint, TF_Nota_Entrada& form, mavren::print::CharacterPrinter& printer,
                          double sequencial, UnattendedAnswers& answers, const InvoiceFormChoices& choices = {});

// What the host says of an attempt, for the invoice `nota` as the user typed it: "nota 4001
// impressa em nota.txt", "nota 4999 não encontrada, nada impresso", ...
QString describe(const PrintAttempt& attempt, const QString& nota);
// "em FILE" or "na fila QUEUE".
QString whereWritten(const mavren::print::PrintOutput& output);
