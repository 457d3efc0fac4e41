#include "supplies/row_dialogs.h"

#include "supplies/U_Suprimentos.h"
#include "supplies/U_SuprimentosDetalhe.h"
#include "supplies/U_SuprimentosDetalheConversaoUnidade.h"
#include "supplies/U_SuprimentosDetalheEnderecamento.h"
#include "supplies/U_SuprimentosDetalheFornecimento.h"
#include "supplies/U_SuprimentosDetalheObservacao.h"
#include "supplies/U_SuprimentosDetalheUnidadeEquivalente.h"
#include "supplies/code_edit_row.h"

#include "platform/db/data_source.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/data/data_edit.h"

#include <QFormLayout>
#include <QLabel>

void createRowDialogs(TF_SuprimentosDetalhe* editor)
{
    editor->F_SuprimentosDetalheConversaoUnidade =
        new TF_SuprimentosDetalheConversaoUnidade(editor, editor->DS_Conversao_Unidade);
    editor->F_SuprimentosDetalheFornecimento = new TF_SuprimentosDetalheFornecimento(editor, editor->DS_Fornecimento);
    editor->F_SuprimentosDetalheUnidadeEquivalente =
        new TF_SuprimentosDetalheUnidadeEquivalente(editor, editor->DS_Unidade_Equivalente);
    editor->F_SuprimentosDetalheEnderecamento =
        new TF_SuprimentosDetalheEnderecamento(editor, editor->DS_Enderecamento);
    editor->F_SuprimentosDetalheObservacao =
        new TF_SuprimentosDetalheObservacao(editor, editor->DS_Observacao_Material);
}

mavren::ui::DataEdit* addRowEdit(QFormLayout* form, const char* name, const QString& label,
                                 mavren::db::DataSource* source, const QString& field)
{
    auto* edit = new mavren::ui::DataEdit(form->parentWidget());
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDataSource(source);
    edit->setDataField(field);
    form->addRow(new QLabel(label, form->parentWidget()), edit);
    return edit;
}

mavren::ui::DataEdit* addRowCodeEdit(QFormLayout* form, const char* name, const QString& label,
                                     mavren::db::DataSource* source, const QString& field, const char* buttonName,
                                     const QString& descriptionField, QToolButton** button)
{
    const CodeEditRow row = addCodeEditRow(form, label, QString::fromLatin1(name), source, field, descriptionField,
                                           QString::fromLatin1(buttonName), descriptionField.isEmpty() ? 0 : 110);
    *button = row.button;
    return row.edit;
}

mavren::db::Query& materialOf(const TF_SuprimentosDetalhe* editor)
{
    if (!editor || !editor->list() || !editor->list()->Q_Material)
        throw mavren::db::UsageError(QStringLiteral("row dialog without the material of its editor"));
    return *editor->list()->Q_Material;
}

void reopenForMaterial(const TF_SuprimentosDetalhe* editor, mavren::db::DataSource* source, const QString& parameter)
{
    mavren::db::Query* rows = source ? source->dataSet() : nullptr;
    if (!rows)
        return;
    rows->close();
    rows->paramByName(parameter).setAsFloat(editor->codigoMaterial());
    rows->open();
}
