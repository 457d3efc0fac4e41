/*
 * Drives one print of an invoice through a library entry point and explains how it ended.
 * printInvoice stands the form on the invoice and writes any client or carrier choices into its
 * cached row. It records the printer's outputWritten signals while the entry point runs, then
 * classifies the attempt from what was written, how the call ended and what UnattendedAnswers saw.
 * describe turns that into a Portuguese sentence. UnattendedAnswers checks the active modal window
 * every 50 ms and, as configured, dismisses message boxes or answers the print set-up dialog.
 */
#include "host/invoice_printing.h"

#include "host/TF_Nota_Entrada.h"
#include "platform/db/abort.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

using mavren::print::CharacterPrinter;
using mavren::print::PrintOutput;

namespace {

// Queued: clicking inside the timer's own slot would start the window's follow-up (a nested
// modal loop) before the timer could fire again.
template <typename Action> void queue(const QPointer<QWidget>& target, Action action)
{
    // The action runs on a later pass of the event loop and is skipped if the window was destroyed
    // in between, since the QPointer is then null.
    QMetaObject::invokeMethod(
        target,
        [target, action] {
            if (target)
                action(target.data());
        },
        Qt::QueuedConnection);
}

void pick(mavren::db::Query& invoice, const char* field, std::optional<double> value, bool onlyWhereEmpty)
{
    mavren::db::Field& shown = invoice.fieldByName(QLatin1String(field));
    // Nothing changes when no value was chosen, or when onlyWhereEmpty keeps a value the row
    // already has. The query enters edit state only on the first field changed, because the second
    // pick finds it already editing.
    if (!value || (onlyWhereEmpty && !shown.isNull()))
        return;
    if (invoice.state() == mavren::db::Query::State::Browse)
        invoice.edit();
    shown.setAsFloat(*value);
}

void putChoices(TF_Nota_Entrada& form, const InvoiceFormChoices& choices)
{
    mavren::db::Query& invoice = *form.Q_Nota_Entrada;
    pick(invoice, "codigo_cliente", choices.cliente, choices.onlyWhereEmpty);
    pick(invoice, "sequencial_transportadora", choices.transportadora, choices.onlyWhereEmpty);
    // Posted only when a pick put the row in edit; the change then waits in the query's cache.
    if (invoice.state() != mavren::db::Query::State::Browse)
        invoice.post();
}

bool exists(mavren::db::Query& invoice, const QStringList& sql, const char* key)
{
    const mavren::db::Field& value = invoice.fieldByName(QLatin1String(key));
    // A null key counts as missing without asking the server.
    if (value.isNull())
        return false;
    mavren::db::Query query;
    query.setDatabase(invoice.database());
    query.setSql(sql);
    query.paramByName(QStringLiteral("CHAVE")).setAsFloat(value.asFloat());
    query.open();
    return !query.isEmpty();
}

// What a layout needs of the invoice and may not find: its category (every layout), else its
// counterpart (the supplier or the client, each with its entity) and, for the layouts that take
// it from the form, its carrier. Read from the form's row, which holds the client and carrier
// picked there.
QStringList lacksOf(TF_Nota_Entrada& form)
{
    mavren::db::Query& invoice = *form.Q_Nota_Entrada;
    QStringList lacks;
    // A missing category ends the check with that finding alone. Otherwise every other missing
    // item is listed, for example "sem fornecedor", "sem transportadora".
    if (!exists(invoice,
                {QStringLiteral("SELECT 1 FROM MAVREN_MAT.CATEGORIA_NOTA_ENTRADA"),
                 QStringLiteral("WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :CHAVE")},
                "SEQUENCIAL_CATEGORIA_ENTRADA"))
        return {QStringLiteral("sem categoria")};
    if (!exists(invoice,
                {QStringLiteral("SELECT 1 FROM MAVREN_MAT.FORNECEDOR F, MAVREN_VEN.ENTIDADE E"),
                 QStringLiteral("WHERE F.CODIGO_FORNECEDOR = :CHAVE AND E.ID_ENTIDADE = F.ID_ENTIDADE")},
                "CODIGO_FORNECEDOR"))
        lacks << QStringLiteral("sem fornecedor");
    if (!exists(invoice,
                {QStringLiteral("SELECT 1 FROM MAVREN_FIN.CLIENTE CL, MAVREN_VEN.ENTIDADE E"),
                 QStringLiteral("WHERE CL.CODIGO_CLIENTE = :CHAVE AND E.ID_ENTIDADE = CL.ID_ENTIDADE")},
                "CODIGO_CLIENTE"))
        lacks << QStringLiteral("sem cliente");
    if (!exists(invoice,
                {QStringLiteral("SELECT 1 FROM MAVREN_VEN.TRANSPORTADORA"),
                 QStringLiteral("WHERE SEQUENCIAL_TRANSPORTADORA = :CHAVE")},
                "SEQUENCIAL_TRANSPORTADORA"))
        lacks << QStringLiteral("sem transportadora");
    return lacks;
}

} // namespace

