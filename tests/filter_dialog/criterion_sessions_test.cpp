// Two ERP users, each in a session of their own login with the role enabled, at the same time:
// a criterion that user A types cannot end, read or change user B's session. The filter
// dialog refuses it before anything is sent; beneath the dialog, the statement the list would
// open fails on the server, which takes signalling away from every application session and
// keeps each user's session to its own login.
#include "tests/support/bases_fixture.h"
#include "tests/support/ui/modal_helper.h"

#include "framework/C_FiltroGlobal.h"
#include "platform/settings/installation_settings.h"

#include <QPlainTextEdit>
#include <QToolButton>

using namespace mavren::test;
using namespace mavren::test::bases;
using mavren::db::Query;

namespace {

const QString Base = QStringLiteral("SELECT CODIGO, NOME, PESO FROM MAVREN_MAT.T_BASE_ITEM");

class CriterionAgainstAnotherUser : public WidgetTest {
protected:
    static void SetUpTestSuite()
    {
        qputenv("MAVREN_USER_PASSWORD", QByteArray::fromStdString(TestDatabase::setting("MAVREN_USER_PASSWORD")));
        Observer().createFixture();
    }
    static void TearDownTestSuite() { qunsetenv("MAVREN_USER_PASSWORD"); }

    void SetUp() override
    {
        WidgetTest::SetUp();
        observer.resetItems();
        // User B: another login, the role enabled as every session of the library enables it,
        // and a hand-over row of its own.
        other.open(QString::fromStdString(TestDatabase::loginConninfo(TestDatabase::otherLogin())));
        otherDb.adoptConnection(&other);
        mavren::settings::enableInstallationRole(otherDb);
        run(otherDb, "INSERT INTO mavren.mavren_session (name, c_value, n_value) VALUES ('*BDE*PASSWORD', 'b', 1)");
        otherDb.commit();
        ASSERT_EQ(rows(otherDb, "SELECT session_user, current_user FROM dual"),
                  QStringList{QString::fromStdString(TestDatabase::otherLogin()) + QStringLiteral(":mavren_user")});
        ASSERT_EQ(rows(host.db(), "SELECT current_user FROM dual"), QStringList{"mavren_user"});
        pid = QString::number(other.backendPid());

        list.setDatabaseName("Data_Base");
        list.setSql(Base);
        list.open();
    }
    void TearDown() override
    {
        list.close();
        WidgetTest::TearDown();
    }

    // B's session is still there, still itself, with its row.
    void expectOtherUntouched()
    {
        EXPECT_TRUE(other.isOpen());
        EXPECT_EQ(rows(otherDb, "SELECT current_user, COUNT(*) FROM mavren.mavren_session GROUP BY current_user"),
                  QStringList{"mavren_user:1"});
        otherDb.rollback();
    }

    // The list's statement for the criterion, as the dialog builds it and the list opens it.
    void openAsTheList(const QString& criterion)
    {
        using namespace mavren::framework::filter;
        Query q;
        q.setDatabaseName("Data_Base");
        q.setSql(resultCommand(Base, combinedCondition(criterion, QString()), {}));
        q.setReadOnly(true);
        q.open();
    }

    Observer observer;
    HostSession host; // user A
    mavren::db::Connection other{QStringLiteral("Outro")};
    mavren::db::Database otherDb{QStringLiteral("Outro_Base")};
    QString pid;
    Query list;
};

TEST_F(CriterionAgainstAnotherUser, TheDialogRefusesACriterionThatEndsTheOtherSession)
{
    const QString attacks[] = {
        QStringLiteral("pg_terminate_backend(%1) IS NOT NULL").arg(pid),
        QStringLiteral("set_config('role', 'none', true) IS NOT NULL AND pg_terminate_backend(%1)").arg(pid),
        QStringLiteral("\"NOME\" = 'Beta' OR PG_CATALOG.PG_CANCEL_BACKEND(%1)").arg(pid),
    };
    for (const QString& attack : attacks) {
        TF_FiltroGlobal dialog;
        dialog.SQL_MAINTABLE = Base;
        dialog.MemoWhere->setPlainText(attack);
        ModalHelper modals;
        modals.next().call([&](QWidget*) { dialog.B_OK->click(); });
        modals.next()
            .textMatches(QRegularExpression(QStringLiteral("^Erro no filtro!.*não pode (chamar a função|usar objetos)"),
                                            QRegularExpression::DotMatchesEverythingOption))
            .click("OK");
        modals.next().again().click("B_Cancela");
        EXPECT_EQ(dialog.Filtro(&list), Base) << attack.toStdString();
        ASSERT_TRUE(modals.waitUntilDone());
        expectOtherUntouched();
    }
}

TEST_F(CriterionAgainstAnotherUser, BeneathTheDialogTheServerRefusesToSignalTheOtherSession)
{
    for (const QString& attack : {QStringLiteral("pg_terminate_backend(%1) IS NOT NULL").arg(pid),
                                  QStringLiteral("set_config('role', 'none', true) IS NOT NULL AND "
                                                 "pg_terminate_backend(%1)")
                                      .arg(pid),
                                  QStringLiteral("pg_cancel_backend(%1)").arg(pid)}) {
        try {
            openAsTheList(attack);
            ADD_FAILURE() << "the server ran " << attack.toStdString();
        } catch (const mavren::db::DatabaseError& e) {
            EXPECT_EQ(e.sqlState(), "42501") << e.what();
        }
        expectOtherUntouched();
        EXPECT_EQ(rows(host.db(), "SELECT current_user FROM dual"), QStringList{"mavren_user"});
    }

    // Even were signalling given back to every session, A's login is not B's.
    observer.exec("GRANT EXECUTE ON FUNCTION pg_terminate_backend(integer, bigint) TO PUBLIC");
    try {
        openAsTheList(
            QStringLiteral("set_config('role', 'none', true) IS NOT NULL AND pg_terminate_backend(%1)").arg(pid));
        ADD_FAILURE() << "the other user's session was ended";
    } catch (const mavren::db::DatabaseError& e) {
        EXPECT_EQ(e.sqlState(), "42501") << e.what();
    }
    observer.exec("REVOKE EXECUTE ON FUNCTION pg_terminate_backend(integer, bigint) FROM PUBLIC");
    expectOtherUntouched();
}

TEST_F(CriterionAgainstAnotherUser, BeneathTheDialogNothingOfTheOtherSessionIsReadOrChanged)
{
    // What B runs is not shown to A, as the role or as A's own login.
    run(otherDb, "SELECT 'segredo de B' FROM dual");
    const QString query = QStringLiteral("(SELECT a.query FROM pg_stat_activity a WHERE a.pid = %1)").arg(pid);
    for (const QString& as :
         {QStringLiteral("1 = 1"), QStringLiteral("set_config('role', 'none', true) IS NOT NULL")}) {
        Query q;
        q.setDatabaseName("Data_Base");
        q.setSql(QStringLiteral("SELECT %1 Q FROM dual WHERE %2").arg(query, as));
        q.setReadOnly(true);
        q.open();
        ASSERT_EQ(q.recordCount(), 1);
        EXPECT_FALSE(q.fieldByName("Q").asString().contains("segredo")) << q.fieldByName("Q").asString().toStdString();
    }
    // B's hand-over row is neither visible to A nor deletable by A.
    EXPECT_EQ(rows(host.db(), "SELECT COUNT(*) FROM mavren.mavren_session"), QStringList{"0"});
    EXPECT_EQ(run(host.db(), "DELETE FROM mavren.mavren_session"), 0);
    host.db().commit();
    expectOtherUntouched();
}

} // namespace
