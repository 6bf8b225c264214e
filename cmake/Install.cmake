# Installs the engine, the host program and the headers game modules compile against,
# with an exported CMake package: a game outside this tree builds with
#   find_package(TavroVell REQUIRED)
#   target_link_libraries(mygame PRIVATE TavroVell::TAVCore)
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TAV_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/tavrovell)
set(TAV_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/TavroVell)

install(TARGETS TAVCore tavplatform EXPORT TavroVellTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${TAV_INSTALL_INCLUDEDIR})
set_target_properties(TGSWinCE PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
set_target_properties(TAVCore tavplatform PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS TGSWinCE RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# One flat header folder, as modules include headers by name ("TAVApp.h").
foreach(folder core/util core/io core/image core/screen core/audio core/fx core/ui host/canvas)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/ DESTINATION ${TAV_INSTALL_INCLUDEDIR}
            FILES_MATCHING PATTERN "*.h")
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/host/runtime/TAVApp.h ${PROJECT_SOURCE_DIR}/host/runtime/TAVSystem.h
        DESTINATION ${TAV_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/include/platform DESTINATION ${TAV_INSTALL_INCLUDEDIR})

install(EXPORT TavroVellTargets NAMESPACE TavroVell:: DESTINATION ${TAV_INSTALL_CMAKEDIR})
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/TavroVellConfig.cmake
     "include(\${CMAKE_CURRENT_LIST_DIR}/TavroVellTargets.cmake)\n")
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/TavroVellConfigVersion.cmake
                                 VERSION 2.0.0 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/TavroVellConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/TavroVellConfigVersion.cmake
        DESTINATION ${TAV_INSTALL_CMAKEDIR})
