# Shared build settings: warnings, ccache, sanitizers, precompiled headers.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # Precompiled headers need these sloppiness flags or ccache never hits; the
  # base folder lets clones side by side share one cache.
  get_filename_component(_kelno_basedir ${PROJECT_SOURCE_DIR} DIRECTORY)
  set(_kelno_launcher ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_BASEDIR=${_kelno_basedir}
      ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${_kelno_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_kelno_launcher})
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
if(KELNO_WERROR)
  add_compile_options(-Werror)
endif()

set(KELNO_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
if(KELNO_SANITIZE)
  if(NOT KELNO_SANITIZE_ONLY)
    add_compile_options(${KELNO_SANITIZE_FLAGS})
  endif()
  add_link_options(-fsanitize=address,undefined)
endif()

# With KELNO_SANITIZE_ONLY, only the targets it lists are instrumented; the
# others are compiled exactly as in a plain build, so a compiler cache serves
# them and a sanitizer run over a few libraries costs little more than they do.
# The compiler warns falsely about instrumented code: its warnings stay warnings.
function(kelno_sanitize_target name)
  if(KELNO_SANITIZE AND name IN_LIST KELNO_SANITIZE_ONLY)
    target_compile_options(${name} PRIVATE ${KELNO_SANITIZE_FLAGS} -Wno-error)
  endif()
endfunction()
if(KELNO_TSAN)
  if(KELNO_SANITIZE)
    message(FATAL_ERROR "ThreadSanitizer and AddressSanitizer cannot be combined")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Qt headers almost every file of a target reads; kept small on purpose.
set(KELNO_PCH_CORE <QString> <QStringList> <QByteArray> <QHash> <QList> <QVector>
    <QDateTime> <QFile> <QFileInfo> <QDir> <vector> <memory> <string> <cstdint>)
set(KELNO_PCH_WIDGETS ${KELNO_PCH_CORE} <QWidget> <QDialog> <QMessageBox>)

# Each target's files are compiled in batches of a few, which parses the
# headers they share once a batch instead of once a file: the build takes
# half the time. The files of cmake/UnityAlone.cmake are compiled alone.
include(UnityAlone)
function(kelno_unity name)
  if(NOT KELNO_UNITY)
    return()
  endif()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  # A batch includes its files as headers, and GCC warns of a file-local base
  # class in a header, which here is no header.
  target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  get_target_property(_sources ${name} SOURCES)
  foreach(_src IN LISTS _sources)
    get_filename_component(_abs ${_src} ABSOLUTE)
    file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_abs})
    if(_rel IN_LIST KELNO_UNITY_ALONE)
      set_source_files_properties(${_src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# kelno_library(name [WIDGETS] [SOURCES ...] [LIBS ...]): one library per folder.
# Without SOURCES it takes every .cpp of the folder.
function(kelno_library name)
  cmake_parse_arguments(K "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
  if(NOT K_SOURCES)
    # Headers are listed too, so automoc sees a new Q_OBJECT header at once.
    file(GLOB K_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  if(NOT K_SOURCES)
    # A folder whose code is still to come.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${K_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${K_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${K_LIBS})
  if(K_WIDGETS)
    target_precompile_headers(${name} PRIVATE ${KELNO_PCH_WIDGETS})
  else()
    target_precompile_headers(${name} PRIVATE ${KELNO_PCH_CORE})
  endif()
  kelno_sanitize_target(${name})
  kelno_unity(${name})
endfunction()

# Adds the folders that hold a CMakeLists.txt, in the order given.
macro(kelno_subdirectories)
  foreach(_dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_dir}/CMakeLists.txt)
      add_subdirectory(${_dir})
    endif()
  endforeach()
endmacro()

# kelno_forbid_link(target forbidden): the configuration fails when the
# target's link closure reaches the forbidden one, naming the path; keeps the
# logic below the windows off the widgets.
function(kelno_forbid_link target forbidden)
  set(_todo ${target})
  set(_seen "")
  set(_via_${target} ${target})
  while(_todo)
    list(POP_FRONT _todo _t)
    if(_t IN_LIST _seen OR NOT TARGET ${_t})
      continue()
    endif()
    list(APPEND _seen ${_t})
    get_target_property(_alias ${_t} ALIASED_TARGET)
    if(_t STREQUAL forbidden OR _alias STREQUAL forbidden)
      message(FATAL_ERROR "${target} must not link ${forbidden}, but does through ${_via_${_t}}")
    endif()
    set(_libs "")
    if(_alias)
      set(_libs ${_alias})
    else()
      get_target_property(_type ${_t} TYPE)
      get_target_property(_imported ${_t} IMPORTED)
      if(NOT _type STREQUAL "INTERFACE_LIBRARY" AND NOT _imported)
        get_target_property(_direct ${_t} LINK_LIBRARIES)
        list(APPEND _libs ${_direct})
      endif()
      get_target_property(_interface ${_t} INTERFACE_LINK_LIBRARIES)
      list(APPEND _libs ${_interface})
    endif()
    foreach(_lib IN LISTS _libs)
      # $<LINK_ONLY:x> still links x.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _lib "${_lib}")
      if(_lib AND TARGET ${_lib} AND NOT _lib IN_LIST _seen)
        if(NOT DEFINED _via_${_lib})
          set(_via_${_lib} "${_via_${_t}} -> ${_lib}")
        endif()
        list(APPEND _todo ${_lib})
      endif()
    endforeach()
  endwhile()
endfunction()
