# cmake -DSOURCE=<file> -DDESTINATION=<file> -P CopyPrivateFile.cmake
# Copies a file that holds passwords so that only its owner may read it.
file(COPY_FILE "${SOURCE}" "${DESTINATION}")
file(CHMOD "${DESTINATION}" PERMISSIONS OWNER_READ OWNER_WRITE)
