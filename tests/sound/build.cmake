# The sound tests encode their fixtures with libvorbisenc and FFmpeg, and
# the end-to-end test runs the decode tool.
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc)
target_link_libraries(${ZVN_TARGET} PRIVATE PkgConfig::VORBISENC)
if(NOT ZVN_UNIT_TESTS_ONLY)
  target_compile_definitions(${ZVN_TARGET} PRIVATE ZVN_DECODE_TOOL="$<TARGET_FILE:zvn_decode>")
  add_dependencies(${ZVN_TARGET} zvn_decode)
endif()
