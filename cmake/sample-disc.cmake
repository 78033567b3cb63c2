# A sample disc made by a script of scripts/ into build/NAME/VIDEO_TS, made
# again only when its script changes.
function(vvz_sample_disc name script comment)
  set(ifo ${CMAKE_BINARY_DIR}/${name}/VIDEO_TS/VIDEO_TS.IFO)
  add_custom_command(
    OUTPUT ${ifo}
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/${script} ${CMAKE_BINARY_DIR}/${name}
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/${script} ${CMAKE_SOURCE_DIR}/scripts/disc-pieces.sh
    COMMENT "${comment}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${ifo})
endfunction()

# The sample DVD-Video (build/sample-disc/VIDEO_TS) that the run script plays
# on a machine without a drive and that the integration tests use.
set(VVZ_SAMPLE_DISC ${CMAKE_BINARY_DIR}/sample-disc)
vvz_sample_disc(sample-disc make-sample-disc.sh "Making the sample DVD")

# The sample disc's IFO files as they are and with damages that crash
# libdvdread and libdvdnav, for the tests of reading damaged discs, and whole
# copies of the disc that crash libdvdnav at a place while they play.
set(VVZ_DAMAGED_DISC ${CMAKE_BINARY_DIR}/damaged-disc)
add_custom_command(
  OUTPUT ${VVZ_DAMAGED_DISC}/damaged/VIDEO_TS/VIDEO_TS.IFO ${VVZ_DAMAGED_DISC}/badjump/VIDEO_TS/VIDEO_TS.IFO
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/make-damaged-disc.sh ${VVZ_SAMPLE_DISC} ${VVZ_DAMAGED_DISC}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make-damaged-disc.sh ${VVZ_SAMPLE_DISC}/VIDEO_TS/VIDEO_TS.IFO
  COMMENT "Making the damaged IFO set"
  VERBATIM)
add_custom_target(damaged-disc DEPENDS ${VVZ_DAMAGED_DISC}/damaged/VIDEO_TS/VIDEO_TS.IFO)

# The second sample DVD (build/menu-disc/VIDEO_TS): NTSC, with menus, for the
# integration tests of places at boundaries and of the disc menus.
vvz_sample_disc(menu-disc make-menu-disc.sh "Making the menu DVD")
