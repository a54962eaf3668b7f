# The Debian package, made by CPack from the install rules (scripts/package.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME swt4410)
set(CPACK_PACKAGE_VENDOR "Korvex")
set(CPACK_PACKAGE_CONTACT "Korvex <info@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "configurator of the SWT4410 OPC UA client / SNMP agent converter")
# The long description; CPack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Keeps named configurations of the converter, edits its network and SNMP
parameters, the OPC UA variables and SNMP objects it exchanges, writes the
SNMP MIB and compiles a configuration into the image banks that the device
maker's updater writes into the device. swt4410-cli runs the same logic
without windows.

The Ethernet_Update installed beside the program is a stand-in for the
maker's updater: it checks what it is handed and sends nothing.")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${SWT4410_MAKER_WEB_SERVER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The dependencies are those of the libraries the program and its discovery library
# link (Qt, and OpenSSL for the discovery library), as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
