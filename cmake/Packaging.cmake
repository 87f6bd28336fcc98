# cpack -G DEB: two Debian packages from the one build, split as a program with its library is:
# domegauge64 (the programs, their pictures, the desktop entry and the runtime's shared libraries)
# and libdspmorva-dev (headers, the unversioned library links, pkg-config and CMake files). Their
# library dependencies are read from the binaries by dpkg-shlibdeps, so they follow the build.
set(CPACK_PACKAGE_NAME domegauge64)
set(CPACK_PACKAGE_VENDOR "domeGauge64")
set(CPACK_PACKAGE_CONTACT "domeGauge64 developers <domegauge64@users.noreply.example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The runtime's libraries are found inside the package, and other packages may depend on them.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# The meter is a JACK client: it needs a server, which either of them provides.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "jackd2 | pipewire-jack")
# The window's text is drawn in this font, found through fontconfig.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "fonts-dejavu-core")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME domegauge64)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/triggers)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "64-channel JACK level meter for loudspeaker domes
domeGauge64 meters all 64 inputs of a JACK client in dB and shows the
levels over a plan of a 64-loudspeaker dome. domeGauge64-walk plays
pink-noise bursts speaker by speaker to check a dome. The package also
holds the shared libraries of the processing runtime the meter is built on.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libdspmorva-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# The public headers include JACK's, and the pkg-config files require its.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "domegauge64 (= ${PROJECT_VERSION}), libjack-jackd2-dev | libjack-dev")
set(CPACK_DEBIAN_DEV_DESCRIPTION "development files for domeGauge64's processing runtime
Headers, pkg-config files (dspmorva, dspmorva_c) and a CMake package for
programs built on the runtime of domeGauge64: the DspMorva facade over the
64-channel meter engine, and its flat functions over an engine handle for
C and other languages.")

# Each package's copyright file (the licence in Debian's machine-readable form) and changelog.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE DOMEGAUGE_LICENSE_TEXT)
string(STRIP "${DOMEGAUGE_LICENSE_TEXT}" DOMEGAUGE_LICENSE_TEXT)
string(REGEX REPLACE "\n\n" "\n.\n" DOMEGAUGE_LICENSE_TEXT "${DOMEGAUGE_LICENSE_TEXT}")
string(REGEX REPLACE "\n" "\n " DOMEGAUGE_LICENSE_TEXT " ${DOMEGAUGE_LICENSE_TEXT}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${PROJECT_BINARY_DIR}/packaging/copyright @ONLY)
set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9n --stdout ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${changelog})
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${component} upper)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright ${changelog}
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME} COMPONENT ${component})
endforeach()
include(CPack)
