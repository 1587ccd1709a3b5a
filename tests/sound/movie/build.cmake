# The movie tests encode their fixtures with FFmpeg and use the headless display.
target_link_libraries(${ZVN_TARGET} PRIVATE zvn_graphics)
