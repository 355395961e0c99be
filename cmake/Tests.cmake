# One test program for each folder under tests/ that holds a *Test.cpp. Each test runs in a process of its own.

find_package(GTest REQUIRED)
include(GoogleTest)

trabeon_precompile(test_headers ${TRABEON_STANDARD_HEADERS} <gtest/gtest.h>)
target_link_libraries(test_headers PRIVATE GTest::gtest)

trabeon_library(test_support FOLDER tests/support INCLUDE_ROOT tests LINKS trabeon_addins)

file(GLOB_RECURSE tests CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tests/*Test.cpp)
list(FILTER tests EXCLUDE REGEX "^support/")
list(TRANSFORM tests REPLACE "/[^/]*$" "" OUTPUT_VARIABLE folders)
list(REMOVE_DUPLICATES folders)

foreach(folder ${folders})
    string(REPLACE "/" "_" name test_${folder})
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
    trabeon_units(sources)

    # The lower layers of the host are tested on their own, without the module.
    if(folder MATCHES "^host/(foundation|geometry|graphics|database)")
        set(subject brelm_${CMAKE_MATCH_1})
    else()
        set(subject test_support)
    endif()

    trabeon_program(${name} SOURCES ${sources} LINKS ${subject} GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_precompile_headers(${name} REUSE_FROM test_headers)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${folder} TIMEOUT 300)
endforeach()

# The soak tests damage the file that the example writes.
if(TARGET test_soak)
    add_dependencies(test_soak office)
    target_compile_definitions(test_soak PRIVATE "TRABEON_EXAMPLE_PROGRAM=\"$<TARGET_FILE:office>\"")
endif()
