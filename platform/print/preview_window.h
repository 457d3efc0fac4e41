#pragma once

#include "platform/print/page.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace mavren::print {

// The engine's preview: the report's pages one at a time, with page turning, a print button
// that sends them to the engine's output and a close button. Object names for tests:
// "pagina" (the page image), "paginaLabel", "anteriorButton", "proximaButton",
// "imprimirButton", "fecharButton".
class PrintPreviewWindow : public QDialog {
    Q_OBJECT
public:
    PrintPreviewWindow(QList<Page> pages, PageFormat format, std::function<void()> print, QWidget* parent = nullptr);

    int currentPage() const { return m_current; }
    // The error of the last print from the window, when it failed and no later print succeeded.
    const std::optional<QString>& failure() const { return m_failure; }

private:
    void showPage(int index);
    void printPages();

    QList<Page> m_pages;
    PageFormat m_format;
    std::function<void()> m_print;
    int m_current = 0;
    std::optional<QString> m_failure;
    QLabel* m_image;
    QLabel* m_pageLabel;
    QPushButton* m_previous;
    QPushButton* m_next;
};

} // namespace mavren::print
