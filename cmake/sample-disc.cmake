# The sample DVD-Video (build/sample-disc/VIDEO_TS) that the run script plays
# on a machine without a drive and that the integration tests use. Made again
# only when its script changes.
set(VVZ_SAMPLE_DISC ${CMAKE_BINARY_DIR}/sample-disc)
add_custom_command(
  OUTPUT ${VVZ_SAMPLE_DISC}/VIDEO_TS/VIDEO_TS.IFO
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/make-sample-disc.sh ${VVZ_SAMPLE_DISC}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make-sample-disc.sh ${CMAKE_SOURCE_DIR}/scripts/disc-pieces.sh
  COMMENT "Making the sample DVD"
  VERBATIM)
add_custom_target(sample-disc ALL DEPENDS ${VVZ_SAMPLE_DISC}/VIDEO_TS/VIDEO_TS.IFO)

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
set(VVZ_MENU_DISC ${CMAKE_BINARY_DIR}/menu-disc)
add_custom_command(
  OUTPUT ${VVZ_MENU_DISC}/VIDEO_TS/VIDEO_TS.IFO
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/make-menu-disc.sh ${VVZ_MENU_DISC}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make-menu-disc.sh ${CMAKE_SOURCE_DIR}/scripts/disc-pieces.sh
  COMMENT "Making the menu DVD"
  VERBATIM)
add_custom_target(menu-disc ALL DEPENDS ${VVZ_MENU_DISC}/VIDEO_TS/VIDEO_TS.IFO)
