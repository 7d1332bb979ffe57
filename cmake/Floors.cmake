# The floors of the program: each library includes headers of its own folder and of the
# floors below it, never of one above, and links only those below. The build checks every
# include of a library's folder before it compiles the library (CheckFloor.cmake) and fails
# on one that climbs.
function(kelvora_floor target folder)
    cmake_parse_arguments(FLOOR "" "" "SEES" ${ARGN})
    set(root ${PROJECT_SOURCE_DIR}/${folder})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${root}/*.h ${root}/*.cpp)
    set(check ${PROJECT_SOURCE_DIR}/cmake/CheckFloor.cmake)
    set(stamp ${PROJECT_BINARY_DIR}/floors/${folder}.checked)
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/floors)
    list(JOIN FLOOR_SEES "|" seen)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DFOLDER=${root} "-DSEES=${folder}|${seen}" -DSTAMP=${stamp}
            -P ${check}
        DEPENDS ${files} ${check}
        COMMENT "Checking that the includes of ${folder}/ keep to its floor"
        VERBATIM)
    add_custom_target(${target}_floor DEPENDS ${stamp})
    add_dependencies(${target} ${target}_floor)
endfunction()

kelvora_floor(kelvora_textview textview)
kelvora_floor(kelvora_text text)
kelvora_floor(kelvora_files files SEES textview text)
kelvora_floor(kelvora_platform platform SEES files textview text)
kelvora_floor(kelvora_windows windows SEES platform files textview text)
kelvora_floor(kelvora_app app SEES windows platform files textview text)
