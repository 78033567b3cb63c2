cmake_minimum_required(VERSION 3.25)
# Fails when the shipped program carries a test double: the simulated disc or
# one of the tests' fakes.
# Run: cmake -DPROGRAM=<file> -P check-program.cmake
find_program(NM nm REQUIRED)
execute_process(COMMAND ${NM} -C ${PROGRAM} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "nm could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "[^\n]*(SimulatedDisc|vvz::Fake|RecordingStore)[^\n]*" doubles "${symbols}")
if(doubles)
  list(JOIN doubles "\n  " text)
  message(FATAL_ERROR "The program links test doubles:\n  ${text}")
endif()
