target_link_libraries(bench_lzss PRIVATE z)
# The Kestrel benchmark embeds Lua 5.4 as its reference interpreter.
pkg_check_modules(LUA54 REQUIRED IMPORTED_TARGET lua5.4)
target_link_libraries(bench_kestrel PRIVATE PkgConfig::LUA54)
# The battle benchmark times single ticks with <chrono>, which does not build
# with the Shift-JIS execution character set; it holds no texts of the game.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(bench_battle PRIVATE -fexec-charset=UTF-8)
endif()
# The start-up benchmark watches real programs on an X server of its own: the
# game and a bare SDL2 window as its anchor. It holds no texts of the game.
find_package(X11 REQUIRED)
add_executable(bench_bare_window ${CMAKE_CURRENT_SOURCE_DIR}/startup/bare_window.c)
target_link_libraries(bench_bare_window PRIVATE PkgConfig::SDL2)
set_target_properties(bench_bare_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(bench_startup PRIVATE X11::X11)
target_compile_definitions(bench_startup PRIVATE MORVANE_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(bench_startup bench_bare_window morvane2)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(bench_startup PRIVATE -fexec-charset=UTF-8)
endif()
