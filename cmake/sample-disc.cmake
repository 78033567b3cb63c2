# The sample DVD-Video (build/sample-disc/VIDEO_TS) that the run script plays
# on a machine without a drive and that the integration tests use. Made again
# only when its script changes.
set(VVZ_SAMPLE_DISC ${CMAKE_BINARY_DIR}/sample-disc)
add_custom_command(
  OUTPUT ${VVZ_SAMPLE_DISC}/VIDEO_TS/VIDEO_TS.IFO
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/make-sample-disc.sh ${VVZ_SAMPLE_DISC}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make-sample-disc.sh
  COMMENT "Making the sample DVD"
  VERBATIM)
add_custom_target(sample-disc ALL DEPENDS ${VVZ_SAMPLE_DISC}/VIDEO_TS/VIDEO_TS.IFO)
