# The renderer's per-pixel loops run for every letter: vectorised as at -O3.
set_source_files_properties(${CMAKE_SOURCE_DIR}/text/text_draw.cpp PROPERTIES COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:GNU>:-ftree-vectorize;-fvect-cost-model=dynamic>")
