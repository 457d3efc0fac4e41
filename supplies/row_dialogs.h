#pragma once

#include <QString>

class QFormLayout;
class QToolButton;
class QWidget;
class TF_SuprimentosDetalhe;

namespace mavren::db {
class DataSource;
class Query;
} // namespace mavren::db
namespace mavren::ui {
class DataEdit;
} // namespace mavren::ui

// The row dialogs of the material editor: their creation, and what they share (labelled data
// edits of the row, code fields with their search button and description, the material row).

// Creates the editor's five row dialogs (conversion, supplier, equivalent unit, storage row,
// observation) on its child datasets; the editor owns them and frees them with itself.
void createRowDialogs(TF_SuprimentosDetalhe* editor);

// A labelled edit of `field` of `source`.
mavren::ui::DataEdit* addRowEdit(QFormLayout* form, const char* name, const QString& label,
                                 mavren::db::DataSource* source, const QString& field);

// A labelled code edit of `field`, its search button `buttonName` and, when
// `descriptionField` is not empty, the read-only description of the code; without a
// description the edit is as wide as the row.
mavren::ui::DataEdit* addRowCodeEdit(QFormLayout* form, const char* name, const QString& label,
                                     mavren::db::DataSource* source, const QString& field, const char* buttonName,
                                     const QString& descriptionField, QToolButton** button);

// The material row that the editor edits (the list's Q_Material).
mavren::db::Query& materialOf(const TF_SuprimentosDetalhe* editor);

// Reopens a child dataset of the editor with the material's code in `parameter`, so that it
// shows what the database now holds (joined names, the date and user of a new row).
void reopenForMaterial(const TF_SuprimentosDetalhe* editor, mavren::db::DataSource* source, const QString& parameter);
