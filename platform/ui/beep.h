#pragma once

#include "platform/platform_export.h"

#include <QObject>

namespace mavren::ui {

// The platform's beep (QApplication::beep()). Every beep is also announced by
// BeepNotifier::beeped(), so that what a control refuses can be observed.
MAVREN_PLATFORM_EXPORT void beep();

class MAVREN_PLATFORM_EXPORT BeepNotifier : public QObject {
    Q_OBJECT
public:
    static BeepNotifier* instance();

signals:
    void beeped();

private:
    using QObject::QObject;
};

} // namespace mavren::ui
