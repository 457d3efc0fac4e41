#pragma once

#include "platform/platform_export.h"

#include "platform/ui/control_exit.h"
#include "platform/ui/data/control_support.h"
#include "platform/ui/data/field_link.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

namespace mavren::ui {

// A drop-down list over one field. Item i stands for values()[i], or for its caption while
// no values are set ("Processo de Compra" = "PC"). A field holding none of them shows no item;
// an editable combo then shows the field's text, and writes what is typed when it matches no
// caption.
class MAVREN_PLATFORM_EXPORT DataComboBox : public QComboBox, public ExitingControl {
    Q_OBJECT
public:
    explicit DataComboBox(QWidget* parent = nullptr);

    db::DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataSource(db::DataSource* source) { m_link.setDataSource(source); }
    QString dataField() const { return m_link.fieldName(); }
    void setDataField(const QString& fieldName) { m_link.setFieldName(fieldName); }
    db::Field* field() const { return m_link.field(); }
    FieldLink& link() { return m_link; }

    // Replaces the items.
    void setItems(const QStringList& captions);
    QStringList values() const { return m_values; }
    void setValues(const QStringList& values);
    // The value of the current item (or the typed text of an editable combo).
    QString value() const;
    // -1 when none.
    int indexOfValue(const QString& value) const;

    bool isReadOnly() const { return m_link.isReadOnly(); }
    void setReadOnly(bool readOnly) { m_link.setReadOnly(readOnly); }

    bool runExit() override;
    void setOnExit(ExitHandler handler) override { m_exit.handler = std::move(handler); }
    ExitHandler onExit() const override { return m_exit.handler; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showField();
    void userChanged();
    QString valueOf(int index) const;

    FieldLink m_link;
    detail::ControlExit m_exit;
    QStringList m_values;
    bool m_showing = false;
    QPointer<QLineEdit> m_hooked;
};

} // namespace mavren::ui
