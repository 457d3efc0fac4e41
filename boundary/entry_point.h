#pragma once

// Marks a function as an entry point of libmavrenlib.so: an unmangled name that the host
// resolves with dlsym, visible although the library hides every other symbol.
//
//   MAVREN_ENTRY_POINT void LibExit();
//
// Errors raised in an entry point's own steps leave it as C++ exceptions and reach the host,
// which is built with the same compiler and links the same platform library.
#define MAVREN_ENTRY_POINT extern "C" __attribute__((visibility("default")))
