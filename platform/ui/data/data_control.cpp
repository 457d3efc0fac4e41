/*
 * Gives every data-aware control its field link and exit object, and lets a bare Esc drop pending
 * input.
 */
#include "platform/ui/data/data_control.h"

#include <QKeyEvent>

#include <utility>

namespace mavren::ui {

DataControl::DataControl(QWidget* control, std::function<void()> selectAll)
    : m_link(control), m_exit(control, m_link, std::move(selectAll))
{}

DataControl::~DataControl() = default;

bool DataControl::runExit()
{
    return m_exit.run();
}

bool DataControl::dropInputOnEscape(QKeyEvent* event)
{
    // Anything but a bare Esc with input pending is left for the control or the window.
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier || !m_link.isModified())
        return false;
    m_link.reset();
    event->accept();
    return true;
}

} // namespace mavren::ui
