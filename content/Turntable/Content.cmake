# Turntable, the 3D demo game, on the demo device (included by content/CMakeLists.txt):
#
#   \Vell\Game\Turntable.ini   the game's descriptor
#   \Vell\Game\Turntable.TAV   Game.ini with its icon, Back.IMG (the background),
#                              Textures.TEX (the cube's texture set), Light.TAB (the light
#                              table of the shared palette)
#   \Vell\Game\Turntable.so    the module library
#
# The pictures come from make_sources.py in this folder.
set(TURNTABLE_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/Turntable)
set(TURNTABLE_STAGE ${STAGE}/Turntable)
file(MAKE_DIRECTORY ${TURNTABLE_STAGE})

add_custom_command(OUTPUT ${TURNTABLE_STAGE}/Back.IMG
    COMMAND tavimg img ${TURNTABLE_SOURCES}/back.png ${TURNTABLE_STAGE}/Back.IMG --format 8
            --palette ${PALETTE}
    DEPENDS tavimg ${PALETTE} ${TURNTABLE_SOURCES}/back.png
    COMMENT "Turntable Back.IMG")
# A texture set has the layout of an image set of raw images: kind 1 is the raw type.
add_custom_command(OUTPUT ${TURNTABLE_STAGE}/Textures.TEX
    COMMAND tavimg set ${TURNTABLE_STAGE}/Textures.TEX --palette ${PALETTE}
            1=raw:${TURNTABLE_SOURCES}/texture.png
    DEPENDS tavimg ${PALETTE} ${TURNTABLE_SOURCES}/texture.png
    COMMENT "Turntable Textures.TEX")
add_custom_command(OUTPUT ${TURNTABLE_STAGE}/Light.TAB
    COMMAND tavimg table ${TURNTABLE_STAGE}/Light.TAB --light --palette ${PALETTE}
    DEPENDS tavimg ${PALETTE}
    COMMENT "Turntable Light.TAB")
add_custom_command(OUTPUT ${TURNTABLE_STAGE}/Icon.RLE
    COMMAND tavimg rle ${TURNTABLE_SOURCES}/icon.png ${TURNTABLE_STAGE}/Icon.RLE --palette ${PALETTE}
    DEPENDS tavimg ${PALETTE} ${TURNTABLE_SOURCES}/icon.png
    COMMENT "Turntable Icon.RLE")
add_custom_command(OUTPUT ${TURNTABLE_STAGE}/Game.ini
    COMMAND ${CMAKE_COMMAND} -E copy ${TURNTABLE_SOURCES}/Game.ini ${TURNTABLE_STAGE}/Game.ini
    DEPENDS ${TURNTABLE_SOURCES}/Game.ini)

tav_package(${DEVICE}/Vell/Game/Turntable.TAV ${TURNTABLE_STAGE}
    ${TURNTABLE_STAGE}/Game.ini ${TURNTABLE_STAGE}/Icon.RLE ${TURNTABLE_STAGE}/Back.IMG
    ${TURNTABLE_STAGE}/Textures.TEX ${TURNTABLE_STAGE}/Light.TAB)
add_custom_command(OUTPUT ${DEVICE}/Vell/Game/Turntable.ini
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/device/Vell/Game/Turntable.ini
            ${DEVICE}/Vell/Game/Turntable.ini
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/device/Vell/Game/Turntable.ini)
add_custom_command(OUTPUT ${DEVICE}/Vell/Game/Turntable.so
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Turntable> ${DEVICE}/Vell/Game/Turntable.so
    DEPENDS Turntable $<TARGET_FILE:Turntable>
    COMMENT "Module Turntable.so")
list(APPEND DEVICE_FILES ${DEVICE}/Vell/Game/Turntable.TAV ${DEVICE}/Vell/Game/Turntable.ini
     ${DEVICE}/Vell/Game/Turntable.so)
