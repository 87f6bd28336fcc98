# cmake --install: the programs, their pictures, the desktop entry and icon, and the runtime's
# libraries with their headers, pkg-config files and CMake package for programs built on them.
# Everything belongs to the runtime component (the domegauge64 package) unless it is marked as
# the dev component (libdspmorva-dev): what only building on the runtime needs.
include(CMakePackageConfigHelpers)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME runtime)

set(DOMEGAUGE_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/domeGauge64)
set(DOMEGAUGE_INSTALL_PROGRAMDIR ${CMAKE_INSTALL_LIBEXECDIR}/domeGauge64)
set(DOMEGAUGE_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/domeGauge64)

# Installed programs find the runtime relative to themselves, so a staged or moved installation
# works as well; a system library folder needs no search path.
list(FIND CMAKE_PLATFORM_IMPLICIT_LINK_DIRECTORIES ${CMAKE_INSTALL_FULL_LIBDIR} system_libdir)
function(domegauge_install_rpath target destination)
  if(system_libdir EQUAL -1)
    file(RELATIVE_PATH to_libdir ${CMAKE_INSTALL_PREFIX}/${destination} ${CMAKE_INSTALL_FULL_LIBDIR})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN$<$<BOOL:${to_libdir}>:/${to_libdir}>")
  endif()
endfunction()

# The runtime: the facade library, the flat functions beside it, and the headers of every part.
domegauge_install_rpath(api_flat ${CMAKE_INSTALL_LIBDIR})
install(TARGETS api api_flat EXPORT domeGauge64Targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT dev
  INCLUDES DESTINATION ${DOMEGAUGE_INSTALL_INCLUDEDIR})
get_property(runtime_parts GLOBAL PROPERTY DOMEGAUGE_RUNTIME_PARTS)
foreach(folder IN LISTS runtime_parts ITEMS api)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/ DESTINATION ${DOMEGAUGE_INSTALL_INCLUDEDIR}/${folder}
    COMPONENT dev FILES_MATCHING PATTERN "*.h")
endforeach()
install(EXPORT domeGauge64Targets NAMESPACE domeGauge64:: DESTINATION ${DOMEGAUGE_INSTALL_CMAKEDIR} COMPONENT dev)
configure_package_config_file(${PROJECT_SOURCE_DIR}/packaging/domeGauge64Config.cmake.in
  ${PROJECT_BINARY_DIR}/packaging/domeGauge64Config.cmake INSTALL_DESTINATION ${DOMEGAUGE_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/packaging/domeGauge64ConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/packaging/domeGauge64Config.cmake
  ${PROJECT_BINARY_DIR}/packaging/domeGauge64ConfigVersion.cmake DESTINATION ${DOMEGAUGE_INSTALL_CMAKEDIR}
  COMPONENT dev)
# The pkg-config files find the prefix from where they lie, as the launcher does.
file(RELATIVE_PATH DOMEGAUGE_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" DOMEGAUGE_PC_TO_PREFIX "${DOMEGAUGE_PC_TO_PREFIX}")
foreach(module dspmorva dspmorva_c)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${module}.pc.in ${PROJECT_BINARY_DIR}/packaging/${module}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${module}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
    COMPONENT dev)
endforeach()

# The meter reads ./images/, so the command is a launcher that runs it from its data folder.
domegauge_install_rpath(domeGauge64 ${DOMEGAUGE_INSTALL_PROGRAMDIR})
install(TARGETS domeGauge64 RUNTIME DESTINATION ${DOMEGAUGE_INSTALL_PROGRAMDIR})
file(RELATIVE_PATH DOMEGAUGE_LAUNCH_DATA ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${DOMEGAUGE_INSTALL_DATADIR})
file(RELATIVE_PATH DOMEGAUGE_LAUNCH_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_PREFIX}/${DOMEGAUGE_INSTALL_PROGRAMDIR}/domeGauge64)
configure_file(${PROJECT_SOURCE_DIR}/packaging/domeGauge64.in ${PROJECT_BINARY_DIR}/packaging/domeGauge64 @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/packaging/domeGauge64 DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${DOMEGAUGE_IMAGES_DIR}/ DESTINATION ${DOMEGAUGE_INSTALL_DATADIR}/images
  FILES_MATCHING PATTERN "*.png")
install(TARGETS domeGauge64-walk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The meter as a systemd user service, with the documented default of its options. The unit runs
# the program itself, which without a window needs no pictures, so that the options' relative
# paths are the user's own. Units live in lib/systemd/user under the prefix, never in LIBDIR's
# multiarch folder.
set(DOMEGAUGE_OPTIONS_FILE ${CMAKE_INSTALL_PREFIX}/${DOMEGAUGE_INSTALL_DATADIR}/options)
set(DOMEGAUGE_SERVICE_PROGRAM ${CMAKE_INSTALL_PREFIX}/${DOMEGAUGE_INSTALL_PROGRAMDIR}/domeGauge64)
configure_file(${PROJECT_SOURCE_DIR}/packaging/domeGauge64.service.in
  ${PROJECT_BINARY_DIR}/packaging/domeGauge64.service @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/domeGauge64.service DESTINATION lib/systemd/user)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/options DESTINATION ${DOMEGAUGE_INSTALL_DATADIR})

install(FILES ${PROJECT_SOURCE_DIR}/packaging/domeGauge64.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DOMEGAUGE_ICON_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
include(ManPages)