const QList<const char*>& printEntryPoints()
{
    // The demo command visits the layouts in this order.
    static const QList<const char*> names = {
        "ex_ImpressaoNotaEntradaLintavo",
        "ex_imprime_nota_entrada_quenrol",
        "ex_ImpressaoNotaEntradaTelvunaPirsoke",
        "ex_imprime_nota_entrada_holdrave",
        "ex_ImprimeNotaEntradaHoldraveNovo",
        "ex_imprime_nota_entrada_vesparo",
        "ex_imprime_nota_entrada_vesparo_continuo",
        "ex_imprime_nota_entrada_vesparo_plemba",
        "ex_imprime_nota_entrada_vesparo_yendral",
        "ex_imprime_nota_entrada_vesparo_fossel",
        "ex_imprime_nota_entrada_vesparo_ulmeth",
        "ex_imprime_nota_entrada_osquineCP",
        "ex_imprime_nota_entrada_nadrumel",
        "ex_imprime_nota_entrada_brunsel",
        "ex_ImprimeNotaEntradaKelmo",
        "ex_imprime_nota_entrada_tavrick",
        "ex_imprime_nota_entrada_merlune",
        "ex_imprime_nota_entrada_sapdorin",
    };
    return names;
}

bool hasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

UnattendedAnswers::UnattendedAnswers(bool messages, std::optional<bool> setupOk, bool echo)
    : m_answerMessages(messages), m_setupOk(setupOk), m_echo(echo)
{
    // The timer is serviced by whatever event loop is running, including the modal loops the
    // layouts open, so each tick can see the window they show.
    QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
    m_timer.start(50);
}

void UnattendedAnswers::clear()
{
    // m_answered is kept across attempts, so a window that was already answered is not answered
    // twice.
    m_messages.clear();
    m_setupCancelled = false;
    m_previewShown = false;
}

void UnattendedAnswers::answer()
{
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    // A window answered on an earlier tick is skipped while its queued click is pending or while
    // it stays open.
    if (!modal || modal == m_answered)
        return;
    // With m_answerMessages off, a message box is left alone and falls through to the preview and
    // set-up checks below.
    if (auto* box = qobject_cast<QMessageBox*>(modal.data()); box && m_answerMessages) {
        m_answered = modal;
        m_messages << box->text();
        if (m_echo)
            std::fprintf(stderr, "mavren-host: %s\n", box->text().toLocal8Bit().constData());
        queue(modal, [](QWidget* w) {
            auto* shown = static_cast<QMessageBox*>(w);
            // A Yes/No box whose default is No is answered No. A box with neither a default nor an
            // escape button is rejected.
            QAbstractButton* button = shown->defaultButton() ? shown->defaultButton() : shown->escapeButton();
            if (button)
                button->click();
            else
                shown->reject();
        });
        return;
    }
    // The engine's preview, known by its close button, is the user's to print from or close.
    if (modal->findChild<QPushButton*>(QStringLiteral("fecharButton")))
        m_previewShown = true;
    // The engine's set-up dialog, known by its buttons.
    if (m_setupOk && qobject_cast<QDialog*>(modal.data()) && modal->findChild<QPushButton*>(QStringLiteral("okButton"))
        && modal->findChild<QPushButton*>(QStringLiteral("cancelButton"))) {
        m_answered = modal;
        const bool confirm = *m_setupOk;
        m_setupCancelled = m_setupCancelled || !confirm;
        queue(modal, [confirm](QWidget* w) {
            w->findChild<QPushButton*>(confirm ? QStringLiteral("okButton") : QStringLiteral("cancelButton"))->click();
        });
    }
}

