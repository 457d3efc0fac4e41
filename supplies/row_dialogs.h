#pragma once

#include "framework/C_DetailGrid2.h"

#include <QPointer>
#include <QString>

class QFormLayout;
class QToolButton;
class QWidget;

namespace mavren::db {
class DataSource;
class Query;
} // namespace mavren::db
namespace mavren::ui {
class DataEdit;
} // namespace mavren::ui

// A row dialog of the material editor: it edits, in place, one row of a child dataset of the
// material through that dataset's data source, and reads the material row itself (the list's
// Q_Material). It knows nothing else of the editor, which creates it, opens it on the child
// dataset and frees it with itself.
class MaterialRowDialog : public TF_DetailGrid2 {
    Q_OBJECT
public:
    // `source` is the editor's data source of the rows; `material` the row they belong to.
    MaterialRowDialog(QWidget* parent, mavren::db::DataSource* source, mavren::db::Query* material);

protected:
    // The material row; a usage error without one.
    mavren::db::Query& material() const;
    // The material's code (0 without one).
    double materialCode() const;

    // Reopens the child dataset with the material's code in `parameter`, so that it shows what
    // the database now holds (joined names, the date and user of a new row).
    void reopenForMaterial(const QString& parameter);

    // A labelled edit of `field` of the rows.
    mavren::ui::DataEdit* addRowEdit(QFormLayout* form, const char* name, const QString& label, const QString& field);
    // A labelled code edit of `field`, its search button `buttonName` and, when
    // `descriptionField` is not empty, the read-only description of the code; without a
    // description the edit is as wide as the row.
    mavren::ui::DataEdit* addRowCodeEdit(QFormLayout* form, const char* name, const QString& label,
                                         const QString& field, const char* buttonName, const QString& descriptionField,
                                         QToolButton** button);

private:
    QPointer<mavren::db::DataSource> m_source;
    QPointer<mavren::db::Query> m_material;
};
