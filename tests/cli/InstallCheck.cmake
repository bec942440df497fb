# Installs the build into a fresh prefix, checks that what a desktop needs is there and
# that the installed command runs, then removes the prefix.
# -DBUILD_DIR=<build folder> -DPREFIX=<scratch prefix> -DWITH_WINDOW=<ON when tavlon is built>
cmake_minimum_required(VERSION 3.25)
function(fail message)
  file(REMOVE_RECURSE "${PREFIX}")
  message(FATAL_ERROR "${message}")
endfunction()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  fail("cmake --install failed:\n${output}")
endif()

execute_process(COMMAND "${PREFIX}/bin/tavlon-merge" --help
                RESULT_VARIABLE result OUTPUT_VARIABLE help)
if(NOT result EQUAL 0 OR NOT help MATCHES "Usage: tavlon-merge" OR NOT help MATCHES "使い方")
  fail("the installed tavlon-merge --help gave status ${result}:\n${help}")
endif()

if(WITH_WINDOW)
  foreach(file bin/tavlon share/icons/hicolor/scalable/apps/tavlon.svg)
    if(NOT EXISTS "${PREFIX}/${file}")
      fail("${file} was not installed")
    endif()
  endforeach()
  set(desktop "${PREFIX}/share/applications/tavlon.desktop")
  if(NOT EXISTS "${desktop}")
    fail("share/applications/tavlon.desktop was not installed")
  endif()
  file(STRINGS "${desktop}" entry)
  file(READ "${desktop}" text)
  # Files opened from a file manager arrive on the command line, any number of them.
  foreach(line "Exec=tavlon %F" "Icon=tavlon" "Type=Application")
    if(NOT line IN_LIST entry)
      fail("tavlon.desktop lacks the line ${line}")
    endif()
  endforeach()
  foreach(type application/vnd.ms-excel
               application/vnd.openxmlformats-officedocument.spreadsheetml.sheet
               application/vnd.ms-excel.sheet.macroEnabled.12
               application/vnd.oasis.opendocument.spreadsheet text/csv text/spreadsheet)
    if(NOT text MATCHES "\nMimeType=([^;\n]*;)*${type};")
      fail("tavlon.desktop does not offer the tool for ${type}")
    endif()
  endforeach()
endif()
file(REMOVE_RECURSE "${PREFIX}")
