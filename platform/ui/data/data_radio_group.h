#pragma once

#include "platform/platform_export.h"

#include "platform/ui/data/data_control.h"

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace mavren::ui {

// A captioned group of radio buttons over one field. Item i stands for values()[i], or for
// its caption while no values are set ("Material" = "M", "Serviço" = "S"). A field holding
// none of the values (Null included) checks no button. clicked() tells the user's choice once
// it took effect; itemIndexChanged() every change, the field's included. The exit runs when
// the focus leaves the group.
class MAVREN_PLATFORM_EXPORT DataRadioGroup : public QGroupBox, public DataControl {
    Q_OBJECT
public:
    explicit DataRadioGroup(QWidget* parent = nullptr);
    explicit DataRadioGroup(const QString& title, QWidget* parent = nullptr);

    QStringList items() const { return m_items; }
    void setItems(const QStringList& captions);
    QStringList values() const { return m_values; }
    void setValues(const QStringList& values);
    // Buttons laid out in this many columns, filled column by column.
    int columns() const { return m_columns; }
    void setColumns(int columns);

    // -1 when no button is checked.
    int itemIndex() const;
    // Checks a button as the program does: the field is not touched.
    void setItemIndex(int index);
    // The value of the checked item; empty when none.
    QString value() const;
    QRadioButton* button(int index) const;

signals:
    void clicked(int index);
    void itemIndexChanged(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class DataRadioButton;
    void choose(int index);
    void showField();
    void rebuild();
    QString valueOf(int index) const;

    QStringList m_items;
    QStringList m_values;
    int m_columns = 1;
    QButtonGroup* m_group;
    QGridLayout* m_layout;
    QList<QRadioButton*> m_buttons;
};

} // namespace mavren::ui
