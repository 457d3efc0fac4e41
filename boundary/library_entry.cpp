// The exported entry points are defined with MAVREN_ENTRY_POINT in the units of the library;
// this file only makes sure the shared object has a translation unit of its own.
namespace {
[[maybe_unused]] constexpr const char* libraryName = "mavrenlib";
}
