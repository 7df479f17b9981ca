# The linker. lld links a test program in half bfd's time, and the tree links some five hundred
# programs and libraries. lld lays code out on pages of its own only when asked (bfd always
# does; the module loader's tests build a probe library that relies on it), and runs on one
# thread: the build runs several links at once, and what counts is CPU time. A linker the
# compiler cannot run (not installed, an unknown name) leaves the compiler's default linker,
# which builds the tree as well.
#
# Programs and libraries keep their debug information compressed: it is three quarters of each
# test program, and a build folder holds some three hundred of them. zstd costs the link little;
# lld 14 has only zlib.
set(VEKO_LINKER "lld" CACHE STRING
  "The linker: lld, bfd or another name -fuse-ld takes; empty for the compiler's default")
include(CheckLinkerFlag)

# _veko_linker_runs(<name> <out var> <options...>): ON when a program links with the options.
function(_veko_linker_runs name out)
  string(MAKE_C_IDENTIFIER "VEKO_LINKER_${name}" check)
  check_linker_flag(CXX "${ARGN}" ${check})
  set(${out} ${${check}} PARENT_SCOPE)
endfunction()

set(_veko_link_options)
if(VEKO_LINKER STREQUAL "lld")
  set(_veko_link_options -fuse-ld=lld LINKER:-z,separate-code LINKER:--threads=1)
elseif(VEKO_LINKER)
  set(_veko_link_options -fuse-ld=${VEKO_LINKER})
endif()
set(_veko_linker_name "${VEKO_LINKER}")
if(_veko_link_options)
  _veko_linker_runs("${_veko_linker_name}_runs" _runs ${_veko_link_options})
  if(NOT _runs)
    message(WARNING "The linker '${VEKO_LINKER}' does not run here; linking with the compiler's default")
    set(_veko_link_options)
    set(_veko_linker_name "")
  endif()
endif()
foreach(_compression zstd zlib)
  _veko_linker_runs("${_veko_linker_name}_${_compression}" _runs ${_veko_link_options}
    LINKER:--compress-debug-sections=${_compression})
  if(_runs)
    list(APPEND _veko_link_options LINKER:--compress-debug-sections=${_compression})
    break()
  endif()
endforeach()
add_link_options(${_veko_link_options})
