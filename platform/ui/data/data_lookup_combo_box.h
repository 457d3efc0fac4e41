#pragma once

#include "platform/platform_export.h"

#include "platform/ui/data/data_control.h"

#include <QComboBox>
#include <QPointer>
#include <QStringList>
#include <QVariant>

class QStandardItemModel;

namespace mavren::ui {

// A drop-down list whose items are the rows of a second dataset (the list source). The bound
// field (the result field) holds a key; the control shows the list fields of the list row
// whose key field equals it, and a choice writes that row's key into the field. Several list
// fields ("DESCRICAO;CODIGO") show as columns in the drop-down; the closed control shows the
// one at listFieldIndex(). A key found in no row shows nothing. The list follows its dataset
// (open, close, rows changed); the list dataset's current row is not moved.
class MAVREN_PLATFORM_EXPORT DataLookupComboBox : public QComboBox, public DataControl {
    Q_OBJECT
public:
    explicit DataLookupComboBox(QWidget* parent = nullptr);

    db::DataSource* listSource() const { return m_listSource; }
    void setListSource(db::DataSource* source);
    QString keyField() const { return m_keyField; }
    void setKeyField(const QString& fieldName);
    // Field names separated by ';'.
    QString listField() const { return m_listField; }
    void setListField(const QString& fieldNames);
    int listFieldIndex() const { return m_listFieldIndex; }
    void setListFieldIndex(int index);

    // The key of the shown row; Null when none.
    QVariant keyValue() const;
    // The list text (of the shown list field) of the row whose key is `key`; empty when none.
    QString listText(const QVariant& key) const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillList();
    void showField();
    int rowOfKey(const QVariant& key) const;

    QPointer<db::DataSource> m_listSource;
    QString m_keyField;
    QString m_listField;
    int m_listFieldIndex = 0;
    QStandardItemModel* m_items;
    bool m_showing = false;
};

} // namespace mavren::ui
