# Build helpers shared by every folder: warnings, sanitizers, driver modules with their export
# and import checks, resources on both lanes, and GoogleTest executables.

set(TZ_WARNINGS -Wall -Wextra -Werror)
set(TZ_ROOT ${CMAKE_SOURCE_DIR})

if(TZ_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()
# The thread sanitizer's lane: the suites whose code runs on several threads.
if(TZ_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

if(TZ_WINDOWS)
    # Files the SDK headers of mingw-w64 lack (driver interface gaps), Windows lane only.
    set(TZ_PLATFORM_INCLUDE ${TZ_ROOT}/common/win32)
    set(TZ_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
    configure_file(${TZ_ROOT}/cmake/wine-run.in ${CMAKE_BINARY_DIR}/wine-run
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                         WORLD_READ WORLD_EXECUTE @ONLY)
    find_program(TZ_OBJDUMP NAMES i686-w64-mingw32-objdump REQUIRED)
    # Driver modules link through a launcher that hands their link to the win32 thread-model
    # driver (TZ_MODULE_LINKER of the toolchain file).
    find_program(TZ_MODULE_LINKER_PROGRAM NAMES ${TZ_MODULE_LINKER} REQUIRED)
    set(TZ_MODULE_LINK ${CMAKE_BINARY_DIR}/module-link)
    configure_file(${TZ_ROOT}/cmake/module-link.in ${TZ_MODULE_LINK}
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                         WORLD_READ WORLD_EXECUTE @ONLY)
else()
    set(TZ_PLATFORM_INCLUDE ${TZ_ROOT}/platform/include)
    find_program(TZ_NM NAMES nm REQUIRED)
endif()
# The native lane compiles .rc files with the same resource compiler as the Windows lane and
# embeds the .res in the module; the platform serves resources from it.
find_program(TZ_WINDRES NAMES i686-w64-mingw32-windres REQUIRED)

# Compile options of every target of ours.
function(tz_target_defaults target)
    target_compile_options(${target} PRIVATE ${TZ_WARNINGS})
    target_include_directories(${target} PRIVATE ${TZ_ROOT}/common/include)
    target_include_directories(${target} SYSTEM PRIVATE ${TZ_PLATFORM_INCLUDE})
    if(TZ_WINDOWS)
        target_compile_definitions(${target} PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN
                                                     _WIN32_WINNT=0x0501 WINVER=0x0501)
    else()
        set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden
                                                   VISIBILITY_INLINES_HIDDEN ON)
    endif()
endfunction()

# Links a DLL of driver code with the runtime the driver modules ship with. On the Windows lane
# that is the win32 thread model's, which imports nothing Windows 2000 lacks; driver code that
# needs the posix model (std::mutex, std::thread) fails to link there, as pthread is missing.
function(tz_module_runtime target)
    if(TZ_WINDOWS)
        set_target_properties(${target} PROPERTIES CXX_LINKER_LAUNCHER ${TZ_MODULE_LINK})
    endif()
endfunction()

# Resources: tz_add_resources(target RC file INCLUDES dir...)
# Windows lane: the .rc is a source compiled by windres. Native lane: windres makes a .res that
# is embedded in section .tzres of the module, where the platform's resource functions find it.
function(tz_add_resources target)
    cmake_parse_arguments(ARG "" "RC" "INCLUDES" ${ARGN})
    # windres reports no dependencies: every file under the script's folders counts as one.
    get_filename_component(rc_dir ${ARG_RC} DIRECTORY)
    set(flags)
    set(deps ${ARG_RC})
    foreach(dir ${rc_dir} ${ARG_INCLUDES})
        list(APPEND flags -I ${dir})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*)
        list(APPEND deps ${found})
    endforeach()
    if(TZ_WINDOWS)
        target_sources(${target} PRIVATE ${ARG_RC})
        set_source_files_properties(${ARG_RC} PROPERTIES OBJECT_DEPENDS "${deps}")
        foreach(dir ${ARG_INCLUDES})
            target_include_directories(${target} PRIVATE ${dir})
        endforeach()
        return()
    endif()
    set(res ${CMAKE_CURRENT_BINARY_DIR}/${target}.res)
    set(asm ${CMAKE_CURRENT_BINARY_DIR}/${target}-res.S)
    add_custom_command(OUTPUT ${res}
        COMMAND ${TZ_WINDRES} ${flags} -O res -i ${ARG_RC} -o ${res}
        DEPENDS ${deps}
        COMMENT "Compiling resources of ${target}" VERBATIM)
    file(WRITE ${asm}.in
        ".section .tzres,\"a\"\n.incbin \"${res}\"\n.section .note.GNU-stack,\"\",@progbits\n")
    configure_file(${asm}.in ${asm} COPYONLY)
    set_source_files_properties(${asm} PROPERTIES OBJECT_DEPENDS ${res})
    target_sources(${target} PRIVATE ${asm})
endfunction()

# Driver module: tz_add_module(NAME DEF file IMPORTS dll... SOURCES ... [LIBS ...])
# A DLL on the Windows lane with exports from the .def, a shared library natively that
# exports exactly the .def's names. The build fails when the exports or imports differ.
function(tz_add_module name)
    cmake_parse_arguments(ARG "" "DEF" "IMPORTS;SOURCES;LIBS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name})
    tz_target_defaults(${name})
    tz_module_runtime(${name})
    if(ARG_LIBS)
        target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    endif()
    file(STRINGS ${ARG_DEF} def_lines REGEX "^[ \t]+[A-Za-z_]")
    set(exports)
    foreach(line ${def_lines})
        string(REGEX REPLACE "^[ \t]+([A-Za-z_0-9]+).*" "\\1" sym "${line}")
        list(APPEND exports ${sym})
    endforeach()
    if(TZ_WINDOWS)
        target_sources(${name} PRIVATE ${ARG_DEF})
        set(check ${TZ_ROOT}/cmake/check-pe.cmake)
        set(tool ${TZ_OBJDUMP})
    else()
        set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
        list(JOIN exports ";\n    " body)
        file(WRITE ${script}.in "{\n  global:\n    ${body};\n  local: *;\n};\n")
        configure_file(${script}.in ${script} COPYONLY)
        target_link_options(${name} PRIVATE -Wl,--version-script=${script} -Wl,-z,defs)
        set_target_properties(${name} PROPERTIES LINK_DEPENDS ${script})
        set(check ${TZ_ROOT}/cmake/check-elf.cmake)
        set(tool ${TZ_NM})
    endif()
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${check})
    list(JOIN exports "," exports_arg)
    list(JOIN ARG_IMPORTS "," imports_arg)
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DFILE=$<TARGET_FILE:${name}> -DTOOL=${tool}
                "-DEXPORTS=${exports_arg}" "-DIMPORTS=${imports_arg}" -P ${check}
        VERBATIM)
