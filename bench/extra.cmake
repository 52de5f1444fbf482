target_link_libraries(bench_lzss PRIVATE z)
