target_link_libraries(bench_lzss PRIVATE z)
# The Kestrel benchmark embeds Lua 5.4 as its reference interpreter.
pkg_check_modules(LUA54 REQUIRED IMPORTED_TARGET lua5.4)
target_link_libraries(bench_kestrel PRIVATE PkgConfig::LUA54)
# The battle benchmark times single ticks with <chrono>, which does not build
# with the Shift-JIS execution character set; it holds no texts of the game.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(bench_battle PRIVATE -fexec-charset=UTF-8)
endif()
