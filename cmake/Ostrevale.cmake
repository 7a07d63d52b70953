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
    if(sources)
        add_library(${target} STATIC ${sources})
        ostrevale_target(${target})
    else()
        # Not built yet: an empty interface keeps the dependency graph intact.
        add_library(${target} INTERFACE)
    endif()
endfunction()
