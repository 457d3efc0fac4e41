#pragma once

namespace mavren::ui {
class LibraryApplication;
}

// The library's start-up and its module-wide objects.
//
// LibraryMain runs when the host loads the library (library_entry.cpp); tests that link the
// library's code directly call it themselves, after their QApplication exists.
void LibraryMain();

// The library's own application object (not the host's): it owns the module-wide dialogs,
// the data module and every supplies list. Null before LibraryMain.
mavren::ui::LibraryApplication* libraryApplication();

// LibExit's part: frees the module-wide instances it is due to free, in its order, each
// global reference set to none before its object goes. References already empty are skipped.
void freeModuleInstances();

// The application object's exception handler from DBSync on: the error dialog's Translate.
void installLibraryExceptionHandler();

// The unload: the application object frees what it still owns (the report search dialog,
// supplies lists). Nothing happens when the host's QApplication is already gone.
void LibraryUnload();
