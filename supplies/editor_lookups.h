#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <vector>

class QWidget;

namespace mavren::db {
class Query;
} // namespace mavren::db
namespace mavren::ui {
class DataEdit;
} // namespace mavren::ui

// The code fields of the supplies editors: a code is typed or picked in a search dialog, and
// the name or description it stands for is shown beside it. Every such field works alike:
//   - F3 in the code field clicks its search button (only while the button is enabled, so a
//     read-only view stays read-only);
//   - the button focuses the field, opens the search and, when a row is chosen, writes its
//     code into the field and runs the field's exit;
//   - the exit writes the description into the row being edited (Null for an empty code or
//     one that no row has), or applies the field's own rule.
// A lookup is a row of a table: the edit and button names, the search, the exit.

// What a search button opens.
struct LookupSearch {
    enum class Dialog {
        Global,   // F_PesquisaGlobal: the statement as written, ResultField, WordSearch
        ByColumn, // F_PesquisaGlobal2: the statement searched by any column (pgWordSearch)
    };
    Dialog dialog = Dialog::Global;
    QStringList sql;
    int resultField = 2;     // counted from 1
    bool wordSearch = false; // Global: the search text, bound to :WordSearch
    int defaultField = 1;    // ByColumn: the column a search starts on, counted from 1
    // Binds the statement's own parameters (the family, the company) from the edited row.
    std::function<void(mavren::db::Query& search, mavren::db::Query& row)> bind = {};
};

// What an exit sees: the form, the code edit and the row that the edit shows.
struct LookupContext {
    QWidget* form;
    mavren::ui::DataEdit* edit;
    // An exit leaves a row that is not being edited or inserted alone: it has nothing new to
    // describe.
    mavren::db::Query& row;

    // The code field's value: Null when empty.
    QVariant code() const;
};
using LookupExit = std::function<void(const LookupContext&)>;

struct LookupField {
    QString edit;   // objectName of the code edit
    QString button; // objectName of its search button
    LookupSearch search;
    LookupExit exit;
    // Runs before the search opens, with the row the edit shows.
    std::function<void(mavren::db::Query& row)> beforeSearch = {};
};

// One BuscaCampo of an exit: the value of `column` for the code, written into `target`.
struct LookupDescription {
    enum class Key { Number, Text }; // how the code is read for the key value
    QString table;
    QString column;
    QString keyColumn;
    QString condition;
    Key key;
    QString target;
};
// The first column of the first row of a look-up statement of the exits' own, read-only as
// BuscaCampo's, with its values bound; Null for no row. For a look-up that BuscaCampo cannot
// make: a bound condition, or a server routine in the condition.
QVariant lookupValue(const QStringList& sql, const QVariantMap& values);

// The plain exit: each look-up in order, Null targets for an empty code.
LookupExit describe(std::vector<LookupDescription> descriptions);

// The unit of measure (its code as text) and the identification (its code as a number), which
// the editor and its row dialogs share; `tagged` gives the search the editor's program tag.
LookupField unitLookup(const QString& edit, const QString& button, const QString& descriptionField,
                       bool tagged = false);
LookupField identificationLookup(const QString& edit, const QString& button, const QString& descriptionField,
                                 bool tagged = false);

// Attaches each lookup to the code edit of `form` that its row names. A button that the form
// lacks is made beside the edit. An edit that the form lacks is a usage error.
void attachLookups(QWidget* form, const std::vector<LookupField>& lookups);

// Runs the exit of the lookup attached to the edit `editName` of `form`, as the search does
// after a pick (a family's defaults run the exits of the fields they fill).
void runLookupExit(QWidget* form, const QString& editName);

// The material editor's code fields: family, group, identification, brand, main unit, fiscal
// class, default storeroom, return type, ICMS group and the three EFD codes, and the sales
// product's line and ICMS group once the editor has their fields.
void attachEditorLookups(QWidget* editor);

// The sales product's line (DBEdit35, b_linha) and ICMS group (DBEdit39, SpeedButton8) on the
// form that shows the product row. A code that no row has is refused with a warning that stops
// whatever ran the exit, a save included.
void attachProductLookups(QWidget* form);
