# Compiler settings shared by every target: warnings as errors, ccache and mold when present, sanitizers on demand.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
  # mold lays each object file's functions out together, so the start-up code of every file (the constructors of
  # its objects of static storage) would lie between that file's others: starting the program would bring most of
  # the library's code into memory. Kept in sections of their own, as the system linker places them, the start-up
  # and the rarely run code lie together.
  add_link_options(-fuse-ld=mold -Wl,-z,keep-text-section-prefix)
endif()

add_compile_options(-Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers)
# g++ 12 reports uninitialised and overlapping copies inside the standard library's optional and string at -O2 and
# above where there are none; optimised builds do not report them. The sanitizer build keeps them errors.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-Wno-maybe-uninitialized> $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
endif()

if(RECORDPANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz build instruments the whole tree for libFuzzer's coverage; only the fuzz targets link its driver.
if(RECORDPANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "RECORDPANE_FUZZ needs clang (the fuzz preset uses clang++-19)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  # clang 19 flags libstdc++ 12's own use of get_temporary_buffer, and reports unused constants and fields that
  # g++ does not; the g++ builds decide what is an error.
  add_compile_options(-Wno-deprecated-declarations -Wno-error=unused-const-variable -Wno-error=unused-private-field)
  add_link_options(-fsanitize=address,undefined)
endif()

# Each layer is a static library of position-independent code; the shared engine library links them all.
function(recordpane_layer name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.c)
  if(NOT sources)
    set(sources ${PROJECT_BINARY_DIR}/empty_layer.cpp)
    file(WRITE ${sources} "")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/include)
endfunction()
