// The material editor's commands and keys: the history search, the row commands that open the
// row dialogs, the row grids' pop-up menus and double clicks, and the wiring of every handler.
#include "supplies/U_SuprimentosDetalhe.h"

#include "framework/C_Global_Form5.h"
#include "framework/U_Global_Routines.h"
#include "platform/db/abort.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/control_exit.h"
#include "platform/ui/data/data_check_box.h"
#include "platform/ui/data/data_edit.h"
#include "platform/ui/data/data_grid.h"
#include "platform/ui/data/data_radio_group.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/message_box.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#include <memory>

using mavren::db::Query;
using mavren::ui::messageBox;
using mavren::ui::MessageKind;

namespace {

// A date typed into a masked date editor; invalid (null) when it holds none.
QDate typedDate(const QLineEdit* edit)
{
    // Only the dd/MM/yyyy form parses; a blank or partly filled mask gives an invalid date.
    return QDate::fromString(edit->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// The one path from a command to a row dialog. A null dialog does nothing.
void TF_SuprimentosDetalhe::openRowDialog(TF_DetailGrid2* dialog, RowEntry entry, Query* query)
{
    if (!dialog)
        return;
    // Change or Delete on a closed or empty grid is ignored without a message; Insert goes ahead
    // on an empty one.
    if (entry != RowEntry::Insert && (!query->isActive() || query->isEmpty()))
        return;
    // Set on every call, so the dialog's rights come from childRowRights through this callback,
    // whichever grid opened it.
    dialog->RightsSource = [this] { return childRowRights(); };
    switch (entry) {
    case RowEntry::Insert:
        dialog->NovoRegistro(query);
        break;
    case RowEntry::Change:
        dialog->AlteraRegistro(query);
        break;
    case RowEntry::Delete:
        dialog->ExcluiRegistro(query);
        break;
    }
}

void TF_SuprimentosDetalhe::b_executaClick()
{
    // Both dates must be typed and in order before the history query is touched; Abort leaves
    // Q_Historico as it was.
    const QDate firstDay = typedDate(dedtDataInicial);
    const QDate lastDay = typedDate(dedtDataFinal);
    if (!firstDay.isValid() || !lastDay.isValid()) {
        messageBox(MessageKind::Information, {}, QStringLiteral("Informe uma data inicial e final."));
        throw mavren::Abort();
    }
    // Equal dates pass, which gives a one-day search.
    if (lastDay < firstDay) {
        messageBox(MessageKind::Information, {}, QStringLiteral("A data inicial não pode ser maior que a data final."));
        throw mavren::Abort();
    }
    // The query is closed before its parameters change and opened after, so the grid shows the new
    // period.
    Q_Historico->close();
    // The material code is passed as the text of its integer part: 1234.0 becomes "1234".
    Q_Historico->paramByName(QStringLiteral("CODIGO_MATERIAL"))
        .setAsString(QString::number(static_cast<qlonglong>(materialCode())));
    Q_Historico->paramByName(QStringLiteral("DATA_ALTERACAO_INICIAL")).setAsDateTime(firstDay.startOfDay());
    // Both bounds are the start of their day (00:00). Whether a change later on the last day falls
    // inside depends on how the history query compares them.
    Q_Historico->paramByName(QStringLiteral("DATA_ALTERACAO_FINAL")).setAsDateTime(lastDay.startOfDay());
    Q_Historico->open();
}

void TF_SuprimentosDetalhe::b_adicionaClick()
{
    // The conversion add is the only add that calls saveMaterial(true); the others call it with no
    // argument.
    saveMaterial(true);
    // The material is saved first, so that a new material exists before the child is prepared with
    // its CODIGO_MATERIAL parameter.
    prepareChild(Q_Conversao_Unidade, QStringLiteral("CODIGO_MATERIAL"));
    openRowDialog(F_SuprimentosDetalheConversaoUnidade, RowEntry::Insert, Q_Conversao_Unidade);
}

void TF_SuprimentosDetalhe::b_modificaClick()
{
    openRowDialog(F_SuprimentosDetalheConversaoUnidade, RowEntry::Change, Q_Conversao_Unidade);
}

void TF_SuprimentosDetalhe::b_excluiClick()
{
    openRowDialog(F_SuprimentosDetalheConversaoUnidade, RowEntry::Delete, Q_Conversao_Unidade);
}

void TF_SuprimentosDetalhe::b_add_equivalenteClick()
{
    saveMaterial();
    prepareChild(Q_Unidade_Equivalente, QStringLiteral("CODIGO_MATERIAL"));
    openRowDialog(F_SuprimentosDetalheUnidadeEquivalente, RowEntry::Insert, Q_Unidade_Equivalente);
}

void TF_SuprimentosDetalhe::b_upd_equivalenteClick()
{
    openRowDialog(F_SuprimentosDetalheUnidadeEquivalente, RowEntry::Change, Q_Unidade_Equivalente);
}

void TF_SuprimentosDetalhe::b_del_equivalenteClick()
{
    openRowDialog(F_SuprimentosDetalheUnidadeEquivalente, RowEntry::Delete, Q_Unidade_Equivalente);
}

void TF_SuprimentosDetalhe::btnAddMaterialFornecedorClick()
{
    saveMaterial();
    prepareChild(Q_Fornecimento, QStringLiteral("codigo_material"));
    openRowDialog(F_SuprimentosDetalheFornecimento, RowEntry::Insert, Q_Fornecimento);
}

void TF_SuprimentosDetalhe::btnAlterarMaterialFornecedorClick()
{
    openRowDialog(F_SuprimentosDetalheFornecimento, RowEntry::Change, Q_Fornecimento);
}

// The supplier link is deleted here directly, not through the supplier dialog: the rights check,
// the question and the statement are all in this method.
void TF_SuprimentosDetalhe::btnExcluirMaterialFornecedorClick()
{
    // With no row selected, the method returns without a message.
    if (!Q_Fornecimento->isActive() || Q_Fornecimento->isEmpty())
        return;
    // A supplier link is a row of the material like any other: the user who may change the
    // material may remove it, nobody else.
    if (childRowRights().NO_Delete) {
        messageBox(MessageKind::Error, {}, QStringLiteral("Usuário sem permissão para excluir registros!"));
        throw mavren::Abort();
    }
    // Any answer but Yes, including closing the box, cancels.
    if (mavren::ui::messageBox(mavren::ui::MessageKind::Question, QString(),
                               QStringLiteral("Deseja excluir o(s) registro(s)?"), mavren::ui::MessageButtons::YesNo)
        != mavren::ui::MessageResult::Yes)
        return;
    // Only the link the user chose: the same supplier may hold the material under other codes.
    auto q = newStatement({QStringLiteral("delete /*PRG# 1733*/ from MAVREN_MAT.Material_Fornecedor"),
                           QStringLiteral(" where codigo_material = :codigo_material"),
                           QStringLiteral("   and codigo_fornecedor = :codigo_fornecedor"),
                           QStringLiteral("   and sequencial_material_fornecedor = :sequencial_material_fornecedor")});
    // The three keys come from the grid's current row, read as floats.
    q->paramByName(QStringLiteral("codigo_material"))
        .setAsFloat(Q_Fornecimento->fieldByName(QStringLiteral("codigo_material")).asFloat());
    q->paramByName(QStringLiteral("codigo_fornecedor"))
        .setAsFloat(Q_Fornecimento->fieldByName(QStringLiteral("codigo_fornecedor")).asFloat());
    q->paramByName(QStringLiteral("sequencial_material_fornecedor"))
        .setAsFloat(Q_Fornecimento->fieldByName(QStringLiteral("sequencial_material_fornecedor")).asFloat());
    // The delete stands by itself, outside the editor's save: committed now, a later save that
    // fails cannot bring the link back.
    mavren::db::Database* db = mavren::db::Session::defaultSession()->findDatabase(q->databaseName());
    // A missing database of the statement's name is raised as a usage error, not shown as a user
    // message.
    if (!db)
        throw mavren::db::UsageError(QStringLiteral("Data_Base: banco de dados não encontrado"));
    // When a transaction is already open, none is started. The commit below still runs, and only a
    // transaction started here is rolled back.
    const bool own = !db->inTransaction();
    if (own)
        db->startTransaction();
    try {
        q->exec();
        db->commit();
    } catch (...) {
        if (own && db->inTransaction())
            db->rollback();
        throw;
    }
    // The grid shows what is left, so that no link already gone can be changed or removed.
    reopenChild(Q_Fornecimento, QStringLiteral("codigo_material"));
}

void TF_SuprimentosDetalhe::b_Adiciona1Click()
{
    saveMaterial();
    // The storage rows take the material through the parameter "material", not CODIGO_MATERIAL.
    prepareChild(Q_Enderecamento, QStringLiteral("material"));
    openRowDialog(F_SuprimentosDetalheEnderecamento, RowEntry::Insert, Q_Enderecamento);
}

void TF_SuprimentosDetalhe::b_Modifica1Click()
{
    openRowDialog(F_SuprimentosDetalheEnderecamento, RowEntry::Change, Q_Enderecamento);
}

void TF_SuprimentosDetalhe::b_Exclui1Click()
{
    if (!Q_Enderecamento->isActive() || Q_Enderecamento->isEmpty())
        return;
    // Before the delete dialog opens, AbreQuery reads the stock-account entries of this material
    // and storeroom.
    std::unique_ptr<Query> q;
    AbreQuery(q,
              QStringLiteral("select /*PRG# 1733*/ * from Mavren_mat.conta_corrente_estoque\n"
                             "where codigo_material = :material and codigo_almoxarifado = :almoxarifado"),
              {{QStringLiteral("material"), Q_Enderecamento->fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat()},
               {QStringLiteral("almoxarifado"),
                Q_Enderecamento->fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).asFloat()}});
    // The check is by storeroom, not by address. Any entry for the material in the same storeroom
    // blocks the delete of each of its storage rows.
    if (!q->isEmpty()) {
        messageBox(MessageKind::Error, {}, QStringLiteral("Este item não pode ser excluido! "));
        throw mavren::Abort();
    }
    openRowDialog(F_SuprimentosDetalheEnderecamento, RowEntry::Delete, Q_Enderecamento);
}

void TF_SuprimentosDetalhe::b_AdicionaObservacaoClick()
{
    // A note of a new material needs the material on the server first.
    saveMaterial();
    prepareChild(Q_Observacao_Material, QStringLiteral("CODIGO_MATERIAL"));
    openRowDialog(F_SuprimentosDetalheObservacao, RowEntry::Insert, Q_Observacao_Material);
}

void TF_SuprimentosDetalhe::b_ModificaObservacaoClick()
{
    openRowDialog(F_SuprimentosDetalheObservacao, RowEntry::Change, Q_Observacao_Material);
}

void TF_SuprimentosDetalhe::b_ExcluiObservacaoClick()
{
    openRowDialog(F_SuprimentosDetalheObservacao, RowEntry::Delete, Q_Observacao_Material);
}

// Builds one pop-up menu per kind of row and ties it to its grids. Every item is given
// WidgetShortcut, so none fires from the window. The shortcuts serve for display and for
// rowMenuItem's key matching.
void TF_SuprimentosDetalhe::buildRowMenus()
{
    const auto menu = [this](const char* name) {
        auto* m = new QMenu(this);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    const auto item = [](QMenu* m, const char* name, const QString& caption, const QKeySequence& key) {
        QAction* a = addMenuItem(m, name, caption, key);
        // The grid takes its keys itself (FormKeyPress): no shortcut of the window.
        a->setShortcutContext(Qt::WidgetShortcut);
        return a;
    };
    const QKeySequence ins(Qt::Key_Insert), enter(Qt::Key_Return), ctrlDel(Qt::CTRL | Qt::Key_Delete);
    // Adiciona1, Modifica1 and Exclui1, the conversion commands' items, get the same shortcut
    // context.
    for (QAction* a : {Adiciona1, Modifica1, Exclui1})
        a->setShortcutContext(Qt::WidgetShortcut);

    equivalentUnitsMenu = menu("equivalentUnitsMenu");
    addEquivalentUnitItem = item(equivalentUnitsMenu, "addEquivalentUnitItem", QStringLiteral("Adiciona"), ins);
    changeEquivalentUnitItem = item(equivalentUnitsMenu, "changeEquivalentUnitItem", QStringLiteral("Modifica"), enter);
    deleteEquivalentUnitItem = item(equivalentUnitsMenu, "deleteEquivalentUnitItem", QStringLiteral("Exclui"), ctrlDel);
    suppliersMenu = menu("suppliersMenu");
    addSupplierItem = item(suppliersMenu, "addSupplierItem", QStringLiteral("Adiciona"), ins);
    changeSupplierItem = item(suppliersMenu, "changeSupplierItem", QStringLiteral("Modifica"), enter);
    deleteSupplierItem = item(suppliersMenu, "deleteSupplierItem", QStringLiteral("Exclui"), ctrlDel);
    selectAllSuppliersItem = item(suppliersMenu, "selectAllSuppliersItem", QStringLiteral("Seleciona&r Tudo"),
                                  QKeySequence(Qt::CTRL | Qt::Key_A));
    storageMenu = menu("storageMenu");
    addStorageRowItem = item(storageMenu, "addStorageRowItem", QStringLiteral("Adiciona"), ins);
    changeStorageRowItem = item(storageMenu, "changeStorageRowItem", QStringLiteral("Modifica"), enter);
    deleteStorageRowItem = item(storageMenu, "deleteStorageRowItem", QStringLiteral("Exclui"), ctrlDel);
    observationsMenu = menu("observationsMenu");
    addObservationItem = item(observationsMenu, "addObservationItem", QStringLiteral("Adiciona"), ins);
    changeObservationItem = item(observationsMenu, "changeObservationItem", QStringLiteral("Modifica"), enter);
    deleteObservationItem = item(observationsMenu, "deleteObservationItem", QStringLiteral("Exclui"), ctrlDel);

    // DBGridEstoque shares storageMenu with DBGridEnderecamento, so both grids run the same
    // storage commands.
    const QList<QPair<mavren::ui::DataGrid*, QMenu*>> grids{
        {DBGridConversao, PopupMenu2},       {DBGridUnidadeEquivalente, equivalentUnitsMenu},
        {DBGridFornecimento, suppliersMenu}, {DBGridEnderecamento, storageMenu},
        {DBGridEstoque, storageMenu},        {DBGridObservacao, observationsMenu}};
    for (const auto& [grid, popup] : grids) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        // The menu is stored on the grid as a property. rowMenuItem finds the grid's menu through
        // it, and FormKeyPress uses it to tell a grid from its children.
        grid->setProperty("mavren_rowMenu", QVariant::fromValue(static_cast<QObject*>(popup)));
        connect(grid, &QWidget::customContextMenuRequested, this,
                [grid, popup](const QPoint& pos) { popup->popup(grid->viewport()->mapToGlobal(pos)); });
        // Ins of a grid with the focus is the grid's, not the window's "&Novo".
        grid->installEventFilter(this);
    }
}

QAction* TF_SuprimentosDetalhe::rowMenuItem(QWidget* grid, const QKeyEvent* event) const
{
    // Returns the item of the grid's menu whose shortcut matches the key. It returns null when the
    // widget has no such menu or no item matches.
    auto* popup = grid ? qobject_cast<QMenu*>(grid->property("mavren_rowMenu").value<QObject*>()) : nullptr;
    if (!popup)
        return nullptr;
    const QKeySequence pressed(event->keyCombination());
    for (QAction* a : popup->actions()) {
        if (a->shortcut().isEmpty())
            continue;
        // Only an exact match counts, so Ctrl+Del does not match a plain Del.
        if (a->shortcut().matches(pressed) == QKeySequence::ExactMatch)
            return a;
        // Enter of the keypad is Enter too.
        if (event->key() == Qt::Key_Enter && a->shortcut()[0].key() == Qt::Key_Return
            && a->shortcut()[0].keyboardModifiers() == (event->modifiers() & ~Qt::KeypadModifier))
            return a;
    }
    return nullptr;
}

bool TF_SuprimentosDetalhe::eventFilter(QObject* watched, QEvent* event)
{
    // Only ShortcutOverride is claimed here; every other event, the key press included, goes on to
    // the base's filter.
    if (event->type() == QEvent::ShortcutOverride) {
        // Claiming the key keeps it from the window's shortcuts; the key press then reaches
        // the key preview (FormKeyPress), which runs the grid's item.
        if (rowMenuItem(qobject_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
    }
    return TF_DetailGrid2::eventFilter(watched, event);
}

// Runs in the window's key preview: a key matching an item of the focused grid's menu runs that
// item.
bool TF_SuprimentosDetalhe::FormKeyPress(QKeyEvent* event)
{
    QWidget* focused = focusWidget();
    // The grid's viewport or cell editor has the focus as part of the grid.
    while (focused && !focused->property("mavren_rowMenu").isValid() && focused != this)
        focused = focused->parentWidget();
    // No focus, or focus with no grid above it up to the window, leaves the key to the base's
    // handling.
    if (focused && focused != this) {
        if (QAction* item = rowMenuItem(focused, event)) {
            // A matching key is consumed even when its item is disabled, so it never falls through
            // to the window, as Ins would to "&Novo".
            if (item->isEnabled())
                item->trigger();
            return true;
        }
    }
    return TF_DetailGrid2::FormKeyPress(event);
}

// Wires every command once. Buttons run their commands directly. Menu items and double clicks
// mostly go through whenEnabled, tied to the button of the same command. Each handler is wrapped
// by guarded.
void TF_SuprimentosDetalhe::connectCommands()
{
    using mavren::ui::guarded;
    // A disabled button emits no clicked signal, so onClick needs no enabled check of its own.
    const auto onClick = [this](QToolButton* button, void (TF_SuprimentosDetalhe::*command)()) {
        connect(button, &QToolButton::clicked, this, guarded(this, [this, command] { (this->*command)(); }));
    };
    // A menu item or double click acts as its button would, while that button is enabled.
    const auto whenEnabled = [this](QToolButton* button, void (TF_SuprimentosDetalhe::*command)()) {
        // The button's state is read when the item or double click fires, not at wiring time, so a
        // button disabled later also holds back its item.
        return guarded(this, [this, button, command] {
            if (button->isEnabled())
                (this->*command)();
        });
    };
    // The `auto` handler lets one helper take both whenEnabled's result and a plain guarded
    // lambda.
    const auto onItem = [this](QAction* item, auto handler) { connect(item, &QAction::triggered, this, handler); };
    const auto onDoubleClick = [this](mavren::ui::DataGrid* grid, auto handler) {
        connect(grid, &QAbstractItemView::doubleClicked, this, handler);
    };
    using E = TF_SuprimentosDetalhe;

    onClick(b_adiciona, &E::b_adicionaClick);
    onClick(b_modifica, &E::b_modificaClick);
    onClick(b_exclui, &E::b_excluiClick);
    onItem(Adiciona1, whenEnabled(b_adiciona, &E::b_adicionaClick));
    onItem(Modifica1, whenEnabled(b_modifica, &E::b_modificaClick));
    onItem(Exclui1, whenEnabled(b_exclui, &E::b_excluiClick));
    onDoubleClick(DBGridConversao, whenEnabled(b_modifica, &E::b_modificaClick));

    onClick(b_add_equivalente, &E::b_add_equivalenteClick);
    onClick(b_upd_equivalente, &E::b_upd_equivalenteClick);
    onClick(b_del_equivalente, &E::b_del_equivalenteClick);
    onItem(addEquivalentUnitItem, whenEnabled(b_add_equivalente, &E::b_add_equivalenteClick));
    onItem(changeEquivalentUnitItem, whenEnabled(b_upd_equivalente, &E::b_upd_equivalenteClick));
    onItem(deleteEquivalentUnitItem, whenEnabled(b_del_equivalente, &E::b_del_equivalenteClick));
    onDoubleClick(DBGridUnidadeEquivalente, whenEnabled(b_upd_equivalente, &E::b_upd_equivalenteClick));

    onClick(btnAddMaterialFornecedor, &E::btnAddMaterialFornecedorClick);
    onClick(btnAlterarMaterialFornecedor, &E::btnAlterarMaterialFornecedorClick);
    onClick(btnExcluirMaterialFornecedor, &E::btnExcluirMaterialFornecedorClick);
    // The supplier items too act only while their buttons are enabled: a read-only view
    // disables them, and the delete must not run past it.
    onItem(addSupplierItem, whenEnabled(btnAddMaterialFornecedor, &E::btnAddMaterialFornecedorClick));
    onItem(changeSupplierItem, whenEnabled(btnAlterarMaterialFornecedor, &E::btnAlterarMaterialFornecedorClick));
    onItem(deleteSupplierItem, whenEnabled(btnExcluirMaterialFornecedor, &E::btnExcluirMaterialFornecedorClick));
    // The double click opens the link for change also in a read-only view: its dialog is then
    // read-only under the same rights.
    onDoubleClick(DBGridFornecimento, guarded(this, [this] { btnAlterarMaterialFornecedorClick(); }));

    onClick(b_Adiciona1, &E::b_Adiciona1Click);
    onClick(b_Modifica1, &E::b_Modifica1Click);
    onClick(b_Exclui1, &E::b_Exclui1Click);
    onItem(addStorageRowItem, whenEnabled(b_Adiciona1, &E::b_Adiciona1Click));
    onItem(changeStorageRowItem, whenEnabled(b_Modifica1, &E::b_Modifica1Click));
    onItem(deleteStorageRowItem, whenEnabled(b_Exclui1, &E::b_Exclui1Click));
    onDoubleClick(DBGridEnderecamento, whenEnabled(b_Modifica1, &E::b_Modifica1Click));
    onDoubleClick(DBGridEstoque, whenEnabled(b_Modifica1, &E::b_Modifica1Click));
    // Each move within the storage rows runs Q_EnderecamentoAfterScroll.
    Q_Enderecamento->setHandler(Query::Event::AfterScroll, [this](Query&) { Q_EnderecamentoAfterScroll(); });

    onClick(b_AdicionaObservacao, &E::b_AdicionaObservacaoClick);
    onClick(b_ModificaObservacao, &E::b_ModificaObservacaoClick);
    onClick(b_ExcluiObservacao, &E::b_ExcluiObservacaoClick);
    // Unlike the other grids' items, the observation items run their commands whatever the state
    // of the observation buttons. The double click still checks b_ModificaObservacao.
    onItem(addObservationItem, guarded(this, [this] { b_AdicionaObservacaoClick(); }));
    onItem(changeObservationItem, guarded(this, [this] { b_ModificaObservacaoClick(); }));
    onItem(deleteObservationItem, guarded(this, [this] { b_ExcluiObservacaoClick(); }));
    onDoubleClick(DBGridObservacao, whenEnabled(b_ModificaObservacao, &E::b_ModificaObservacaoClick));

    onClick(b_executa, &E::b_executaClick);
    connect(PageControl1, &QTabWidget::currentChanged, this, guarded(this, [this] { PageControl1Change(); }));
    connect(rgTipoMaterial, &mavren::ui::DataRadioGroup::clicked, this,
            guarded(this, [this] { rgTipoMaterialClick(); }));
    connect(cbkPapelImune, &QAbstractButton::clicked, this, guarded(this, [this] { cbkPapelImuneClick(); }));
    // These edits run their checks when the focus leaves them, through setExitHandler rather than
    // a signal.
    mavren::ui::setExitHandler(DBEdit1, [this](QWidget*) { DBEdit1Exit(); });
    mavren::ui::setExitHandler(DBEdit14, [this](QWidget*) { DBEdit14Exit(); });
    mavren::ui::setExitHandler(DBEditANP, [this](QWidget*) { DBEditANPExit(); });
}
