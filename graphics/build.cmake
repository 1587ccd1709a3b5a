# The AVX2 kernels alone are built for AVX2; they run only where the
# processor reports it.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|amd64")
  set_source_files_properties(${CMAKE_SOURCE_DIR}/graphics/blit_avx2.cpp PROPERTIES COMPILE_OPTIONS "-mavx2")
endif()
