# cpack -G DEB: one Debian package of everything that is installed. Its dependencies are read from
# the programs and libraries by dpkg-shlibdeps, so they follow whatever the build links.
set(CPACK_PACKAGE_NAME domegauge64)
set(CPACK_PACKAGE_VENDOR "domeGauge64")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "64-channel JACK level meter for loudspeaker domes")
set(CPACK_PACKAGE_DESCRIPTION "domeGauge64 meters all 64 inputs of a JACK client in dB and shows \
the levels over a plan of a 64-loudspeaker dome. The package also holds the processing runtime it \
is built on, with headers, pkg-config files and a CMake package, and domeGauge64-walk, which plays \
pink-noise bursts speaker by speaker.")
set(CPACK_PACKAGE_CONTACT "domeGauge64 developers <domegauge64@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package's own libraries are found inside it, and other packages may depend on them.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
