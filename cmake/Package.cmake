# The Debian package that scripts/package builds: everything `cmake --install` puts in place,
# under /usr, with the libraries the program links found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME drivetown)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The drivetown team")
set(CPACK_PACKAGE_CONTACT "The drivetown team <team@drivetown.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D learner-driver game in a town")
set(CPACK_PACKAGE_DESCRIPTION "Drive through a town from checkpoint to checkpoint while obeying the
rules of the road: wait for green at the traffic lights, stand still at stop
signs, let pedestrians cross, signal before you turn and wear your seat belt.
Rewards and fines become cash.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://drivetown.example.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so shlibdeps cannot see them: the interface font and OpenGL itself.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1")
include(CPack)
