#pragma once

#include <QStringList>

class LibraryLoader;

// mavren-host imprimir <entry point> <SEQUENCIAL_NOTA_ENTRADA> [--saida FILE.txt|FILE.pdf]
//                      [--porta DEVICE] [--fila QUEUE] [--preview] [--setup ok|cancelar]
// Prints one incoming invoice through a print entry point of the library, as the host's
// incoming-invoice form does: with the host's own print component and the form standing on
// the invoice. Says where the pages went ("nota N impressa em FILE"), or what happened instead
// and returns 1 when nothing was printed. Without a display the printer set-up dialog is
// answered (OK, or Cancel with --setup cancelar), message boxes go to standard error and a
// preview writes the pages at once. Errors of the entry point leave as exceptions; usage errors
// return 2.
int runPrintCommand(LibraryLoader& library, const QStringList& arguments);
