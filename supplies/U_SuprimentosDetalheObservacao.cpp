/*
 * Builds the observation dialog: a display-only id and a memo bound to OBSERVACAO. Its show only
 * focuses the memo. Its close re-reads the material's observations once the base lets the dialog
 * close.
 */
#include "supplies/U_SuprimentosDetalheObservacao.h"

#include "platform/ui/data/data_edit.h"
#include "platform/ui/data/data_memo.h"

#include <QFormLayout>
#include <QLabel>

TF_SuprimentosDetalheObservacao::TF_SuprimentosDetalheObservacao(QWidget* parent, mavren::db::DataSource* source,
                                                                 mavren::db::Query* material)
    : MaterialRowDialog(parent, source, material)
{
    setObjectName(QStringLiteral("F_SuprimentosDetalheObservacao"));
    setWindowTitle(QStringLiteral("Material Detalhe Observação"));
    auto* form = new QFormLayout(clientArea());
    DBEditCodigo = addRowEdit(form, "DBEditCodigo", QStringLiteral("Código"), QStringLiteral("ID_OBSERVACAO_MATERIAL"));
    // The id is shown but can be neither typed into nor reached by Tab.
    DBEditCodigo->setReadOnly(true);
    DBEditCodigo->setFocusPolicy(Qt::NoFocus);
    DBEditCodigo->setMaximumWidth(110);
    DBMemo1 = new mavren::ui::DataMemo(clientArea());
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setDataSource(source);
    DBMemo1->setDataField(QStringLiteral("OBSERVACAO"));
    form->addRow(new QLabel(QStringLiteral("Observação"), clientArea()), DBMemo1);
    resize(520, 300);
}

void TF_SuprimentosDetalheObservacao::FormShow()
{
    // MaterialRowDialog::FormShow is not called here.
    DBMemo1->setFocus(Qt::OtherFocusReason);
}

bool TF_SuprimentosDetalheObservacao::FormClose()
{
    // A refused close (false from the base) returns before the re-read, so the observations are
    // re-read only when the dialog really closes.
    if (!MaterialRowDialog::FormClose())
        return false;
    // The observation query takes the material through CODIGO_MATERIAL.
    reopenForMaterial(QStringLiteral("CODIGO_MATERIAL"));
    return true;
}
