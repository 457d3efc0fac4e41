/*
 * A modal dialog that reads the engine's current choices into its widgets at construction; apply()
 * writes the widgets' values back into an engine. The list of outputs is copied once at
 * construction, so printer combo indexes and m_outputs indexes match until apply(). A last page of
 * 0, meaning "to the end", is shown as maxPages and turned back into 0 on apply.
 */
#include "platform/print/setup_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mavren::print {

namespace {
constexpr int maxPages = 9999;
}

PrintSetupDialog::PrintSetupDialog(const CharacterPrinter& printer, QWidget* parent)
    : QDialog(parent), m_outputs(printer.availableOutputs())
{
    setWindowTitle(QStringLiteral("Configurar impressão"));
    setModal(true);

    m_printer = new QComboBox(this);
    m_printer->setObjectName(QStringLiteral("impressora"));
    for (const PrintOutput& output : m_outputs)
        m_printer->addItem(output.caption());
    // indexOf() gives -1 when the engine's output is not in the list, and max() then selects the
    // first entry.
    m_printer->setCurrentIndex(std::max<int>(0, int(m_outputs.indexOf(printer.output()))));

    m_model = new QComboBox(this);
    m_model->setObjectName(QStringLiteral("modelo"));
    // Each item stores its PrinterModel as int data, which apply() casts back; the text is only a
    // caption.
    m_model->addItem(QStringLiteral("Epson ESC/P (matricial)"), int(PrinterModel::EscP));
    m_model->addItem(QStringLiteral("Genérica (somente texto)"), int(PrinterModel::PlainText));
    m_model->setCurrentIndex(printer.printerModel() == PrinterModel::PlainText ? 1 : 0);

    m_copies = new QSpinBox(this);
    m_copies->setObjectName(QStringLiteral("copias"));
    m_copies->setRange(1, 999);
    // QSpinBox clamps an engine value outside 1 to 999 into that range.
    m_copies->setValue(printer.copies());

    m_allPages = new QRadioButton(QStringLiteral("Todas"), this);
    m_allPages->setObjectName(QStringLiteral("todasPaginas"));
    m_pageRange = new QRadioButton(QStringLiteral("De"), this);
    m_pageRange->setObjectName(QStringLiteral("intervaloPaginas"));
    m_firstPage = new QSpinBox(this);
    m_firstPage->setObjectName(QStringLiteral("paginaInicial"));
    m_firstPage->setRange(1, maxPages);
    m_firstPage->setValue(printer.firstPage());
    m_lastPage = new QSpinBox(this);
    m_lastPage->setObjectName(QStringLiteral("paginaFinal"));
    m_lastPage->setRange(1, maxPages);
    // An open-ended range (0) shows as the highest page, so the spin box always holds a real
    // number.
    m_lastPage->setValue(printer.lastPage() > 0 ? printer.lastPage() : maxPages);
    // Any range other than "from page 1 to the end" checks "De". Both buttons end up in the same
    // group box, which makes them exclusive.
    const bool ranged = printer.firstPage() > 1 || printer.lastPage() > 0;
    m_allPages->setChecked(!ranged);
    m_pageRange->setChecked(ranged);

    m_preview = new QCheckBox(QStringLiteral("Visualizar antes de imprimir"), this);
    m_preview->setObjectName(QStringLiteral("visualizar"));
    m_preview->setChecked(printer.preview());

    auto* pages = new QGroupBox(QStringLiteral("Páginas"), this);
    auto* pagesLayout = new QHBoxLayout(pages);
    pagesLayout->addWidget(m_allPages);
    pagesLayout->addWidget(m_pageRange);
    pagesLayout->addWidget(m_firstPage);
    pagesLayout->addWidget(new QLabel(QStringLiteral("até"), pages));
    pagesLayout->addWidget(m_lastPage);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Impressora:"), m_printer);
    form->addRow(QStringLiteral("Modelo:"), m_model);
    form->addRow(QStringLiteral("Cópias:"), m_copies);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(pages);
    layout->addWidget(m_preview);
    layout->addWidget(buttons);
}

void PrintSetupDialog::apply(CharacterPrinter& printer) const
{
    const int index = m_printer->currentIndex();
    // With no outputs the combo's index is -1, and the engine's output is left as it was.
    if (index >= 0 && index < m_outputs.size())
        printer.setOutput(m_outputs.at(index));
    printer.setPrinterModel(PrinterModel(m_model->currentData().toInt()));
    printer.setCopies(m_copies->value());
    // Choosing the highest page restores the open end: a range of 3 to 9999 is applied as
    // setPageRange(3, 0). "Todas" always applies 1 to the end.
    if (m_pageRange->isChecked())
        printer.setPageRange(m_firstPage->value(), m_lastPage->value() >= maxPages ? 0 : m_lastPage->value());
    else
        printer.setPageRange(1, 0);
    printer.setPreview(m_preview->isChecked());
}

} // namespace mavren::print