endfunction()

# Test executable: tz_add_gtest(name SOURCES ... [LIBS ...] [MODULES target...])
# Every test gets the paths of the three modules in TZ455DAT, TZ455GFX, TZ455UI, and the path
# of each further module target in a variable of the target's name.
# Suites marked THREADS exercise what threads share (locks, process-wide state): they carry the
# label "threads" and build with the target threaded-tests, which the thread sanitizer's lane
# builds and runs.
add_custom_target(threaded-tests)
function(tz_add_gtest name)
    cmake_parse_arguments(ARG "THREADS" "" "SOURCES;LIBS;MODULES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    tz_target_defaults(${name})
    target_link_libraries(${name} PRIVATE tztestsupport GTest::gtest_main ${ARG_LIBS})
    set(env)
    foreach(module TZ455DAT TZ455GFX TZ455UI ${ARG_MODULES})
        list(APPEND env ${module}=$<TARGET_FILE:${module}>)
        add_dependencies(${name} ${module})
    endforeach()
    if(TZ_WINDOWS)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" LABELS windows)
    else()
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS native)
        # A list does not survive as a property of discovered tests (only its first element
        # would): a script that CTest runs after the discovery sets the whole environment.
        set(labels native)
        if(ARG_THREADS)
            set(labels "native;threads")
            add_dependencies(threaded-tests ${name})
        endif()
        set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
        file(GENERATE OUTPUT ${script} CONTENT
            "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${env}\" LABELS \"${labels}\")\nendif()\n")
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
    endif()
endfunction()
