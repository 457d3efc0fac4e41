#include "supplies/U_SuprimentosDetalhe.h"

#include "supplies/U_Suprimentos.h"

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/data/data_edit.h"

#include <QFormLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

using mavren::db::Query;

TF_SuprimentosDetalhe::TF_SuprimentosDetalhe(TF_Suprimentos* list, QWidget* parent)
    : TF_DetailGrid2(parent), m_list(list)
{
    setObjectName(QStringLiteral("F_SuprimentosDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes Suprimento"));

    auto* layout = new QVBoxLayout(clientArea());
    auto* header = new QWidget(clientArea());
    header->setObjectName(QStringLiteral("Panel_Cabecalho"));
    new QFormLayout(header);
    layout->addWidget(header);
    DBEdit1 = addFieldEdit(header, "DBEdit1", QStringLiteral("Código"), QStringLiteral("CODIGO_MATERIAL"));
    DBEditDesc = addFieldEdit(header, "DBEditDesc", QStringLiteral("Descrição"), QStringLiteral("NOME"));

    PageControl1 = new QTabWidget(clientArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);
    const auto page = [this](const char* name, const QString& caption) {
        auto* sheet = new QWidget(PageControl1);
        sheet->setObjectName(QString::fromLatin1(name));
        new QFormLayout(sheet);
        PageControl1->addTab(sheet, caption);
        return sheet;
    };
    TabSheet1 = page("TabSheet1", QStringLiteral("Geral"));
    TabSheet3 = page("TabSheet3", QStringLiteral("Estoque"));
    TabSheet9 = page("TabSheet9", QStringLiteral("Fiscal"));

    DBEdit19 = addFieldEdit(TabSheet1, "DBEdit19", QStringLiteral("Peso Bruto"), QStringLiteral("PESO_BRUTO"));
    DBEdit20 = addFieldEdit(TabSheet1, "DBEdit20", QStringLiteral("Peso Líquido"), QStringLiteral("PESO_LIQUIDO"));
    DBEdit18 = addFieldEdit(TabSheet1, "DBEdit18", QStringLiteral("Layout Exportação"), QStringLiteral("ID_LAYOUT_EXP"));
    DBEdit13 = addFieldEdit(TabSheet3, "DBEdit13", QStringLiteral("Almoxarifado Padrão"),
                            QStringLiteral("CODIGO_ALMOXARIFADO"));
    DBEditANP = addFieldEdit(TabSheet9, "DBEditANP", QStringLiteral("Código ANP"), QStringLiteral("CODIGO_PRODUTO_ANP"));
    DBEdit25 = addFieldEdit(TabSheet9, "DBEdit25", QStringLiteral("Tipo"), QStringLiteral("CODIGO_TIPO_EFD"));

    buildStockRows();
    resize(640, 420);
}

TF_SuprimentosDetalhe::~TF_SuprimentosDetalhe() = default;

mavren::ui::DataEdit* TF_SuprimentosDetalhe::addFieldEdit(QWidget* page, const char* name, const QString& label,
                                                          const QString& field)
{
    auto* edit = new mavren::ui::DataEdit(page);
    edit->setObjectName(QString::fromLatin1(name));
    if (m_list)
        edit->setDataSource(m_list->DS_Material);
    edit->setDataField(field);
    static_cast<QFormLayout*>(page->layout())->addRow(new QLabel(label, page), edit);
    return edit;
}

