# Read by cpack once per installer: each packs its own install component.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_DORVIK_BUILD_DIR};Dorvik;debian;/")
  set(CPACK_PACKAGING_INSTALL_PREFIX /)
  set(CPACK_STRIP_FILES ON)
else()
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_DORVIK_BUILD_DIR};Dorvik;program;/")
endif()
