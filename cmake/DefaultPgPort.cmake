# Writes OUTPUT, a header with the private cluster's default port as SOURCE (scripts/db) names it:
# run at build time, so that a change of the port rebuilds only what includes the header.
file(STRINGS ${SOURCE} line REGEX "^default_port=[0-9]+$")
string(REPLACE "default_port=" "" port "${line}")
if(NOT port)
  message(FATAL_ERROR "${SOURCE} names no default_port")
endif()
file(WRITE ${OUTPUT} "#pragma once\n// Generated from scripts/db.\n#define MAVREN_DEFAULT_PGPORT \"${port}\"\n")
