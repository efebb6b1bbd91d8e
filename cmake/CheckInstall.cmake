# Installs a build into a fresh prefix and checks the tree a player's system gets:
#   cmake -DBUILD=<build dir> -DPREFIX=<empty folder> "-DICON_SIZES=16;32..." -P CheckInstall.cmake
# The program, its assets (every font the build cut among them), a desktop entry that
# desktop-file-validate accepts, the icon in every hicolor size, a manual page that formats without
# a warning and describes every option, and a start of the installed game, away from the build,
# that finds its assets.
cmake_minimum_required(VERSION 3.25)

function(fail)
  message(FATAL_ERROR "install check: " ${ARGN})
endfunction()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                OUTPUT_QUIET RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT (result EQUAL 0))
  fail("cmake --install failed: ${errors}")
endif()

set(program ${PREFIX}/bin/shinebox)
set(desktop ${PREFIX}/share/applications/shinebox.desktop)
set(man ${PREFIX}/share/man/man6/shinebox.6)
foreach(file ${program} ${PREFIX}/share/shinebox/assets/art/sprites.json
        ${PREFIX}/share/shinebox/assets/strings/en.json ${PREFIX}/share/shinebox/assets/strings/ja.json
        ${PREFIX}/share/shinebox/assets/art/app_icon.png ${desktop} ${man}
        ${PREFIX}/share/icons/hicolor/scalable/apps/shinebox.svg)
  if(NOT (EXISTS ${file}))
    fail("${file} was not installed")
  endif()
endforeach()
foreach(size IN LISTS ICON_SIZES)
  set(icon ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/shinebox.png)
  if(NOT (EXISTS ${icon}))
    fail("${icon} was not installed")
  endif()
endforeach()
# Every font the build cut (tools/fonts lists them), for every script of the languages.
if(NOT (EXISTS ${BUILD}/tools/fonts/fonts.txt))
  fail("the build has not cut the game's fonts (${BUILD}/tools/fonts/fonts.txt is missing)")
endif()
file(STRINGS ${BUILD}/tools/fonts/fonts.txt built_fonts)
if(NOT ("Quicksand-Bold.woff2" IN_LIST built_fonts AND
        "NotoSansArabic-Bold.woff2" IN_LIST built_fonts))
  fail("the game's fonts were not all cut: ${built_fonts}")
endif()
foreach(font IN LISTS built_fonts)
  if(NOT (EXISTS ${PREFIX}/share/shinebox/assets/fonts/${font}))
    fail("the font ${font} was not installed")
  endif()
endforeach()
file(GLOB sounds ${PREFIX}/share/shinebox/assets/audio/*)
if(NOT (sounds))
  fail("no sounds were installed in ${PREFIX}/share/shinebox/assets/audio")
endif()

find_program(VALIDATE desktop-file-validate REQUIRED)
execute_process(COMMAND ${VALIDATE} ${desktop} RESULT_VARIABLE result OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(NOT (result EQUAL 0 AND out STREQUAL ""))
  fail("desktop-file-validate ${desktop}: ${out}")
endif()
file(STRINGS ${desktop} icon_line REGEX "^Icon=")
if(NOT (icon_line STREQUAL "Icon=shinebox"))
  fail("the desktop entry does not name the installed icon")
endif()

find_program(GROFF groff REQUIRED)
execute_process(COMMAND ${GROFF} -man -ww -z ${man} RESULT_VARIABLE result ERROR_VARIABLE out)
if(NOT (result EQUAL 0 AND out STREQUAL ""))
  fail("the manual page has formatting problems: ${out}")
endif()
file(READ ${man} man_text)
# groff writes a hyphen in an option as "\-".
string(REPLACE "\\-" "-" man_text "${man_text}")
execute_process(COMMAND ${program} --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
if(NOT (result EQUAL 0))
  fail("${program} --help failed")
endif()
string(REGEX MATCHALL "\n  --[a-z-]+" options "${help}")
if(NOT (options))
  fail("no options in the output of --help")
endif()
foreach(option IN LISTS options)
  string(STRIP "${option}" option)
  string(FIND "${man_text}" "${option}" at)
  if(NOT (NOT at EQUAL -1))
    fail("the manual page does not describe ${option}")
  endif()
endforeach()
foreach(section KEYS FILES)
  string(FIND "${man_text}" ".SH ${section}" at)
  if(NOT (NOT at EQUAL -1))
    fail("the manual page has no ${section} section")
  endif()
endforeach()

# The installed game, started from elsewhere, reads its art and sounds from the installed tree.
file(MAKE_DIRECTORY ${PREFIX}/run)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=SHINEBOX_ASSETS_DIR
          ${program} --headless --fixed-dt 0.016 --frames 120 --data-dir data --verbose
  WORKING_DIRECTORY ${PREFIX}/run
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT (result EQUAL 0))
  fail("the installed game did not run: ${err}")
endif()
string(FIND "${err}" "[W]" warning)
if(NOT (warning EQUAL -1))
  fail("the installed game warned: ${err}")
endif()
string(FIND "${err}" "Assets from ${PREFIX}/share/shinebox/assets" assets)
if(NOT (NOT assets EQUAL -1))
  fail("the installed game did not take its assets from the installed tree: ${err}")
endif()
string(FIND "${err}" "Cannot read" unreadable)
if(NOT (unreadable EQUAL -1))
  fail("the installed game could not read a file: ${err}")
endif()
if(NOT (EXISTS ${PREFIX}/run/data/logs/shinebox.log))
  fail("the installed game wrote no log")
endif()
message(STATUS "install check: ${PREFIX} is complete and valid")
