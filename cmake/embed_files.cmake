# Writes a C++ source that holds files' paths and bytes, so that a program carries them in itself.
# Run as a script, the files' paths below BASE after the script's name:
#   cmake -DBASE=<folder> -DOUTPUT=<source> -DHEADER=<include> -DTYPE=<struct> -DFUNCTION=<name>
#         -P embed_files.cmake <path>...
# The source defines `const std::vector<TYPE>& FUNCTION()` in namespace vuq, declared in HEADER;
# TYPE is built from {path, bytes}, two std::string_view. The bytes are read as they are, so any
# file can be held, a picture as well as text.
cmake_minimum_required(VERSION 3.25)

# The arguments after the script's name: cmake leaves them to the script.
set(paths)
set(first_path -1)
math(EXPR last_argument "${CMAKE_ARGC} - 1")
foreach(index RANGE ${last_argument})
  if(CMAKE_ARGV${index} STREQUAL "-P" AND first_path EQUAL -1)
    math(EXPR first_path "${index} + 2")
  elseif(first_path GREATER -1 AND index GREATER_EQUAL first_path)
    list(APPEND paths "${CMAKE_ARGV${index}}")
  endif()
endforeach()
if(NOT paths)
  message(FATAL_ERROR "embed_files.cmake: no file to embed")
endif()

set(arrays "")
set(entries "")
set(number 0)
foreach(path IN LISTS paths)
  file(READ "${BASE}/${path}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  if(size EQUAL 0)
    string(APPEND entries "      {\"${path}\", {}},\n")
  else()
    # Character literals, sixteen to a line: an array has no length limit, as a string literal
    # has in some compilers.
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    string(REPEAT "'.x..'," 16 line)
    string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
    string(APPEND arrays "// ${path}\nconstexpr char kFile${number}[] = {\n    ${bytes}};\n")
    string(APPEND entries "      {\"${path}\", {kFile${number}, ${size}}},\n")
  endif()
  math(EXPR number "${number} + 1")
endforeach()

set(source "// Made by cmake/embed_files.cmake from the files below ${BASE}: edit those instead.
#include \"${HEADER}\"

namespace vuq {
namespace {

${arrays}
}  // namespace

const std::vector<${TYPE}>& ${FUNCTION}() {
  static const std::vector<${TYPE}> files{
${entries}  };
  return files;
}

}  // namespace vuq
")
file(WRITE "${OUTPUT}" "${source}")
