#pragma once

#include "tests/support/db_session.h"
#include "tests/support/sql_trace.h"
#include "tests/support/ui/modal_helper.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>

namespace mavren::test {

// Runs SQL as the cluster's superuser in the program's own database, with libpq's simple
// protocol (several statements, function bodies); a failure throws SqlError.
void superuserScript(const std::string& sql);
// Loads tests/fixtures/error_dialog/<name> that way.
void loadFixture(const char* name);

// The statements of `trace` since position `from`, each named by what it does on the error
// dialog's paths (the known ones) or given whole.
QStringList namedSince(const SqlTrace& trace, int from);

// The library loaded as the host loads it (LibraryMain), the host's session handed over with
// DBSync: the error dialog is the application object's exception handler.
class ErrorDialogTest : public WidgetTest {
public:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Rows of the host session's inconsistency list (its own only).
    int recordedInconsistencies();
    // Notes the host session still holds as pending (recorded, counted and cleared again).
    int pendingInconsistencies();

    std::unique_ptr<DbSession> host;
};

} // namespace mavren::test
