#pragma once

#include <QStringList>

class LibraryLoader;

// mavren-host suprimentos [--modal]
// Opens the supplies register through Ex_F_Suprimentos, as the host's menu does, and waits
// until the user closes it (a non-modal list returns at once: the host keeps its event loop
// running while any window is shown). The register needs a display; without one it says so
// and returns 2, as it does for usage errors. Errors of the entry point leave as exceptions.
int runSuppliesCommand(LibraryLoader& library, const QStringList& arguments);
