/*
 * Announces each beep through one shared notifier object, then sounds the platform beep.
 */
#include "platform/ui/beep.h"

#include <QApplication>

namespace mavren::ui {

BeepNotifier* BeepNotifier::instance()
{
    static BeepNotifier notifier;
    return &notifier;
}

void beep()
{
    emit BeepNotifier::instance()->beeped();
    QApplication::beep();
}

} // namespace mavren::ui
