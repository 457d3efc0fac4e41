/*
 * Base class for the material editor's row dialogs. It holds guarded pointers to the rows' data
 * source and to the material query. It offers helpers that read the material's code, reopen the
 * child dataset filtered by that code, and build form rows whose edits are bound to the rows' data
 * source.
 */
#include "supplies/row_dialogs.h"

#include "supplies/code_edit_row.h"

#include "platform/db/data_source.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/data/data_edit.h"

#include <QFormLayout>
#include <QLabel>

MaterialRowDialog::MaterialRowDialog(QWidget* parent, mavren::db::DataSource* source, mavren::db::Query* material)
    : TF_DetailGrid2(parent), m_source(source), m_material(material)
{}

mavren::db::Query& MaterialRowDialog::material() const
{
    // `m_material` is a QPointer, so it reads as null once the query is destroyed; a usage error
    // is thrown instead of dereferencing it.
    if (!m_material)
        throw mavren::db::UsageError(QStringLiteral("row dialog without the material of its editor"));
    return *m_material;
}

double MaterialRowDialog::materialCode() const
{
    const mavren::db::Field* code = m_material ? m_material->findField(QStringLiteral("CODIGO_MATERIAL")) : nullptr;
    // No material, no CODIGO_MATERIAL field or a null value all give 0.
    return code && !code->isNull() ? code->asFloat() : 0;
}

void MaterialRowDialog::reopenForMaterial(const QString& parameter)
{
    // With no source, or a source without a dataset, there is nothing to reopen and the call does
    // nothing.
    mavren::db::Query* rows = m_source ? m_source->dataSet() : nullptr;
    if (!rows)
        return;
    // The dataset is closed before the parameter is set, so the following open runs with the
    // material's current code.
    rows->close();
    rows->paramByName(parameter).setAsFloat(materialCode());
    rows->open();
}

mavren::ui::DataEdit* MaterialRowDialog::addRowEdit(QFormLayout* form, const char* name, const QString& label,
                                                    const QString& field)
{
    auto* edit = new mavren::ui::DataEdit(form->parentWidget());
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDataSource(m_source);
    edit->setDataField(field);
    form->addRow(new QLabel(label, form->parentWidget()), edit);
    return edit;
}

mavren::ui::DataEdit* MaterialRowDialog::addRowCodeEdit(QFormLayout* form, const char* name, const QString& label,
                                                        const QString& field, const char* buttonName,
                                                        const QString& descriptionField, QToolButton** button)
{
    // 110 is passed as the last argument only when a description field is given, and 0 otherwise.
    const CodeEditRow row = addCodeEditRow(form, label, QString::fromLatin1(name), m_source, field, descriptionField,
                                           QString::fromLatin1(buttonName), descriptionField.isEmpty() ? 0 : 110);
    *button = row.button;
    return row.edit;
}
