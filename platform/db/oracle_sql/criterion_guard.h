#pragma once

#include "platform/platform_export.h"

#include <stdexcept>
#include <string_view>

// A selection criterion that a user types (the filter dialog's) is free SQL that a list then
// runs inside its own statement, read-only: a condition on the list's own columns. What it may
// not do is decided here, on the translator's tokens, before any statement holding it is sent:
// - it reads no table: no sub-query (SELECT, WITH, VALUES, TABLE), and no name qualified by
//   anything but the list's alias X (the server's error texts would echo what another table
//   holds, and EXISTS would answer yes or no about it);
// - it calls only functions of an allowed list (text, number, date, null and conversion
//   functions, aggregates): no setting, role, signal, sleep, lock, pipe, large object, file or
//   anything else the server offers; a schema-qualified call, a packaged routine (a name of
//   three parts, which the translator calls even without parentheses) and a sequence's
//   NEXTVAL/CURRVAL are refused too;
// - it names no catalog object (pg_...) and no schema of the server or its extensions;
// - it locks no row (FOR UPDATE / FOR SHARE);
// - it stays inside the parentheses it is put in: balanced parentheses, no ';', and no line
//   comment running to its end (it would swallow what follows the criterion).
namespace mavren::sql {

// what() says in Portuguese what was refused, for the user.
class MAVREN_PLATFORM_EXPORT CriterionRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws CriterionRefused when the criterion may not run. An empty criterion passes.
MAVREN_PLATFORM_EXPORT void checkCriterion(std::string_view criterion);

} // namespace mavren::sql
