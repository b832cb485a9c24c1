# cmake -DROOT=<source folder> [-DLAYERS=<Layers.cmake>] -P check_layers.cmake
# Fails on any include that runs from a folder to one above it in ZV_LAYERS, or
# from one program into another. An include is judged by the file the compiler
# takes: a quoted one beside the including file first ("../window/x.h" too),
# then, quoted or in angle brackets (<dock/window/x.h>), from the source folder.
if(NOT LAYERS)
    set(LAYERS ${ROOT}/cmake/Layers.cmake)
endif()
include(${LAYERS})

function(layer_of folder out)
    list(FIND ZV_LAYERS "${folder}" i)
    if(i EQUAL -1)
        list(FIND ZV_PROGRAMS "${folder}" p)
        if(NOT p EQUAL -1)
            set(i 1000)  # a program sits above every shared layer
        endif()
    endif()
    set(${out} ${i} PARENT_SCOPE)
endfunction()

# The layer of a folder; a folder below a layer (dock/editing/webview) belongs
# to that layer. -1 for a folder of none.
function(layer_of_folder folder out)
    layer_of("${folder}" layer)
    while(layer EQUAL -1 AND folder MATCHES "/")
        get_filename_component(folder ${folder} DIRECTORY)
        layer_of("${folder}" layer)
    endwhile()
    set(${out} ${layer} PARENT_SCOPE)
endfunction()

set(bad "")
file(GLOB_RECURSE sources RELATIVE ${ROOT}
    ${ROOT}/platform/*.cpp ${ROOT}/platform/*.h ${ROOT}/common/*.cpp ${ROOT}/common/*.h
    ${ROOT}/dock/*.cpp ${ROOT}/dock/*.h ${ROOT}/notes/*.cpp ${ROOT}/notes/*.h
    ${ROOT}/picker/*.cpp ${ROOT}/picker/*.h)
foreach(src ${sources})
    get_filename_component(from ${src} DIRECTORY)
    layer_of_folder("${from}" fromLayer)
    if(fromLayer EQUAL -1)
        continue()
    endif()
    file(STRINGS ${ROOT}/${src} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line ${lines})
        set(target "")
        if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
            set(inc "${CMAKE_MATCH_1}")
            get_filename_component(beside "${ROOT}/${from}/${inc}" ABSOLUTE)
            if(EXISTS "${beside}")
                set(target "${beside}")
            endif()
        elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
            set(inc "${CMAKE_MATCH_1}")
        else()
            continue()
        endif()
        if(NOT target)
            get_filename_component(fromRoot "${ROOT}/${inc}" ABSOLUTE)
            if(EXISTS "${fromRoot}")
                set(target "${fromRoot}")
            endif()
        endif()
        if(NOT target)
            continue()  # the system's headers, generated ones and the like
        endif()
        file(RELATIVE_PATH rel "${ROOT}" "${target}")
        get_filename_component(to "${rel}" DIRECTORY)
        if(to STREQUAL from OR rel MATCHES "^\\.\\./")
            continue()
        endif()
        layer_of_folder("${to}" toLayer)
        if(toLayer EQUAL -1)
            continue()
        endif()
        # A program stands on the two bottom layers and its own folders only.
        string(REGEX REPLACE "/.*" "" fromTop "${from}")
        string(REGEX REPLACE "/.*" "" toTop "${to}")
        if(toLayer GREATER fromLayer
           OR (fromLayer EQUAL 1000 AND toLayer GREATER 1 AND NOT toTop STREQUAL fromTop))
            list(APPEND bad "${src}: ${inc}")
        endif()
    endforeach()
endforeach()
if(bad)
    list(JOIN bad "\n  " text)
    message(FATAL_ERROR "includes that run upwards:\n  ${text}")
endif()
message(STATUS "every include runs downwards")
