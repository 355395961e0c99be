# Compiler and linker settings for all targets. ccache and mold are used when they are there.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

# Option structs are filled by designated initialisers, and a folder's files are compiled through one that includes them.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers -Wno-subobject-linkage)
# At -O2, g++ 12 takes the inlined moves and concatenations of strings, also inside a std::variant, for reads of
# uninitialised memory and writes out of bounds. The debug build keeps these warnings.
add_compile_options("$<$<CONFIG:Release>:-Wno-maybe-uninitialized;-Wno-array-bounds;-Wno-stringop-overflow;-Wno-restrict>")
add_compile_options(-fPIC -fno-semantic-interposition -fvisibility-inlines-hidden)

# A library registers its classes when it loads, so it must load even if no symbol of it is named.
add_link_options(LINKER:--no-as-needed LINKER:--allow-shlib-undefined)

if(TRABEON_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # With these settings all checkouts share one cache, precompiled headers included. A header written while a unit
    # that includes it compiles leaves that unit uncached, so that the cache never answers for one text with what was
    # built from another.
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE})
endif()
