# The renderer's per-pixel loops run for every letter; GCC vectorises
# them at -O3 (clang does at -O2).
set_source_files_properties(${CMAKE_SOURCE_DIR}/text/text_draw.cpp PROPERTIES COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:GNU>:-O3>")
