# What keeps a cold build cheap: sources compiled in batches (one translation unit includes
# several .cpp files, so shared headers are parsed and shared inline code is generated once a
# batch), and one precompiled header of the outside headers every test uses.
#
# Our batches are written here rather than by CMake's UNITY_BUILD: CMake's batch files include
# each source by its absolute path, which differs between two clones, so a compiler cache could
# never serve one clone's batches to another. Ours include the source relative to the batch
# file, and the batch files sit at the same place in every build folder.

option(VEKO_UNITY "Compile sources in batches (unity builds)" ON)
set(VEKO_UNITY_BATCH_SIZE 32 CACHE STRING "Sources per batch of a test program")
set(VEKO_UNITY_LIBRARY_BATCH_SIZE 24 CACHE STRING "Sources per batch of a library")
option(VEKO_PCH "Compile tests against a precompiled header" ON)
set(VEKO_TEST_PATH_DIR ${CMAKE_CURRENT_LIST_DIR}/testing)
option(VEKO_UNITY_LIBRARIES "Compile the libraries' sources in batches too" ON)

# Debug builds keep line tables (backtraces, sanitizer reports, breakpoints by line) but no
# descriptions of local variables unless asked for: those take a quarter of the compile time and
# three quarters of the objects, and the machine code is the same either way.
set(VEKO_DEBUG_INFO "lines" CACHE STRING "Debug information of debug builds: lines or full")
set_property(CACHE VEKO_DEBUG_INFO PROPERTY STRINGS lines full)
if(VEKO_DEBUG_INFO STREQUAL "lines")
  add_compile_options($<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
elseif(NOT VEKO_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "VEKO_DEBUG_INFO is lines or full, not ${VEKO_DEBUG_INFO}")
endif()

# The linker and the compression of debug information: VekoLinker.cmake.

# veko_unity(<target> [BATCH <n>]): the target's C++ sources compile in batches of n, in the
# order of their paths. A source stays alone when it carries SKIP_UNITY_BUILD_INCLUSION (set
# with the reason beside it) or compile settings of its own.
function(veko_unity target)
  cmake_parse_arguments(ARG "" "BATCH" "" ${ARGN})
  if(NOT VEKO_UNITY OR (NOT ARG_BATCH AND NOT VEKO_UNITY_LIBRARIES))
    return()
  endif()
  set(batch ${VEKO_UNITY_LIBRARY_BATCH_SIZE})
  if(ARG_BATCH)
    set(batch ${ARG_BATCH})
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(kept)
  set(batched)
  foreach(src IN LISTS sources)
    if(src MATCHES "^\\$<" OR NOT src MATCHES "\\.(cpp|cc|cxx)$")
      list(APPEND kept ${src})
      continue()
    endif()
    if(NOT IS_ABSOLUTE ${src})
      set(src ${source_dir}/${src})
    endif()
    get_source_file_property(skip ${src} DIRECTORY ${source_dir} SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(defs ${src} DIRECTORY ${source_dir} COMPILE_DEFINITIONS)
    get_source_file_property(opts ${src} DIRECTORY ${source_dir} COMPILE_OPTIONS)
    get_source_file_property(incs ${src} DIRECTORY ${source_dir} INCLUDE_DIRECTORIES)
    get_source_file_property(generated ${src} DIRECTORY ${source_dir} GENERATED)
    if(skip OR defs OR opts OR incs OR generated)
      list(APPEND kept ${src})
    else()
      list(APPEND batched ${src})
    endif()
  endforeach()
  list(LENGTH batched count)
  if(count LESS 2)
    return()
  endif()
  list(SORT batched)
  set(dir ${binary_dir}/unity/${target})
  set(index 0)
  set(content "")
  set(in_batch 0)
  set(batch_files)
  foreach(src IN LISTS batched)
    file(RELATIVE_PATH rel ${dir} ${src})
    string(APPEND content "#include \"${rel}\"\n")
    math(EXPR in_batch "${in_batch} + 1")
    if(in_batch EQUAL batch)
      file(CONFIGURE OUTPUT ${dir}/batch_${index}.cpp CONTENT "${content}")
      list(APPEND batch_files ${dir}/batch_${index}.cpp)
      math(EXPR index "${index} + 1")
      set(content "")
      set(in_batch 0)
    endif()
  endforeach()
  if(in_batch GREATER 0)
    file(CONFIGURE OUTPUT ${dir}/batch_${index}.cpp CONTENT "${content}")
    list(APPEND batch_files ${dir}/batch_${index}.cpp)
  endif()
  # A batch is rebuilt when one of its sources changes: the compiler's dependency file names
  # every included file.
  set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${batch_files})
  # A type from a source's anonymous namespace used by a named class warns only because the
  # source is now an included file; within one batch it is as sound as it was alone.
  # A name two sources of a batch both define can send the compiler's recovery from the first
  # error into a long search: stop at the first few errors, with their messages.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage -fmax-errors=10)
  else()
    target_compile_options(${target} PRIVATE -ferror-limit=10)
  endif()
endfunction()

# Test code compiles at its own, cheaper level: the bodies of the test cases are most of the
# tree's compile time, and they wait on the libraries far more than they compute. The libraries
# and the benchmarks keep the build type's level. Set to "" for the build type's level.
set(VEKO_TEST_CODE_FLAGS "-O0" CACHE STRING "Code generation flags of test code (test programs and their helpers)")
# Nor does test code keep line tables of its own: they cost a twentieth of its compile time, and a
# failed check names its file and line anyway. The sanitizer builds keep them for their reports.
option(VEKO_TEST_LINE_TABLES "Test code keeps line tables when the libraries do" OFF)
if(VEKO_DEBUG_INFO STREQUAL "lines" AND NOT VEKO_TEST_LINE_TABLES AND NOT VEKO_SANITIZE_ADDRESS
   AND NOT VEKO_SANITIZE_THREAD)
  set(_VEKO_TEST_DEBUG_FLAGS -g0)
endif()

# veko_test_code(<target>): the target is test code and compiles with VEKO_TEST_CODE_FLAGS
# (after the build type's flags, so that its level wins); once per target.
function(veko_test_code target)
  get_target_property(_type ${target} TYPE)
  get_target_property(_done ${target} VEKO_TEST_CODE)
  if(NOT VEKO_TEST_CODE_FLAGS OR _done OR _type STREQUAL "INTERFACE_LIBRARY" OR _type STREQUAL "UTILITY")
    return()
  endif()
  set_property(TARGET ${target} PROPERTY VEKO_TEST_CODE ON)
  separate_arguments(_flags UNIX_COMMAND "${VEKO_TEST_CODE_FLAGS}")
  list(APPEND _flags ${_VEKO_TEST_DEBUG_FLAGS})
  foreach(_flag IN LISTS _flags)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX,C>:${_flag}>)
  endforeach()
