#pragma once

#include "platform/platform_export.h"

#include "platform/ui/data/data_control.h"

#include <QCheckBox>

namespace mavren::ui {

// A check box over one field that holds a checked and an unchecked value, "1" and "0" unless
// set otherwise. Each may list several texts separated by ';' (letter case ignored); the
// first is the one written. A Null field, or one holding neither value, shows the box grayed
// (partially checked); a click then checks it. A Boolean field is read and written as such.
// toggled() and stateChanged() fire for every change, the field's included; clicked() for
// the user's.
class MAVREN_PLATFORM_EXPORT DataCheckBox : public QCheckBox, public DataControl {
    Q_OBJECT
public:
    explicit DataCheckBox(QWidget* parent = nullptr);
    explicit DataCheckBox(const QString& text, QWidget* parent = nullptr);

    QString valueChecked() const { return m_valueChecked; }
    void setValueChecked(const QString& value);
    QString valueUnchecked() const { return m_valueUnchecked; }
    void setValueUnchecked(const QString& value);

protected:
    void nextCheckState() override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    void write(db::Field& field);

    QString m_valueChecked = QStringLiteral("1");
    QString m_valueUnchecked = QStringLiteral("0");
};

} // namespace mavren::ui
