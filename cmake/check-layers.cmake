cmake_minimum_required(VERSION 3.25)
# Fails when a layer includes one above it or beside it:
#   app -> designs, library -> core -> platform
# The web-engine plugin and the disc-reading helper sit on platform alone; no
# shipped layer includes the tests' support or the benchmarks. Every form of
# include counts: "dir/file.h", <dir/file.h>, and a path relative to the
# including file such as "../dir/file.h". The compiler holds the same order
# (layers.cmake); this check also names the include that breaks it.
# Run: cmake -DSOURCE_DIR=<tree> -P check-layers.cmake
set(rank_platform 0)
set(rank_core 1)
set(rank_designs 2)
set(rank_library 2)
set(rank_plugins 2)
set(rank_helpers 2)
set(rank_app 3)
set(known platform core designs library plugins helpers app tests support bench)

set(faults "")
foreach(layer platform core designs library plugins helpers app)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${layer}/*.cpp ${SOURCE_DIR}/${layer}/*.h)
  foreach(source ${sources})
    get_filename_component(here ${source} DIRECTORY)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"].*$" "\\1;\\2" parts "${line}")
      list(GET parts 0 bracket)
      list(GET parts 1 path)
      # Where the compiler finds it: beside the including file first for the
      # quoted form, and any path starting with a dot goes from there.
      if((bracket STREQUAL "\"" AND EXISTS ${here}/${path}) OR path MATCHES "^\\.\\.?/")
        cmake_path(SET found NORMALIZE "${here}/${path}")
        file(RELATIVE_PATH path ${SOURCE_DIR} ${found})
      endif()
      string(REGEX REPLACE "/.*$" "" target "${path}")
      if(path MATCHES "^\\.\\./")
        set(target outside)
      elseif(NOT target IN_LIST known OR target STREQUAL layer)
        continue()
      endif()
      set(allowed FALSE)
      if(DEFINED rank_${target} AND NOT target MATCHES "^(plugins|helpers)$" AND rank_${target} LESS rank_${layer})
        set(allowed TRUE)
      endif()
      if(layer MATCHES "^(plugins|helpers)$" AND NOT target STREQUAL "platform")
        set(allowed FALSE)
      endif()
      if(NOT allowed)
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
        list(APPEND faults "${shown}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes against the layers:\n  ${text}")
endif()
