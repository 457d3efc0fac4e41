#pragma once

#include <QStringList>

class LibraryLoader;

// mavren-host imprimir <entry point> <SEQUENCIAL_NOTA_ENTRADA> [--saida FILE.txt|FILE.pdf]
//                      [--porta DEVICE] [--preview]
// Prints one incoming invoice through a print entry point of the library, as the host's
// incoming-invoice form does: with the host's own print component and the form standing on
// the invoice. Errors of the entry point leave as exceptions; usage errors return 2.
int runPrintCommand(LibraryLoader& library, const QStringList& arguments);
