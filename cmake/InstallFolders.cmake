# Run first at install time (install(CODE) sets OVEL_BINARY_DIR): creates
# every folder the install is about to put files in, mode 0755 whatever the
# installer's umask. CMake makes missing folders with mkdir(), which the
# umask narrows: under 077 they came out 0700 and hid the program's pieces
# from every other user. Folders that already exist are left as they are.
# The folders are read from the install scripts CMake generated, so an
# install rule added anywhere is covered without being listed here.

file(GLOB_RECURSE ovel_install_scripts "${OVEL_BINARY_DIR}/*cmake_install.cmake")
set(ovel_destinations "")
foreach(script IN LISTS ovel_install_scripts)
  if(script MATCHES "/_CPack_Packages/")
    continue()
  endif()
  file(STRINGS "${script}" rules REGEX "file\\(INSTALL DESTINATION \"")
  foreach(rule IN LISTS rules)
    if(rule MATCHES "file\\(INSTALL DESTINATION \"([^\"]*)\"")
      string(REPLACE "\${CMAKE_INSTALL_PREFIX}" "${CMAKE_INSTALL_PREFIX}" destination "${CMAKE_MATCH_1}")
      list(APPEND ovel_destinations "${destination}")
    endif()
  endforeach()
endforeach()
list(APPEND ovel_destinations ${OVEL_EXTRA_DESTINATIONS})
list(REMOVE_DUPLICATES ovel_destinations)

foreach(destination IN LISTS ovel_destinations)
  cmake_path(ABSOLUTE_PATH destination BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
  set(folder "$ENV{DESTDIR}${destination}")
  # The missing folders from the top down, each made and opened up in turn.
  set(missing "")
  while(NOT EXISTS "${folder}" AND NOT folder STREQUAL "/" AND NOT folder STREQUAL "")
    list(PREPEND missing "${folder}")
    cmake_path(GET folder PARENT_PATH folder)
  endwhile()
  foreach(folder IN LISTS missing)
    file(MAKE_DIRECTORY "${folder}")
    file(CHMOD "${folder}" PERMISSIONS
         OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endforeach()
endforeach()
