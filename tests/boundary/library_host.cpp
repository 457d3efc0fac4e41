/*
 * Loads libmavrenlib.so from the test program's folder once, through a function-local static, and
 * resolves DBSync and LibExit by name, throwing if the load or either lookup fails. The static
 * accessors read the library's state through platform singletons shared with it: the default
 * session's database found as "data_base", the LibraryApplication instance, and its
 * "siLangDispatcher_Main" child dispatcher. Each accessor returns null, or -1 for language(), when
 * what it looks for is absent. The file also defines writeHandOverRow for DbSession, with the same
 * mark rule as the DbClient version.
 */
#include "tests/boundary/library_host.h"

#include "platform/db/database.h"
#include "platform/db/session.h"
#include "platform/ui/language_dispatcher.h"
#include "platform/ui/library_application.h"
#include "tests/support/db_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace mavren::test {

void writeHandOverRow(DbSession& host, const QString& name, const QVariant& value, double order)
{
    host.run(
        QStringLiteral("INSERT INTO mavren.mavren_session (name, c_value, n_value) VALUES (:name, :c_value, :n_value)"),
        QVariantMap{
            {QStringLiteral("name"), name.startsWith(QStringLiteral("*BDE*")) ? name : QStringLiteral("*BDE*") + name},
            {QStringLiteral("c_value"), value},
            {QStringLiteral("n_value"), order}});
}

LibraryHost::LibraryHost()
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libmavrenlib.so"));
    // RTLD_NOW binds every symbol at load, so an unresolved one fails here rather than at a later
    // call. RTLD_LOCAL keeps the library's symbols out of global lookup.
    m_handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        throw std::runtime_error(std::string("dlopen: ") + ::dlerror());
    m_dbSync = reinterpret_cast<void (*)(void*, void*, void*)>(::dlsym(m_handle, "DBSync"));
    m_libExit = reinterpret_cast<void (*)()>(::dlsym(m_handle, "LibExit"));
    if (!m_dbSync || !m_libExit)
        throw std::runtime_error("libmavrenlib.so lacks DBSync or LibExit");
}

LibraryHost& LibraryHost::instance()
{
    // Built on first use, so every test shares one loaded library.
    static LibraryHost host;
    return host;
}

void LibraryHost::DBSync(void* handle)
{
    // Only the handle comes from the test; the other two arguments point to locals that live
    // through the call.
    int ignored1 = 1, ignored3 = 3;
    m_dbSync(&ignored1, handle, &ignored3);
}

void LibraryHost::LibExit()
{
    m_libExit();
}

mavren::db::Database* LibraryHost::libraryDatabase()
{
    return mavren::db::Session::defaultSession()->findDatabase(QStringLiteral("data_base"));
}

mavren::ui::LibraryApplication* LibraryHost::application()
{
    return mavren::ui::LibraryApplication::instance();
}

mavren::ui::LanguageDispatcher* LibraryHost::languageDispatcher()
{
    auto* app = application();
    return app ? app->findChild<mavren::ui::LanguageDispatcher*>(QStringLiteral("siLangDispatcher_Main")) : nullptr;
}

int LibraryHost::language()
{
    auto* dispatcher = languageDispatcher();
    // -1 stands apart from every language the tests expect, which range from 1 to 7.
    return dispatcher ? dispatcher->activeLanguage() : -1;
}

} // namespace mavren::test
