# Installs the engine, the host program, the content tools, the demo device and the headers
# game modules compile against, with an exported CMake package: a game outside this tree
# builds with
#   find_package(TavroVell REQUIRED)
#   target_link_libraries(mygame PRIVATE TavroVell::TAVCore)
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TAV_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/tavrovell)
set(TAV_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/TavroVell)
set(TAV_INSTALL_DEVICEDIR ${CMAKE_INSTALL_DATADIR}/tavrovell/device)

install(TARGETS TAVCore tavplatform EXPORT TavroVellTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${TAV_INSTALL_INCLUDEDIR})
set_target_properties(TGSWinCE PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
set_target_properties(TAVCore tavplatform PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS TGSWinCE RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The content tools, which find the engine as the host does.
# Games built outside the tree use them as TavroVell::tavimg and so on.
foreach(tool tavpak tavimg tavfont tavsnd tavmod)
    if(TARGET ${tool})
        set_target_properties(${tool} PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
        install(TARGETS ${tool} EXPORT TavroVellTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()

# The demo device (launcher, games, system package), where the installed host looks for
# it when no --root is given: the host knows the way from its own folder.
if(TARGET device)
    install(DIRECTORY ${CMAKE_BINARY_DIR}/device/ DESTINATION ${TAV_INSTALL_DEVICEDIR} USE_SOURCE_PERMISSIONS)
endif()
file(RELATIVE_PATH tav_device_from_bin ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${TAV_INSTALL_DEVICEDIR})
target_compile_definitions(TGSWinCE PRIVATE TAV_INSTALLED_DEVICE="${tav_device_from_bin}")

# One flat header folder, as modules include headers by name ("TAVApp.h").
foreach(folder core/util core/io core/image core/screen core/audio core/fx core/ui host/canvas)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/ DESTINATION ${TAV_INSTALL_INCLUDEDIR}
            FILES_MATCHING PATTERN "*.h")
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/host/runtime/TAVApp.h ${PROJECT_SOURCE_DIR}/host/runtime/TAVSystem.h
        DESTINATION ${TAV_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/include/platform DESTINATION ${TAV_INSTALL_INCLUDEDIR})

install(EXPORT TavroVellTargets NAMESPACE TavroVell:: DESTINATION ${TAV_INSTALL_CMAKEDIR})
# The package also tells where the installed device is (TAVROVELL_DEVICE_DIR), so games
# can put themselves on it.
file(RELATIVE_PATH tav_device_from_config ${CMAKE_INSTALL_PREFIX}/${TAV_INSTALL_CMAKEDIR}
     ${CMAKE_INSTALL_PREFIX}/${TAV_INSTALL_DEVICEDIR})
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/TavroVellConfig.cmake
     "include(\${CMAKE_CURRENT_LIST_DIR}/TavroVellTargets.cmake)\n"
     "get_filename_component(TAVROVELL_DEVICE_DIR \"\${CMAKE_CURRENT_LIST_DIR}/${tav_device_from_config}\" ABSOLUTE)\n")
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/TavroVellConfigVersion.cmake
                                 VERSION 2.0.0 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/TavroVellConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/TavroVellConfigVersion.cmake
        DESTINATION ${TAV_INSTALL_CMAKEDIR})
