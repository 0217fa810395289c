# `make package` makes two installers of a release from the program folder:
#
# - dorvik-<version>-linux.sh, a self-extracting archive of the program folder
#   alone. The update program downloads it and starts it with
#   --prefix=<program folder> --exclude-subdir --skip-license.
# - dorvik_<version>_<arch>.deb, for the system's package manager: the program
#   folder in /opt/dorvik (the programs find their data beside themselves),
#   dorvik and dorvik3 in /usr/bin, and the desktop's menu entry, icons,
#   AppStream metainfo, quote file type and bash completion in /usr/share.
#   The marker file `package-managed` in the program folder tells the
#   programs that updates come from the package manager.
#
# Each installer packs its own install component (see DorvikCPackOptions.cmake).

set(DORVIK_APP_ID com.pelmar.Dorvik)
set(DORVIK_DEB_PROGRAM_DIR opt/dorvik)
set(DORVIK_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
set(desktop_sources ${PROJECT_SOURCE_DIR}/data/desktop)

# Icons of the hicolor theme, drawn from the logo at build time.
add_executable(dorvik_mkicons ${PROJECT_SOURCE_DIR}/data/mkicons.cpp)
target_link_libraries(dorvik_mkicons PRIVATE Qt6::Gui dorvik_warnings)
set_target_properties(dorvik_mkicons PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(icon_sizes 16 24 32 48 64 128 256)
set(icon_stamp ${DORVIK_PACKAGE_DIR}/icons.stamp)
set(logo ${PROJECT_SOURCE_DIR}/data/program/data/pelmar.jpg)
add_custom_command(
  OUTPUT ${icon_stamp}
  COMMAND dorvik_mkicons ${logo} ${DORVIK_PACKAGE_DIR}/icons ${DORVIK_APP_ID} ${icon_stamp} ${icon_sizes}
  DEPENDS dorvik_mkicons ${logo}
  COMMENT "Drawing the desktop icons from the logo"
  VERBATIM)

# The bash completion, written by the dorvik command from its own command table.
set(completion ${DORVIK_PACKAGE_DIR}/bash-completion/dorvik)
add_custom_command(
  OUTPUT ${completion}
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:dorvik> -DARGUMENT=--bash-completion
          -DOUTPUT=${completion} -P ${PROJECT_SOURCE_DIR}/cmake/WriteProgramOutput.cmake
  DEPENDS dorvik ${PROJECT_SOURCE_DIR}/cmake/WriteProgramOutput.cmake
  COMMENT "Writing the bash completion of dorvik"
  VERBATIM)

configure_file(${desktop_sources}/${DORVIK_APP_ID}.metainfo.xml.in
               ${DORVIK_PACKAGE_DIR}/${DORVIK_APP_ID}.metainfo.xml @ONLY)
add_custom_target(dorvik_desktop_files ALL DEPENDS ${icon_stamp} ${completion})

# The self-extracting installer: the program folder as it is.
install(DIRECTORY ${DORVIK_BIN_DIR}/ DESTINATION . USE_SOURCE_PERMISSIONS
        COMPONENT program EXCLUDE_FROM_ALL)

# The Debian package.
# The programs as targets, so that the package holds them stripped of their
# debugging information; the data files as they are in the program folder.
set(dorvik_programs dorvik dorvik3 DorvikAutoUpdate)
install(TARGETS ${dorvik_programs} RUNTIME DESTINATION ${DORVIK_DEB_PROGRAM_DIR}
        COMPONENT debian EXCLUDE_FROM_ALL)
install(DIRECTORY ${DORVIK_BIN_DIR}/ DESTINATION ${DORVIK_DEB_PROGRAM_DIR} USE_SOURCE_PERMISSIONS
        COMPONENT debian EXCLUDE_FROM_ALL
        PATTERN dorvik EXCLUDE PATTERN dorvik3 EXCLUDE PATTERN DorvikAutoUpdate EXCLUDE)
install(FILES ${desktop_sources}/package-managed DESTINATION ${DORVIK_DEB_PROGRAM_DIR}
        COMPONENT debian EXCLUDE_FROM_ALL)
file(MAKE_DIRECTORY ${DORVIK_PACKAGE_DIR}/bin)
foreach(program dorvik dorvik3)
  file(CREATE_LINK /${DORVIK_DEB_PROGRAM_DIR}/${program} ${DORVIK_PACKAGE_DIR}/bin/${program} SYMBOLIC)
  install(FILES ${DORVIK_PACKAGE_DIR}/bin/${program} DESTINATION usr/bin COMPONENT debian EXCLUDE_FROM_ALL)
endforeach()
install(FILES ${desktop_sources}/${DORVIK_APP_ID}.desktop DESTINATION usr/share/applications
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${DORVIK_PACKAGE_DIR}/${DORVIK_APP_ID}.metainfo.xml DESTINATION usr/share/metainfo
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${desktop_sources}/dorvik-quote.xml DESTINATION usr/share/mime/packages
        COMPONENT debian EXCLUDE_FROM_ALL)
install(DIRECTORY ${DORVIK_PACKAGE_DIR}/icons/ DESTINATION usr/share/icons/hicolor
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${completion} DESTINATION usr/share/bash-completion/completions
        COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR STGZ DEB)
set(CPACK_PACKAGE_NAME Dorvik)
set(CPACK_PACKAGE_VENDOR Pelmar)
# The Debian package's Maintainer; a release build names the support address.
set(DORVIK_PACKAGE_MAINTAINER "Pelmar <support@pelmar.invalid>" CACHE STRING
    "Maintainer of the Debian package: Name <address>")
set(CPACK_PACKAGE_CONTACT "${DORVIK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Control valve sizing and quotation")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME dorvik-${PROJECT_VERSION}-linux)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_DEBIAN_PACKAGE_NAME dorvik)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Dorvik sizes control valves for liquid, gas and two-phase duties,\nselects the valve, trim and actuator, and prints the quote with its\nspecification sheets. The dorvik command runs the same calculations\nfrom scripts.")
set(CPACK_DORVIK_BUILD_DIR ${CMAKE_BINARY_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/DorvikCPackOptions.cmake)
include(CPack)
