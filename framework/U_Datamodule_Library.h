#pragma once

#include "platform/db/database.h"
#include "platform/ui/grid_localizer.h"
#include "platform/ui/language_dispatcher.h"

#include <QObject>
#include <QPointer>

// The library's one data module: the database component every query reaches through the
// alias "Data_Base", the interface language dispatcher and the grid translations.
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* owner = nullptr);
    ~TDataModule_Library() override;

    mavren::db::Database* Database1;
    mavren::ui::LanguageDispatcher* siLangDispatcher_Main;
    mavren::ui::GridLocalizer* cxLocalizer;

    // Database1's parameter list as it stands at load (before any hand-over).
    static QStringList loadTimeParams();

    // Runs after each log-on of Database1's own, never when the host's connection is adopted:
    // enables the role MAVREN_USER, sets the NLS parameters and the company.
    void Database1AfterConnect(mavren::db::Database& database);

    // The create handler: loads "traducaodevexpress.ini" from the host program's folder
    // when it exists.
    void DataModuleCreate();
};

// The one instance, created by LibraryMain and freed by LibExit.
extern QPointer<TDataModule_Library> DataModule_Library;
