# The game developer's path, as the README gives it: installs the engine into a scratch
# prefix, checks that the install holds the content tools and the demo device, builds the
# game template against it with find_package, runs the installed host (no --root: it finds
# the installed device) on the template's own descriptor and checks that the game's first
# frame shows something on the canvas (the installed tavimg reads the shots), then
# installs the game onto the device and starts it from the installed launcher. It also
# checks that the install holds the game headers and no internal ones.
# Arguments: -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DCXX=<the C++ compiler>
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
# The settings of whoever runs the tests stay out of the runs.
set(host ${CMAKE_COMMAND} -E env XDG_CONFIG_HOME=${WORK_DIR}/config ${prefix}/bin/TGSWinCE)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
    endif()
endfunction()

# The canvas's pixels in `rows` of a 240 x 320 screenshot, read through the installed
# tavimg (its raw form: width, height, then 32-bit colour words, blue first, with the
# alpha in the top byte), as a list of 8 hex digits each.
function(canvas_pixels png rows result)
    run(${prefix}/bin/tavimg ppm ${png} ${png}.raw)
    file(READ ${png}.raw hex HEX)
    set(all "")
    foreach(row ${rows})
        math(EXPR at "(8 + ((25 + ${row}) * 240 + 16) * 4) * 2")
        string(SUBSTRING "${hex}" ${at} 1664 pixels)  # 208 pixels
        string(REGEX MATCHALL "........" pixels "${pixels}")
        list(APPEND all ${pixels})
    endforeach()
    set(${result} ${all} PARENT_SCOPE)
endfunction()

# How many pixels of canvas rows 0, 140 and 279 are not black (of 624).
function(count_lit_canvas_pixels png result)
    canvas_pixels(${png} "0;140;279" pixels)
    list(REMOVE_ITEM pixels "000000ff")
    list(LENGTH pixels n)
    set(${result} ${n} PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# Only TAV headers, nothing below the header folder, and together they compile on their
# own.
set(include_dir ${prefix}/include/tavrovell)
file(GLOB_RECURSE installed RELATIVE ${include_dir} ${include_dir}/*)
set(all_headers "")
foreach(header ${installed})
    if(NOT header MATCHES "^TAV[A-Za-z0-9_]*\\.h$")
        message(FATAL_ERROR "an internal header was installed: ${header}")
    endif()
    string(APPEND all_headers "#include \"${header}\"\n")
endforeach()
foreach(needed TAVApp.h TAVSystem.h TAVCanvas.h TAVImage.h TAVRef.h TAVStreamReader.h TAVModAudioItem.h
               TAVModTables.h)
    list(FIND installed ${needed} at)
    if(at LESS 0)
        message(FATAL_ERROR "a game header is missing from the installation: ${needed}")
    endif()
endforeach()
file(WRITE ${WORK_DIR}/all_headers.cpp "${all_headers}")
run(${CXX} -std=c++20 -fsyntax-only -I${include_dir} ${WORK_DIR}/all_headers.cpp)
foreach(tool TGSWinCE tavpak tavimg tavfont tavsnd tavmod)
    run(${prefix}/bin/${tool} --version)
endforeach()
foreach(file Vell/Bin/Vorela.ini Vell/Bin/Vorela.so Vell/Bin/System.TAV Vell/Game/StarCatch.ini
        Vell/Game/StarCatch.so)
    if(NOT EXISTS ${prefix}/share/tavrovell/device/${file})
        message(FATAL_ERROR "the install holds no ${file} in share/tavrovell/device")
    endif()
endforeach()

run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/games/template -B ${WORK_DIR}/game
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/game)

# The template on its own descriptor, from its first frame.
run(${host} --headless --start ${WORK_DIR}/game/Template.ini --frames 1 --shot 1:${WORK_DIR}/first.png)
count_lit_canvas_pixels(${WORK_DIR}/first.png lit)
if(lit LESS 600)
    message(FATAL_ERROR "the template game's first frame is black (${lit} of 624 pixels lit)")
endif()

# Installed onto the device, the game is the fifth in the launcher's list (Gallery,
# Jukebox, LightsOut, StarCatch, Template, Turntable): the installed launcher starts it,
# and the bottom row of the canvas is the template's sky, (140, 77, 189) on the screen.
run(${CMAKE_COMMAND} --install ${WORK_DIR}/game)
file(WRITE ${WORK_DIR}/pick.txt "70 key down down\n71 key down up\n75 key down down\n76 key down up\n"
                                "80 key down down\n81 key down up\n85 key down down\n86 key down up\n"
                                "95 key a down\n96 key a up\n")
run(${host} --headless --frames 200 --script ${WORK_DIR}/pick.txt --shot 200:${WORK_DIR}/launched.png)
canvas_pixels(${WORK_DIR}/launched.png 279 pixels)
list(FILTER pixels INCLUDE REGEX "bd4d8cff")
list(LENGTH pixels sky)
if(sky LESS 200)
    message(FATAL_ERROR "the launcher did not start the installed game (${sky} of 208 pixels of its sky)")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
