#include "framework/U_Datamodule_Library.h"

#include "platform/settings/installation_settings.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/format/number_format.h"
#include "platform/ui/event_guard.h"

QPointer<TDataModule_Library> DataModule_Library;

using mavren::settings::installationSetting;

TDataModule_Library::TDataModule_Library(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DataModule_Library"));

    Database1 = new mavren::db::Database(this);
    Database1->setObjectName(QStringLiteral("Database1"));
    Database1->setSession(mavren::db::Session::defaultSession());
    Database1->setDatabaseName(QStringLiteral("Data_Base"));
    // A settings file that others may read is refused here too, through the application's
    // error handling: loading the library must not end the host.
    mavren::ui::runGuarded(this, [this] {
        Database1->setParams(loadTimeParams());
        mavren::db::Query::setReadOnlyTimeout(mavren::settings::criterionTimeoutMilliseconds());
        // The library's own connections (a log-on of Database1's, the webhook client's); the
        // host's session has it from the host's log-on.
        mavren::db::Connection::setLockTimeout(mavren::settings::lockTimeoutMilliseconds());
    });
    Database1->setAfterConnect([this](mavren::db::Database& database) { Database1AfterConnect(database); });

    siLangDispatcher_Main = new mavren::ui::LanguageDispatcher(this);
    siLangDispatcher_Main->setActiveLanguage(mavren::ui::LanguageDispatcher::Portuguese);

    cxLocalizer = new mavren::ui::GridLocalizer(this);
    // The grids' own texts come from this module's translations while it lives.
    mavren::ui::GridLocalizer::setCurrent(cxLocalizer);

    // An error here is the create handler's: shown by the application object's handling, and
    // the module is still created.
    mavren::ui::runGuarded(this, [this] { DataModuleCreate(); });
}

TDataModule_Library::~TDataModule_Library() = default;

QStringList TDataModule_Library::loadTimeParams()
{
    return {
        QStringLiteral("SERVER NAME=") + installationSetting(QStringLiteral("MAVREN_SERVER_NAME")),
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=") + installationSetting(QStringLiteral("MAVREN_LOGIN_USER")),
        QStringLiteral("PASSWORD=") + installationSetting(QStringLiteral("MAVREN_LOGIN_PASSWORD")),
        QStringLiteral("DEFAULT COMPANY=1"),
    };
}

void TDataModule_Library::Database1AfterConnect(mavren::db::Database& database)
{
    mavren::settings::enableInstallationRole(database);

    mavren::db::Query query; // freed also when a statement fails
    query.setDatabase(&database);
    query.setSql(QStringLiteral("BEGIN MAVREN.SET_NLS_PARAMETERS; END;"));
    query.exec();

    query.setSql(QStringLiteral("BEGIN MAVREN.PKG_MAVREN.SET_EMPRESA(:empresa); END;"));
    query.paramByName(QStringLiteral("empresa"))
        .setAsFloat(mavren::format::strToFloatDef(database.param(QStringLiteral("DEFAULT COMPANY")), 1));
    query.exec();
}

void TDataModule_Library::DataModuleCreate()
{
    cxLocalizer->loadTranslationFile(mavren::ui::GridLocalizer::defaultPath());
}
