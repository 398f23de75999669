# Run by cpack twice, as its pre-build and its post-build script.
#
# Before packaging: cpack stages the install under the packager's umask, and
# the DEB generator copies the staged modes into the package, so under 077
# every folder would reach users' systems as 0700. Folders become 0755, files
# 0755 when their owner may run them and 0644 otherwise, which is what dpkg
# expects from a package and what `install(FILES/TARGETS)` asks for anyway.
# The compiler's version note (.comment) leaves the binaries, as Debian's own
# packages do it, and their debug sections are compressed, as debhelper does
# it: the DEB generator then copies them as they are into the debug-symbol
# package, and the link each binary keeps to its debug file carries the
# checksum of the compressed one. The package's times are the last commit's
# (or the SOURCE_DATE_EPOCH the packager gives), so one commit packages to
# the same bytes whenever it is packaged.
#
# After packaging: the package files themselves are made 0644, for an apt or
# a web server that reads them as another user. The debug-symbol package is
# staged by the DEB generator after the script's first run, so its folders
# keep the packager's umask, and CMake 3.25 writes the staging folder's
# absolute path into its md5sums; it is unpacked, put right and packed again
# with dpkg-deb, which takes its times from SOURCE_DATE_EPOCH. On the way its
# doc folder comes to point at the main package's, whose copyright and
# changelog cover it, and it names the main package as its source, so that
# lintian sees the two as one source's, as in the debug-symbol packages
# debhelper makes.

if(CPACK_PACKAGE_FILES)
  # cpack lists the .deb, and CMake 3.25 the debug-symbol package beside it
  # too, which another version may leave out; each is put right once.
  set(packages "")
  foreach(file IN LISTS CPACK_PACKAGE_FILES)
    list(APPEND packages "${file}")
    string(REGEX REPLACE "^(.*/[^/_]+)(_[^/]+)\\.deb$" "\\1-dbgsym\\2.ddeb" dbgsym "${file}")
    if(NOT dbgsym STREQUAL file AND EXISTS "${dbgsym}")
      list(APPEND packages "${dbgsym}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES packages)
  foreach(file IN LISTS packages)
    if(file MATCHES "\\.ddeb$")
      set(tree "${file}.tree")
      file(REMOVE_RECURSE "${tree}")
      execute_process(COMMAND dpkg-deb -R "${file}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
      file(READ "${tree}/DEBIAN/md5sums" sums)
      string(REGEX REPLACE "  [^\n]*-dbgsym/" "  " sums "${sums}")
      file(WRITE "${tree}/DEBIAN/md5sums" "${sums}")
      string(REGEX REPLACE "^.*/([^/_]+)-dbgsym_[^/]*$" "\\1" main "${file}")
      file(READ "${tree}/DEBIAN/control" control)
      string(REPLACE "\nPackage: ${main}-dbgsym\n" "\nPackage: ${main}-dbgsym\nSource: ${main}\n" control "\n${control}")
      string(SUBSTRING "${control}" 1 -1 control)
      file(WRITE "${tree}/DEBIAN/control" "${control}")
      file(MAKE_DIRECTORY "${tree}/usr/share/doc")
      file(CREATE_LINK "${main}" "${tree}/usr/share/doc/${main}-dbgsym" SYMBOLIC)
      file(GLOB_RECURSE entries LIST_DIRECTORIES TRUE "${tree}/*")
      foreach(entry IN LISTS entries ITEMS "${tree}")
        if(IS_SYMLINK "${entry}")
          continue()
        elseif(IS_DIRECTORY "${entry}")
          file(CHMOD "${entry}" PERMISSIONS
               OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
        else()
          file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
        endif()
      endforeach()
      execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip -b "${tree}" "${file}"
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
      file(REMOVE_RECURSE "${tree}")
    endif()
    file(CHMOD "${file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endforeach()
  return()
endif()

if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C "${CPACK_OVEL_SOURCE_DIR}" log -1 --format=%ct
    OUTPUT_VARIABLE ovel_epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE ovel_git_failed ERROR_QUIET)
  if(NOT ovel_git_failed AND ovel_epoch MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} "${ovel_epoch}")
  endif()
endif()

set(ovel_dir_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(GLOB_RECURSE ovel_entries LIST_DIRECTORIES TRUE "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(entry IN LISTS ovel_entries)
  if(IS_SYMLINK "${entry}")
    continue()
  elseif(IS_DIRECTORY "${entry}")
    file(CHMOD "${entry}" PERMISSIONS ${ovel_dir_mode})
  else()
    execute_process(COMMAND test -x "${entry}" RESULT_VARIABLE not_executable)
    if(not_executable)
      file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    else()
      file(CHMOD "${entry}" PERMISSIONS ${ovel_dir_mode})
    endif()
    file(READ "${entry}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      execute_process(COMMAND objcopy --remove-section=.comment --compress-debug-sections "${entry}"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()
  endif()
endforeach()
file(CHMOD "${CPACK_TEMPORARY_DIRECTORY}" PERMISSIONS ${ovel_dir_mode})
