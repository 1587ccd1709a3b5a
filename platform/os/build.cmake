# Dear ImGui's SDL2 and SDL_Renderer backends, compiled from the sources the
# package ships; they are third-party code, so our warning flags stay off.
set(ZVN_IMGUI_BACKENDS /usr/share/doc/libimgui-dev/examples/backends)
set(ZVN_IMGUI_BACKEND_SOURCES
  ${ZVN_IMGUI_BACKENDS}/imgui_impl_sdl.cpp
  ${ZVN_IMGUI_BACKENDS}/imgui_impl_sdlrenderer.cpp)
target_sources(${ZVN_TARGET} PRIVATE ${ZVN_IMGUI_BACKEND_SOURCES})
target_include_directories(${ZVN_TARGET} PUBLIC /usr/include/imgui/backends)
set_source_files_properties(${ZVN_IMGUI_BACKEND_SOURCES} PROPERTIES COMPILE_OPTIONS "-w")
# The glyph copies run for every letter; GCC vectorises them at -O3 (clang
# does at -O2).
set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/os/font_library.cpp PROPERTIES COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:GNU>:-O3>")
