#pragma once

#include "platform/platform_export.h"

#include "platform/ui/data/data_control.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

namespace mavren::ui {

// A drop-down list over one field. Item i stands for values()[i], or for its caption while
// no values are set ("Processo de Compra" = "PC"). A field holding none of them shows no item;
// an editable combo then shows the field's text, and writes what is typed when it matches no
// caption.
class MAVREN_PLATFORM_EXPORT DataComboBox : public QComboBox, public DataControl {
    Q_OBJECT
public:
    explicit DataComboBox(QWidget* parent = nullptr);

    // Replaces the items.
    void setItems(const QStringList& captions);
    QStringList values() const { return m_values; }
    void setValues(const QStringList& values);
    // The value of the current item (or the typed text of an editable combo).
    QString value() const;
    // -1 when none.
    int indexOfValue(const QString& value) const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showField();
    void userChanged();
    QString valueOf(int index) const;

    QStringList m_values;
    bool m_showing = false;
    QPointer<QLineEdit> m_hooked;
};

} // namespace mavren::ui
