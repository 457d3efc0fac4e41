/*
 * Asks for the reason of a block or an unblock. edtMotivo holds a reason code, and txtMotivo shows
 * its description. The "..." button, F3 in the edit, or leaving the edit runs the code through the
 * search or through ValidaMotivo. Both use only active reasons of the kind in tipoMotivo. OK needs
 * a nonzero code, checks it once more, and only then hands over to TFilter. Enter and Esc, from
 * the key handler or the pop-up menu, go to the OK and Cancel buttons. Each show the program asks
 * for clears both fields.
 */
#include "supplies/U_Motivo_Bloqueio.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Global_Routines.h"
#include "framework/controls/NumEdit.h"

#include "platform/db/abort.h"
#include "platform/ui/control_exit.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/message_box.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QToolButton>

using mavren::ui::guarded;

// Lays out the controls at fixed positions on the filter's client area and wires up the edit, its
// search button and the pop-up menu. B_OK and B_Cancela come from TFilter.
TF_Motivo_Bloqueio::TF_Motivo_Bloqueio(QWidget* parent) : TFilter(parent)
{
    setObjectName(QStringLiteral("F_Motivo_Bloqueio"));
    setWindowTitle(QStringLiteral("Informe o motivo..."));
    // Only the system menu among the border icons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    QWidget* area = clientArea();
    lblMotivo = new QLabel(QStringLiteral("Motivo"), area);
    lblMotivo->setObjectName(QStringLiteral("lblMotivo"));
    lblMotivo->setGeometry(12, 14, 60, 16);

    edtMotivo = new TNumEdit(area);
    edtMotivo->setObjectName(QStringLiteral("edtMotivo"));
    // Whole codes only: 0 means no reason to ValidaMotivo and to B_OKClick.
    edtMotivo->setDecimals(0);
    edtMotivo->setShowSeparator(true);
    edtMotivo->setAlignment(Qt::AlignRight);
    edtMotivo->setGeometry(12, 32, 81, 22);
    lblMotivo->setBuddy(edtMotivo);

    btnMotivo = new QToolButton(area);
    btnMotivo->setObjectName(QStringLiteral("btnMotivo"));
    btnMotivo->setText(QStringLiteral("..."));
    // A button that takes no focus leaves the focus where it was when clicked, so the click does
    // not make the edit run its exit check first.
    btnMotivo->setFocusPolicy(Qt::NoFocus);
    btnMotivo->setGeometry(95, 32, 23, 22);

    txtMotivo = new QLabel(area);
    txtMotivo->setObjectName(QStringLiteral("txtMotivo"));
    QFont bold = txtMotivo->font();
    bold.setBold(true);
    txtMotivo->setFont(bold);
    QPalette navy = txtMotivo->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    txtMotivo->setPalette(navy);
    txtMotivo->setGeometry(124, 34, 220, 18);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    OK1 = PopupMenu1->addAction(QStringLiteral("&OK"));
    OK1->setObjectName(QStringLiteral("OK1"));
    OK1->setShortcut(QKeySequence(Qt::Key_Return));
    Cancela1 = PopupMenu1->addAction(QStringLiteral("&Cancela"));
    Cancela1->setObjectName(QStringLiteral("Cancela1"));
    Cancela1->setShortcut(QKeySequence(Qt::Key_Escape));
    popUpOnRightClick(this, PopupMenu1);
    // The menu's actions click the dialog's own buttons, so a shortcut takes the same path as a
    // click on OK or Cancel.
    connect(OK1, &QAction::triggered, this, guarded(this, [this] { B_OK->click(); }));
    connect(Cancela1, &QAction::triggered, this, guarded(this, [this] { B_Cancela->click(); }));

    // Leaving the edit shows the reason's description. A code that is not an active reason of this
    // kind warns and aborts instead.
    edtMotivo->setOnExit([this](QWidget*) { ValidaMotivo(edtMotivo->value()); });
    connect(btnMotivo, &QToolButton::clicked, this, guarded(this, [this] { btnMotivoClick(); }));
}