endfunction()

# veko_mark_test_code(<dir>): every target under <dir> whose own sources all lie in a folder
# named tests (test programs and the helper libraries and programs they load) is test code;
# called once, after the last add_subdirectory.
function(veko_mark_test_code dir)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY" OR _type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(_srcs ${_t} SOURCES)
    get_target_property(_src_dir ${_t} SOURCE_DIR)
    set(_test ON)
    set(_any OFF)
    foreach(_s IN LISTS _srcs)
      if(_s MATCHES "^\\$<" OR NOT _s MATCHES "\\.(cpp|cc|cxx|c)$")
        continue()
      endif()
      if(NOT IS_ABSOLUTE ${_s})
        set(_s ${_src_dir}/${_s})
      endif()
      file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_s})
      set(_any ON)
      # Batches of a test program live in the build folder; their sources are its tests.
      if(NOT _rel MATCHES "(^|/)tests/" AND NOT _rel MATCHES "/unity/.*_tests/")
        set(_test OFF)
        break()
      endif()
    endforeach()
    if(_test AND _any)
      veko_test_code(${_t})
    endif()
  endforeach()
  get_property(_subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub IN LISTS _subs)
    veko_mark_test_code(${_sub})
  endforeach()
endfunction()

# The precompiled header the tests share: outside headers only, named in angle brackets, so
# that the header CMake writes is the same text in every build folder.
if(VEKO_PCH)
  add_executable(veko_test_pch EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/pch/test_pch_main.cpp)
  target_link_libraries(veko_test_pch PRIVATE GTest::gtest GTest::gmock)
  # Some tests take -pthread from the pkg-config flags of GTK or Pango, and a header compiled
  # without its _REENTRANT would be refused there: every test compiles with it.
  target_compile_options(veko_test_pch PRIVATE -pthread)
  target_precompile_headers(veko_test_pch PRIVATE
    <gtest/gtest.h> <gmock/gmock.h>
    <algorithm> <atomic> <chrono> <condition_variable> <cstdint> <cstdlib> <cstring>
    <filesystem> <fstream> <functional> <future> <map> <memory> <mutex> <random> <set>
    <sstream> <string> <thread> <vector> <veko_test_path.h>)
  target_include_directories(veko_test_pch PRIVATE ${VEKO_TEST_PATH_DIR})
  # The header is reused only by programs compiled at its level.
  veko_test_code(veko_test_pch)
