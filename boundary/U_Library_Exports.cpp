#include "boundary/U_Library_Exports.h"

#include "boundary/library_main.h"
#include "boundary/units_loader.h"
#include "framework/U_Datamodule_Library.h"
#include "framework/U_Global_Routines.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"
#include "platform/ui/library_application.h"

#include <stdexcept>

namespace {

// Adopts the host's connection without logging on and without the after-connect statements.
// The connection must belong to the database's own session.
void bindHostHandle(mavren::db::Database& database, mavren::db::Connection* connection)
{
    using mavren::db::DatabaseError;
    if (!connection)
        throw DatabaseError(DatabaseError::Kind::Other, QStringLiteral("Invalid database handle"));
    if (!database.session() || connection->sessionName() != database.session()->name())
        throw DatabaseError(DatabaseError::Kind::Other, QStringLiteral("Database handle owned by a different session"));
    database.adoptConnection(connection);
}

QStringList parameterLines(const QString& text)
{
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // after the line break that ends the last line
    return lines;
}

} // namespace

MAVREN_ENTRY_POINT void DBSync(void*, void* handle, void*)
{
    mavren::ui::LibraryApplication* application = libraryApplication();
    if (!application || !DataModule_Library)
        throw std::logic_error("DBSync: the library was not loaded or LibExit was already called");
    auto* connection = static_cast<mavren::db::Connection*>(handle);
    mavren::db::Database& database = *DataModule_Library->Database1;

    application->createHandle();
    installLibraryExceptionHandler();
    database.close(); // closes every dataset attached first
    bindHostHandle(database, connection);
    const QString lines = LeParametrosSessaoBDE();
    database.close(); // releases the adopted handle; the host's connection stays open
    database.setParams(parameterLines(lines));
    bindHostHandle(database, connection);
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(
        mavren::ui::LanguageDispatcher::languageFromParameter(database.param(QStringLiteral("LANGUAGE"))));
}

MAVREN_ENTRY_POINT void LibExit()
{
    freeModuleInstances();
    dxUnitsLoader().finalize();
}
