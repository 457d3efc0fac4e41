// How the host ends its session: what a command that ran to its end left uncommitted (a block
// waits for the next save) is committed; a session that ends otherwise is rolled back by the
// server. The host's own session code on the test program's database.
#include "host/host_session.h"
#include "tests/support/pg_session.h"
#include "tests/support/sql.h"
#include "tests/support/test_database.h"

#include "platform/db/connection.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mavren::test;

namespace {

class HostSessionEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        observer.script(
            "INSERT INTO mavren_mat.familia (codigo_familia, nome) VALUES (901, 'F') ON CONFLICT DO NOTHING;"
            "INSERT INTO mavren_mat.grupo VALUES (901, 1, 'G', 1) ON CONFLICT DO NOTHING;"
            "INSERT INTO mavren_mat.motivo_bloqueio_material VALUES (901, 'Fora de linha', 'B', 1) "
            "ON CONFLICT DO NOTHING;"
            "DELETE FROM mavren_mat.historico_bloqueio_material WHERE codigo_material = 901001;"
            "DELETE FROM mavren_mat.material WHERE codigo_material = 901001;"
            "INSERT INTO mavren_mat.material (codigo_material, tipo_material, nome, codigo_familia, "
            "codigo_grupo) VALUES (901001, 'M', 'ITEM', 901, 1)");
    }

    // A host session on the test database with a block written and not committed, as the list
    // leaves it.
    std::unique_ptr<HostSession> sessionWithAPendingBlock()
    {
        auto session = std::make_unique<HostSession>();
        HostSession::Options options = HostSession::defaults();
        options.host = QString::fromStdString(TestDatabase::serverHost());
        options.port = QString::fromStdString(TestDatabase::serverPort());
        options.database = QString::fromStdString(TestDatabase::name());
        session->open(options);
        run(*session->database(),
            "INSERT INTO MAVREN_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO_MATERIAL, CODIGO_MATERIAL, "
            "DATA, "
            "MOTIVO, TIPO, USUARIO, ID_MOTIVO_BLOQUEIO_MATERIAL) VALUES "
            "(MAVREN_MAT.SQ_HISTORICO_BLOQUEIO_MATERIAL.NEXTVAL, 901001, SYSDATE, 'Fora de linha', 'B', USER, 901)");
        EXPECT_TRUE(session->connection()->pendingWork());
        return session;
    }

    std::string situation()
    {
        return observer.value("SELECT situacao FROM mavren_mat.v_material WHERE codigo_material = 901001")
            .value_or("<none>");
    }

    PgSession observer = PgSession::superuser();
};

TEST_F(HostSessionEnd, ACommandThatRanToItsEndKeepsTheBlockItLeftPending)
{
    std::unique_ptr<HostSession> session = sessionWithAPendingBlock();
    EXPECT_EQ(situation(), "D");
    session->commitPendingWork();
    EXPECT_FALSE(session->connection()->pendingWork());
    session.reset();
    EXPECT_EQ(situation(), "B");
}

TEST_F(HostSessionEnd, ASessionEndedWithoutItLeavesThePendingBlockToTheServersRollback)
{
    std::unique_ptr<HostSession> session = sessionWithAPendingBlock();
    session.reset();
    EXPECT_EQ(situation(), "D");
}

} // namespace
