if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "Tarnwick needs Clang: g++ 12 destroys temporaries inside co_await twice. "
                        "Run scripts/build, which picks the right compiler.")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

add_compile_options(-Wall -Wextra -Wshadow-uncaptured-local -Wnon-virtual-dtor -Woverloaded-virtual
                    -Wno-missing-field-initializers -Werror -Xclang -fno-pch-timestamp)
add_compile_definitions(GLM_FORCE_CTOR_INIT)
# libstdc++ 12 uses a deprecated function of its own in std::stable_sort, which Clang reports at every caller.
add_compile_options(-Wno-deprecated-declarations)
add_link_options(-fuse-ld=mold)

option(TARNWICK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TARNWICK_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # Without this sloppiness ccache never hits on a file that uses a precompiled header.
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()
