# Builds the Debian package of the build with cpack into a scratch folder and checks it with
# dpkg-deb: both programs, the desktop entry and the icon under /usr, and every package the
# programs need at run time among its dependencies. Nothing is installed.
# -DBUILD_DIR=<build folder> -DSCRATCH=<scratch folder> -DCPACK=<cpack> -DDPKG_DEB=<dpkg-deb>
cmake_minimum_required(VERSION 3.25)
function(fail message)
  file(REMOVE_RECURSE "${SCRATCH}")
  message(FATAL_ERROR "${message}")
endfunction()

file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${CPACK}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${SCRATCH}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  fail("cpack -G DEB failed:\n${output}")
endif()
file(GLOB packages "${SCRATCH}/tavlon_*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
  fail("cpack made ${count} packages named tavlon_*.deb:\n${output}")
endif()

execute_process(COMMAND "${DPKG_DEB}" -c "${packages}" RESULT_VARIABLE result
                OUTPUT_VARIABLE contents ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  fail("dpkg-deb -c failed: ${error}")
endif()
# Programs executable by all, data files readable by all.
foreach(entry "-rwxr-xr-x [^\n]* ./usr/bin/tavlon\n" "-rwxr-xr-x [^\n]* ./usr/bin/tavlon-merge\n"
              "-rw-r--r-- [^\n]* ./usr/share/applications/tavlon.desktop\n"
              "-rw-r--r-- [^\n]* ./usr/share/icons/hicolor/scalable/apps/tavlon.svg\n")
  if(NOT contents MATCHES "${entry}")
    fail("the package lacks ${entry}; it holds:\n${contents}")
  endif()
endforeach()

execute_process(COMMAND "${DPKG_DEB}" -f "${packages}" Package Depends RESULT_VARIABLE result
                OUTPUT_VARIABLE fields ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  fail("dpkg-deb -f failed: ${error}")
endif()
if(NOT fields MATCHES "Package: tavlon\n")
  fail("the package is not named tavlon:\n${fields}")
endif()
# The office with the UNO runtime the programs link to, Qt 6 and its platform plugins for the
# window, libgsf for .xls constants, and the font the window's layout is drawn for.
foreach(package libreoffice-calc-nogui libuno-cppu3 libuno-cppuhelpergcc3-3 libuno-sal3
                libuno-salhelpergcc3-3 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins
                libgsf-1-114 libglib2.0-0 fonts-ipafont-gothic libc6 libstdc\\+\\+6)
  if(NOT fields MATCHES "Depends: (.*, )?${package}( \\([^)]*\\))?(,|\n)")
    fail("the package does not depend on ${package}:\n${fields}")
  endif()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")