endif()

# Scratch folders of a test's own under a folder that other runs share; plain C++, no X or GTK.
add_library(veko_test_scratch STATIC ${VEKO_TEST_PATH_DIR}/veko_scratch_folder.cpp)
target_include_directories(veko_test_scratch PUBLIC ${VEKO_TEST_PATH_DIR})

# veko_test_build(<target>): a test program's sources in batches, over the shared header.
function(veko_test_build target)
  veko_unity(${target} BATCH ${VEKO_UNITY_BATCH_SIZE})
  veko_test_code(${target})
  target_link_libraries(${target} PRIVATE veko_test_paths veko_test_scratch)
  target_compile_definitions(${target} PRIVATE "VEKO_SOURCE_DIR=vekotest::Path(\"\",\"VEKO_SOURCE_DIR\")")
  if(VEKO_PCH)
    target_compile_options(${target} PRIVATE -pthread)
    target_precompile_headers(${target} REUSE_FROM veko_test_pch)
  else()
    target_compile_options(${target} PRIVATE -include veko_test_path.h)
  endif()
endfunction()

# Paths a test program needs (fixtures, golden pictures, programs of the build) reach it through
# vekotest::Path, looked up in a table the build writes, not as string literals in its compile
# commands: literals would differ between two clones and keep a compiler cache from serving one
# with the other's objects.
#
# veko_test_paths(<target> [INTERFACE] NAME VALUE [NAME VALUE ...]): NAME expands to the path
# (const char*). NAME_W, when VALUE is given as W:VALUE, to the path as a wide text. INTERFACE
# registers the paths for every program and defines the names for the target's users.
#
# A path is looked up by a key made from its value, seen from the tree and the build folder, not
# by its program: two programs that name the same path alike get the same definition, so that
# they can share one program, and the key is the same in every clone.
function(veko_test_paths target)
  set(args ${ARGN})
  set(scope PRIVATE)
  list(GET args 0 first)
  if(first STREQUAL "INTERFACE")
    list(POP_FRONT args)
    set(scope INTERFACE)
  endif()
  while(args)
    list(POP_FRONT args name value)
    set(getter Path)
    if(value MATCHES "^W:(.*)$")
      set(value ${CMAKE_MATCH_1})
      set(getter WidePath)
    endif()
    set(key "")
    if(scope STREQUAL "PRIVATE")
      string(REPLACE "${CMAKE_BINARY_DIR}" "<build>" seen "${value}")
      string(REPLACE "${CMAKE_SOURCE_DIR}" "<tree>" seen "${seen}")
      string(MD5 key "${seen}")
      string(SUBSTRING "${key}" 0 12 key)
      # A test may still ask for a path by its program's name.
      set_property(GLOBAL APPEND PROPERTY VEKO_TEST_PATH_ENTRIES "    { \"${target}\", \"${name}\", \"${value}\" },")
    endif()
    get_property(known GLOBAL PROPERTY VEKO_TEST_PATH_KEYS)
    if(NOT "${key}:${name}" IN_LIST known)
      set_property(GLOBAL APPEND PROPERTY VEKO_TEST_PATH_KEYS "${key}:${name}")
      set_property(GLOBAL APPEND PROPERTY VEKO_TEST_PATH_ENTRIES "    { \"${key}\", \"${name}\", \"${value}\" },")
    endif()
    target_compile_definitions(${target} ${scope} "${name}=vekotest::${getter}(\"${key}\",\"${name}\")")
  endwhile()
