# The staged installation tree: <build>/stage/{bin,bin/Components,Cfg,log,Dump}, what ships.
# The demo and the tests run its programs.
set(VEKO_STAGE_DIR ${CMAKE_BINARY_DIR}/stage)
set(VEKO_STAGE_BIN ${VEKO_STAGE_DIR}/bin)
set(VEKO_STAGE_COMPONENTS ${VEKO_STAGE_BIN}/Components)
set(VEKO_STAGE_CFG ${VEKO_STAGE_DIR}/Cfg)
file(MAKE_DIRECTORY ${VEKO_STAGE_BIN} ${VEKO_STAGE_COMPONENTS} ${VEKO_STAGE_CFG}
     ${VEKO_STAGE_DIR}/log ${VEKO_STAGE_DIR}/Dump)

# The test installation tree: the staged components and Cfg seen through links, with the test
# components and component lists beside them, so that the staged tree holds only what ships.
set(VEKO_TEST_TREE ${CMAKE_BINARY_DIR}/tests/tree)
set(VEKO_TEST_BIN ${VEKO_TEST_TREE}/bin)
set(VEKO_TEST_COMPONENTS ${VEKO_TEST_BIN}/Components)
file(MAKE_DIRECTORY ${VEKO_TEST_COMPONENTS} ${VEKO_TEST_TREE}/log ${VEKO_TEST_TREE}/Dump)
file(CREATE_LINK ${VEKO_STAGE_CFG} ${VEKO_TEST_TREE}/Cfg SYMBOLIC)

# veko_test_tree_link(<entry>): a file or folder of the staged component folder, seen from the
# test tree's component folder as well.
function(veko_test_tree_link entry)
  file(CREATE_LINK ${VEKO_STAGE_COMPONENTS}/${entry} ${VEKO_TEST_COMPONENTS}/${entry} SYMBOLIC)
endfunction()

# The trade front's test key pair, made once per build tree by vkfrontkey (simulators/): the
# private half lives only here, never under stage/ or in Cfg/; the trader API library embeds the
# public half. With an operator's public key embedded instead, no pair is made and the tests that
# need it skip.
set(VEKO_TRADE_FRONT_PUBLIC_KEY "" CACHE FILEPATH
    "An operator's trade-front public key (140-byte PKCS #1 DER) to embed in place of the test key")
set(VEKO_FRONT_TEST_KEY_DIR ${CMAKE_BINARY_DIR}/tests/trade-front)
set(VEKO_FRONT_TEST_KEY_PEM ${VEKO_FRONT_TEST_KEY_DIR}/front_key.pem)
set(VEKO_FRONT_TEST_KEY_DER ${VEKO_FRONT_TEST_KEY_DIR}/front_key.der)
if(VEKO_TRADE_FRONT_PUBLIC_KEY)
  set(VEKO_FRONT_TEST_KEY_MADE OFF)
else()
  set(VEKO_FRONT_TEST_KEY_MADE ON)
endif()

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${VEKO_STAGE_BIN})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${VEKO_STAGE_BIN})
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_BUILD_RPATH "$ORIGIN;$ORIGIN/..;$ORIGIN/../..")

