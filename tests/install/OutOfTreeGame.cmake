# Installs the engine into a scratch prefix, builds the game template against it with
# find_package, and runs the installed host on that game for a few headless frames.
# Arguments: -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=...
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
    endif()
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/games/template -B ${WORK_DIR}/game
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/game)

file(WRITE ${WORK_DIR}/device/Vell/Bin/Vorela.ini
     "<Game>\nTAV = template\nDLL = ${WORK_DIR}/game/libtemplate_game.so\nSleep = 0\n")
run(${prefix}/bin/TGSWinCE --headless --root ${WORK_DIR}/device --frames 5
    --shot 5:${WORK_DIR}/shot.png)
if(NOT EXISTS ${WORK_DIR}/shot.png)
    message(FATAL_ERROR "the installed host wrote no screenshot")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