PrintAttempt printInvoice(PrintEntryPoint entryPoint, TF_Nota_Entrada& form, CharacterPrinter& printer,
                          double sequencial, UnattendedAnswers& answers, const InvoiceFormChoices& choices)
{
    PrintAttempt attempt;
    // The messages and set-up state of the previous invoice are dropped before this one starts.
    answers.clear();
    // An unknown sequence returns before any choice is written or the entry point runs.
    if (!form.openInvoice(sequencial)) {
        attempt.outcome = PrintAttempt::NotFound;
        return attempt;
    }
    putChoices(form, choices);
    // The connection is removed afterwards, so a printer reused for the next invoice does not
    // append to this stack-local attempt.
    const QMetaObject::Connection listening = QObject::connect(
        &printer, &CharacterPrinter::outputWritten,
        [&attempt](const PrintOutput& output, int) { attempt.written.append(output); });
    try {
        entryPoint(&form, &printer, sequencial);
        // A normal return is provisionally NothingToPrint; any written output turns it into
        // Printed below.
        attempt.outcome = PrintAttempt::NothingToPrint;
    } catch (const mavren::Abort&) {
        attempt.outcome = PrintAttempt::Stopped;
    } catch (const std::exception& e) {
        attempt.outcome = PrintAttempt::Failed;
        attempt.error = QString::fromUtf8(e.what());
    }
    QObject::disconnect(listening);
    // Any output without an exception counts as Printed, even after an Abort. Next, a set-up
    // Cancel explains a silent return or an Abort, and then a shown preview explains a silent
    // return. Failed keeps its outputs, so describe can name the pages already sent.
    if (attempt.outcome != PrintAttempt::Failed && !attempt.written.isEmpty())
        attempt.outcome = PrintAttempt::Printed;
    else if ((attempt.outcome == PrintAttempt::NothingToPrint || attempt.outcome == PrintAttempt::Stopped)
             && answers.setupCancelled())
        attempt.outcome = PrintAttempt::Cancelled; // a layout may stop silently at the Cancel
    else if (attempt.outcome == PrintAttempt::NothingToPrint && answers.previewShown())
        attempt.outcome = PrintAttempt::PreviewClosed;
    // Only an unexplained NothingToPrint looks for missing invoice data, reading the form's row
    // with the choices already in it.
    if (attempt.outcome == PrintAttempt::NothingToPrint) {
        try {
            attempt.lacks = lacksOf(form);
        } catch (const std::exception&) {
            // Only an explanation: without it the attempt is said as it is.
        }
    }
    return attempt;
}

QString whereWritten(const PrintOutput& output)
{
    // A system printer is named as a queue and a file by its path, for example "em
    // demo-out/x/12.pdf".
    return output.kind == PrintOutput::SystemPrinter ? QStringLiteral("na fila %1").arg(output.target)
                                                     : QStringLiteral("em %1").arg(output.target);
}

QString describe(const PrintAttempt& attempt, const QString& nota)
{
    QStringList places;
    for (const PrintOutput& output : attempt.written)
        places << whereWritten(output);
    // A print to two files gives, for example, "nota 12 impressa em a.txt, em b.pdf".
    switch (attempt.outcome) {
    case PrintAttempt::Printed:
        return QStringLiteral("nota %1 impressa %2").arg(nota, places.join(QStringLiteral(", ")));
    case PrintAttempt::NotFound:
        return QStringLiteral("nota %1 não encontrada, nada impresso").arg(nota);
    case PrintAttempt::NothingToPrint:
        if (!attempt.lacks.isEmpty())
            return QStringLiteral(
                       "nota %1 não impressa: o layout não encontrou o que imprimir (nota %2), nada impresso")
                .arg(nota, attempt.lacks.join(QStringLiteral(", ")));
        return QStringLiteral("nota %1 não impressa: o layout não encontrou o que imprimir, nada impresso").arg(nota);
    case PrintAttempt::Cancelled:
        return QStringLiteral("nota %1: impressão cancelada na configuração da impressora, nada impresso").arg(nota);
    case PrintAttempt::PreviewClosed:
        return QStringLiteral("nota %1: visualização fechada sem imprimir, nada impresso").arg(nota);
    case PrintAttempt::Stopped:
        return QStringLiteral("nota %1: nada impresso").arg(nota);
    case PrintAttempt::Failed:
        // A failure after some output also says where those pages went.
        if (places.isEmpty())
            return QStringLiteral("nota %1: %2").arg(nota, attempt.error);
        return QStringLiteral("nota %1: %2 (páginas enviadas %3 antes do erro)")
            .arg(nota, attempt.error, places.join(QStringLiteral(", ")));
    }
    return {};
}
