/*
 * Shows errors to the user in a frameless modal dialog. Translate takes an exception's text: a
 * text without the CTB_ONLINE marker goes to showError, which asks the server's pkg_erro for the
 * user's wording and keeps the raw text as technical details. A marked text instead records the
 * accounting inconsistencies, shows their window when its query has rows and then clears them; a
 * marked text handled without a failure shows no dialog. A failure on either path ends in
 * showFailure, which shows the raw text and adds the failure to the technical details that the
 * context menu copies to the clipboard.
 */
#include "framework/U_Erro.h"

#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/query.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/library_application.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

#include <stdexcept>

QPointer<TF_Erro> F_Erro;

// Maps the raw message through the server function, bound as parameter 1, on Data_Base; an error
// in opening the query goes up to the caller.
QString userErrorText(const QString& mensagem)
{
    mavren::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql(QStringLiteral("select mavren.pkg_erro.mensagem_erro(:1) mensagem from dual"));
    query.paramByName(QStringLiteral("1")).setAsString(mensagem);
    query.open();
    return query.fieldByName(QStringLiteral("mensagem")).asString();
}

using mavren::ui::guarded;

namespace {

const QString AccountingMarker = QStringLiteral("CTB_ONLINE");

// Joined without line breaks, as the server has always received them.
const QString RecordStatement = QStringLiteral("BEGIN")
    + QStringLiteral("  MAVREN_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") + QStringLiteral("END;");
const QString ClearStatement = QStringLiteral("BEGIN")
    + QStringLiteral("  MAVREN_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;")
    + QStringLiteral("  DELETE MAVREN_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;");

const QString CrLf = QStringLiteral("\r\n");

// Rethrows to read the message: a std::exception gives what(), anything else gives the library
// application's unknown-error text.
QString messageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QString::fromUtf8(mavren::ui::LibraryApplication::unknownError().what());
    }
}

// Runs one statement on Data_Base; a failing statement throws to the caller.
void execute(QObject* owner, const QString& statement)
{
    mavren::db::Query query(owner);
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql(statement);
    query.exec();
}

QPixmap backgroundPicture(const QSize& size)
{
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // A vertical band from light blue at the top to white at 35% of the height, white below that.
    QLinearGradient band(0, 0, 0, size.height());
    band.setColorAt(0.0, QColor(0xE8, 0xEE, 0xF8));
    band.setColorAt(0.35, Qt::white);
    painter.fillRect(QRect(QPoint(0, 0), size), band);
    painter.setPen(QColor(0x1F, 0x3A, 0x7A));
    // One pixel less each way keeps the 1-pixel outline inside the picture, since a drawn
    // rectangle's outline reaches one pixel past its width and height.
    painter.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    return picture;
}

} // namespace

// The QObject argument is not used: the dialog has no parent window.
TF_Erro::TF_Erro(QObject*) : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setFixedSize(479, 208);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // Centred on the primary screen's available area; without a screen, it is not moved.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Created first, so the later children are drawn above this background picture.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    Image1->setPixmap(backgroundPicture(size()));

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(16, 18, 32, 32);
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(60, 16, 403, 140);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    // Strong focus lets the text area hold the focus, where Fechar1's Enter shortcut works;
    // SpeedButton1 takes no focus, so it cannot draw the focus away.
    Memo1->setFocusPolicy(Qt::StrongFocus);
    QPalette navy = Memo1->palette();
    navy.setColor(QPalette::Text, QColor(Qt::darkBlue));
    navy.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(navy);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("&OK"));
    SpeedButton1->setGeometry(200, 168, 80, 28);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setStyleSheet(QStringLiteral("QToolButton { color: navy; font-weight: bold; }"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // The menu's shortcuts work while the text area (the menu's control) has the focus.
    Fechar1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Memo1->addAction(Fechar1);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(Memo1->viewport()->mapToGlobal(pos)); });

    connect(SpeedButton1, &QToolButton::clicked, this, guarded(this, [this] { SpeedButton1Click(); }));
    connect(Fechar1, &QAction::triggered, this, guarded(this, [this] { SpeedButton1Click(); }));
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
            guarded(this, [this] { Copiarinformaestcnicas1Click(); }));
}