void TF_SuprimentosDetalhe::buildStockRows()
{
    Q_Enderecamento = new Query(this);
    Q_Enderecamento->setObjectName(QStringLiteral("Q_Enderecamento"));
    Q_Enderecamento->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Enderecamento->setSql(QStringList{
        "SELECT /*PRG# 1733*/ E.*,",
        "DECODE(E.ATIVO,1,'Sim','Não') ATIVADO,",
        "A.NOME,",
        "A.CODIGO_EMPRESA,",
        "EA.DESCRICAO ENDERECAMENTO,",
        "U.DESCRICAO DESCRICAO_UNIDADE_MEDIDA,",
        "I.DESCRICAO DESCRICAO_IDENTIFICACAO,",
        "(MAVREN.permissao_empresa(A.CODIGO_EMPRESA)) Permissao",
        "FROM MAVREN_MAT.ESTOQUE E,",
        "MAVREN_MAT.ALMOXARIFADO A,",
        "MAVREN_MAT.ENDERECO_ALMOXARIFADO EA,",
        "MAVREN_MAT.UNIDADE_MEDIDA U,",
        "MAVREN_MAT.IDENTIFICACAO I",
        "WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO",
        "AND E.ID_ENDERECO_ALMOXARIFADO = EA.ID_ENDERECO_ALMOXARIFADO(+)",
        "AND U.CODIGO_UNIDADE_MEDIDA = E.CODIGO_UNIDADE_MEDIDA",
        "AND E.CODIGO_IDENTIFICACAO = I.CODIGO_IDENTIFICACAO (+)",
        "AND E.CODIGO_MATERIAL = :MATERIAL",
    });
    Upd_Enderecamento = new mavren::db::UpdateSql(this);
    Upd_Enderecamento->setObjectName(QStringLiteral("Upd_Enderecamento"));
    Upd_Enderecamento->setInsertSql(QStringList{
        "insert into MAVREN_MAT.ESTOQUE",
        "  (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, ID_ENDERECO_ALMOXARIFADO, ATIVO, CODIGO_UNIDADE_MEDIDA,",
        "   ESTOQUE_MINIMO, ESTOQUE_MAXIMO, CODIGO_IDENTIFICACAO, XYZ)",
        "values",
        "  (:CODIGO_ALMOXARIFADO, :CODIGO_MATERIAL, :ID_ENDERECO_ALMOXARIFADO, :ATIVO, :CODIGO_UNIDADE_MEDIDA,",
        "   :ESTOQUE_MINIMO, :ESTOQUE_MAXIMO, :CODIGO_IDENTIFICACAO, :XYZ)",
    });
    Upd_Enderecamento->setModifySql(QStringList{
        "update MAVREN_MAT.ESTOQUE",
        "set",
        "  CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO,",
        "  CODIGO_MATERIAL = :CODIGO_MATERIAL,",
        "  ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO_ALMOXARIFADO,",
        "  ATIVO = :ATIVO,",
        "  CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA,",
        "  ESTOQUE_MINIMO = :ESTOQUE_MINIMO,",
        "  ESTOQUE_MAXIMO = :ESTOQUE_MAXIMO,",
        "  CODIGO_IDENTIFICACAO = :CODIGO_IDENTIFICACAO,",
        "  XYZ = :XYZ",
        "where",
        "  CODIGO_ALMOXARIFADO = :OLD_CODIGO_ALMOXARIFADO and",
        "  CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL",
    });
    Upd_Enderecamento->setDeleteSql(QStringList{
        "delete from MAVREN_MAT.ESTOQUE",
        "where",
        "  CODIGO_ALMOXARIFADO = :OLD_CODIGO_ALMOXARIFADO and",
        "  CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL",
    });
    Q_Enderecamento->setCachedUpdates(true);
    Q_Enderecamento->setUpdateObject(Upd_Enderecamento);
    Q_Enderecamento->setDisplayFormat(QStringLiteral("estoque_minimo"), QStringLiteral("##,###,##0.00"));
    Q_Enderecamento->setDisplayFormat(QStringLiteral("estoque_maximo"), QStringLiteral("##,###,##0.00"));
    DS_Enderecamento = new mavren::db::DataSource(this);
    DS_Enderecamento->setObjectName(QStringLiteral("DS_Enderecamento"));
    DS_Enderecamento->setDataSet(Q_Enderecamento);
}

void TF_SuprimentosDetalhe::showPage(QWidget* page)
{
    if (isVisible())
        PageControl1->setCurrentWidget(page);
}

bool TF_SuprimentosDetalhe::focusIfPossible(QWidget* control)
{
    if (!control || !control->isEnabled() || !control->window()->isVisible() || !control->isVisibleTo(control->window())
        || control->focusPolicy() == Qt::NoFocus)
        return false;
    control->setFocus(Qt::OtherFocusReason);
    return true;
}

void TF_SuprimentosDetalhe::FormShow()
{
    const bool inserting = MainTable && MainTable->state() == Query::State::Insert;
    DBEdit1->setEnabled(inserting);
    FirstTabField = inserting ? DBEdit1 : DBEditDesc;
    TF_DetailGrid2::FormShow();
    PageControl1->setCurrentWidget(TabSheet1);
}

bool TF_SuprimentosDetalhe::FormClose()
{
    Tipo_Operacao = QStringLiteral("N");
    EnviaWebHooks = QStringLiteral("N");
    // Unsaved edits go, a row posted by a save that then failed included: it must not wait in
    // the list for the next save of another item to write it.
    Cancela();
    return true;
}
