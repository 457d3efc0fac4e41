/*
 * Builds the exception a layout's entry point raises when this build lacks that layout; its
 * message names the layout, which layout() also returns.
 */
#include "printing/layout_unavailable.h"

namespace mavren::printing {

LayoutUnavailable::LayoutUnavailable(const QString& layout)
    : std::runtime_error(
          QStringLiteral("O layout de impressão %1 não está disponível nesta versão da biblioteca.")
              .arg(layout)
              .toStdString())
    , m_layout(layout)
{
}

} // namespace mavren::printing
