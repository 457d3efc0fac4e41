#pragma once

#include <QString>

#include <stdexcept>

namespace mavren::printing {

// Raised by the entry point of a layout that this build of the library does not carry.
class LayoutUnavailable : public std::runtime_error {
public:
    explicit LayoutUnavailable(const QString& layout);
    QString layout() const { return m_layout; }

private:
    QString m_layout;
};

} // namespace mavren::printing