# veko_test_properties(<var> [FULL_STACKS]): the test properties every test gets: the staged
# tree and, in the sanitizer build, the leak checker's skips of outside libraries, and
# allocations too large to make failing as they do without the sanitizer (null, not a stop), so
# that the tests of those paths run. FULL_STACKS unwinds every allocation in full (slow), for
# tests whose outside libraries are built without frame pointers, so that the skips can tell
# their allocations from ours.
function(veko_test_properties var)
  cmake_parse_arguments(ARG "FULL_STACKS" "" "" ${ARGN})
  set(_properties ENVIRONMENT "VEKO_STAGE_DIR=${VEKO_STAGE_DIR}")
  if(VEKO_SANITIZE_ADDRESS)
    # The runtime reads its common options from LSAN_OPTIONS too; one variable keeps the
    # property a single value, which the test discovery can pass on.
    set(_options "suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan-outside-libraries.supp:print_suppressions=0")
    string(APPEND _options ":allocator_may_return_null=1")
    # The leak checker's own record of dynamic TLS goes wrong for libraries whose TLS glibc
    # placed in static TLS, and its scan then crashes at exit; without it, dynamic TLS blocks
    # are plain heap blocks reached from each thread's own TLS.
    string(APPEND _options ":intercept_tls_get_addr=0")
    if(ARG_FULL_STACKS)
      string(APPEND _options ":fast_unwind_on_malloc=0")
    endif()
    list(APPEND _properties ENVIRONMENT_MODIFICATION "LSAN_OPTIONS=set:${_options}")
  endif()
  set(${var} ${_properties} PARENT_SCOPE)
endfunction()

# veko_add_tests(<name> DIR <tests folder> [PREFIX <test name prefix>] LIBS <libs...>)
# One GoogleTest executable per test folder; its tests are discovered when ctest runs. The
# program is finished at the end of the configuration (veko_finish_test_programs), after every
# folder has added its libraries, paths and dependencies to it.
function(veko_add_tests name)
  cmake_parse_arguments(ARG "" "DIR;PREFIX" "LIBS;SOURCES" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  list(APPEND _srcs ${ARG_SOURCES})
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    VEKO_TEST_PREFIX "${ARG_PREFIX}")
  # A program with the controls' objects takes no controls' shared library through a library it
  # links as well (outside/trade/CMakeLists.txt).
  if("zrctrls_impl" IN_LIST ARG_LIBS)
    set_target_properties(${name} PROPERTIES VEKO_CONTROLS_OBJECTS ON)
  endif()
  # A folder whose tests need a process of their own program sets VEKO_TEST_OWN_PROCESS.
  if(VEKO_TEST_OWN_PROCESS)
    set_target_properties(${name} PROPERTIES VEKO_TEST_OWN_PROCESS ON)
  endif()
  # A folder whose programs may share with others that include other folders sets
  # VEKO_TEST_SHARE_INCLUDES (veko_finish_test_programs checks that no header is hidden).
  if(VEKO_TEST_SHARE_INCLUDES)
    set_target_properties(${name} PROPERTIES VEKO_TEST_SHARE_INCLUDES ON)
  endif()
  get_property(_pending GLOBAL PROPERTY VEKO_TEST_PROGRAMS)
  if(NOT _pending)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL veko_finish_test_programs)
  endif()
  set_property(GLOBAL APPEND PROPERTY VEKO_TEST_PROGRAMS ${name})
endfunction()

# veko_discover_tests(<program> <prefix>): the program's tests, run from the tests folder.
function(veko_discover_tests program prefix)
  veko_test_properties(_properties)
  gtest_discover_tests(${program} DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${prefix}"
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES ${_properties})
endfunction()

# veko_add_test_folders(<prefix> <folder> LIBS ...): every sub-folder of <folder>/tests
# holding .cpp files becomes <prefix>_<sub>_tests, unless it brings its own CMakeLists.txt.
function(veko_add_test_folders prefix folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  veko_add_tests(${prefix}_tests DIR ${folder}/tests LIBS ${ARG_LIBS})
  file(GLOB _subs LIST_DIRECTORIES true ${folder}/tests/*)
  foreach(_sub ${_subs})
    if(IS_DIRECTORY ${_sub})
      get_filename_component(_n ${_sub} NAME)
      if(EXISTS ${_sub}/CMakeLists.txt)
        add_subdirectory(${_sub})
      else()
        veko_add_tests(${prefix}_${_n}_tests DIR ${_sub} LIBS ${ARG_LIBS})
      endif()
    endif()
  endforeach()
endfunction()

# Static libraries linked into components keep their symbols private to each component.
function(veko_hidden target)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()
