# Installation: the engine library, the program, the public headers, a CMake package and a pkg-config file.
#   cmake --install build/release --prefix /usr/local
# A host then uses `find_package(Recordpane)` and links `Recordpane::recordpane`, or `pkg-config --cflags --libs
# recordpane`.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(RECORDPANE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Recordpane)

target_include_directories(kfrpe115 INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
set_target_properties(kfrpe115 PROPERTIES EXPORT_NAME recordpane)

install(TARGETS kfrpe115 EXPORT RecordpaneTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development)
if(TARGET recordpane)
  # The installed program finds the library beside it in the tree, wherever the prefix is.
  file(RELATIVE_PATH RECORDPANE_BIN_TO_LIB /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
  set_target_properties(recordpane PROPERTIES INSTALL_RPATH "$ORIGIN/${RECORDPANE_BIN_TO_LIB}")
  install(TARGETS recordpane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/recordpane DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  COMPONENT development FILES_MATCHING PATTERN "*.h")

install(EXPORT RecordpaneTargets NAMESPACE Recordpane:: DESTINATION ${RECORDPANE_CMAKE_DIR} COMPONENT development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/RecordpaneConfig.cmake.in
  ${PROJECT_BINARY_DIR}/RecordpaneConfig.cmake INSTALL_DESTINATION ${RECORDPANE_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/RecordpaneConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/RecordpaneConfig.cmake ${PROJECT_BINARY_DIR}/RecordpaneConfigVersion.cmake
  DESTINATION ${RECORDPANE_CMAKE_DIR} COMPONENT development)

# The pkg-config file finds its prefix from where it lies, so that `cmake --install --prefix` may move the tree.
file(RELATIVE_PATH RECORDPANE_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
configure_file(${CMAKE_CURRENT_LIST_DIR}/recordpane.pc.in ${PROJECT_BINARY_DIR}/recordpane.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/recordpane.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT development)
