# AddressSanitizer and UndefinedBehaviorSanitizer for every target, where the compiler and its
# runtime know them. Every finding ends the program, so a test cannot pass over one.
include(CheckCXXSourceCompiles)

set(VUQ_SANITIZER_FLAGS -fsanitize=address,undefined)
set(CMAKE_REQUIRED_FLAGS "-fsanitize=address,undefined -fno-sanitize-recover=all")
set(CMAKE_REQUIRED_LINK_OPTIONS ${VUQ_SANITIZER_FLAGS})
check_cxx_source_compiles("int main() { return 0; }" VUQ_HAVE_SANITIZERS)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)

if(VUQ_HAVE_SANITIZERS)
  # The library's own checks too: an index past the end of a std::array or std::vector ends
  # the program, as a pointer past an allocation does under AddressSanitizer.
  add_compile_options(${VUQ_SANITIZER_FLAGS} -fno-sanitize-recover=all -fno-omit-frame-pointer
                      -D_GLIBCXX_ASSERTIONS)
  add_link_options(${VUQ_SANITIZER_FLAGS})
else()
  message(WARNING "${CMAKE_CXX_COMPILER_ID} cannot build with -fsanitize=address,undefined: "
                  "building without the sanitizers")
endif()
