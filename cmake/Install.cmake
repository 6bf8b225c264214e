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
     host/modplayer/TAVModAudioItem.h host/modplayer/ModTables.h)
foreach(header ${tav_game_headers})
    get_filename_component(name ${header} NAME)
    if(NOT name IN_LIST tav_internal_headers)
        install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${TAV_INSTALL_INCLUDEDIR})
    endif()
endforeach()

install(EXPORT TavroVellTargets NAMESPACE TavroVell:: DESTINATION ${TAV_INSTALL_CMAKEDIR})
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/TavroVellConfig.cmake
     "include(\${CMAKE_CURRENT_LIST_DIR}/TavroVellTargets.cmake)\n")
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/TavroVellConfigVersion.cmake
                                 VERSION 2.0.0 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/TavroVellConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/TavroVellConfigVersion.cmake
        DESTINATION ${TAV_INSTALL_CMAKEDIR})
