# The layers, held by the compiler:
#   program (app/) -> designs, library -> core -> platform
# A layer's target gets an include root of its own in the build tree, which
# holds a link to the layer's folder and nothing else; it gets the roots of
# the layers below it with their libraries. An include of a layer above or
# beside names a file that the compiler does not find.

# Gives the target the include root that shows the folder (a path from the
# top of the sources, such as "core" or "helpers/discinfo") and nothing else.
function(vvz_include_root target scope folder)
  set(root ${PROJECT_BINARY_DIR}/include-roots/${folder})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()

# Every target of the build, in the directory and those below it.
function(vvz_targets_below out directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    vvz_targets_below(below ${subdirectory})
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The folders of the shipped code, each with the targets that compile its
# files, one line each: "folder=target,target". A folder is one build unit:
# a second target that needs its code links the first.
function(vvz_folder_units out)
  vvz_targets_below(targets ${PROJECT_SOURCE_DIR})
  set(folders "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(target_dir ${target} SOURCE_DIR)
    foreach(source ${sources})
      if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(c|cc|cpp)$")
        continue()
      endif()
      get_filename_component(source ${source} ABSOLUTE BASE_DIR ${target_dir})
      file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${source})
      if(NOT shown MATCHES "^(app|core|designs|library|platform|plugins|helpers)/")
        continue()
      endif()
      get_filename_component(folder ${shown} DIRECTORY)
      string(MAKE_C_IDENTIFIER "${folder}" key)
      if(NOT folder IN_LIST folders)
        list(APPEND folders ${folder})
        set(units_${key} "")
      endif()
      if(NOT target IN_LIST units_${key})
        list(APPEND units_${key} ${target})
      endif()
    endforeach()
  endforeach()
  list(SORT folders)
  set(lines "")
  foreach(folder ${folders})
    string(MAKE_C_IDENTIFIER "${folder}" key)
    list(SORT units_${key})
    list(JOIN units_${key} "," joined)
    list(APPEND lines "${folder}=${joined}")
  endforeach()
  set(${out} ${lines} PARENT_SCOPE)
endfunction()

# The modules that the program loads: every module target outside tests/.
function(vvz_program_modules out)
  vvz_targets_below(targets ${PROJECT_SOURCE_DIR})
  set(modules "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(target_dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${target_dir})
    if(type STREQUAL "MODULE_LIBRARY" AND NOT shown MATCHES "^tests(/|$)")
      list(APPEND modules ${target})
    endif()
  endforeach()
  set(${out} ${modules} PARENT_SCOPE)
endfunction()
