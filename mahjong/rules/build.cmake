# The normal shape's shanten tables are generated at build time.
if(NOT TARGET gen_shanten_tables)
  add_executable(gen_shanten_tables ${CMAKE_SOURCE_DIR}/tools/gen_shanten_tables.cpp)
  target_compile_options(gen_shanten_tables PRIVATE ${ZVN_WARNINGS})
  add_custom_command(
    OUTPUT ${ZVN_GENERATED}/shanten_tables.inc
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZVN_GENERATED}
    COMMAND gen_shanten_tables ${ZVN_GENERATED}/shanten_tables.inc
    DEPENDS gen_shanten_tables
    COMMENT "Generating the shanten tables")
  add_custom_target(shanten_tables DEPENDS ${ZVN_GENERATED}/shanten_tables.inc)
endif()
add_dependencies(${ZVN_TARGET} shanten_tables)
