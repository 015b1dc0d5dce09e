# vuq_hardening: Release builds hardened the way Debian builds its own packages, wherever the
# toolchain supports it: a position-independent executable, the strong stack protector,
# fortified library calls, and relocations made read-only and bound at start-up. The sanitizer
# and fuzzing builds carry checks of their own instead, and get an empty target.
add_library(vuq_hardening INTERFACE)
if(MSVC OR VUQ_SANITIZE OR VUQ_FUZZ)
  return()
endif()

include(CheckPIESupported)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# The array's address escapes, so the check program needs the guard and its runtime.
set(CMAKE_REQUIRED_FLAGS "-O2 -fstack-protector-strong")
set(CMAKE_REQUIRED_LINK_OPTIONS -fstack-protector-strong)
check_cxx_source_compiles("#include <cstdio>
  int main(int argc, char** argv) { char b[64]; std::snprintf(b, sizeof b, \"%s\", argv[0]);
    return b[argc]; }" VUQ_HAVE_STACK_PROTECTOR)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
set(CMAKE_REQUIRED_FLAGS "-O2 -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2")
check_cxx_source_compiles("#include <cstring>
  int main(int argc, char**) { char b[8]; std::memset(b, argc, sizeof b); return b[0]; }"
  VUQ_HAVE_FORTIFY_SOURCE)
unset(CMAKE_REQUIRED_FLAGS)
check_linker_flag(CXX "LINKER:-z,relro,-z,now" VUQ_HAVE_RELRO_NOW)

set(optimized $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
if(VUQ_HAVE_STACK_PROTECTOR)
  target_compile_options(vuq_hardening INTERFACE $<${optimized}:-fstack-protector-strong>)
  target_link_options(vuq_hardening INTERFACE $<${optimized}:-fstack-protector-strong>)
endif()
if(VUQ_HAVE_FORTIFY_SOURCE)
  target_compile_options(vuq_hardening INTERFACE $<${optimized}:-U_FORTIFY_SOURCE>
                         $<${optimized}:-D_FORTIFY_SOURCE=2>)
endif()
if(VUQ_HAVE_RELRO_NOW)
  target_link_options(vuq_hardening INTERFACE $<${optimized}:LINKER:-z,relro,-z,now>)
endif()
