# Shared helpers for the project's targets.

# Warnings on for our own code, errors when PAGORA_WERROR is set.
function(pagora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(PAGORA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A static library made of every .cpp/.h below the calling folder.
# Usage: pagora_library(NAME pagora_core LINKS Qt6::Core)
function(pagora_library)
  cmake_parse_arguments(ARG "" "NAME" "LINKS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${ARG_NAME} STATIC ${sources})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_LINKS})
  set_target_properties(${ARG_NAME} PROPERTIES AUTOMOC ON)
  pagora_warnings(${ARG_NAME})
endfunction()

# A static QML module: C++ types with QML_ELEMENT under SRC_DIRS and .qml files found below QML_DIRS.
# Files named in SINGLETONS (base names, e.g. PgColors) are registered as QML singletons.
# DEPENDENCIES: QML modules whose types the module's C++ types use (for qmllint), e.g. QtQuick.
# Usage: pagora_qml_module(NAME pagora_ui URI Pagora.Ui QML_DIRS ... SRC_DIRS ... LINKS ...)
function(pagora_qml_module)
  cmake_parse_arguments(ARG "" "NAME;URI" "QML_DIRS;SRC_DIRS;LINKS;SINGLETONS;RESOURCES;DEPENDENCIES" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_SRC_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  set(qml_files "")
  foreach(dir IN LISTS ARG_QML_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${dir}/*.qml ${dir}/*.js)
    list(APPEND qml_files ${found})
  endforeach()
  foreach(file IN LISTS qml_files)
    get_filename_component(base ${file} NAME_WE)
    if(base IN_LIST ARG_SINGLETONS)
      set_source_files_properties(${file} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
    endif()
    # Each QML file is addressed by its base name inside the module.
    get_filename_component(fname ${file} NAME)
    set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${fname})
  endforeach()
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  string(REPLACE "." "/" uri_path ${ARG_URI})
  qt_add_library(${ARG_NAME} STATIC)
  qt_add_qml_module(${ARG_NAME}
    URI ${ARG_URI}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/${uri_path}
    SOURCES ${sources}
    QML_FILES ${qml_files}
    RESOURCES ${ARG_RESOURCES}
    DEPENDENCIES ${ARG_DEPENDENCIES})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  # The generated QML type registrations include each QML_ELEMENT header by its bare file name,
  # so every folder that holds a header (sub-folders of a feature too) is on the include path.
  set(header_dirs "")
  foreach(file IN LISTS sources)
    if(file MATCHES "\\.h$")
      get_filename_component(dir ${file} DIRECTORY)
      list(APPEND header_dirs ${dir})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES header_dirs)
  target_include_directories(${ARG_NAME} PRIVATE ${ARG_SRC_DIRS} ${header_dirs})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_LINKS})
  pagora_warnings(${ARG_NAME})
  pagora_qml_lint(${ARG_NAME} "${qml_files}" "${ARG_LINKS}")
endfunction()

# qmllint over a module's QML files as part of the normal build, so a typo (an unknown property,
# an unqualified name, a wrong type) stops the build instead of becoming `undefined` at run time.
# The step reruns when one of the files changes or when the module or a module it imports is
# rebuilt (their type descriptions may have changed). `<module>_qmllint` (Qt's own) runs it by hand.
function(pagora_qml_lint target qml_files links)
  if(NOT qml_files)
    return()
  endif()
  # The copies in the module's own folder are linted (they sit beside its qmldir and type
  # description, so singletons and the module's C++ types resolve); the sources trigger the step.
  get_target_property(module_dir ${target} QT_QML_MODULE_OUTPUT_DIRECTORY)
  set(files "")
  set(sources "")
  foreach(file IN LISTS qml_files)
    if(file MATCHES "\\.qml$")
      get_filename_component(fname ${file} NAME)
      list(APPEND files ${module_dir}/${fname})
      list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endif()
  endforeach()
  set(module_deps ${target})
  foreach(link IN LISTS links)
    if(link MATCHES "^pagora_")
      list(APPEND module_deps ${link})
    endif()
  endforeach()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_qmllint.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND Qt6::qmllint -I ${CMAKE_BINARY_DIR}/qml ${files}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files} ${sources} ${module_deps} ${PROJECT_SOURCE_DIR}/.qmllint.ini Qt6::qmllint
    WORKING_DIRECTORY ${module_dir}
    COMMENT "qmllint ${target}"
    VERBATIM)
  add_custom_target(${target}_lintcheck ALL DEPENDS ${stamp})
endfunction()
