#pragma once

#include "framework/C_EntryGrid2.h"

#include <QPointer>
#include <QStringList>

namespace mavren::db {
class DataSource;
class Query;
class UpdateSql;
} // namespace mavren::db
namespace mavren::ui {
class DataGrid;
}

class TF_Familia_Detalhe;

// The family list ("Famílias"). The supplies editor never shows it: it creates one when the
// family-code field is left, asks ValidarAbrirModoEdicao to complete that family, and frees it.
// The list holds the family dataset Q_Familia, which its family editor (created with the list,
// freed with it) edits.
class TF_Familia : public TF_EntryGrid2 {
    Q_OBJECT
public:
    explicit TF_Familia(QWidget* parent = nullptr);
    ~TF_Familia() override; // closes Q_Familia and frees the family editor

    // Opens the family `codigoFamilia` and, when one of its required defaults is empty, the
    // family editor on it in completion mode (modal). Nothing when the family is missing or
    // complete. Lets no error out: a family that cannot be read counts as complete.
    void ValidarAbrirModoEdicao(double codigoFamilia);

    // The list query as designed, one line a line.
    static QStringList familySql();

    // The required defaults, in the order the save reports them.
    struct RequiredDefault {
        const char* fieldName; // field of Q_Familia
        const char* editor;    // objectName of its editor field
        const char* message;   // the save's message when it is empty
    };
    static const QList<RequiredDefault>& requiredDefaults();
    // The first required default of the current row of `family` that is empty, or null. A
    // line code without its line (SEQUENCIAL_LINHA) counts as empty: it names no line.
    static const RequiredDefault* missingDefault(mavren::db::Query& family);

    mavren::db::Query* Q_Familia;
    mavren::db::UpdateSql* Upd_Familia;
    mavren::db::DataSource* DS_Familia;
    mavren::ui::DataGrid* DBGrid1;

    QPointer<TF_Familia_Detalhe> F_Familia_Detalhe;

private:
    void buildData();
    // Before post: the required defaults, when the supplies register is on.
    void Q_FamiliaBeforePost();
};
