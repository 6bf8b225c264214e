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

# The content tools (the engine linked in, the platform library found as the host finds it).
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

# One flat header folder, as modules include headers by name ("TAVApp.h"). It holds the
# headers a game compiles against: the TAV headers of the engine and of the classes the
# host program exports, without the engine's internal helpers (which are not TAV headers,
# or are listed below) and without the platform layer, which games never call.
set(tav_internal_headers
    TAVRLEImageRuns.h       # run-data layout shared by the RLE loader, drawer and index
    TAVFXTrigTables.h       # the compiler-built tables behind TAVFXMath
    TAVAudioDeviceWin32.h   # the devices the host creates over the platform layer;
    TAVGXScrDevice.h        #   games reach them through TAVAudioDevice and TAVScrDevice
)
set(tav_game_headers)
foreach(folder core/util core/io core/image core/screen core/audio core/fx core/ui host/canvas
               host/raster)
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
         ${PROJECT_SOURCE_DIR}/${folder}/TAV*.h)
    list(APPEND tav_game_headers ${headers})
endforeach()
list(APPEND tav_game_headers host/runtime/TAVApp.h host/runtime/TAVSystem.h
     host/modplayer/TAVModAudioItem.h host/modplayer/TAVModTables.h)
foreach(header ${tav_game_headers})
    get_filename_component(name ${header} NAME)
    if(NOT name IN_LIST tav_internal_headers)
        install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${TAV_INSTALL_INCLUDEDIR})
    endif()
endforeach()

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
