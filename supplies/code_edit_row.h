#pragma once

#include <QString>

class QFormLayout;
class QToolButton;
class QWidget;

namespace mavren::db {
class DataSource;
} // namespace mavren::db
namespace mavren::ui {
class DataEdit;
} // namespace mavren::ui

// One labelled row of a code field in the supplies forms: the code's edit, the search button
// beside it and the read-only description of the code.
struct CodeEditRow {
    QWidget* row = nullptr; // named after the edit + "_Linha"
    mavren::ui::DataEdit* edit = nullptr;
    QToolButton* button = nullptr;               // none without a button name
    mavren::ui::DataEdit* description = nullptr; // none without a description field
};

// Adds the row "label" to `form`: the edit `name` of `field`, the search button `buttonName`
// when one is named (it takes no focus) and, when `descriptionField` is named, the description
// (named `name` + "_Descricao"), all bound to `source`. The edit is at most `editWidth` wide and
// the description takes the rest of the row, showing a long text from its start; without a
// description, an edit of width 0 takes the whole row (a text of its own, a storage address),
// and a narrower one leaves the rest empty.
CodeEditRow addCodeEditRow(QFormLayout* form, const QString& label, const QString& name, mavren::db::DataSource* source,
                           const QString& field, const QString& descriptionField = {}, const QString& buttonName = {},
                           int editWidth = 110);
