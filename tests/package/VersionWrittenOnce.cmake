# Fails when a place that names the program's version lags behind
# project(VERSION): the changelog's top entry, the AppStream record's release
# (version and date, the date being the changelog entry's), and the package
# file names the README tells users to install. Fails too when a package of
# this version would not upgrade one that users have: each of RELEASED must
# have its entry below the top, and dpkg must count every entry newer than
# the one below it.
#   cmake -DSOURCE_DIR=<root> -DVERSION=<project version> -DMETAINFO=<built metainfo>
#         -DRELEASED=<version;...> -P VersionWrittenOnce.cmake
include(${SOURCE_DIR}/data/ChangelogTop.cmake)

set(problems "")
ovel_changelog_top(${SOURCE_DIR}/data/changelog top)
if(NOT top_VERSION STREQUAL VERSION)
  string(APPEND problems "data/changelog: the top entry is ${top_VERSION}, not ${VERSION}\n")
endif()
if(top_DATE STREQUAL "")
  string(APPEND problems "data/changelog: the top entry has no trailer line with a date\n")
endif()

ovel_changelog_entries(${SOURCE_DIR}/data/changelog entry)
set(older "")
set(newer "${entry_0_VERSION}")
math(EXPR last "${entry_COUNT} - 1")
if(last GREATER 0)
  foreach(i RANGE 1 ${last})
    set(version "${entry_${i}_VERSION}")
    list(APPEND older "${version}")
    execute_process(COMMAND dpkg --compare-versions "${newer}" gt "${version}" RESULT_VARIABLE not_newer)
    if(not_newer)
      string(APPEND problems "data/changelog: ${newer} is not newer than the entry below it, ${version}\n")
    endif()
    set(newer "${version}")
  endforeach()
endif()
foreach(released IN LISTS RELEASED)
  list(FIND older "${released}" found)
  if(found EQUAL -1)
    string(APPEND problems "data/changelog: no entry below the top for ${released}, which users have installed\n")
  endif()
endforeach()

file(READ ${METAINFO} metainfo)
if(NOT metainfo MATCHES "<release version=\"([^\"]*)\" date=\"([^\"]*)\"")
  string(APPEND problems "${METAINFO}: no release\n")
elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION OR NOT CMAKE_MATCH_2 STREQUAL top_DATE)
  string(APPEND problems "${METAINFO}: the release is ${CMAKE_MATCH_1} of ${CMAKE_MATCH_2}, not ${VERSION} of ${top_DATE}\n")
endif()

file(STRINGS ${SOURCE_DIR}/README.md named REGEX "pelmar-ovel(-dbgsym)?_[^ ]*_amd64\\.d?deb")
if(named STREQUAL "")
  string(APPEND problems "README.md names no package file\n")
endif()
foreach(line IN LISTS named)
  string(REGEX MATCHALL "pelmar-ovel(-dbgsym)?_[^_ ]*_amd64\\.d?deb" files "${line}")
  foreach(file IN LISTS files)
    if(NOT file MATCHES "^pelmar-ovel(-dbgsym)?_${VERSION}_amd64\\.d?deb$")
      string(APPEND problems "README.md names ${file}, not version ${VERSION}\n")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "The version is not ${VERSION} everywhere:\n${problems}")
endif()
