cmake_minimum_required(VERSION 3.25)
# Runs the include check on a small tree in which each include against the
# layers is marked so, and fails unless the check reports exactly those.
# Run: cmake -DTREE=<tree> -DCHECK=<check-layers.cmake> -P check-layers-test.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${TREE} -P ${CHECK}
                RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT failed)
  message(FATAL_ERROR "The check passed a tree with includes against the layers:\n${output}")
endif()

file(GLOB_RECURSE files ${TREE}/*)
set(missed "")
set(expected 0)
foreach(file ${files})
  file(RELATIVE_PATH shown ${TREE} ${file})
  file(STRINGS ${file} marked REGEX "against the layers")
  foreach(line ${marked})
    math(EXPR expected "${expected} + 1")
    string(FIND "${output}" "${shown}: ${line}\n" at)
    if(at EQUAL -1)
      list(APPEND missed "${shown}: ${line}")
    endif()
  endforeach()
endforeach()
string(REGEX MATCHALL "\n *[a-z0-9_./]+\\.(cpp|h): #" reported "${output}")
list(LENGTH reported count)

if(missed OR NOT count EQUAL expected)
  list(JOIN missed "\n  " text)
  message(FATAL_ERROR "Expected ${expected} faults, the check reported ${count}.\nNot reported:\n  ${text}\n"
                      "The check said:\n${output}")
endif()
