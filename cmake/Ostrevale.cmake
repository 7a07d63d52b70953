# Build settings shared by every target of the project.

set(OSTREVALE_WARNINGS -Wall -Wextra -Wpedantic)
if(OSTREVALE_WERROR)
    list(APPEND OSTREVALE_WARNINGS -Werror)
endif()

if(OSTREVALE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# Our own targets get the warning set; third-party headers come in as system headers.
function(ostrevale_target target)
    target_compile_options(${target} PRIVATE ${OSTREVALE_WARNINGS})
endfunction()

# A static library from every .cpp below the given folders (relative to the caller).
function(ostrevale_library target)
    cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    foreach(pattern IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${pattern}")
    endforeach()
    if(NOT sources)
        # A module not written yet still links: one empty unit keeps it a real library.
        set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
        file(WRITE ${placeholder} "")
        set(sources ${placeholder})
    endif()
    add_library(${target} STATIC ${sources})
    ostrevale_target(${target})
endfunction()
