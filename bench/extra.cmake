target_link_libraries(bench_lzss PRIVATE z)
# The Kestrel benchmark embeds Lua 5.4 as its reference interpreter.
pkg_check_modules(LUA54 REQUIRED IMPORTED_TARGET lua5.4)
target_link_libraries(bench_kestrel PRIVATE PkgConfig::LUA54)
