#pragma once

#include <QString>
#include <QVariant>

namespace mavren::db {
class Database;
}
namespace mavren::ui {
class LanguageDispatcher;
class LibraryApplication;
} // namespace mavren::ui

namespace mavren::test {

class DbSession;

// The hand-over row the host writes before DBSync: "*BDE*" + name (the name as given when it
// already holds the mark), its value (Null for an invalid QVariant) and its place.
void writeHandOverRow(DbSession& host, const QString& name, const QVariant& value, double order);

// A test host: libmavrenlib.so loaded with dlopen from the test program's folder, its entry
// points resolved by name, as the host program does. The library stays loaded for the whole
// test program (it is loaded once); its state is seen through the platform library that
// host and library share.
class LibraryHost {
public:
    static LibraryHost& instance();

    void DBSync(void* handle);
    void LibExit();

    // The library's database component, found by its alias; null when there is none.
    static mavren::db::Database* libraryDatabase();
    static mavren::ui::LibraryApplication* application();
    static mavren::ui::LanguageDispatcher* languageDispatcher();
    static int language();

private:
    LibraryHost();
    void* m_handle = nullptr;
    void (*m_dbSync)(void*, void*, void*) = nullptr;
    void (*m_libExit)() = nullptr;
};

} // namespace mavren::test
