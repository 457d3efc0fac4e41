#pragma once

#include <cstdint>
#include <string_view>

namespace mavren::sql::detail {

// A 64-bit hash of a whole text (xxHash's XXH3), with the widest vector instructions the
// processor offers: the cache hashes every statement it is asked for, some kilobytes long.
std::uint64_t hashText(std::string_view text) noexcept;

} // namespace mavren::sql::detail