endfunction()

set_property(GLOBAL APPEND PROPERTY VEKO_TEST_PATH_ENTRIES
  "    { \"\", \"VEKO_SOURCE_DIR\", \"${CMAKE_SOURCE_DIR}\" },")

# veko_write_test_paths(): the table of every registered path and its library, which every test
# program links; called once, after the last test program.
function(veko_write_test_paths)
  get_property(entries GLOBAL PROPERTY VEKO_TEST_PATH_ENTRIES)
  string(JOIN "\n" body ${entries})
  set(table ${CMAKE_BINARY_DIR}/testing/veko_test_path_table.cpp)
  file(GENERATE OUTPUT ${table} CONTENT "// Written by the build.
namespace vekotest {
struct PathEntry { const char* key; const char* name; const char* value; };
extern const PathEntry kPathEntries[];
extern const unsigned kPathEntryCount;
const PathEntry kPathEntries[] = {
${body}
};
const unsigned kPathEntryCount = sizeof(kPathEntries) / sizeof(kPathEntries[0]);
}
")
  set_source_files_properties(${table} PROPERTIES GENERATED TRUE)
  add_library(veko_test_paths STATIC ${VEKO_TEST_PATH_DIR}/veko_test_path.cpp ${table})
  target_include_directories(veko_test_paths PUBLIC ${VEKO_TEST_PATH_DIR})
endfunction()

# Test programs that build alike share one program (in one batch, up to VEKO_TEST_SHARED_SOURCES
# sources): the headers they include are parsed, the inline code they use is generated and the
# libraries are linked once instead of once a program. ctest still runs every test in a process of
# its own, with the same tests folder, so a test sees what it saw in its own program, provided
# nothing else in the program acts on the whole process: sources with a main, a global test
# environment, code run at load or C exports keep their program to themselves, as do sources with
# compile settings of their own and programs whose tests need a process no other folder's tests ran
# in (target property VEKO_TEST_OWN_PROCESS, with the reason beside it: test-stress runs each
# program whole). Programs join only when they link the same libraries in the same order and compile
# with the same include folders and options; a name two of them define apart keeps them apart. Each
# program stays a target of its own (not built by default), so that `ninja <program>` still builds
# it alone. Programs of folders that set VEKO_TEST_SHARE_INCLUDES join even when their include
# folders differ, with every folder of theirs, when no header a folder of one of them holds has a
# namesake in a folder of the other or of the libraries: then each include still finds the file
# it found in its own program.
option(VEKO_TEST_SHARING "Test programs that build alike share one program" ON)
set(VEKO_TEST_SHARED_SOURCES 32 CACHE STRING "Most sources in one shared test program")

set(_VEKO_TEST_SHARED_PROPERTIES LINK_LIBRARIES
  SYSTEM_INCLUDE_DIRECTORIES COMPILE_OPTIONS COMPILE_FEATURES LINK_OPTIONS LINK_DIRECTORIES
  PRECOMPILE_HEADERS VEKO_TEST_PREFIX VEKO_TEST_CODE RUNTIME_OUTPUT_DIRECTORY BUILD_RPATH
  ENABLE_EXPORTS CXX_VISIBILITY_PRESET VEKO_CONTROLS_OBJECTS)

# _veko_test_libraries(<program> <out var>): the libraries the program links, without the marks
# of the folder each was named in (a library another folder's CMakeLists.txt added): the shared
# program, made in the top folder, names them there, where only global targets are seen.
function(_veko_test_libraries program out)
  get_target_property(libs ${program} LINK_LIBRARIES)
  if(NOT libs)
    set(libs)
  endif()
  list(FILTER libs EXCLUDE REGEX "^::@")
  set(${out} "${libs}" PARENT_SCOPE)
endfunction()

# _veko_test_can_share(<program> <out var>): ON when nothing in the program's sources acts on
# the whole process or compiles apart.
function(_veko_test_can_share program out)
  set(${out} OFF PARENT_SCOPE)
  get_target_property(own ${program} VEKO_TEST_OWN_PROCESS)
  if(own)
    return()
  endif()
  # A shared program is made in the top folder, which sees only global imported targets.
  _veko_test_libraries(${program} libs)
  foreach(lib IN LISTS libs)
    if(lib MATCHES "::" AND NOT lib MATCHES "^\\$<" AND NOT TARGET ${lib})
      return()
    endif()
  endforeach()
  get_target_property(srcs ${program} SOURCES)
  get_target_property(dir ${program} SOURCE_DIR)
  foreach(src IN LISTS srcs)
    if(NOT src MATCHES "\\.cpp$" OR src MATCHES "^\\$<")
      return()
    endif()
    if(NOT IS_ABSOLUTE ${src})
      set(src ${dir}/${src})
    endif()
    # Sources the build writes (version records, tables) are the program's own.
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${src} NORMALIZE written)
    if(written OR NOT EXISTS ${src})
      return()
    endif()
    foreach(prop SKIP_UNITY_BUILD_INCLUSION COMPILE_DEFINITIONS COMPILE_OPTIONS INCLUDE_DIRECTORIES
        GENERATED OBJECT_DEPENDS)
      get_source_file_property(v ${src} DIRECTORY ${dir} ${prop})
      if(v)
        return()
      endif()
    endforeach()
    file(READ ${src} text)
    if(text MATCHES "AddGlobalTestEnvironment|InitGoogle|[ \n]main[ \t]*\\(|extern \"C\"")
      return()
    endif()
    # A file-scope value made by a lambda or call runs when the program loads.
    if(text MATCHES "\n(static |const |inline )*[A-Za-z_][A-Za-z0-9_:<>]*[ *&]+(const )?[A-Za-z_][A-Za-z0-9_]* *= *(\\[|[A-Za-z_][A-Za-z0-9_:]*\\()")
      return()
    endif()
  endforeach()
  set(${out} ON PARENT_SCOPE)
