# cmake -DFOLDER=<folder> -DSEES=<folder>|<folder>... [-DSTAMP=<file>] -P CheckFloor.cmake
#
# Fails, naming each offending line, when a header or source under FOLDER includes a header
# of a folder it may not see. The program's own headers are included by their path from the
# root ("platform/Codec.h" or <platform/Codec.h>), so the first folder of such a path is the
# floor the header lives on; a path that climbs with ".." counts as unseen. A path in quotes
# is always the program's own; one in angle brackets is when its first folder is a folder
# of the source tree's root, and otherwise a header of the system or of Qt (<sys/stat.h>).
# STAMP, when given, is touched once every include is allowed, so that the build checks a
# folder again only after one of its files changed.
cmake_minimum_required(VERSION 3.25)

get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
string(REPLACE "|" ";" seen "${SEES}")
file(GLOB_RECURSE files "${FOLDER}/*.h" "${FOLDER}/*.cpp")
set(climbs "")
foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*/")
    foreach(include IN LISTS includes)
        string(REGEX REPLACE "^[^\"<]*[\"<]([^/\">]*)/.*$" "\\1" floor "${include}")
        string(REGEX MATCH "^[^\"<]*<" angled "${include}")
        if(angled AND NOT floor STREQUAL ".." AND NOT IS_DIRECTORY "${root}/${floor}")
            continue()
        endif()
        if(NOT floor IN_LIST seen)
            string(APPEND climbs "\n  ${file}: ${include}")
        endif()
    endforeach()
endforeach()
if(climbs)
    list(JOIN seen ", " shown)
    message(FATAL_ERROR "An include climbs a floor: ${FOLDER} sees only ${shown}.${climbs}")
endif()
if(STAMP)
    file(TOUCH "${STAMP}")
endif()
