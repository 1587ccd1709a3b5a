# The program's window tests need a real display.
zvn_xvfb_test(engine_xvfb)
# The sound end-to-end tests encode their Ogg Vorbis track with libvorbisenc.
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc)
target_link_libraries(${ZVN_TARGET} PRIVATE PkgConfig::VORBISENC)
# The rules screen end to end plays on the demo generator's game; the tools
# are not built for unit tests only.
if(NOT ZVN_UNIT_TESTS_ONLY)
  add_dependencies(${ZVN_TARGET} zvn_make_demo)
  target_compile_definitions(${ZVN_TARGET} PRIVATE ZVN_MAKE_DEMO="$<TARGET_FILE:zvn_make_demo>")
endif()
