#pragma once

// What the record editor, browse list and filter-through-list tests share: the host's session
// as the installation's login (rights are per login), a superuser session that sets rows up and
// sees only committed work, a small fixture table with its update object, and their fixture.
#include "framework/U_Datamodule_Library.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/library_application.h"
#include "tests/support/db_session.h"
#include "tests/support/sql.h"
#include "tests/support/test_database.h"
#include "tests/support/ui/modal_helper.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariant>

#include <memory>

namespace mavren::test::bases {

// Programs whose rights the login has: (no_insert, no_update, no_delete).
enum Programa {
    TudoNegado = 7101,    // 1, 1, 1
    TudoPermitido = 7102, // 0, 0, 0
    DireitosNulos = 7103, // Null, Null, Null
    SemLinha = 7104,      // no row: allowed
    SemAlteracao = 7105,  // 0, 1, 0
    SemExclusao = 7106,   // 0, 0, 1
    SemInclusao = 7107,   // 1, 0, 0
};

// The superuser's session: sets the fixture up and looks at what is committed.
class Observer {
public:
    db::Database& db() { return m_session.database(); }
    QStringList rows(const QString& sql)
    {
        QStringList out = m_session.rows(sql);
        m_session.rollback();
        return out;
    }
    void exec(const QString& sql, const SqlValues& values = {})
    {
        m_session.run(sql, values);
        m_session.commit();
    }

    // Tables and rights of the tests; once per program.
    void createFixture()
    {
        exec("DROP TABLE IF EXISTS mavren_mat.t_base_filho, mavren_mat.t_base_item, mavren_mat.t_base_host");
        exec("CREATE TABLE mavren_mat.t_base_item (codigo numeric(10) PRIMARY KEY, nome varchar(40) NOT NULL, "
             "peso numeric)");
        exec("CREATE TABLE mavren_mat.t_base_filho (codigo_item numeric(10) REFERENCES mavren_mat.t_base_item)");
        exec("CREATE TABLE mavren_mat.t_base_host (texto varchar(40))");
        exec("INSERT INTO mavren.programa (codigo_programa, nome) VALUES (7101, 'Negado'), (7102, 'Livre'), "
             "(7103, 'Nulo'), (7104, 'Sem linha'), (7105, 'Sem alteração'), (7106, 'Sem exclusão'), "
             "(7107, 'Sem inclusão') ON CONFLICT DO NOTHING");
        exec("INSERT INTO mavren.restricao_programa (usuario, codigo_programa, no_insert, no_update, no_delete) "
             "VALUES (:1, 7101, 1, 1, 1), (:1, 7102, 0, 0, 0), (:1, 7103, NULL, NULL, NULL), "
             "(:1, 7105, 0, 1, 0), (:1, 7106, 0, 0, 1), (:1, 7107, 1, 0, 0) ON CONFLICT DO NOTHING",
             {QString::fromStdString(TestDatabase::setting("MAVREN_LOGIN_USER"))});
    }

    // The items 1 Alfa (peso 1), 2 Beta (2), 3 Bravo (3), 4 Gama (4), committed.
    void resetItems()
    {
        exec("DELETE FROM mavren_mat.t_base_filho");
        exec("DELETE FROM mavren_mat.t_base_host");
        exec("DELETE FROM mavren_mat.t_base_item");
        exec("INSERT INTO mavren_mat.t_base_item VALUES (1, 'Alfa', 1), (2, 'Beta', 2), (3, 'Bravo', 3), "
             "(4, 'Gama', 4)");
    }

private:
    DbSession m_session{TestDatabase::conninfo(), QStringLiteral("Observer"), QStringLiteral("Observer_DB")};
};

// The host's session as the host leaves it: the installation's login with the role enabled and
// the program set, committed. The data module's database ("Data_Base") adopts it, as DBSync
// does.
class HostSession {
public:
    explicit HostSession(int programa = TudoPermitido)
    {
        m_connection.open(QString::fromStdString(TestDatabase::loginConninfo()));
        DataModule_Library = m_module.get();
        m_module->Database1->adoptConnection(&m_connection);
        run(m_db, "SELECT mavren.set_role_identified('MAVREN_USER', :SENHA) FROM DUAL",
            {QString::fromStdString(TestDatabase::setting("MAVREN_USER_PASSWORD"))});
        setPrograma(programa);
    }
    void setPrograma(int programa)
    {
        run(m_db, "SELECT mavren.pkg_mavren__set_programa(:P) FROM DUAL", {double(programa)});
        m_db.commit();
    }
    db::Connection& connection() { return m_connection; }
    db::Database& db() { return m_db; }
    TDataModule_Library& module() { return *m_module; }

private:
    db::Connection m_connection;
    std::unique_ptr<TDataModule_Library> m_module = std::make_unique<TDataModule_Library>();
    db::Database& m_db = *m_module->Database1;
};

// The fixture of the base-form tests: the tables once per program, the four items again
// before each test, the host's session, and the application object whose exception handler
// collects what the forms' handlers raised.
class BasesTest : public WidgetTest {
protected:
    static void SetUpTestSuite() { Observer().createFixture(); }
    void SetUp() override
    {
        WidgetTest::SetUp();
        observer.resetItems();
        app.setExceptionHandler([this](QObject*, const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    }

    Observer observer;
    HostSession host;
    ui::LibraryApplication app;
    QStringList errors;
};

// The items as a query with cached updates on "Data_Base", like a list's dataset.
inline void setUpItemQuery(db::Query& q, db::UpdateSql& upd)
{
    upd.setObjectName("Upd_Item");
    upd.setInsertSql(
        QStringList{"insert into mavren_mat.t_base_item (codigo, nome, peso)", "values (:CODIGO, :NOME, :PESO)"});
    upd.setModifySql(QStringList{"update mavren_mat.t_base_item set codigo = :CODIGO, nome = :NOME, peso = :PESO",
                                 "where codigo = :OLD_CODIGO"});
    upd.setDeleteSql(QStringList{"delete from mavren_mat.t_base_item", "where", "  codigo = :OLD_CODIGO"});
    q.setObjectName("Q_Item");
    q.setDatabaseName("Data_Base");
    q.setCachedUpdates(true);
    q.setUpdateObject(&upd);
    q.setSql("SELECT CODIGO, NOME, PESO FROM MAVREN_MAT.T_BASE_ITEM ORDER BY CODIGO");
}

} // namespace mavren::test::bases
