/*
 * Opens the library's supplies register through its Ex_F_Suprimentos export. The arguments are
 * checked first, with only --modal accepted, then the export is looked up, and without a display
 * the command stops with status 2. For a non-modal open, the host runs its own event loop
 * afterwards until no top-level window is visible.
 */
#include "host/supplies_command.h"

#include "host/invoice_printing.h"
#include "host/library_loader.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {

using SuppliesEntryPoint = void (*)(void* ignored, bool modal);

bool anyWindowShown()
{
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    // A window that exists but is hidden does not count; only visible top-level widgets keep the
    // wait going.
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* w) { return w->isVisible(); });
}

// The host's own event loop while a non-modal list is open.
void waitWhileShown()
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&loop] {
        if (!anyWindowShown())
            loop.quit();
    });
    // The check runs every 200 ms, so the loop ends up to 200 ms after the last window is hidden,
    // or at the first tick if none was ever visible.
    poll.start(200);
    loop.exec();
}

} // namespace

int runSuppliesCommand(LibraryLoader& library, const QStringList& arguments)
{
    bool modal = false;
    // --modal may be repeated; any other argument ends the command with status 2.
    for (const QString& argument : arguments) {
        if (argument != QLatin1String("--modal")) {
            std::fprintf(stderr,
                         "mavren-host suprimentos: opção desconhecida: %s\nuso: mavren-host suprimentos [--modal]\n",
                         argument.toLocal8Bit().constData());
            return 2;
        }
        modal = true;
    }
    // The export is looked up before the display check, so a library without it throws even when
    // there is no display.
    const auto open = reinterpret_cast<SuppliesEntryPoint>(library.resolve("Ex_F_Suprimentos"));
    if (!hasDisplay()) {
        std::fprintf(stderr,
                     "mavren-host suprimentos: o cadastro de suprimentos precisa de uma tela "
                     "(DISPLAY ou WAYLAND_DISPLAY); sem tela, use o comando imprimir\n");
        return 2;
    }
    open(nullptr, modal);
    if (!modal)
        waitWhileShown();
    return 0;
}
