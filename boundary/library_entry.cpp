// The shared object's load and unload: what runs when the host dlopen()s libmavrenlib.so and
// when it is unloaded. The host creates its QApplication before it loads the library.
#include "boundary/library_main.h"

namespace {

__attribute__((constructor)) void libraryLoad()
{
    LibraryMain();
}

__attribute__((destructor)) void libraryUnload()
{
    LibraryUnload();
}

} // namespace
