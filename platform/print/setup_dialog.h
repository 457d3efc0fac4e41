#pragma once

#include "platform/print/character_printer.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;

namespace mavren::print {

// The engine's modal set-up dialog: printer, printer model, copies, pages and preview, shown
// with the engine's current choices. Children carry object names for tests: "impressora",
// "modelo", "copias", "todasPaginas", "intervaloPaginas", "paginaInicial", "paginaFinal",
// "visualizar", "okButton", "cancelButton".
class PrintSetupDialog : public QDialog {
    Q_OBJECT
public:
    PrintSetupDialog(const CharacterPrinter& printer, QWidget* parent = nullptr);

    // Writes the choices into the engine.
    void apply(CharacterPrinter& printer) const;

private:
    QList<PrintOutput> m_outputs;
    QComboBox* m_printer;
    QComboBox* m_model;
    QSpinBox* m_copies;
    QRadioButton* m_allPages;
    QRadioButton* m_pageRange;
    QSpinBox* m_firstPage;
    QSpinBox* m_lastPage;
    QCheckBox* m_preview;
};

} // namespace mavren::print
