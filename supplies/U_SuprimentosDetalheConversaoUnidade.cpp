/*
 * Dialog that edits one unit-conversion row of a material, bound to the row's data source and
 * reading the material's query for its code and main unit. On show, it opens the factor and unit
 * fields only for rows whose unit is not the material's main unit. Before the base "new" or save
 * runs, checkDefaultUnit looks on the server for another default conversion of the material and,
 * if one exists, shows an error and aborts so the base action never runs.
 */
#include "supplies/U_SuprimentosDetalheConversaoUnidade.h"

#include "supplies/editor_lookups.h"

#include "platform/db/abort.h"
#include "platform/db/data_source.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/data/data_check_box.h"
#include "platform/ui/data/data_edit.h"
#include "platform/ui/message_box.h"

#include <QFormLayout>
#include <QToolButton>
#include <QVBoxLayout>

using mavren::db::Query;

TF_SuprimentosDetalheConversaoUnidade::TF_SuprimentosDetalheConversaoUnidade(QWidget* parent,
                                                                             mavren::db::DataSource* source,
                                                                             Query* material)
    : MaterialRowDialog(parent, source, material)
{
    setObjectName(QStringLiteral("F_SuprimentosDetalheConversaoUnidade"));
    setWindowTitle(QStringLiteral("Detalhes Conversão Unidade Medida"));
    auto* form = new QFormLayout(clientArea());
    // The unit edit has a search button, wired by the unit lookup attached below.
    DBEdit11 = addRowCodeEdit(form, "DBEdit11", QStringLiteral("Unidade Compra"),
                              QStringLiteral("UNIDADE_MEDIDA_CONVERSAO"), "b_unidade", QStringLiteral("UNIDADE_MEDIDA"),
                              &b_unidade);
    DBEdit1 = addRowEdit(form, "DBEdit1", QStringLiteral("Fator Conversão"), QStringLiteral("FATOR_CONVERSAO"));
    DBCheckBox1 = new mavren::ui::DataCheckBox(QStringLiteral("Padrão"), clientArea());
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    DBCheckBox1->setDataSource(source);
    DBCheckBox1->setDataField(QStringLiteral("UNIDADE_DEFAULT"));
    form->addRow(DBCheckBox1);
    attachLookups(this, {unitLookup("DBEdit11", "b_unidade", "unidade_medida")});
    resize(460, 170);
}

void TF_SuprimentosDetalheConversaoUnidade::FormShow()
{
    FirstTabField = DBEdit11;
    MaterialRowDialog::FormShow();
    // The material's main unit converts to itself: only whether it is the default may change.
    const QString unit = MainTable ? MainTable->fieldByName(QStringLiteral("UNIDADE_MEDIDA_CONVERSAO")).asString()
                                   : QString();
    // With no MainTable the row's unit is empty, so it differs from any non-empty main unit.
    // Example: main unit "KG" and row unit "KG" make `other` false, leaving only the default check
    // box editable.
    const bool other = unit != material().fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).asString();
    DBEdit1->setEnabled(other);
    DBEdit11->setEnabled(other);
    b_unidade->setEnabled(other);
}

void TF_SuprimentosDetalheConversaoUnidade::checkDefaultUnit()
{
    // A row that is not marked as default can never clash, so no query is needed.
    if (!DBCheckBox1->isChecked())
        return;
    ExecutaOnExit(); // the unit typed last is the one compared
    Query others;
    others.setDatabaseName(QStringLiteral("Data_Base"));
    // The current row's own unit is excluded, so saving a row that is already the default does not
    // count against itself.
    others.setSql(QStringList{
        "SELECT *  FROM MAVREN_MAT.Conversao_Unidade",
        " WHERE (codigo_material = :material",
        "   AND  unidade_medida_conversao <> :unidade",
        "   AND  unidade_default = 1)",
    });
    others.paramByName(QStringLiteral("material"))
        .setAsFloat(material().fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat());
    others.paramByName(QStringLiteral("unidade"))
        .setAsString(MainTable->fieldByName(QStringLiteral("UNIDADE_MEDIDA_CONVERSAO")).asString());
    others.open();
    if (others.isEmpty())
        return;
    mavren::ui::messageBox(mavren::ui::MessageKind::Error, QString(),
                           QStringLiteral("Já existe uma outra unidade conversão marcada como default !"));
    DBCheckBox1->setFocus(Qt::OtherFocusReason);
    // Throwing here stops the callers before the base action, so nothing is posted and the focus
    // stays on the check box.
    throw mavren::Abort();
}

// Runs the check before the base action, which it skips when the check aborts.
void TF_SuprimentosDetalheConversaoUnidade::B_NovoClick()
{
    checkDefaultUnit();
    MaterialRowDialog::B_NovoClick();
}

void TF_SuprimentosDetalheConversaoUnidade::B_GravaClick()
{
    checkDefaultUnit();
    MaterialRowDialog::B_GravaClick();
}
