# Shared compile settings and the one-library-per-folder rule.

set(MORVANE_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

# Every sanitizer report ends the program with a failure (nothing recovers).
# GCC leaves float-cast-overflow out of "undefined"; clang has it in.
if(MORVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# Flags of everything we write: warnings, no contraction (battles must be reproducible).
function(morvane_common_flags target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -ffp-contract=off)
  target_include_directories(${target} PRIVATE ${MORVANE_ROOT})
endfunction()

# Game code keeps its texts as Shift-JIS bytes at run time. clang has no
# -fexec-charset other than UTF-8; its builds (fuzzing) keep UTF-8 literals.
function(morvane_game_flags target)
  morvane_common_flags(${target})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -finput-charset=UTF-8 -fexec-charset=CP932)
  else()
    target_compile_definitions(${target} PRIVATE MORVANE_UTF8_LITERALS=1)
  endif()
endfunction()

# One static library per subsystem folder, made of every .cpp directly in it
# (main.cpp is the program entry and stays out).
function(morvane_game_library name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// no sources yet\n")
    endif()
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  morvane_game_flags(${name})
  target_include_directories(${name} PUBLIC ${MORVANE_ROOT})
endfunction()

# Fuzzing builds instrument all our code for coverage; the fuzz targets link libFuzzer.
if(MORVANE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# Compiles the texts of data/texts/ into a game library: mktexts writes them
# as constant tables into a source of the build folder, which includes the
# library's header that declares them.
function(morvane_texts target header)
  set(sources)
  foreach(f ${ARGN})
    list(APPEND sources ${MORVANE_ROOT}/data/texts/${f})
  endforeach()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_texts.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND $<TARGET_FILE:mktexts> ${out} ${header} ${sources}
    DEPENDS mktexts ${sources}
    COMMENT "Writing the texts of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
