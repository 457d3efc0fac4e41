// The demo data, loaded as scripts/db loads it (every file of db/demo through psql, in file-name
// order), keeps the register's own rules: the demo is used through the real forms.
#include "tests/support/db_session.h"
#include "tests/support/pg_session.h"
#include "tests/support/test_database.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using mavren::test::DbSession;
using mavren::test::PgSession;
using mavren::test::Rows;
using mavren::test::TestDatabase;

namespace {

class DemoDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const QDir demo(QStringLiteral(MAVREN_SOURCE_DIR "/db/demo"));
        QStringList arguments{QStringLiteral("-X"), QStringLiteral("-q"),
                              QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                              QStringLiteral("-d"), QString::fromStdString(TestDatabase::conninfo())};
        for (const QString& file : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            arguments << QStringLiteral("-f") << demo.filePath(file);
        // The files name the logins they give rows to, as scripts/db hands them over.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* key : {"MAVREN_LOGIN_USER", "MAVREN_USER_LOGINS"})
            environment.insert(QLatin1String(key), QString::fromStdString(TestDatabase::setting(key)));
        environment.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c client_min_messages=warning"));
        QProcess psql;
        psql.setProcessEnvironment(environment);
        psql.start(QStringLiteral("/usr/lib/postgresql/15/bin/psql"), arguments);
        loaded = psql.waitForFinished(240000) && psql.exitStatus() == QProcess::NormalExit && psql.exitCode() == 0;
        loadErrors = QString::fromLocal8Bit(psql.readAllStandardError()).toStdString();
    }

    void SetUp() override { ASSERT_TRUE(loaded) << "db/demo did not load: " << loadErrors; }

    static inline bool loaded = false;
    static inline std::string loadErrors;
};

// The editor refuses to save an item without a default conversion unit ("É necessário ter uma
// unidade conversão marcada como default !"): each demo item has exactly one, its own unit of
// measure unless its file gives it others.
TEST_F(DemoDataTest, EveryItemHasOneDefaultConversionUnit)
{
    PgSession admin = PgSession::superuser();
    const Rows without = admin.query(
        "SELECT m.codigo_material, count(c.codigo_material) AS defaults FROM mavren_mat.material m"
        "  LEFT JOIN mavren_mat.conversao_unidade c ON c.codigo_material = m.codigo_material AND c.unidade_default = 1"
        " GROUP BY m.codigo_material HAVING count(c.codigo_material) <> 1 ORDER BY 1 LIMIT 5");
    EXPECT_EQ(without.size(), 0) << "first item without exactly one default: " << without.text(0, "codigo_material")
                                 << " (" << without.text(0, "defaults") << ")";
    EXPECT_GT(admin.query("SELECT 1 FROM mavren_mat.material WHERE tipo_material = 'S' LIMIT 1").size(), 0)
        << "the demo has services too";

    // The first item and the first service: their own unit, factor 1.
    const Rows own = admin.query(
        "SELECT m.codigo_material, c.unidade_medida_conversao = m.codigo_unidade_medida AS own, c.fator_conversao"
        "  FROM mavren_mat.material m JOIN mavren_mat.conversao_unidade c"
        "    ON c.codigo_material = m.codigo_material AND c.unidade_default = 1"
        " WHERE m.codigo_material IN ((SELECT min(codigo_material) FROM mavren_mat.material WHERE tipo_material = 'S'),"
        "                             (SELECT min(codigo_material) FROM mavren_mat.material))"
        " ORDER BY 1");
    ASSERT_EQ(own.size(), 2);
    for (int i = 0; i < own.size(); ++i) {
        EXPECT_EQ(own.text(i, "own"), "t") << own.text(i, "codigo_material");
        EXPECT_EQ(own.number(i, "fator_conversao"), 1) << own.text(i, "codigo_material");
    }
    // The editor's demo item keeps the conversions its file gives it.
    const Rows item = admin.query("SELECT unidade_medida_conversao, fator_conversao, unidade_default"
                                  "  FROM mavren_mat.conversao_unidade WHERE codigo_material = 1000 ORDER BY 1");
    ASSERT_EQ(item.size(), 3);
    EXPECT_EQ(item.text(0, "unidade_medida_conversao") + item.text(0, "unidade_default"), "CX0");
    EXPECT_EQ(item.text(1, "unidade_medida_conversao") + item.text(1, "unidade_default"), "FD0");
    EXPECT_EQ(item.text(2, "unidade_medida_conversao") + item.text(2, "unidade_default"), "UN1");
}

// The demo's rights are those of the supplies register's program, 1731, which scripts/demo
// names for the register: there its login may not delete; without a program nothing is denied.
TEST_F(DemoDataTest, TheLoginsRightsAreThoseOfTheRegistersProgram)
{
    const auto session = DbSession::host();
    const QString rights = QStringLiteral(
        "SELECT NVL(mavren.pkg_mavren.get_NO_INSERT,0) || '' || NVL(mavren.pkg_mavren.get_NO_UPDATE,0) || ''"
        " || NVL(mavren.pkg_mavren.get_NO_DELETE,0) FROM DUAL");
    EXPECT_EQ(session->value(rights).toString(), QStringLiteral("000"));
    session->run(QStringLiteral("BEGIN MAVREN.PKG_MAVREN.SET_PROGRAMA(1731); END;"));
    EXPECT_EQ(session->value(rights).toString(), QStringLiteral("001"));
}

} // namespace
