/*
 * Builds one labelled form row for a code field. A container widget holds the edit, an optional
 * search button and an optional read-only description in a margin-free horizontal layout. The
 * function returns pointers to the parts.
 */
#include "supplies/code_edit_row.h"

#include "platform/ui/data/data_edit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

CodeEditRow addCodeEditRow(QFormLayout* form, const QString& label, const QString& name, mavren::db::DataSource* source,
                           const QString& field, const QString& descriptionField, const QString& buttonName,
                           int editWidth)
{
    // Every new widget is created under the widget that the form lays out.
    QWidget* panel = form->parentWidget();
    CodeEditRow r;
    r.row = new QWidget(panel);
    r.row->setObjectName(name + QStringLiteral("_Linha"));
    auto* box = new QHBoxLayout(r.row);
    box->setContentsMargins(0, 0, 0, 0);
    r.edit = new mavren::ui::DataEdit(r.row);
    r.edit->setObjectName(name);
    r.edit->setDataSource(source);
    r.edit->setDataField(field);
    // A positive width caps the edit and gives it no stretch; a width of 0 or less lets it stretch
    // (factor 1) and share the row.
    if (editWidth > 0) {
        r.edit->setMaximumWidth(editWidth);
        box->addWidget(r.edit);
    } else {
        box->addWidget(r.edit, 1);
    }
    if (!buttonName.isEmpty()) {
        r.button = new QToolButton(r.row);
        r.button->setObjectName(buttonName);
        r.button->setText(QStringLiteral("..."));
        r.button->setFocusPolicy(Qt::NoFocus);
        box->addWidget(r.button);
    }
    if (!descriptionField.isEmpty()) {
        r.description = new mavren::ui::DataEdit(r.row);
        r.description->setObjectName(name + QStringLiteral("_Descricao"));
        r.description->setDataSource(source);
        r.description->setDataField(descriptionField);
        r.description->setReadOnly(true);
        r.description->setFocusPolicy(Qt::NoFocus);
        // On every change of the bound text, the cursor goes back to 0, so a description longer
        // than its box shows its start rather than its end.
        QObject::connect(r.description, &QLineEdit::textChanged, r.description,
                         [d = r.description] { d->setCursorPosition(0); });
        box->addWidget(r.description, 1);
    } else if (editWidth > 0) {
        box->addStretch(1);
    }
    form->addRow(new QLabel(label, panel), r.row);
    return r;
}