endfunction()

# _veko_headers_in(<dir> <out var>): the header files under the folder, relative to it.
function(_veko_headers_in dir out)
  get_property(known GLOBAL PROPERTY "_VEKO_HEADERS_${dir}" SET)
  if(NOT known)
    file(GLOB_RECURSE headers RELATIVE ${dir} ${dir}/*.h ${dir}/*.hh ${dir}/*.hpp ${dir}/*.inc ${dir}/*.inl
      ${dir}/*.ipp)
    set_property(GLOBAL PROPERTY "_VEKO_HEADERS_${dir}" "${headers}")
  endif()
  get_property(headers GLOBAL PROPERTY "_VEKO_HEADERS_${dir}")
  set(${out} "${headers}" PARENT_SCOPE)
endfunction()

# _veko_library_includes(<out var> <libs...>): the include folders the libraries give their
# users, through the libraries they pass on.
function(_veko_library_includes out)
  set(todo ${ARGN})
  set(seen)
  set(dirs)
  while(todo)
    list(POP_FRONT todo lib)
    if(lib MATCHES "^\\$<" OR NOT TARGET ${lib} OR lib IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${lib})
    get_target_property(real ${lib} ALIASED_TARGET)
    if(real)
      set(lib ${real})
    endif()
    foreach(prop INTERFACE_INCLUDE_DIRECTORIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES)
      get_target_property(incs ${lib} ${prop})
      foreach(inc IN LISTS incs)
        if(inc MATCHES "^\\$<BUILD_INTERFACE:([^$]*)>$")
          set(inc ${CMAKE_MATCH_1})
        endif()
        if(inc AND NOT inc MATCHES "\\$<")
          list(APPEND dirs ${inc})
        endif()
      endforeach()
    endforeach()
    get_target_property(next ${lib} INTERFACE_LINK_LIBRARIES)
    if(next)
      list(APPEND todo ${next})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES dirs)
  set(${out} "${dirs}" PARENT_SCOPE)
endfunction()

# _veko_includes_join(<group dirs> <program dirs> <library dirs> <out var>): the group's include
# folders with the program's added, or NO when an include could find another file than it did:
# the folders both have come in another order, one of them lies in the build folder (its headers
# may not be written yet), or a header of a folder only one has is also found in another folder.
function(_veko_includes_join group_dirs program_dirs library_dirs out)
  set(${out} NO PARENT_SCOPE)
  set(common)
  set(only)
  foreach(d IN LISTS group_dirs)
    if(d IN_LIST program_dirs)
      list(APPEND common ${d})
    else()
      list(APPEND only ${d})
    endif()
  endforeach()
  set(common_in_program)
  foreach(d IN LISTS program_dirs)
    if(d IN_LIST group_dirs)
      list(APPEND common_in_program ${d})
    elseif(NOT d IN_LIST only)
      list(APPEND only ${d})
    endif()
  endforeach()
  if(NOT "${common}" STREQUAL "${common_in_program}")
    return()
  endif()
  set(joined ${group_dirs} ${program_dirs})
  list(REMOVE_DUPLICATES joined)
  set(everywhere ${joined} ${library_dirs})
  list(REMOVE_DUPLICATES everywhere)
  foreach(d IN LISTS only)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${d} NORMALIZE written)
    if(written OR NOT IS_DIRECTORY ${d})
      return()
    endif()
    _veko_headers_in(${d} headers)
    foreach(other IN LISTS everywhere)
      if(other STREQUAL d)
        continue()
      endif()
      foreach(h IN LISTS headers)
        if(EXISTS ${other}/${h})
          return()
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()

# veko_finish_test_programs(): the test programs of veko_add_tests, in batches over the shared
# header, those that build alike in shared programs; their tests discovered. Runs once, at the
# end of the top folder.
function(veko_finish_test_programs)
  get_property(programs GLOBAL PROPERTY VEKO_TEST_PROGRAMS)
  set(keys)
  set(shared_count 0)
  foreach(p IN LISTS programs)
    set(share OFF)
    if(VEKO_TEST_SHARING)
      _veko_test_can_share(${p} share)
    endif()
    if(NOT share)
      list(APPEND keys "alone")
      continue()
    endif()
    set(sig "")
    foreach(prop IN LISTS _VEKO_TEST_SHARED_PROPERTIES)
      get_target_property(v ${p} ${prop})
      if(prop STREQUAL "LINK_LIBRARIES")
        _veko_test_libraries(${p} v)
      endif()
      string(APPEND sig "${prop}=[${v}]")
    endforeach()
    get_target_property(any_includes ${p} VEKO_TEST_SHARE_INCLUDES)
    if(any_includes)
      string(APPEND sig "INCLUDE_DIRECTORIES=joined")
    else()
      get_target_property(v ${p} INCLUDE_DIRECTORIES)
      string(APPEND sig "INCLUDE_DIRECTORIES=[${v}]")
    endif()
    string(MD5 key "${sig}")
    list(APPEND keys ${key})
  endforeach()

  # Greedy, in the order the programs were added: a program joins the open group of its kind
  # unless a definition clashes, an include folder could hide a header, or the group is full.
  set(groups)
  foreach(p key IN ZIP_LISTS programs keys)
    if(key STREQUAL "alone")
      list(APPEND groups "g_${p}")
      set(g_${p}_members ${p})
      continue()
    endif()
    get_target_property(defs ${p} COMPILE_DEFINITIONS)
    if(NOT defs)
      set(defs)
    endif()
    get_target_property(srcs ${p} SOURCES)
    list(LENGTH srcs nsrc)
    get_target_property(incs ${p} INCLUDE_DIRECTORIES)
    if(NOT incs)
      set(incs)
    endif()
    set(g ${open_${key}})
    set(fits OFF)
    if(g)
      math(EXPR total "${${g}_sources} + ${nsrc}")
      set(fits ON)
      if(total GREATER VEKO_TEST_SHARED_SOURCES)
        set(fits OFF)
      endif()
      if(fits AND NOT "${incs}" STREQUAL "${${g}_incs}")
        if(NOT DEFINED libincs_${key})
          _veko_test_libraries(${p} libs)
          _veko_library_includes(libincs_${key} ${libs})
        endif()
        _veko_includes_join("${${g}_incs}" "${incs}" "${libincs_${key}}" joined)
        if(joined STREQUAL "NO")
          set(fits OFF)
        endif()
      endif()
      foreach(d IN LISTS defs)
        string(REGEX REPLACE "=.*" "" dname "${d}")
        foreach(other IN LISTS ${g}_defs)
          string(REGEX REPLACE "=.*" "" oname "${other}")
          if(dname STREQUAL oname AND NOT d STREQUAL other)
            set(fits OFF)
          endif()
        endforeach()
      endforeach()
    endif()
    if(NOT fits)
      set(g "g_${p}")
      list(APPEND groups ${g})
      set(open_${key} ${g})
      set(${g}_members)
      set(${g}_defs)
      set(${g}_sources 0)
      set(${g}_incs ${incs})
    elseif(NOT "${incs}" STREQUAL "${${g}_incs}")
      set(${g}_incs ${joined})
    endif()
    list(APPEND ${g}_members ${p})
    list(APPEND ${g}_defs ${defs})
    list(REMOVE_DUPLICATES ${g}_defs)
    math(EXPR ${g}_sources "${${g}_sources} + ${nsrc}")
  endforeach()

  foreach(g IN LISTS groups)
    set(members ${${g}_members})
    list(LENGTH members n)
    list(GET members 0 first)
    get_target_property(prefix ${first} VEKO_TEST_PREFIX)
    if(NOT prefix)
      set(prefix "")
    endif()
    if(n EQUAL 1)
      veko_test_build(${first})
      veko_discover_tests(${first} "${prefix}")
      continue()
    endif()
    # <folder>_shared<k>_tests, after the first member's folder prefix.
    string(REGEX REPLACE "_.*" "" area ${first})
    math(EXPR shared_count "${shared_count} + 1")
    set(program ${area}_shared${shared_count}_tests)
    set(sources)
    set(deps)
    foreach(m IN LISTS members)
      get_target_property(srcs ${m} SOURCES)
      get_target_property(dir ${m} SOURCE_DIR)
      foreach(src IN LISTS srcs)
        if(NOT IS_ABSOLUTE ${src})
          set(src ${dir}/${src})
        endif()
        list(APPEND sources ${src})
      endforeach()
      get_target_property(d ${m} MANUALLY_ADDED_DEPENDENCIES)
      if(d)
        list(APPEND deps ${d})
      endif()
      set_target_properties(${m} PROPERTIES EXCLUDE_FROM_ALL ON VEKO_TEST_SHARED_IN ${program})
    endforeach()
    add_executable(${program} ${sources})
    foreach(prop IN LISTS _VEKO_TEST_SHARED_PROPERTIES)
      get_target_property(v ${first} ${prop})
      if(prop STREQUAL "LINK_LIBRARIES")
        _veko_test_libraries(${first} v)
      endif()
      if(v)
        set_property(TARGET ${program} PROPERTY ${prop} "${v}")
      else()
        set_property(TARGET ${program} PROPERTY ${prop})
      endif()
    endforeach()
    set_property(TARGET ${program} PROPERTY COMPILE_DEFINITIONS "${${g}_defs}")
    set_property(TARGET ${program} PROPERTY INCLUDE_DIRECTORIES "${${g}_incs}")
    if(deps)
      list(REMOVE_DUPLICATES deps)
      add_dependencies(${program} ${deps})
    endif()
    set_property(TARGET ${program} PROPERTY VEKO_TEST_MEMBERS ${members})
    foreach(m IN LISTS members)
      veko_test_build(${m})
    endforeach()
    veko_test_build(${program})
    veko_discover_tests(${program} "${prefix}")
  endforeach()
endfunction()
