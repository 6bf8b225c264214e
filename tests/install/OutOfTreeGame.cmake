# Installs the engine into a scratch prefix, checks that it holds the game headers and no
# internal ones, builds the game template against it with find_package, and runs the
# installed host on that game for a few headless frames.
# Arguments: -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DCXX=<the C++ compiler>
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
    endif()
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# Only TAV headers (and ModTables.h, which holds the music item's table type), nothing
# below the header folder, and together they compile on their own.
set(include_dir ${prefix}/include/tavrovell)
file(GLOB_RECURSE installed RELATIVE ${include_dir} ${include_dir}/*)
set(all_headers "")
foreach(header ${installed})
    if(NOT header MATCHES "^TAV[A-Za-z0-9_]*\\.h$" AND NOT header STREQUAL "ModTables.h")
        message(FATAL_ERROR "an internal header was installed: ${header}")
    endif()
    string(APPEND all_headers "#include \"${header}\"\n")
endforeach()
foreach(needed TAVApp.h TAVSystem.h TAVCanvas.h TAVImage.h TAVRef.h TAVStreamReader.h)
    list(FIND installed ${needed} at)
    if(at LESS 0)
        message(FATAL_ERROR "a game header is missing from the installation: ${needed}")
    endif()
endforeach()
file(WRITE ${WORK_DIR}/all_headers.cpp "${all_headers}")
run(${CXX} -std=c++20 -fsyntax-only -I${include_dir} ${WORK_DIR}/all_headers.cpp)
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
