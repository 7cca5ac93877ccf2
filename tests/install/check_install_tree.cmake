# The install tree: `cmake --install` of the build folder BUILD_DIR into the
# staging folder STAGE must give exactly the programs, the menu entry, the
# icons and the README; the menu entry must be valid and name what is
# installed; the installed configurator must keep its folders in the user's
# data folder, not beside itself.
#   cmake -DBUILD_DIR=... -DSTAGE=... -DWITH_UI=0|1 -DVERSION=... -P check_install_tree.cmake
cmake_minimum_required(VERSION 3.25)

function(fail)
  string(JOIN "" message ${ARGN})
  message(FATAL_ERROR "${message}")
endfunction()

file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${STAGE}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  fail("cmake --install failed (${rc}):\n${out}")
endif()

set(expected bin/zentar-cli share/doc/zentar/README.md)
if(WITH_UI)
  list(APPEND expected bin/zentar share/applications/zentar.desktop
       share/icons/hicolor/scalable/apps/zentar.svg share/icons/hicolor/48x48/apps/zentar.png
       share/icons/hicolor/128x128/apps/zentar.png share/icons/hicolor/256x256/apps/zentar.png)
endif()
file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${STAGE}" "${STAGE}/*")
list(SORT expected)
list(SORT found)
if(NOT found STREQUAL expected)
  set(missing ${expected})
  list(REMOVE_ITEM missing ${found})
  set(extra ${found})
  list(REMOVE_ITEM extra ${expected})
  fail("install tree differs\n  missing: ${missing}\n  not expected: ${extra}")
endif()

execute_process(COMMAND "${STAGE}/bin/zentar-cli" --version RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "zentar-cli ${VERSION}\n")
  fail("installed zentar-cli --version: exit ${rc}, printed '${out}'")
endif()

if(NOT WITH_UI)
  return()
endif()

set(entry "${STAGE}/share/applications/zentar.desktop")
find_program(validate desktop-file-validate)
if(NOT validate)
  fail("desktop-file-validate not found (Debian package desktop-file-utils, installed by ./dev.sh)")
endif()
execute_process(COMMAND "${validate}" "${entry}" RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  fail("desktop-file-validate ${entry}:\n${out}")
endif()
# The entry starts the installed program and shows the installed icon.
file(STRINGS "${entry}" exec REGEX "^Exec=")
file(STRINGS "${entry}" icon REGEX "^Icon=")
if(NOT exec STREQUAL "Exec=zentar" OR NOT icon STREQUAL "Icon=zentar")
  fail("menu entry: ${exec}, ${icon}")
endif()

# The installed configurator, started by a user with an empty home: its
# folders appear under ~/.local/share/zentar, none beside the executable.
set(home "${STAGE}-home")
file(REMOVE_RECURSE "${home}")
file(MAKE_DIRECTORY "${home}")
execute_process(
  COMMAND sh -c [[
    env -u XDG_DATA_HOME HOME="$1" QT_QPA_PLATFORM=offscreen "$2" & pid=$!
    n=0
    while [ ! -d "$1/.local/share/zentar/LANGUAGE" ] && [ $n -lt 600 ] && kill -0 $pid 2>/dev/null; do
      sleep 0.1; n=$((n + 1))
    done
    kill $pid 2>/dev/null; wait $pid 2>/dev/null; exit 0]] sh "${home}" "${STAGE}/bin/zentar"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
foreach(folder MASTER PROJECTS LANGUAGE)
  if(NOT IS_DIRECTORY "${home}/.local/share/zentar/${folder}")
    fail("installed zentar did not create ~/.local/share/zentar/${folder}:\n${out}")
  endif()
  if(EXISTS "${STAGE}/bin/${folder}")
    fail("installed zentar created ${folder} beside itself")
  endif()
endforeach()
file(REMOVE_RECURSE "${home}")
