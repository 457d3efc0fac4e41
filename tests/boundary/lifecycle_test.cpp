// Load, DBSync and LibExit in their order, through the real library loaded with dlopen. The
// library is loaded once per program, so these tests run in the order written.
#include "tests/support/db_session.h"
#include "tests/boundary/library_host.h"

#include "platform/db/database.h"
#include "platform/db/session.h"
#include "platform/ui/language_dispatcher.h"
#include "platform/ui/library_application.h"

#include "tests/support/test_database.h"

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

using mavren::test::DbSession;
using mavren::test::LibraryHost;

namespace {

// Looks the data module up by object name among the application object's children. It returns null
// instead of failing while no application object exists, so the asserts that use it can report the
// gap.
QObject* dataModule()
{
    auto* app = LibraryHost::application();
    return app ? app->findChild<QObject*>(QStringLiteral("DataModule_Library")) : nullptr;
}

TEST(Lifecycle, LoadCreatesTheDataModuleClosedWithItsLoadTimeParameters)
{
    // The first call loads the library. Every later test in this file works on that same loaded
    // library, so this test has to run first.
    LibraryHost::instance();

    ASSERT_NE(LibraryHost::application(), nullptr);
    ASSERT_NE(dataModule(), nullptr);
    auto* database = LibraryHost::libraryDatabase();
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->databaseName(), QStringLiteral("Data_Base"));
    EXPECT_EQ(database->session()->name(), QStringLiteral("Default"));
    EXPECT_FALSE(database->isOpen());
    const QStringList params = database->params();
    // Of the 21 load-time parameters, only the first, the one at index 6 and the last are checked
    // by text. The user name is compared with the test settings.
    ASSERT_EQ(params.size(), 21);
    EXPECT_TRUE(params.first().startsWith(QStringLiteral("SERVER NAME=")));
    EXPECT_EQ(params.at(6), QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"));
    EXPECT_EQ(params.last(), QStringLiteral("DEFAULT COMPANY=1"));
    EXPECT_EQ(database->param(QStringLiteral("USER NAME")),
              QString::fromStdString(mavren::test::TestDatabase::setting("MAVREN_LOGIN_USER")));
    EXPECT_EQ(LibraryHost::language(), 1);
    EXPECT_FALSE(LibraryHost::application()->handleAllocated());
    EXPECT_FALSE(LibraryHost::application()->hasExceptionHandler()) << "the platform's default handling until DBSync";
}

TEST(Lifecycle, DBSyncBindsTheHostsSessionAndInstallsTheErrorHandler)
{
    auto host = DbSession::host();
    // A LANGUAGE row of "2" is handed over before DBSync. The language read after Load was 1, so a
    // 2 afterwards shows that DBSync read the row.
    mavren::test::writeHandOverRow(*host, QStringLiteral("LANGUAGE"), QStringLiteral("2"), 1);

    LibraryHost::instance().DBSync(host->connection());

    EXPECT_TRUE(LibraryHost::application()->handleAllocated());
    EXPECT_TRUE(LibraryHost::application()->hasExceptionHandler());
    EXPECT_EQ(LibraryHost::language(), 2);
    // Pointer equality: the library's database uses the host's own connection object, not a copy
    // or a second connection.
    EXPECT_EQ(LibraryHost::libraryDatabase()->connection(), host->connection());
}

TEST(Lifecycle, LibExitFreesTheDataModuleAndASecondCallFreesNothing)
{
    auto host = DbSession::host();
    LibraryHost::instance().DBSync(host->connection());
    // The QPointer becomes null when the module is destroyed, so the later check cannot touch a
    // dangling pointer.
    QPointer<QObject> module = dataModule();
    ASSERT_TRUE(module);

    // The module-wide instances by name, and the order in which they go.
    auto* app = LibraryHost::application();
    const QStringList freed{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_Erro",
                            "DataModule_Library"};
    QStringList order;
    for (const QString& name : freed) {
        QObject* object = app->findChild<QObject*>(name);
        if (!object) {
            // An instance that is not a child with that name is looked for among the application's
            // forms by object name.
            for (QWidget* form : app->forms())
                if (form->objectName() == name)
                    object = form;
        }
        ASSERT_TRUE(object) << name.toStdString();
        // Each destroyed signal appends its name, so after LibExit the list holds the real order
        // of destruction. It is compared with `freed` as written. The lambda captures `order` by
        // reference, which only holds because LibExit runs inside this test.
        QObject::connect(object, &QObject::destroyed, [&order, name] { order << name; });
    }
    // The report dialog is tracked on its own because it is expected to survive LibExit.
    QPointer<QWidget> report;
    for (QWidget* form : app->forms())
        if (form->objectName() == QLatin1String("F_PesquisaGlobal5Report"))
            report = form;
    ASSERT_TRUE(report);

    LibraryHost::instance().LibExit();

    EXPECT_EQ(order, freed);
    EXPECT_TRUE(report) << "the report search dialog stays with the application object";
    EXPECT_TRUE(app->forms().contains(report.data()));
    EXPECT_FALSE(module);
    EXPECT_EQ(LibraryHost::libraryDatabase(), nullptr);
    EXPECT_NE(LibraryHost::application(), nullptr) << "the application object stays until the unload";
    EXPECT_TRUE(host->connection()->isOpen()) << "freeing the data module never closes the host's connection";

    // A second LibExit must not throw, and it must leave the null database and the living
    // application object as they were.
    EXPECT_NO_THROW(LibraryHost::instance().LibExit());
    EXPECT_EQ(LibraryHost::libraryDatabase(), nullptr);
    EXPECT_NE(LibraryHost::application(), nullptr);
}

} // namespace
