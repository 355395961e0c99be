# What `cmake --install` puts under its prefix: the libraries, their headers in include/trabeon, and the files by which
# another project finds them:
#
#     find_package(Trabeon REQUIRED)
#     target_link_libraries(program PRIVATE Trabeon::app)
#
# Trabeon::app holds the commands and brings all below it; Trabeon::module is Trabeon itself and Trabeon::brelm_<layer>
# the layers of the host. Trabeon::addins adds the outside parties that the example installs: a steel fabrication model
# and a provider of detailed connection types.

include(CMakePackageConfigHelpers)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Trabeon)
set(installed trabeon trabeon_app trabeon_addins)
foreach(layer foundation geometry graphics database essentials families building analysis)
    list(APPEND installed brelm_${layer})
endforeach()

set_target_properties(trabeon PROPERTIES EXPORT_NAME module)
set_target_properties(trabeon_app PROPERTIES EXPORT_NAME app)
set_target_properties(trabeon_addins PROPERTIES EXPORT_NAME addins)
# Installed libraries find each other beside themselves.
foreach(target ${installed})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
        set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    endif()
endforeach()
# The module registers its classes when it loads, and a program names none of its symbols: a linker that drops unused
# libraries must keep it.
target_link_options(trabeon INTERFACE LINKER:--no-as-needed)

install(TARGETS ${installed} EXPORT TrabeonTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT TrabeonTargets NAMESPACE Trabeon:: DESTINATION ${package_dir})

set(headers ${CMAKE_INSTALL_INCLUDEDIR}/trabeon)
install(DIRECTORY host/ src/ DESTINATION ${headers} FILES_MATCHING PATTERN "*.h")
install(DIRECTORY app addins DESTINATION ${headers} FILES_MATCHING PATTERN "*.h")

configure_package_config_file(cmake/TrabeonConfig.cmake.in ${PROJECT_BINARY_DIR}/TrabeonConfig.cmake
                              INSTALL_DESTINATION ${package_dir})
# Until 1.0, a minor version may change what the headers declare.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TrabeonConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TrabeonConfig.cmake ${PROJECT_BINARY_DIR}/TrabeonConfigVersion.cmake
        DESTINATION ${package_dir})
