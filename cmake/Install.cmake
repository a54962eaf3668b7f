# Where an installation puts the program, and the rules that put it there. The program
# finds its shared files and its private libraries relative to its own directory, so
# an installed tree works wherever it is unpacked (a package, a scratch root).
include(GNUInstallDirs)

set(SWT4410_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/swt4410)
# Private: the discovery library is loaded by the program, never linked by others. On a
# multiarch system in the architecture's directory, where no ldconfig has to know it.
if(CMAKE_LIBRARY_ARCHITECTURE)
    set(SWT4410_INSTALL_LIBRARY_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/swt4410)
else()
    set(SWT4410_INSTALL_LIBRARY_DIR lib/swt4410)
endif()

file(RELATIVE_PATH swt4410_data_from_bin ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${SWT4410_INSTALL_DATA_DIR})
file(RELATIVE_PATH swt4410_library_from_bin ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${SWT4410_INSTALL_LIBRARY_DIR})
set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/common/Program_Dirs.cpp DIRECTORY ${PROJECT_SOURCE_DIR}/src
    APPEND PROPERTY COMPILE_DEFINITIONS
        SWT4410_INSTALLED_DATA_FROM_BIN="${swt4410_data_from_bin}"
        SWT4410_INSTALLED_LIBRARY_FROM_BIN="${swt4410_library_from_bin}")

# The stand-in updater goes beside the program, where the update dialog starts it.
install(TARGETS swt4410 swt4410-cli Ethernet_Update RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Whatever discovery library the build has, with the shared libraries of this
# project it links, which it finds beside itself.
if(TARGET OPC_UA_Search)
    set(swt4410_discovery_libraries OPC_UA_Search)
    get_target_property(swt4410_linked OPC_UA_Search LINK_LIBRARIES)
    foreach(library IN LISTS swt4410_linked)
        if(TARGET ${library})
            get_target_property(type ${library} TYPE)
            get_target_property(imported ${library} IMPORTED)
            if(type STREQUAL "SHARED_LIBRARY" AND NOT imported)
                list(APPEND swt4410_discovery_libraries ${library})
            endif()
        endif()
    endforeach()
    set_target_properties(${swt4410_discovery_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${swt4410_discovery_libraries}
        LIBRARY DESTINATION ${SWT4410_INSTALL_LIBRARY_DIR}
        RUNTIME DESTINATION ${SWT4410_INSTALL_LIBRARY_DIR})
endif()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/LANGUAGE DESTINATION ${SWT4410_INSTALL_DATA_DIR}
    FILES_MATCHING PATTERN "*.lng" PATTERN "*.bmp")

if(UNIX AND NOT APPLE)
    # Every Debian package names its copyright holder where the policy expects it.
    install(FILES ${PROJECT_SOURCE_DIR}/data/package/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/swt4410)
    install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/swt4410.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/data/icons/swt4410.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    foreach(size IN ITEMS 16 24 32 48 64 128 256)
        install(FILES ${PROJECT_SOURCE_DIR}/data/icons/${size}/swt4410.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()

    # The manual page is made from swt4410-cli --help, so that it lists every command.
    set(swt4410_man_page ${CMAKE_BINARY_DIR}/man/swt4410-cli.1.gz)
    add_custom_command(OUTPUT ${swt4410_man_page}
        COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:swt4410-cli> -DOUT=${swt4410_man_page}
                -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/Man_Page.cmake
        DEPENDS swt4410-cli ${PROJECT_SOURCE_DIR}/cmake/Man_Page.cmake
        COMMENT "Writing the manual page of swt4410-cli")
    add_custom_target(swt4410_man_page ALL DEPENDS ${swt4410_man_page})
    install(FILES ${swt4410_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
