# Installing on a station: the install rules, the Debian package made by CPack
# (tools/package.sh) and the tests that build that package and run it unpacked.
#
# Installed tree (prefix /usr on Debian):
#   bin/brisklon2, bin/schemecheck, bin/brisklon2-station (the menu's launcher)
#   lib/<multiarch>/brisklon2/libdevmode.so          the library the program loads:
#                                                   an alternatives link, made by postinst
#   lib/<multiarch>/brisklon2/emulated/libdevmode.so the emulated handsets we ship
#   share/brisklon2/station/                        the sample station folder
#   share/applications, share/metainfo, share/icons/hicolor, share/man/man1,
#   share/doc/brisklon2 (copyright, changelog.gz)
include(GNUInstallDirs)

set(BRISK_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(BRISK_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(BRISK_APP_ID org.brisklon2.Brisklon2)
set(BRISK_PACKAGE_MAINTAINER "Brisklon2 maintainers <maintainers@brisklon2.example.org>"
    CACHE STRING "Maintainer field of the Debian package")

# The private library folder, and the name the alternatives system gives the
# device-mode library there.
set(BRISK_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/brisklon2)
set(BRISK_DEVMODE_FOLDER ${CMAKE_INSTALL_FULL_LIBDIR}/brisklon2)
set(BRISK_DEVMODE_LINK ${BRISK_DEVMODE_FOLDER}/libdevmode.so)
set(BRISK_DEVMODE_EMULATED ${CMAKE_INSTALL_FULL_LIBDIR}/brisklon2/emulated/libdevmode.so)
set(BRISK_DEVMODE_ALTERNATIVE brisklon2-devmode)
set(BRISK_DEVMODE_PRIORITY 10)

# The program finds libdevmode.so beside itself in a build folder (bin/) and in
# the private library folder once installed. Both entries hold in both trees:
# nothing named libdevmode.so stands in the installed binaries folder, and no
# build folder has the private one.
file(RELATIVE_PATH brisk_private_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/brisklon2)
set_target_properties(brisklon2 PROPERTIES
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN:$ORIGIN/${brisk_private_from_bin}")

# Qt's project set-up gives every installed target a RUNPATH into the
# libraries folder; the scheme checker and the device-mode library link only
# system libraries and need none.
set_target_properties(schemecheck devmode PROPERTIES INSTALL_RPATH "")

install(TARGETS brisklon2 schemecheck RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS devmode
    LIBRARY DESTINATION ${BRISK_PRIVATE_LIBDIR}/emulated
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# A tree installed by `cmake --install` has no postinst to make the
# alternatives link, so it gets a plain link to the emulated library (replace
# it to swap the library). The package leaves it out: see
# CPACK_INSTALL_CMAKE_PROJECTS below.
file(MAKE_DIRECTORY ${BRISK_PACKAGING_OUT}/private)
file(CREATE_LINK emulated/libdevmode.so ${BRISK_PACKAGING_OUT}/private/libdevmode.so SYMBOLIC)
install(FILES ${BRISK_PACKAGING_OUT}/private/libdevmode.so DESTINATION ${BRISK_PRIVATE_LIBDIR}
    COMPONENT devmode_link)
install(PROGRAMS ${BRISK_PACKAGING_DIR}/brisklon2-station DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${BRISK_PACKAGING_DIR}/station/ DESTINATION ${CMAKE_INSTALL_DATADIR}/brisklon2/station)

install(FILES ${BRISK_PACKAGING_DIR}/${BRISK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${BRISK_PACKAGING_DIR}/${BRISK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${BRISK_PACKAGING_DIR}/icons/brisklon2.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${BRISK_PACKAGING_DIR}/icons/brisklon2-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME brisklon2.png)
endforeach()

# Manual pages and the changelog go compressed, as Debian keeps them; the
# launcher's page is the program's.
set(brisk_gzipped)
foreach(source man/brisklon2.1 man/schemecheck.1 debian/changelog)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${BRISK_PACKAGING_OUT}/${name}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${BRISK_PACKAGING_OUT}
        COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" gzip
                ${BRISK_PACKAGING_DIR}/${source} ${BRISK_PACKAGING_OUT}/${name}.gz
        DEPENDS ${BRISK_PACKAGING_DIR}/${source}
        VERBATIM)
    list(APPEND brisk_gzipped ${BRISK_PACKAGING_OUT}/${name}.gz)
endforeach()
file(CREATE_LINK brisklon2.1.gz ${BRISK_PACKAGING_OUT}/brisklon2-station.1.gz SYMBOLIC)
# What the package holds, built by tools/package.sh before CPack (which builds
# nothing itself: see CMAKE_SKIP_INSTALL_ALL_DEPENDENCY below).
add_custom_target(package_files ALL DEPENDS ${brisk_gzipped})
add_dependencies(package_files brisklon2 schemecheck devmode)

install(FILES ${BRISK_PACKAGING_OUT}/brisklon2.1.gz ${BRISK_PACKAGING_OUT}/schemecheck.1.gz
              ${BRISK_PACKAGING_OUT}/brisklon2-station.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${BRISK_PACKAGING_DIR}/debian/copyright ${BRISK_PACKAGING_OUT}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brisklon2)

# The maintainer scripts register the shipped library with the alternatives
# system and take it out again; postrm removes the private library folder
# that an administrator's own library kept.
foreach(script postinst prerm postrm)
    configure_file(${BRISK_PACKAGING_DIR}/debian/${script}.in ${BRISK_PACKAGING_OUT}/${script} @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()

# `make install` and CPack install what is built; building the test programs
# of the whole tree for a package would only cost time.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(CPACK_GENERATOR DEB)
# Everything but the plain library link, which postinst makes as an
# alternatives link.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};${CMAKE_INSTALL_DEFAULT_COMPONENT_NAME};/")
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGE_NAME brisklon2)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Brisklon2")
set(CPACK_PACKAGE_CONTACT ${BRISK_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "production-line tool that clears files from handsets")
set(CPACK_PACKAGE_DESCRIPTION
"Brisklon2 runs a test station with two fixtures. For each fixture it puts
the handset on the fixture's COM port into its service mode through a
device-mode library and deletes files from the handset's file system by a
scheme kept in cfg.ini: in the system-file folder, the files whose names
hold a delete prefix and no remain token; when the scheme asks, every file
of its custom folders. Both fixtures can work at the same time.

The package holds the tool with a menu entry that starts it in the user's
station folder, the scheme checker schemecheck, and a device-mode library
that emulates handsets as folders, so a station can be rehearsed on a desk.
The library is an alternative of the alternatives system, so a station's
own library can take its place.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${BRISK_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries the binaries link come from dpkg-shlibdeps. It runs in the
# package's staging root, where the program's libdevmode.so is only the
# emulated alternative (the link is made by postinst).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS .${CMAKE_INSTALL_FULL_LIBDIR}/brisklon2/emulated)
# What the program only loads at run time is listed by hand: Qt's platform
# plugins, and the font families the station windows ask for.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation, fonts-dejavu-core, fonts-dejavu-extra")
# The launcher's error dialog, when one of them is there.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "zenity | x11-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${BRISK_PACKAGING_OUT}/postinst ${BRISK_PACKAGING_OUT}/prerm
    ${BRISK_PACKAGING_OUT}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
include(${BRISK_PACKAGING_DIR}/WineBridge.cmake)

# The package, built by tools/package.sh and run unpacked, and the launcher on
# its own. Not under the sanitizers: the package is a release build of its own.
if(BUILD_TESTING AND NOT BRISK_SANITIZE)
    # Builds in a folder of its own, kept between runs so a second run only
    # rebuilds what changed. Serial: the release build takes both cores, and
    # the close of the unpacked program ends processes of the name the
    # platform tests start.
    add_test(NAME station_package
        COMMAND ${BRISK_PACKAGING_DIR}/tests/package-test.sh ${CMAKE_BINARY_DIR}/package-build)
    set_tests_properties(station_package PROPERTIES TIMEOUT 1800 RUN_SERIAL ON)
    add_test(NAME station_launcher COMMAND ${BRISK_PACKAGING_DIR}/tests/launcher-test.sh
        $<TARGET_FILE:brisklon2> $<TARGET_FILE:devmode> ${BRISK_PRIVATE_LIBDIR})
    set_tests_properties(station_launcher PROPERTIES TIMEOUT 300)
    # Makes a group and operators' accounts: run as root, skipped otherwise.
    # The second operator's close runs the close sequence, which ends
    # processes of the name the platform tests start.
    add_test(NAME station_shared COMMAND ${BRISK_PACKAGING_DIR}/tests/shared-station-test.sh
        $<TARGET_FILE:brisklon2> $<TARGET_FILE:devmode> ${BRISK_PRIVATE_LIBDIR})
    set_tests_properties(station_shared PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77
        RESOURCE_LOCK brisklon_exe_processes)
endif()
