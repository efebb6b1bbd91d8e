# What `cmake --install` puts where: the game, its built assets, the desktop entry, the icon in
# the hicolor theme's sizes and the manual page (section 6, made by help2man from --help, so it
# lists exactly the options the game takes).
include(GNUInstallDirs)

install(TARGETS shinebox RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Application::assetsPath looks for an installed game's assets here, beside the program's prefix.
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION share/shinebox/assets)
install(FILES ${CMAKE_SOURCE_DIR}/app/desktop/shinebox.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon: the interface art's app icon, rasterised at each size of the hicolor theme.
set(icon_svg ${CMAKE_SOURCE_DIR}/content/art/app_icon.svg)
set(icon_sizes 16 24 32 48 64 128 256 512)
set(icon_pngs)
foreach(size IN LISTS icon_sizes)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/shinebox.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${icon_svg}
    DEPENDS ${icon_svg}
    COMMENT "Rasterising the ${size}x${size} icon"
    VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME shinebox.svg)

find_program(HELP2MAN help2man)
if(NOT HELP2MAN)
  message(FATAL_ERROR "help2man not found: install the Debian package help2man "
                      "(scripts/install-deps.sh does)")
endif()
set(man_page ${CMAKE_BINARY_DIR}/man/shinebox.6)
add_custom_command(
  OUTPUT ${man_page}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          ${HELP2MAN} --no-info --section=6 --name "wash dirty collectables clean and show them off in your rooms"
          --include=${CMAKE_SOURCE_DIR}/app/desktop/shinebox.h2m --output=${man_page}
          $<TARGET_FILE:shinebox>
  DEPENDS shinebox ${CMAKE_SOURCE_DIR}/app/desktop/shinebox.h2m
  COMMENT "Writing the manual page from shinebox --help"
  VERBATIM)
add_custom_target(shinebox_install_files ALL DEPENDS ${icon_pngs} ${man_page})
install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

if(SHINEBOX_BUILD_TESTS)
  add_test(NAME Install.TreeIsCompleteAndValid
           COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR}
                   -DPREFIX=${CMAKE_BINARY_DIR}/install-check
                   "-DICON_SIZES=${icon_sizes}" -P ${CMAKE_SOURCE_DIR}/cmake/CheckInstall.cmake)
  set_tests_properties(Install.TreeIsCompleteAndValid PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endif()
