#pragma once

// A small table of items and one of units in the test program's own database, a query over
// the items that writes its changes at once through an update object, and a second query
// over the units for lookups.
#include "tests/support/db_session.h"
#include "tests/support/ui/modal_helper.h"

#include "platform/db/data_source.h"
#include "platform/db/update_sql.h"

#include <QWidget>

#include <memory>

namespace mavren::test {

class DataFixture : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        session = DbSession::dataBase();
        session->run("DROP TABLE IF EXISTS ui_item");
        session->run("DROP TABLE IF EXISTS ui_unit");
        session->run("CREATE TABLE ui_item (id numeric PRIMARY KEY, name varchar(40), price numeric(12,2), "
                     "created timestamp(0), active varchar(1), kind varchar(2), notes varchar(400), "
                     "unit_code varchar(3), situacao varchar(1))");
        session->run("INSERT INTO ui_item VALUES "
                     "(1, 'Parafuso', 1234.5, '2024-03-05 00:00:00', '1', '8', 'linha 1', 'KG', 'D'), "
                     "(2, 'Porca', 0.25, '2024-03-06 14:30:15', '0', '12', NULL, 'UN', 'B'), "
                     "(3, 'Arruela', NULL, NULL, NULL, 'XX', NULL, 'ZZ', 'D'), "
                     "(4, 'Rebite', 7, '2023-12-31 00:00:00', '1', 'UI', NULL, 'CX', 'B')");
        session->run("CREATE TABLE ui_unit (code varchar(3) PRIMARY KEY, descr varchar(30))");
        session->run("INSERT INTO ui_unit VALUES ('CX', 'Caixa'), ('KG', 'Quilograma'), ('UN', 'Unidade')");
        session->commit();

        items.setObjectName(QStringLiteral("Q_Item"));
        items.setDatabaseName(QStringLiteral("Data_Base"));
        items.setSql(QStringLiteral("SELECT * FROM ui_item ORDER BY id"));
        update.setModifySql(
            QStringList{QStringLiteral("UPDATE ui_item SET name = :NAME, price = :PRICE, created = :CREATED,"),
                        QStringLiteral("  active = :ACTIVE, kind = :KIND, notes = :NOTES, unit_code = :UNIT_CODE"),
                        QStringLiteral(" WHERE id = :OLD_ID")});
        items.setUpdateObject(&update);
        itemSource.setDataSet(&items);
        items.open();

        units.setObjectName(QStringLiteral("Q_Unidade"));
        units.setDatabaseName(QStringLiteral("Data_Base"));
        units.setSql(QStringLiteral("SELECT code, descr FROM ui_unit ORDER BY descr"));
        unitSource.setDataSet(&units);
        units.open();
    }

    void TearDown() override
    {
        WidgetTest::TearDown();
        items.close();
        units.close();
    }

    // What the table holds now, read by a query of its own.
    QVariant stored(const QString& column, int id)
    {
        return session->value(QStringLiteral("SELECT %1 FROM ui_item WHERE id = :id").arg(column), {id});
    }

    // A window holding the controls, shown and active.
    QWidget* window()
    {
        if (!m_window)
            m_window = std::make_unique<QWidget>();
        return m_window.get();
    }

    std::unique_ptr<DbSession> session;
    db::UpdateSql update;
    db::Query items;
    db::DataSource itemSource;
    db::Query units;
    db::DataSource unitSource;

private:
    std::unique_ptr<QWidget> m_window;
};

} // namespace mavren::test
