# The Wine bridge's own Debian package, brisklon2-wine-bridge: the bridge
# library, devmode-host.exe and brisklon2-wine-setup. It registers the bridge
# under the alternatives name of the emulated library, at a lower priority,
# so installing it changes nothing until an administrator chooses it, and
# removing it falls back to the emulation. The stand-in library of the tests
# is in no package: the line's own library is the line's, never shipped here.
#
# Installed tree, beside the main package's:
#   bin/brisklon2-wine-setup
#   lib/<multiarch>/brisklon2/bridge/libdevmode.so, devmode-host.exe
#   share/man/man1/brisklon2-wine-setup.1.gz
#   share/doc/brisklon2-wine-bridge (copyright, changelog.gz)
#
# The package is built with a CPack configuration of its own,
# CPackWineBridgeConfig.cmake, made from the main one; its files are the
# install component wine_bridge, which the main package leaves out.
set(BRISK_BRIDGE_PACKAGE brisklon2-wine-bridge)
set(BRISK_BRIDGE_FOLDER ${BRISK_PRIVATE_LIBDIR}/bridge)
set(BRISK_DEVMODE_BRIDGE ${CMAKE_INSTALL_FULL_LIBDIR}/brisklon2/bridge/libdevmode.so)
# Below the emulated library's: the automatic choice stays the emulation.
set(BRISK_DEVMODE_BRIDGE_PRIORITY 5)

set_target_properties(brisklon2-wine-setup PROPERTIES INSTALL_RPATH "")
install(TARGETS brisklon2-wine-setup RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT wine_bridge)

set(brisk_bridge_gzipped)
foreach(source man/brisklon2-wine-setup.1 debian/wine-bridge.changelog)
    get_filename_component(name ${source} NAME)
    string(REPLACE "wine-bridge." "" name ${name})
    set(out ${BRISK_PACKAGING_OUT}/wine-bridge/${name}.gz)
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${BRISK_PACKAGING_OUT}/wine-bridge
        COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" gzip ${BRISK_PACKAGING_DIR}/${source} ${out}
        DEPENDS ${BRISK_PACKAGING_DIR}/${source}
        VERBATIM)
    list(APPEND brisk_bridge_gzipped ${out})
endforeach()
install(FILES ${BRISK_PACKAGING_OUT}/wine-bridge/brisklon2-wine-setup.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT wine_bridge)
install(FILES ${BRISK_PACKAGING_OUT}/wine-bridge/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${BRISK_BRIDGE_PACKAGE} COMPONENT wine_bridge)
install(FILES ${BRISK_PACKAGING_DIR}/debian/wine-bridge.copyright RENAME copyright
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${BRISK_BRIDGE_PACKAGE} COMPONENT wine_bridge)
add_custom_target(bridge_package_files DEPENDS ${brisk_bridge_gzipped})
add_dependencies(bridge_package_files brisklon2-wine-setup)

# The bridge and its host come from src/winebridge; without the cross
# compiler there is no host, and so no package.
set(BRISK_BRIDGE_PACKAGED OFF)
if(TARGET devmode_bridge AND TARGET devmode_host)
    set(BRISK_BRIDGE_PACKAGED ON)
    set_target_properties(devmode_bridge PROPERTIES INSTALL_RPATH "")
    install(TARGETS devmode_bridge
        LIBRARY DESTINATION ${BRISK_BRIDGE_FOLDER} COMPONENT wine_bridge
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    install(FILES ${CMAKE_BINARY_DIR}/bin/bridge/devmode-host.exe
        DESTINATION ${BRISK_BRIDGE_FOLDER} COMPONENT wine_bridge)
    add_dependencies(bridge_package_files devmode_bridge devmode_host)
endif()

foreach(script postinst prerm)
    configure_file(${BRISK_PACKAGING_DIR}/debian/wine-bridge.${script}.in ${BRISK_PACKAGING_OUT}/wine-bridge/${script} @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()

# The main package's CPack settings, with what differs for this one; no
# configuration at all when there is nothing to package.
file(REMOVE ${CMAKE_BINARY_DIR}/CPackWineBridgeConfig.cmake)
if(BRISK_BRIDGE_PACKAGED)
file(READ ${CMAKE_BINARY_DIR}/CPackConfig.cmake brisk_main_cpack)
file(WRITE ${CMAKE_BINARY_DIR}/CPackWineBridgeConfig.cmake "${brisk_main_cpack}
# brisklon2-wine-bridge: what differs from the main package.
set(CPACK_INSTALL_CMAKE_PROJECTS \"${CMAKE_BINARY_DIR};${PROJECT_NAME};wine_bridge;/\")
set(CPACK_PACKAGE_NAME ${BRISK_BRIDGE_PACKAGE})
set(CPACK_PACKAGE_FILE_NAME ${BRISK_BRIDGE_PACKAGE}-${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY \"Brisklon2 on a line's own device-mode library, run by Wine\")
set(CPACK_PACKAGE_DESCRIPTION \"This package lets Brisklon2 drive real handsets through the line's own
device-mode library, a 32-bit Windows library that the line provides; it is
never shipped with Brisklon2. A second device-mode library, the bridge,
forwards the ten operations to a helper program that runs the line's
library under Wine. brisklon2-wine-setup prepares each operator's Wine
prefix, the bridge's settings and the links of the serial ports.

The bridge is registered with the alternatives system below the emulated
handsets' library: installing this package changes nothing until an
administrator chooses the bridge.\")
set(CPACK_DEBIAN_PACKAGE_DEPENDS \"brisklon2 (= ${PROJECT_VERSION}), wine32\")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS \"\")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS \"\")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA \"${BRISK_PACKAGING_OUT}/wine-bridge/postinst;${BRISK_PACKAGING_OUT}/wine-bridge/prerm\")
")
endif()

if(BUILD_TESTING AND NOT BRISK_SANITIZE)
    add_test(NAME station_launcher_wine COMMAND ${BRISK_PACKAGING_DIR}/tests/launcher-wine-test.sh)
    set_tests_properties(station_launcher_wine PROPERTIES TIMEOUT 120)
    # The bridge's package as station_package built it beside the main one,
    # and the real program through it with the tests' stand-in library.
    if(BRISK_BRIDGE_PACKAGED)
        add_test(NAME station_bridge_package
            COMMAND ${BRISK_PACKAGING_DIR}/tests/bridge-package-test.sh ${CMAKE_BINARY_DIR}/package-build
                    ${BRISK_STANDIN_DLL})
        set_tests_properties(station_bridge_package PROPERTIES
            TIMEOUT 600 RUN_SERIAL ON DEPENDS station_package SKIP_RETURN_CODE 77
            RESOURCE_LOCK brisklon_exe_processes)
    endif()
endif()
