# Run at install time (install(CODE) sets OVEL_DESKTOP_TEMPLATE, the entry
# with @OVEL_EXEC@ and @OVEL_TRYEXEC@ left to fill, OVEL_DESKTOP_DESTINATION
# and OVEL_BINDIR, relative to the prefix or absolute): writes the menu entry with the
# program's installed path in Exec and TryExec. A bare name would work only
# where the prefix's bin folder is on the session's PATH, which a user install
# (~/.local) often is not when the session starts; the prefix is known only
# now, as `cmake --install --prefix` may choose it after configuring.

# The value as the desktop entry format writes a program path: quoted when it
# holds a character the Exec line treats specially, backslashes doubled once
# for the quoting and once for the string, and "%" doubled as Exec's own
# escape.
function(ovel_exec_value path out)
  set(value "${path}")
  string(REPLACE "%" "%%" value "${value}")
  if(value MATCHES "[] \t\"'\\\\><~|&;$*?#()`[]")
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "`" "\\`" value "${value}")
    string(REPLACE "$" "\\$" value "${value}")
    set(value "\"${value}\"")
  endif()
  string(REPLACE "\\" "\\\\" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

cmake_path(ABSOLUTE_PATH OVEL_BINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE OUTPUT_VARIABLE bindir)
cmake_path(APPEND bindir PelmarOvel OUTPUT_VARIABLE program)
set(controls "")
foreach(code RANGE 1 31)
  string(ASCII ${code} character)
  string(APPEND controls "${character}")
endforeach()
string(ASCII 127 character)
string(REGEX MATCH "[${controls}${character}]" control "${program}")
if(NOT control STREQUAL "")
  # Such a path cannot be written on one line; the menu then finds the
  # program on the PATH, as it would any other.
  message(WARNING "The install path holds a control character: the menu entry names PelmarOvel without its path")
  set(OVEL_EXEC PelmarOvel)
  set(OVEL_TRYEXEC PelmarOvel)
else()
  ovel_exec_value("${program}" OVEL_EXEC)
  string(REPLACE "\\" "\\\\" OVEL_TRYEXEC "${program}")
endif()

# The filled entry is written beside its template, under the name it installs as.
get_filename_component(name "${OVEL_DESKTOP_TEMPLATE}" NAME_WLE)
get_filename_component(folder "${OVEL_DESKTOP_TEMPLATE}" DIRECTORY)
set(entry "${folder}/installed/${name}")
configure_file("${OVEL_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
cmake_path(ABSOLUTE_PATH OVEL_DESKTOP_DESTINATION BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE destination)
file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${entry}")
