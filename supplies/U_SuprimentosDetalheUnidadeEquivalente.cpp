/*
 * Builds the equivalent-unit dialog and keeps its proportion label current. writeProportion reads
 * the material's main unit and the row's unit and factor. It orders them by the method radio
 * group's choice. It runs on show, after the unit search's own exit, on leaving the factor edit or
 * the group, and on each click of the group.
 */
#include "supplies/U_SuprimentosDetalheUnidadeEquivalente.h"

#include "supplies/editor_lookups.h"

#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/control_exit.h"
#include "platform/ui/data/data_edit.h"
#include "platform/ui/data/data_radio_group.h"
#include "platform/ui/event_guard.h"

#include <QFormLayout>
#include <QLabel>
#include <QToolButton>

TF_SuprimentosDetalheUnidadeEquivalente::TF_SuprimentosDetalheUnidadeEquivalente(QWidget* parent,
                                                                                 mavren::db::DataSource* source,
                                                                                 mavren::db::Query* material)
    : MaterialRowDialog(parent, source, material)
{
    setObjectName(QStringLiteral("F_SuprimentosDetalheUnidadeEquivalente"));
    setWindowTitle(QStringLiteral("Detalhes Unidade Equivalente"));
    auto* form = new QFormLayout(clientArea());
    DBEdit11 = addRowCodeEdit(form, "DBEdit11", QStringLiteral("Unidade"), QStringLiteral("CODIGO_UNIDADE_MEDIDA"),
                              "b_unidade", QStringLiteral("DESCRICAO_UNIDADE_MEDIDA"), &b_unidade);
    DBEdit1 = addRowEdit(form, "DBEdit1", QStringLiteral("Fator Conversão"), QStringLiteral("FATOR_CONVERSAO"));
    AdrockDBRadioGroup4 = new mavren::ui::DataRadioGroup(QStringLiteral("Método"), clientArea());
    AdrockDBRadioGroup4->setObjectName(QStringLiteral("AdrockDBRadioGroup4"));
    AdrockDBRadioGroup4->setItems({QStringLiteral("Unidade Menor"), QStringLiteral("Unidade Maior")});
    // The stored values differ from the captions: "E" for the first item and "A" for the second.
    // writeProportion tests the item index, not these values.
    AdrockDBRadioGroup4->setValues({QStringLiteral("E"), QStringLiteral("A")});
    AdrockDBRadioGroup4->setColumns(2);
    AdrockDBRadioGroup4->setDataSource(source);
    AdrockDBRadioGroup4->setDataField(QStringLiteral("METODO_CONVERSAO_UNIDADE"));
    form->addRow(AdrockDBRadioGroup4);
    lbResultado = new QLabel(QStringLiteral("-"), clientArea());
    lbResultado->setObjectName(QStringLiteral("lbResultado"));
    form->addRow(new QLabel(QStringLiteral("Proporção"), clientArea()), lbResultado);

    // The shared unit search is taken as a value so its exit can be wrapped. The wrapper keeps the
    // shared exit as describeUnit and runs it before the proportion.
    LookupField unit = unitLookup("DBEdit11", "b_unidade", "descricao_unidade_medida");
    unit.exit = [this, describeUnit = unit.exit](const LookupContext& c) {
        describeUnit(c);
        writeProportion();
    };
    attachLookups(this, {unit});
    // Leaving the factor edit or the group rewrites the label, so a typed factor shows before any
    // save.
    mavren::ui::setExitHandler(DBEdit1, [this](QWidget*) { writeProportion(); });
    mavren::ui::setExitHandler(AdrockDBRadioGroup4, [this](QWidget*) { writeProportion(); });
    // A click changes the method while the focus stays in the group, so it rewrites the label at
    // once as well.
    connect(AdrockDBRadioGroup4, &mavren::ui::DataRadioGroup::clicked, this,
            mavren::ui::guarded(this, [this] { writeProportion(); }));
    resize(460, 230);
}

void TF_SuprimentosDetalheUnidadeEquivalente::FormShow()
{
    FirstTabField = DBEdit11;
    MaterialRowDialog::FormShow();
    // Runs after the base's show, so the label reflects the row the dialog opened on.
    writeProportion();
}

void TF_SuprimentosDetalheUnidadeEquivalente::writeProportion()
{
    // With no open row there is nothing to read, and the label keeps its last text ("-" at first).
    if (!MainTable || !MainTable->isActive())
        return;
    const QString mainUnit = material().fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).asString();
    const QString unit = MainTable->fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).asString();
    const QString factor = MainTable->fieldByName(QStringLiteral("FATOR_CONVERSAO")).asString();
    // One of the smaller unit is the factor of the row's; one of the larger, the factor of the main.
    const bool smaller = AdrockDBRadioGroup4->itemIndex() == 0;
    // With main unit KG, row unit CX and factor 10, item 0 writes "1 KG = 10 CX" and item 1 writes
    // "1 CX = 10 KG". No selection (index -1) takes the second form. The factor appears as the
    // field's text.
    lbResultado->setText(QStringLiteral("1 ") + (smaller ? mainUnit : unit) + QStringLiteral(" = ") + factor + u' '
                         + (smaller ? unit : mainUnit));
}
