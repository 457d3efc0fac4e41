#pragma once

#include "platform/platform_export.h"

#include <QString>

// The library's one message box. Every message a form shows to the user goes through
// messageBox(), which shows a real, application-modal QMessageBox over the active window.
namespace mavren::ui {

enum class MessageKind {
    Plain, // no icon: the plain message of the original ShowMessage
    Error,
    Warning,
    Information,
    Question, // confirmations ("Deseja excluir registro?")
};

enum class MessageButtons { Ok, YesNo, YesNoCancel };

enum class MessageResult { Ok, Yes, No, Cancel };

// The titles the library's boxes carry when they have one of their own.
MAVREN_PLATFORM_EXPORT QString warningTitle();     // ".:: Advertência ::."
MAVREN_PLATFORM_EXPORT QString informationTitle(); // ".:: Informação ::."
MAVREN_PLATFORM_EXPORT QString errorTitle();       // ".:: Erro ::."

// The caption a box gets when the caller gives none: the kind's name ("Erro", "Aviso",
// "Informação", "Confirmação"), or the application's display name for a plain box.
MAVREN_PLATFORM_EXPORT QString defaultTitle(MessageKind kind);

// Shows `text` and waits for the answer. An empty `title` gives defaultTitle(kind).
// The first button is the default one; Esc answers Cancel when there is one, else No, else OK.
// Closing the box with its close button gives the Esc answer.
MAVREN_PLATFORM_EXPORT MessageResult messageBox(MessageKind kind, const QString& title, const QString& text,
                                                MessageButtons buttons = MessageButtons::Ok);

} // namespace mavren::ui
