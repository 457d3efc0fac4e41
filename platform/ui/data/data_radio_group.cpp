#include "platform/ui/data/data_radio_group.h"

#include "platform/db/field.h"
#include "platform/ui/event_guard.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QRadioButton>

#include <algorithm>

namespace mavren::ui {

// A button that lets its group decide whether a click checks it.
class DataRadioButton : public QRadioButton {
public:
    DataRadioButton(const QString& text, DataRadioGroup* group, int index)
        : QRadioButton(text, group), m_group(group), m_index(index)
    {}

protected:
    // A click on an unchecked button asks the group; the rest (the group unchecking the
    // button it replaces, a click on the checked one) is the plain button's.
    void nextCheckState() override
    {
        if (isChecked())
            QRadioButton::nextCheckState();
        else
            m_group->choose(m_index);
    }

private:
    DataRadioGroup* m_group;
    int m_index;
};

DataRadioGroup::DataRadioGroup(QWidget* parent) : DataRadioGroup(QString(), parent) {}

DataRadioGroup::DataRadioGroup(const QString& title, QWidget* parent)
    : QGroupBox(title, parent), DataControl(this, {}), m_group(new QButtonGroup(this)), m_layout(new QGridLayout(this))
{
    m_group->setExclusive(true);
    m_link.setRefresh([this] { showField(); });
    m_link.setWrite([this](db::Field& f) {
        const int i = itemIndex();
        if (i < 0)
            f.clear();
        else
            f.setAsString(valueOf(i));
    });
}

void DataRadioGroup::setItems(const QStringList& captions)
{
    m_items = captions;
    rebuild();
}

void DataRadioGroup::setValues(const QStringList& values)
{
    m_values = values;
    showField();
}

void DataRadioGroup::setColumns(int columns)
{
    m_columns = std::max(1, columns);
    rebuild();
}

void DataRadioGroup::rebuild()
{
    const int checked = itemIndex();
    for (QRadioButton* b : std::as_const(m_buttons)) {
        m_group->removeButton(b);
        delete b;
    }
    m_buttons.clear();
    const int count = int(m_items.size());
    const int perColumn = (count + m_columns - 1) / m_columns;
    for (int i = 0; i < count; ++i) {
        auto* b = new DataRadioButton(m_items[i], this, i);
        b->setObjectName(QStringLiteral("%1_%2").arg(objectName()).arg(i));
        b->installEventFilter(this);
        m_group->addButton(b, i);
        m_layout->addWidget(b, perColumn ? i % perColumn : 0, perColumn ? i / perColumn : 0);
        m_buttons.append(b);
    }
    if (m_link.dataSource())
        showField();
    else
        setItemIndex(checked);
}

QString DataRadioGroup::valueOf(int index) const
{
    if (index < m_values.size())
        return m_values[index];
    return index < m_items.size() ? m_items[index] : QString();
}

int DataRadioGroup::itemIndex() const
{
    // Not QButtonGroup::checkedId(): it still names a button unchecked while the group was
    // not exclusive.
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->isChecked())
            return i;
    return -1;
}

void DataRadioGroup::setItemIndex(int index)
{
    if (index == itemIndex())
        return;
    if (index < 0 || index >= m_buttons.size()) {
        // An exclusive group keeps one button checked; let go of it for a moment.
        m_group->setExclusive(false);
        for (QRadioButton* b : std::as_const(m_buttons))
            b->setChecked(false);
        m_group->setExclusive(true);
    } else {
        m_buttons[index]->setChecked(true);
    }
    emit itemIndexChanged(itemIndex());
}

QString DataRadioGroup::value() const
{
    const int i = itemIndex();
    return i < 0 ? QString() : valueOf(i);
}

QRadioButton* DataRadioGroup::button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

void DataRadioGroup::showField()
{
    const db::Field* f = m_link.field();
    int index = -1;
    if (f && !f->isNull()) {
        const QString v = f->asString();
        for (int i = 0; i < m_buttons.size(); ++i)
            if (valueOf(i) == v) {
                index = i;
                break;
            }
    }
    setItemIndex(index);
}

void DataRadioGroup::choose(int index)
{
    runGuarded(this, [&] {
        if (!m_link.edit())
            return;
        setItemIndex(index);
        m_link.setModified();
        emit clicked(index);
    });
}

bool DataRadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        m_exit.focusIn(static_cast<QFocusEvent*>(event)->reason());
    } else if (event->type() == QEvent::FocusOut) {
        // Qt has already given the focus to its new owner: moving between the group's own
        // buttons is no exit.
        QWidget* now = QApplication::focusWidget();
        m_exit.focusOut(static_cast<QFocusEvent*>(event)->reason(), !(now && isAncestorOf(now)));
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace mavren::ui
