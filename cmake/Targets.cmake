# How a folder of sources becomes a library or a program.

include(GNUInstallDirs)

set(TRABEON_STANDARD_HEADERS
    <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <numbers> <numeric> <optional> <ranges> <set>
    <span> <sstream> <string> <string_view> <tuple> <unordered_map> <utility> <variant> <vector>)

# A target that exists only to hold precompiled headers for others.
function(trabeon_precompile name)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/units/${name}.cpp CONTENT "")
    add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/units/${name}.cpp)
    target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

trabeon_precompile(standard_headers ${TRABEON_STANDARD_HEADERS})

# Replaces the sources listed in the variable `list` by one unit for each of their folders.
function(trabeon_units list)
    if(NOT TRABEON_UNITY)
        return()
    endif()
    set(units "")
    foreach(source ${${list}})
        cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE folder)
        cmake_path(GET folder PARENT_PATH folder)
        string(REPLACE "/" "_" unit ${folder})
        cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${PROJECT_BINARY_DIR}/units)
        string(APPEND text_${unit} "#include \"${source}\"\n")
        list(APPEND units ${unit})
    endforeach()
    list(REMOVE_DUPLICATES units)
    foreach(unit ${units})
        file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/units/${unit}.cpp CONTENT "${text_${unit}}" @ONLY)
    endforeach()
    list(TRANSFORM units REPLACE "(.+)" "${PROJECT_BINARY_DIR}/units/\\1.cpp")
    set(${list} ${units} PARENT_SCOPE)
endfunction()

function(trabeon_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER;INCLUDE_ROOT" "LINKS")
    cmake_path(ABSOLUTE_PATH arg_INCLUDE_ROOT BASE_DIRECTORY ${PROJECT_SOURCE_DIR} NORMALIZE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${arg_FOLDER}/*.cpp)
    if(sources)
        trabeon_units(sources)
        add_library(${name} SHARED ${sources})
        set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
        target_precompile_headers(${name} REUSE_FROM standard_headers)
        # A library's calls to its own functions go straight to them rather than through its table of imports. The
        # foundation's stay open to a program that replaces operator new and delete, as the fault tests do, so that
        # such a program sees every allocation.
        if(NOT name STREQUAL brelm_foundation)
            target_link_options(${name} PRIVATE LINKER:-Bsymbolic-functions)
        endif()
        set(scope PUBLIC)
    else()
        add_library(${name} INTERFACE)
        set(scope INTERFACE)
    endif()
    # Installed, all include roots are one folder.
    target_include_directories(${name} ${scope} $<BUILD_INTERFACE:${arg_INCLUDE_ROOT}>
                                                $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/trabeon>)
    target_compile_features(${name} ${scope} cxx_std_20)
    target_link_libraries(${name} ${scope} ${arg_LINKS})
    add_dependencies(libraries ${name})
endfunction()

add_custom_target(libraries)

function(trabeon_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_LINKS})
endfunction()
