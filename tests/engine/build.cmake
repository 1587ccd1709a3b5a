# The program's window tests need a real display.
zvn_xvfb_test(engine_xvfb)
# The sound end-to-end tests encode their Ogg Vorbis track with libvorbisenc.
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc)
target_link_libraries(${ZVN_TARGET} PRIVATE PkgConfig::VORBISENC)
