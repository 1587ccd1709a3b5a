# The generator runs from its build place.
add_dependencies(${ZVN_TARGET} zvn_make_demo)
target_compile_definitions(${ZVN_TARGET} PRIVATE ZVN_MAKE_DEMO="$<TARGET_FILE:zvn_make_demo>")
