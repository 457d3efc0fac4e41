#pragma once

#include <QStringList>

class HostSession;
class LibraryLoader;

// mavren-host imprimir-demo [FOLDER]
// Prints every invoice of the database in every layout the library carries, each into
// FOLDER/<entry point>/<sequence>.txt and .pdf (FOLDER defaults to demo-out), as a host
// without a display does: the set-up dialog answered OK, message boxes noted. Lists what it
// wrote and what it did not print, and why. Returns 1 when nothing at all was printed.
int runDemoPrintCommand(LibraryLoader& library, HostSession& session, const QStringList& arguments);
