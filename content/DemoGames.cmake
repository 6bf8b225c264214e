# The small demo games next to Star Catch, included by CMakeLists.txt. Each has a
# descriptor in device/Vell/Game/, a package with Game.ini and its icon, and its module.

# tav_game_ini(STAGE NAME): Game.ini of content/NAME/ staged for the game's package.
function(tav_game_ini stage name)
    add_custom_command(OUTPUT ${stage}/Game.ini
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${name}/Game.ini ${stage}/Game.ini
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/Game.ini)
endfunction()

# tav_icon(OUT PNG): an RLE icon in the shared palette.
function(tav_icon out png)
    add_custom_command(OUTPUT ${out}
        COMMAND tavimg rle ${png} ${out} --palette ${PALETTE}
        DEPENDS tavimg ${PALETTE} ${png}
        COMMENT "Icon ${out}")
endfunction()

# Lights Out: two tiles and two sound effects.
set(LIGHTS_STAGE ${STAGE}/LightsOut)
file(MAKE_DIRECTORY ${LIGHTS_STAGE})
tav_game_ini(${LIGHTS_STAGE} LightsOut)
tav_icon(${LIGHTS_STAGE}/Icon.RLE ${SOURCES}/lights_icon.png)
add_custom_command(OUTPUT ${LIGHTS_STAGE}/Tiles.RPK
    COMMAND tavimg set ${LIGHTS_STAGE}/Tiles.RPK --palette ${PALETTE}
            TileOn=${SOURCES}/tile_on.png TileOff=${SOURCES}/tile_off.png
    DEPENDS tavimg ${PALETTE} ${SOURCES}/tile_on.png ${SOURCES}/tile_off.png
    COMMENT "Tiles.RPK")
add_custom_command(OUTPUT ${LIGHTS_STAGE}/Sounds.SET
    COMMAND tavsnd set ${LIGHTS_STAGE}/Sounds.SET --rate 8000 --channels 1 --codec adpcm
            Chime=${SOURCES}/chime.wav Blip=${SOURCES}/blip.wav
    DEPENDS tavsnd ${SOURCES}/chime.wav ${SOURCES}/blip.wav
    COMMENT "Sounds.SET (Lights Out)")
tav_package(${DEVICE}/Vell/Game/LightsOut.TAV ${LIGHTS_STAGE}
    ${LIGHTS_STAGE}/Game.ini ${LIGHTS_STAGE}/Icon.RLE ${LIGHTS_STAGE}/Tiles.RPK ${LIGHTS_STAGE}/Sounds.SET)
tav_module(LightsOut ${DEVICE}/Vell/Game/LightsOut.so)
list(APPEND DEVICE_FILES ${DEVICE}/Vell/Game/LightsOut.TAV)

# The Gallery: sprites of the other games, its controls' pictures and one sound.
set(GALLERY_STAGE ${STAGE}/Gallery)
file(MAKE_DIRECTORY ${GALLERY_STAGE})
tav_game_ini(${GALLERY_STAGE} Gallery)
tav_icon(${GALLERY_STAGE}/Icon.RLE ${SOURCES}/gallery_icon.png)
set(GALLERY_SPRITES Ship=${SOURCES}/ship.png Gem=${SOURCES}/gem.png Ring=${SOURCES}/ring.png
    Spark=${SOURCES}/spark.png Marker=${SOURCES}/marker.png TileOn=${SOURCES}/tile_on.png
    TileOff=${SOURCES}/tile_off.png StarIcon=${SOURCES}/icon.png LightsIcon=${SOURCES}/lights_icon.png
    GalleryIcon=${SOURCES}/gallery_icon.png)
string(REGEX REPLACE "[A-Za-z]+=" "" GALLERY_SPRITE_FILES "${GALLERY_SPRITES}")
add_custom_command(OUTPUT ${GALLERY_STAGE}/Sprites.RPK
    COMMAND tavimg set ${GALLERY_STAGE}/Sprites.RPK --palette ${PALETTE} ${GALLERY_SPRITES}
    DEPENDS tavimg ${PALETTE} ${GALLERY_SPRITE_FILES}
    COMMENT "Sprites.RPK (Gallery)")
add_custom_command(OUTPUT ${GALLERY_STAGE}/Controls.RPK
    COMMAND tavimg set ${GALLERY_STAGE}/Controls.RPK --palette ${PALETTE}
            Thumb=rle:${SOURCES}/thumb.png BellUp=rle:${SOURCES}/bell_up.png BellDown=rle:${SOURCES}/bell_down.png
    DEPENDS tavimg ${PALETTE} ${SOURCES}/thumb.png ${SOURCES}/bell_up.png ${SOURCES}/bell_down.png
    COMMENT "Controls.RPK")
add_custom_command(OUTPUT ${GALLERY_STAGE}/Sounds.SET
    COMMAND tavsnd set ${GALLERY_STAGE}/Sounds.SET --rate 8000 --channels 1 --codec adpcm
            Chime=${SOURCES}/chime.wav
    DEPENDS tavsnd ${SOURCES}/chime.wav
    COMMENT "Sounds.SET (Gallery)")
tav_package(${DEVICE}/Vell/Game/Gallery.TAV ${GALLERY_STAGE}
    ${GALLERY_STAGE}/Game.ini ${GALLERY_STAGE}/Icon.RLE ${GALLERY_STAGE}/Sprites.RPK
    ${GALLERY_STAGE}/Controls.RPK ${GALLERY_STAGE}/Sounds.SET)
tav_module(Gallery ${DEVICE}/Vell/Game/Gallery.so)
list(APPEND DEVICE_FILES ${DEVICE}/Vell/Game/Gallery.TAV)
