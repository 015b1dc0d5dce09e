# vuq_embedded_files(<source> BASE <folder> HEADER <include> TYPE <struct> FUNCTION <name>
#                    FILES <path>...)
# Makes <source>, in the build folder, hold the named files below <folder> (see
# embed_files.cmake), and makes it again whenever one of them changes. Each file is named: a new
# one in the folder is not taken until it is listed.
function(vuq_embedded_files source)
  cmake_parse_arguments(PARSE_ARGV 1 embed "" "BASE;HEADER;TYPE;FUNCTION" "FILES")
  set(inputs)
  foreach(path IN LISTS embed_FILES)
    list(APPEND inputs ${embed_BASE}/${path})
  endforeach()
  set(script ${PROJECT_SOURCE_DIR}/cmake/embed_files.cmake)
  add_custom_command(
    OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DBASE=${embed_BASE} -DOUTPUT=${source} -DHEADER=${embed_HEADER}
            -DTYPE=${embed_TYPE} -DFUNCTION=${embed_FUNCTION} -P ${script} ${embed_FILES}
    DEPENDS ${inputs} ${script}
    COMMENT "Embedding ${embed_BASE}"
    VERBATIM)
endfunction()