TF_Erro::~TF_Erro() = default;

void TF_Erro::Translate(QObject*, const std::exception& E)
{
    const QString mensagem = QString::fromUtf8(E.what());
    // The marker is matched case-sensitively anywhere in the text.
    if (!mensagem.contains(AccountingMarker, Qt::CaseSensitive)) {
        showError(mensagem);
        return;
    }
    try {
        handleAccountingError();
    } catch (...) {
        showFailure(mensagem, messageOf(std::current_exception()));
    }
}

void TF_Erro::showError(const QString& mensagem)
{
    // Set before the server is asked; on failure, showFailure overwrites it with the failure
    // appended.
    sMensagemTecnica = mensagem;
    QString texto;
    try {
        texto = userErrorText(mensagem);
    } catch (...) {
        // Without the server's text the user still sees the error itself.
        showFailure(mensagem, messageOf(std::current_exception()));
        return;
    }
    Memo1->setPlainText(texto);
    exec();
}

void TF_Erro::handleAccountingError()
{
    // Recording runs outside the local catches, so if it fails, the window is not opened, the
    // clear statement does not run, and the error reaches Translate's catch.
    execute(this, RecordStatement);

    QStringList falhas;
    QPointer<TF_ProcessarContabilizacaoInconsistencia> janela;
    try {
        mavren::ui::LibraryApplication* application = mavren::ui::LibraryApplication::instance();
        janela = new TF_ProcessarContabilizacaoInconsistencia(application);
        if (application)
            application->adopt(janela.data());
        // Closed and reopened so that the query reads the inconsistencies just recorded; the
        // window is shown modally only when there are rows.
        janela->Q_Inconsistencia->close();
        janela->Q_Inconsistencia->open();
        if (!janela->Q_Inconsistencia->isEmpty())
            janela->exec();
    } catch (...) {
        falhas << messageOf(std::current_exception());
    }
    // The window goes and the inconsistencies are cleared whatever happened above.
    if (janela)
        janela->deleteLater();
    try {
        execute(this, ClearStatement);
    } catch (...) {
        falhas << messageOf(std::current_exception());
    }
    // Every failure of the window and of the clear, joined by CRLF, goes up as one error, which
    // Translate shows through showFailure.
    if (!falhas.isEmpty())
        throw std::runtime_error(falhas.join(CrLf).toStdString());
}

void TF_Erro::showFailure(const QString& mensagem, const QString& falha)
{
    Memo1->setPlainText(mensagem);
    // Example: message M and failure F give M, a blank line, then "Falha ao tratar o erro: F".
    sMensagemTecnica = mensagem + CrLf + CrLf + QStringLiteral("Falha ao tratar o erro: ") + falha;
    exec();
}

void TF_Erro::SpeedButton1Click()
{
    done(QDialog::Accepted);
}

QString TF_Erro::technicalDetails() const
{
    // The text area's lines, each followed by a line break; a final line break ends the last
    // line rather than opening an empty one.
    QStringList linhas = Memo1->toPlainText().split(u'\n');
    // split always yields at least one item, so last() is safe; example: "a\nb\n" gives a, b and
    // an empty item, which is dropped, so the result is a CRLF b CRLF; an empty text gives no
    // lines.
    if (linhas.last().isEmpty())
        linhas.removeLast();
    QString exibida;
    for (const QString& linha : linhas)
        exibida += linha + CrLf;
    return QStringLiteral("****** Mensagem Exibida ******") + CrLf + exibida + CrLf + CrLf
        + QStringLiteral("****** Mensagem Técnica ******") + CrLf + sMensagemTecnica + CrLf;
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    QGuiApplication::clipboard()->setText(technicalDetails());
}

void TF_Erro::keyPressEvent(QKeyEvent* event)
{
    // The dialog closes through its button or Enter only; Esc does not dismiss an error.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    // Every other key goes to QDialog's own handling.
    QDialog::keyPressEvent(event);
}
