# Checks that no folder includes a folder above it. Every include of the
# project names its folder ("ui/ErrorBox.h"); a file may include from its
# own folder and from folders of a lower layer only. An include in angle
# brackets that names one of our folders (<shell/MainForm.h>) counts the
# same: the compiler finds it all the same. Within the windows'
# layer the About dialog, the host and the converter panel build on one
# another in that order, so no two of them can include each other.
#   cmake -DSOURCE_DIR=<root> -P CheckLayers.cmake
cmake_policy(VERSION 3.25)

set(layer_base 0)        # Qt-free building blocks
set(layer_engine 1)      # Qt-free units, each on base/ alone: the conversions,
set(layer_versioninfo 1) #   the version resource reader,
set(layer_mimecache 1)   #   the MIME cache check,
set(layer_settings 1)    #   the settings file and where it lives
set(layer_fileinfo 2)    # what a file says of itself, through Qt Core
set(layer_ui 3)          # the shared UI floor
set(layer_controls 4)    # reusable controls
set(layer_about 5)       # windows: the About dialog,
set(layer_shell 6)       #   the host (which shows the About dialog),
set(layer_converter 7)   #   the converter panel (hosted by the host)
set(layer_app 8)         # the program's start-up, which wires the windows
set(layer_cli 8)         # `ovel`
set(layer_data 8)        # build-time tools
set(layer_tests 9)
set(layer_bench 9)
set(folders base engine versioninfo mimecache settings fileinfo ui controls about shell converter app cli data tests
    bench)

set(problems "")
foreach(folder ${folders})
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line ${includes})
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>")
        set(included ${CMAKE_MATCH_1})
        # System and library headers (<QWidget>, <sys/stat.h>) are not ours.
        if(NOT included MATCHES "^([a-z]+)/")
          continue()
        endif()
        if(NOT CMAKE_MATCH_1 IN_LIST folders)
          continue()
        endif()
      else()
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
      endif()
      if(included MATCHES "\\.moc$")
        continue()
      endif()
      if(NOT included MATCHES "^([a-z]+)/")
        string(APPEND problems "${source}: \"${included}\" does not name its folder\n")
        continue()
      endif()
      set(target_folder ${CMAKE_MATCH_1})
      if(NOT DEFINED layer_${target_folder})
        string(APPEND problems "${source}: \"${included}\" is in no known folder\n")
      elseif(NOT target_folder STREQUAL folder AND NOT layer_${target_folder} LESS layer_${folder})
        string(APPEND problems "${source}: ${folder}/ includes ${included}, which is not below it\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Includes that reach up a layer:\n${problems}")
endif()
message(STATUS "Every include reaches down or stays in its folder.")
