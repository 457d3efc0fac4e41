#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

// The library's error dialog and its one exception handler, Translate.
//
// An ordinary error shows the server's user text for the message (mavren.pkg_erro) and keeps
// the raw message as technical text, which the pop-up menu copies. An accounting-posting error
// (its message holds "CTB_ONLINE") shows instead the inconsistencies the server recorded for
// it, in their own window, and then clears them.
//
// When the dialog's own statements fail (a broken session, a list it cannot read), the user
// still sees the error it was handling: the dialog then shows the raw message, and the
// technical text holds that message followed by the failure.
class TF_Erro : public QDialog {
    Q_OBJECT
public:
    // `owner`, the library's application object, adopts the dialog; it is no Qt parent.
    explicit TF_Erro(QObject* owner = nullptr);
    ~TF_Erro() override;

    QLabel* Image1;
    QLabel* Image2;
    QPlainTextEdit* Memo1;
    QToolButton* SpeedButton1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;

    // The raw message of the last ordinary error.
    QString sMensagemTecnica;

    // The application object's exception handler. Returns once the user has closed the dialog
    // or the inconsistency window; it throws nothing.
    void Translate(QObject* Sender, const std::exception& E);

    void SpeedButton1Click();
    // Puts the technical report (the text shown and the raw message) on the clipboard.
    void Copiarinformaestcnicas1Click();
    // The clipboard text Copiarinformaestcnicas1Click writes.
    QString technicalDetails() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showError(const QString& mensagem);
    void handleAccountingError();
    void showFailure(const QString& mensagem, const QString& falha);
};

// The user text the server gives for a database error text (mavren.pkg_erro.mensagem_erro): the
// text itself when no rule knows it. Throws when the server cannot be asked.
QString userErrorText(const QString& mensagem);

// The module-wide instance: created at load, freed by LibExit.
extern QPointer<TF_Erro> F_Erro;
