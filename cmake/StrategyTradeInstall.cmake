# SPDX-License-Identifier: MIT
# Installation of the libraries, their headers, the shell and its sample
# profile; the exported CMake package (find_package(StrategyTrade)); the Debian
# package (cpack -G DEB). Included by the top-level CMakeLists.txt once its
# three targets exist.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The names a host links are the same whether it adds this tree with
# add_subdirectory or finds the installed package.
add_library(StrategyTrade::hostapi ALIAS hostapi)
add_library(StrategyTrade::strategytrade ALIAS strategytrade)

# A host compiles the installed headers as C++17.
target_compile_features(hostapi PUBLIC cxx_std_17)

# 0.x: every minor version may change the binary interface, and so does the
# SONAME (libstrategytrade.so.0.1).
set_target_properties(hostapi strategytrade PROPERTIES
  VERSION ${PROJECT_VERSION}
  SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})

# Installed layout, relative to the prefix. Headers keep the tree's include
# paths ("hostapi/kit/CBaseWidget.h") under a folder of their own, the one the
# targets' INSTALL_INTERFACE names.
set(STRATEGYTRADE_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/strategytrade)
set(STRATEGYTRADE_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/strategytrade)
set(STRATEGYTRADE_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/StrategyTrade)

# The shell finds its sample profile from where its executable is, so that the
# installed tree can be moved (a --prefix install, a package).
file(RELATIVE_PATH STRATEGYTRADE_PROFILE_FROM_BINDIR
     "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/strategytrade/profiles/sample.json")
target_compile_definitions(strategy-host PRIVATE
  STRATEGY_HOST_INSTALLED_PROFILE="${STRATEGYTRADE_PROFILE_FROM_BINDIR}")

# Installed binaries find the libraries beside them through a relative RPATH,
# except in a system library directory (a package for /usr), where the dynamic
# loader finds them anyway.
list(FIND CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES "${CMAKE_INSTALL_FULL_LIBDIR}" libdir_is_system)
if(libdir_is_system EQUAL -1)
  file(RELATIVE_PATH libdir_from_bindir "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_LIBDIR}")
  set_target_properties(strategy-host PROPERTIES INSTALL_RPATH "$ORIGIN/${libdir_from_bindir}")
  set_target_properties(hostapi strategytrade PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()

# A host that adds the tree with add_subdirectory decides whether these files
# go into its own installation.
if(CMAKE_SOURCE_DIR STREQUAL PROJECT_SOURCE_DIR)
  set(strategytrade_top_level ON)
else()
  set(strategytrade_top_level OFF)
endif()
option(STRATEGYTRADE_INSTALL "Install the module, its headers, the shell and the CMake package" ${strategytrade_top_level})
if(NOT STRATEGYTRADE_INSTALL)
  return()
endif()

install(TARGETS hostapi strategytrade EXPORT StrategyTradeTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS strategy-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Where CXlsReader looks for its reader program: beside the library.
install(TARGETS xls-reader RUNTIME DESTINATION ${CMAKE_INSTALL_LIBDIR}/strategytrade)

# Every header of the two libraries' folders: the exported classes include
# their helpers' headers.
foreach(dir hostapi ${STRATEGYTRADE_MODULE_FOLDERS})
  if(EXISTS "${PROJECT_SOURCE_DIR}/${dir}")
    install(DIRECTORY "${PROJECT_SOURCE_DIR}/${dir}/"
            DESTINATION "${STRATEGYTRADE_INSTALL_INCLUDEDIR}/${dir}"
            FILES_MATCHING PATTERN "*.h")
  endif()
endforeach()

# The sample profile with the host configuration directory it names
# ("config": the white-list import sample). The theme's images are compiled
# into hostapi.
# The window layout a shell run from the source tree kept beside the
# profile is no part of it.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/profiles/" DESTINATION "${STRATEGYTRADE_INSTALL_DATADIR}/profiles"
        PATTERN "strategy-host.ini" EXCLUDE)
install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

install(EXPORT StrategyTradeTargets NAMESPACE StrategyTrade:: DESTINATION "${STRATEGYTRADE_INSTALL_CMAKEDIR}")
configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/StrategyTradeConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/StrategyTradeConfig.cmake"
  INSTALL_DESTINATION "${STRATEGYTRADE_INSTALL_CMAKEDIR}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/StrategyTradeConfigVersion.cmake"
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES "${PROJECT_BINARY_DIR}/StrategyTradeConfig.cmake" "${PROJECT_BINARY_DIR}/StrategyTradeConfigVersion.cmake"
  DESTINATION "${STRATEGYTRADE_INSTALL_CMAKEDIR}")

# Debian package of the installed tree (tools/build-deb.sh). Its dependencies
# on shared libraries come from dpkg-shlibdeps; what is loaded at run time
# without being linked is named here.
if(strategytrade_top_level)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME strategytrade)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Strategy-trading module of a desktop trading client, with its host shell")
  set(CPACK_PACKAGE_DESCRIPTION "The strategy setting dialog, the grid strategy editors, the revolve stock list and the strategy parameter panels as a Qt 5 Widgets library (libstrategytrade), the host stand-in they run on (libhostapi), their headers and CMake package, and the host shell strategy-host with a sample host profile.")
  set(CPACK_PACKAGE_CONTACT "strategytrade maintainers <maintainers@users.noreply.c-seed-5cc53019.example>")
  set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  # The build's debug information stays in the build tree.
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  # The trade stores open SQLite databases through Qt's driver plug-in.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt5sql5-sqlite")
  # The texts are Chinese; without a CJK font they show as boxes.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei, qttranslations5-l10n")
  # What a host building against the headers and the CMake package needs.
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cmake, pkg-config, qtbase5-dev, libboost-dev, liblog4cxx-dev, libfreexl-dev, libzip-dev, libsqlite3-dev")
  include(CPack)
endif()
