#include "platform/ui/library_application.h"

#include "platform/db/abort.h"
#include "platform/ui/message_box.h"

#include <QWidget>

#include <stdexcept>

namespace mavren::ui {

namespace {
QPointer<LibraryApplication> g_instance;

// Turns whatever was thrown into something with a message.
template <class F> void withException(std::exception_ptr error, F&& use)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        use(e);
    } catch (...) {
        use(LibraryApplication::unknownError());
    }
}

bool isAbort(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Abort&) {
        return true;
    } catch (...) {
        return false;
    }
}
} // namespace

std::runtime_error LibraryApplication::unknownError()
{
    return std::runtime_error("Erro desconhecido.");
}

LibraryApplication::LibraryApplication(QObject* parent) : QObject(parent)
{
    g_instance = this;
}

LibraryApplication::~LibraryApplication()
{
    for (auto it = m_forms.rbegin(); it != m_forms.rend(); ++it)
        delete it->data();
    m_forms.clear();
}

LibraryApplication* LibraryApplication::instance()
{
    return g_instance.data();
}

void LibraryApplication::adoptObject(QObject* object)
{
    if (!object)
        return;
    if (object->isWidgetType()) {
        // A QWidget cannot have a QObject parent; the object keeps it in a list instead.
        auto* form = static_cast<QWidget*>(object);
        form->setAttribute(Qt::WA_QuitOnClose, false);
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        m_forms.removeAll(nullptr);
        if (!m_forms.contains(form))
            m_forms.append(form);
    } else {
        object->setParent(this);
    }
}

QList<QWidget*> LibraryApplication::forms() const
{
    QList<QWidget*> alive;
    for (const auto& form : m_forms)
        if (form)
            alive.append(form.data());
    return alive;
}

void LibraryApplication::createHandle()
{
    m_handleAllocated = true;
}

void LibraryApplication::setExceptionHandler(ExceptionHandler handler)
{
    m_handler = std::move(handler);
}

void LibraryApplication::handleException(QObject* sender, std::exception_ptr error) noexcept
{
    if (!error || isAbort(error))
        return;
    try {
        if (!m_handler || m_handling) {
            // While the handler is busy with one error, a second one raised inside its own
            // window is shown plainly rather than recursing into it.
            withException(error, [](const std::exception& e) { showException(e); });
            return;
        }
        m_handling = true;
        try {
            withException(error, [&](const std::exception& e) { m_handler(sender, e); });
        } catch (...) {
            const std::exception_ptr handlerError = std::current_exception();
            m_handling = false;
            // The handler failed: the user still sees the error it was given, then its own.
            withException(error, [](const std::exception& e) { showException(e); });
            if (!isAbort(handlerError))
                withException(handlerError, [](const std::exception& e) { showException(e); });
            return;
        }
        m_handling = false;
    } catch (...) {
        // Nothing may leave towards Qt's event loop.
        m_handling = false;
    }
}

void LibraryApplication::showException(const std::exception& error)
{
    messageBox(MessageKind::Error, QString(), QString::fromUtf8(error.what()));
}

} // namespace mavren::ui
