/*
 * Shows each message as an application-modal QMessageBox over the active window, with Portuguese
 * button captions, and turns the pressed button into a MessageResult. defaultTitle() and iconOf()
 * both switch on MessageKind to give a box its caption and icon when the caller gives no title.
 * The fixed titles are returned for callers that want one of their own.
 */
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace mavren::ui {

QString warningTitle()
{
    return QStringLiteral(".:: Advertência ::.");
}
QString informationTitle()
{
    return QStringLiteral(".:: Informação ::.");
}
QString errorTitle()
{
    return QStringLiteral(".:: Erro ::.");
}

QString defaultTitle(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Plain:
        return QGuiApplication::applicationDisplayName();
    case MessageKind::Error:
        return QStringLiteral("Erro");
    case MessageKind::Warning:
        return QStringLiteral("Aviso");
    case MessageKind::Information:
        return QStringLiteral("Informação");
    case MessageKind::Question:
        return QStringLiteral("Confirmação");
    }
    // Reached only when kind holds a value outside the named enumerators; such a box gets an empty
    // caption.
    return {};
}

namespace {
QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Plain:
        return QMessageBox::NoIcon;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}
} // namespace

MessageResult messageBox(MessageKind kind, const QString& title, const QString& text, MessageButtons buttons)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.setIcon(iconOf(kind));
    box.setWindowTitle(title.isEmpty() ? defaultTitle(kind) : title);
    box.setText(text);
    // Plain text keeps messages such as exception texts from being read as rich text.
    box.setTextFormat(Qt::PlainText);

    // Portuguese captions, as the rest of the library's interface.
    QPushButton* ok = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    QPushButton* cancel = nullptr;
    // Each set makes its first button the default. Esc maps to the most negative button present:
    // Cancel, else No, else OK.
    switch (buttons) {
    case MessageButtons::Ok:
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        break;
    case MessageButtons::YesNoCancel:
        yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
        cancel = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(cancel);
        break;
    case MessageButtons::YesNo:
        yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        break;
    }

    box.exec();
    // clickedButton() is null when the box was closed without a button; falling back to the escape
    // button makes that count as Esc, e.g. No for a YesNo box.
    QAbstractButton* answer = box.clickedButton();
    if (!answer)
        answer = box.escapeButton();
    // Buttons not in the chosen set stay null, so each test also checks that the button exists.
    // For an Ok box every test fails and the result is Ok.
    if (answer == yes && yes)
        return MessageResult::Yes;
    if (answer == no && no)
        return MessageResult::No;
    if (answer == cancel && cancel)
        return MessageResult::Cancel;
    return MessageResult::Ok;
}

} // namespace mavren::ui
