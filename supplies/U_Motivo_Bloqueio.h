#pragma once

#include "framework/C_Filter.h"

#include <QString>

class QLabel;
class QMenu;
class QAction;
class TNumEdit;

// The reason dialog of a block or an unblock ("Informe o motivo..."). The list sets
// tipoMotivo before the modal show: "B" asks for a blocking reason, "D" for an unblocking
// one; only active reasons of that kind are offered and accepted. It closes with
// QDialog::Accepted only on OK with a valid reason, whose code edtMotivo then holds.
class TF_Motivo_Bloqueio : public TFilter {
    Q_OBJECT
public:
    explicit TF_Motivo_Bloqueio(QWidget* parent = nullptr);

    // Shows the reason's description in txtMotivo; a code that is no active reason of the
    // dialog's kind shows the warning, clears it and aborts. 0 only clears it.
    void ValidaMotivo(double codigo);

    QString tipoMotivo;

    QLabel* lblMotivo;
    TNumEdit* edtMotivo;
    QToolButton* btnMotivo;
    QLabel* txtMotivo;
    QMenu* PopupMenu1;
    QAction* OK1;
    QAction* Cancela1;

protected:
    void B_OKClick() override;
    bool FormKeyPress(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void btnMotivoClick();
};
