cmake_minimum_required(VERSION 3.25)
# Fails when the shipped program carries what it must not:
#   CHECK=doubles    a test double: the simulated disc or one of the tests' fakes;
#   CHECK=startlibs  a library that only the video engine's process uses
#                    (libvlc and the disc libraries): the program never
#                    loads them; the engine, started at the first Play, does.
# Run: cmake -DPROGRAM=<file> [-DCHECK=doubles|startlibs] -P check-program.cmake
if(NOT CHECK OR CHECK STREQUAL "doubles")
  find_program(TOOL nm REQUIRED)
  set(arguments -C)
  set(pattern "[^\n]*(SimulatedDisc|vvz::Fake|RecordingStore)[^\n]*")
  set(fault "The program links test doubles")
elseif(CHECK STREQUAL "startlibs")
  find_program(TOOL objdump REQUIRED)
  set(arguments -p)
  set(pattern "NEEDED[ \t]+(libvlc|libvlccore|libdvdread)[^\n]*")
  set(fault "The program loads what only the video engine's process may")
else()
  message(FATAL_ERROR "unknown CHECK: ${CHECK}")
endif()
execute_process(COMMAND ${TOOL} ${arguments} ${PROGRAM} OUTPUT_VARIABLE output RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${TOOL} could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "${pattern}" found "${output}")
if(found)
  list(JOIN found "\n  " text)
  message(FATAL_ERROR "${fault}:\n  ${text}")
endif()
