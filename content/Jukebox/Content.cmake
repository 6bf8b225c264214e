# The jukebox, a demo game, on the demo device (included by content/CMakeLists.txt):
#
#   \Vell\Game\Jukebox.ini   the game's descriptor
#   \Vell\Game\Jukebox.TAV   Game.ini with its icon, Songs.ini (the playlist) and the six
#                            songs it lists (two each of MOD, S3M and XM)
#   \Vell\Game\Jukebox.so    the module library
#
# The songs and the icon come from make_jukebox.py in this folder.
set(JUKEBOX_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/Jukebox)
set(JUKEBOX_STAGE ${STAGE}/Jukebox)
file(MAKE_DIRECTORY ${JUKEBOX_STAGE})

set(JUKEBOX_SONGS Sunrise.mod Harbour.mod NightDrive.s3m Rainfall.s3m ChipWaltz.xm Starlight.xm)
set(JUKEBOX_FILES ${JUKEBOX_STAGE}/Icon.RLE)
foreach(file Game.ini Songs.ini)
    add_custom_command(OUTPUT ${JUKEBOX_STAGE}/${file}
        COMMAND ${CMAKE_COMMAND} -E copy ${JUKEBOX_SOURCES}/${file} ${JUKEBOX_STAGE}/${file}
        DEPENDS ${JUKEBOX_SOURCES}/${file})
    list(APPEND JUKEBOX_FILES ${JUKEBOX_STAGE}/${file})
endforeach()
foreach(song ${JUKEBOX_SONGS})
    add_custom_command(OUTPUT ${JUKEBOX_STAGE}/${song}
        COMMAND ${CMAKE_COMMAND} -E copy ${JUKEBOX_SOURCES}/songs/${song} ${JUKEBOX_STAGE}/${song}
        DEPENDS ${JUKEBOX_SOURCES}/songs/${song})
    list(APPEND JUKEBOX_FILES ${JUKEBOX_STAGE}/${song})
endforeach()
add_custom_command(OUTPUT ${JUKEBOX_STAGE}/Icon.RLE
    COMMAND tavimg rle ${JUKEBOX_SOURCES}/icon.png ${JUKEBOX_STAGE}/Icon.RLE --palette ${PALETTE}
    DEPENDS tavimg ${PALETTE} ${JUKEBOX_SOURCES}/icon.png
    COMMENT "Jukebox Icon.RLE")

tav_package(${DEVICE}/Vell/Game/Jukebox.TAV ${JUKEBOX_STAGE} ${JUKEBOX_FILES})
add_custom_command(OUTPUT ${DEVICE}/Vell/Game/Jukebox.ini
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/device/Vell/Game/Jukebox.ini
            ${DEVICE}/Vell/Game/Jukebox.ini
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/device/Vell/Game/Jukebox.ini)
add_custom_command(OUTPUT ${DEVICE}/Vell/Game/Jukebox.so
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Jukebox> ${DEVICE}/Vell/Game/Jukebox.so
    DEPENDS Jukebox $<TARGET_FILE:Jukebox>
    COMMENT "Module Jukebox.so")
list(APPEND DEVICE_FILES ${DEVICE}/Vell/Game/Jukebox.TAV ${DEVICE}/Vell/Game/Jukebox.ini
     ${DEVICE}/Vell/Game/Jukebox.so)
