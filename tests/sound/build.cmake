# The sound tests encode their fixtures with libvorbisenc and FFmpeg, and
# the end-to-end tests run the decode and play tools.
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc)
target_link_libraries(${ZVN_TARGET} PRIVATE PkgConfig::VORBISENC)
if(NOT ZVN_UNIT_TESTS_ONLY)
  target_compile_definitions(${ZVN_TARGET} PRIVATE ZVN_DECODE_TOOL="$<TARGET_FILE:zvn_decode>"
                                                    ZVN_PLAY_TOOL="$<TARGET_FILE:zvn_play>")
  add_dependencies(${ZVN_TARGET} zvn_decode zvn_play)
endif()
