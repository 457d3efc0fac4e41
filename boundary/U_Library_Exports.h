#pragma once

#include "boundary/entry_point.h"

// The library's edge towards the host: session hand-over and shutdown.

// Binds the library's database to the host's open connection (`handle`: a
// mavren::db::Connection* of the session "Default"), takes over the connection parameters that
// the host left in the session table and sets the interface language. The first and third
// arguments are ignored. Any error leaves as an exception; the steps done before it stay done.
MAVREN_ENTRY_POINT void DBSync(void* ignored1, void* handle, void* ignored3);

// Frees the module-wide dialogs and the data module and finalizes the unit loader. A second
// call frees nothing.
MAVREN_ENTRY_POINT void LibExit();
