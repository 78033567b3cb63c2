cmake_minimum_required(VERSION 3.25)
# Fails when a folder of the shipped code feeds more than one build unit: a
# target that needs a folder's code links the folder's target and compiles
# none of its files again. Folders listed as shared are accepted with exactly
# the units listed for them; a listed one that has changed fails as well, so
# that the list only shrinks.
# Run: cmake -DUNITS=<file> -DSHARED=<file> -P check-units.cmake
# Each file has lines "folder=target,target" (vvz_folder_units in layers.cmake).
file(STRINGS ${UNITS} units REGEX "=")
file(STRINGS ${SHARED} shared REGEX "=")
if(NOT units)
  message(FATAL_ERROR "No build units listed in ${UNITS}")
endif()

set(faults "")
foreach(line ${units})
  if(line MATCHES "=.*," AND NOT line IN_LIST shared)
    list(APPEND faults "${line}")
  endif()
endforeach()
foreach(line ${shared})
  if(NOT line IN_LIST units)
    list(APPEND faults "listed as shared, but no longer so: ${line}")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Folders compiled into more than one target (folder=targets):\n  ${text}")
endif()
