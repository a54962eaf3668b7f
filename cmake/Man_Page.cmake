# Writes the manual page of swt4410-cli from its --help, gzipped as manual pages are
# installed. Run as: cmake -DCLI=path -DOUT=file.1.gz -DVERSION=x.y.z -P Man_Page.cmake
cmake_policy(VERSION 3.21)
execute_process(COMMAND ${CLI} --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${CLI} --help failed: ${result}")
endif()
# The directories of the machine that builds the page are no part of it.
string(FIND "${help}" "\ndirectories in use" machine_part)
if(machine_part GREATER -1)
    string(SUBSTRING "${help}" 0 ${machine_part} help)
endif()
string(STRIP "${help}" help)
string(REPLACE "\\" "\\e" help "${help}")
# A line starting with a dot or an apostrophe would be read as a request.
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")

set(page [=[.TH SWT4410-CLI 1 "" "swt4410 @VERSION@" "User Commands"
.SH NAME
swt4410-cli \- work on SWT4410 configurations without windows
.SH SYNOPSIS
.B swt4410-cli
.I COMMAND ARGUMENTS
.SH DESCRIPTION
.B swt4410-cli
runs the logic of the SWT4410 configurator
.BR swt4410 ,
without its windows, on configuration directories named on the command line.
A configuration directory holds the project files ParGen.xml, OPC_UA_Client.xml and
SNMP_Trap.xml and the directory bin with the two bank files.
.PP
.nf
@HELP@
.fi
.SH EXIT STATUS
0 when the command did its work, 1 when a file stopped it (the file and the problem
are named on standard error; nothing is written then), 2 on a wrong use.
.SH FILES
The configurator keeps its configurations in PROJECTS in its data directory: beside
the program in a portable copy, ~/.local/share/swt4410 for an installed program.
.B swt4410-cli --help
lists the directories in use.
]=])
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
string(REPLACE "@HELP@" "${help}" page "${page}")

string(REGEX REPLACE "\\.gz$" "" plain ${OUT})
file(WRITE ${plain} "${page}")
# -n: no name or time stamp inside, so that the same page gives the same bytes.
execute_process(COMMAND gzip -9nf ${plain} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${plain}")
endif()