void TF_Motivo_Bloqueio::showEvent(QShowEvent* event)
{
    TFilter::showEvent(event);
    // Only a show the program asks for resets the dialog. A spontaneous show from the window
    // system, such as a restore, keeps what was typed.
    if (!event->spontaneous())
        mavren::ui::runGuarded(this, [this] { FormShow(); });
}

void TF_Motivo_Bloqueio::FormShow()
{
    // Each show starts empty, so a dialog that is shown again does not offer the previous reason.
    edtMotivo->clear();
    txtMotivo->clear();
    edtMotivo->setFocus();
}

void TF_Motivo_Bloqueio::ValidaMotivo(double codigo)
{
    // The code is compared as a number: an empty edit reads 0 and only clears the description.
    if (codigo == 0) {
        txtMotivo->clear();
        return;
    }
    const QVariant descricao = BuscaCampo(QStringLiteral("MAVREN_MAT.MOTIVO_BLOQUEIO_MATERIAL"),
                                          QStringLiteral("DESCRICAO"), QStringLiteral("ID_MOTIVO_BLOQUEIO_MATERIAL"),
                                          QStringLiteral("ATIVO = 1 AND TIPO = '") + tipoMotivo + QStringLiteral("'"),
                                          codigo);
    // An invalid or a null result from BuscaCampo both mean no active reason of this kind has that
    // code.
    if (!descricao.isValid() || descricao.isNull()) {
        mavren::ui::messageBox(mavren::ui::MessageKind::Warning, mavren::ui::warningTitle(),
                               QStringLiteral("Atenção! Motivo não localizado. Por favor verifique!"));
        txtMotivo->clear();
        // The abort also ends whatever called this check: the exit handler, the search or the OK
        // click.
        throw mavren::Abort();
    }
    txtMotivo->setText(descricao.toString());
}

void TF_Motivo_Bloqueio::btnMotivoClick()
{
    edtMotivo->setFocus();
    const QVariant codigo = F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT MBM.ID_MOTIVO_BLOQUEIO_MATERIAL \"Código\",        MBM.DESCRICAO \"Descrição\"   "
                       "FROM MAVREN_MAT.MOTIVO_BLOQUEIO_MATERIAL MBM  WHERE MBM.ATIVO = 1    AND MBM.TIPO = '")
            + tipoMotivo + QStringLiteral("'"),
        1, 2, 3, pgWordSearch, QString());
    // A search closed without a choice gives an invalid or a null value, and the edit keeps its
    // code.
    if (codigo.isValid() && !codigo.isNull()) {
        edtMotivo->setValue(codigo.toDouble());
        ValidaMotivo(edtMotivo->value());
    }
}

void TF_Motivo_Bloqueio::B_OKClick()
{
    if (edtMotivo->value() == 0) {
        mavren::ui::messageBox(mavren::ui::MessageKind::Warning, mavren::ui::warningTitle(),
                               QStringLiteral("Atenção! É obrigatório informar o motivo. Por favor verifique!"));
        throw mavren::Abort();
    }
    // Checked again here because Enter reaches OK through FormKeyPress while the focus is still in
    // the edit, so the exit check may not have run for a code just typed.
    ValidaMotivo(edtMotivo->value());
    TFilter::B_OKClick();
    // The Accepted result is set only after a nonzero code has passed ValidaMotivo and TFilter has
    // handled the OK.
    setResult(QDialog::Accepted);
}

bool TF_Motivo_Bloqueio::FormKeyPress(QKeyEvent* event)
{
    // Only unmodified key presses are handled here; all others go to TFilter unchanged.
    if (event->type() == QEvent::KeyPress && event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_F3 && focusWidget() == edtMotivo) {
            btnMotivoClick();
            return true;
        }
        // The pop-up's shortcuts: Enter is OK, Esc is Cancel.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            OK1->trigger();
            return true;
        }
        if (event->key() == Qt::Key_Escape) {
            Cancela1->trigger();
            return true;
        }
    }
    return TFilter::FormKeyPress(event);
}
