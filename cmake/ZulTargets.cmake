# Shared build settings for the system's own targets.

# Warnings and definitions every target of ours is built with.
function(zul_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
  target_compile_definitions(${target} PRIVATE
    QT_NO_CONTEXTLESS_CONNECT
    QT_NO_CAST_FROM_BYTEARRAY
    QT_USE_QSTRINGBUILDER)
endfunction()

# Marks a target as part of the installed system: the target zul_system
# builds exactly these (programs, their shared libraries and data files),
# without the tests, benchmarks and galleries that a full build adds.
function(zul_add_to_system target)
  set_property(GLOBAL APPEND PROPERTY ZUL_SYSTEM_TARGETS ${target})
endfunction()

# A static library of one source folder or platform layer.
function(zul_add_library target)
  add_library(${target} STATIC ${ARGN})
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
  zul_target_defaults(${target})
endfunction()

# A shared library that is part of the program folder (tablexfer, zipper, updagent).
function(zul_add_shared_library target)
  add_library(${target} SHARED ${ARGN})
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  zul_target_defaults(${target})
  zul_add_to_system(${target})
  install(TARGETS ${target} LIBRARY DESTINATION "${ZUL_INSTALL_DIR}"
                            RUNTIME DESTINATION "${ZUL_INSTALL_DIR}")
endfunction()

# One of the system's programs; it keeps no logic of its own beyond main().
function(zul_add_program target)
  add_executable(${target} ${ARGN})
  zul_target_defaults(${target})
  zul_add_to_system(${target})
  install(TARGETS ${target} RUNTIME DESTINATION "${ZUL_INSTALL_DIR}")
endfunction()

# A data file copied into the program folder and installed beside the programs.
function(zul_add_program_file source)
  get_filename_component(name "${source}" NAME)
  configure_file("${source}" "${ZUL_PROGRAM_DIR}/${name}" COPYONLY)
  install(FILES "${source}" DESTINATION "${ZUL_INSTALL_DIR}")
endfunction()

# A QtTest executable run by CTest in a scratch home of its own: HOME, the
# XDG folders and TMPDIR all point into a fresh temporary tree, and widgets
# render on the offscreen platform.
function(zul_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  zul_target_defaults(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  add_test(NAME ${name}
           COMMAND "${CMAKE_SOURCE_DIR}/tests/isolated.sh" $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZUL_PROGRAM_DIR=${ZUL_PROGRAM_DIR};ZUL_SOURCE_DIR=${CMAKE_SOURCE_DIR};${ARG_ENV}"
    TIMEOUT 300)
endfunction()
