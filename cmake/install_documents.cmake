# Run by the install (cmake --install, or cpack, which installs below DESTDIR), after the
# programs are in place, because what it does depends on the prefix given then, not on the one
# the build was configured with:
# - removes the .comment section from the installed programs (the compilers' names, which
#   strip leaves in),
# - makes the manual pages and the user's README name the documentation folder they are
#   installed to (the sources name Debian's, /usr/share/doc/vuq2html), and installs them,
#   gzipped with -9n as Debian does: the manual pages always, the README when it is over 4 KB.
# Files installed here are listed in install_manifest.txt like any other.
# Set by packaging.cmake: VUQ_SOURCE_DIR, VUQ_WORK_DIR, VUQ_OBJCOPY, VUQ_GZIP, VUQ_PROGRAMS
# (file names), VUQ_BINDIR, VUQ_MANDIR, VUQ_DOCDIR (as GNUInstallDirs gives them).

function(absolute_below_prefix out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
absolute_below_prefix(bindir "${VUQ_BINDIR}")
absolute_below_prefix(mandir "${VUQ_MANDIR}")
absolute_below_prefix(docdir "${VUQ_DOCDIR}")
string(REGEX REPLACE "/+$" "" docdir "${docdir}")

if(VUQ_OBJCOPY)
  foreach(program IN LISTS VUQ_PROGRAMS)
    execute_process(COMMAND ${VUQ_OBJCOPY} --remove-section .comment
                            "$ENV{DESTDIR}${bindir}/${program}"
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()

# As a manual page shows it: a backslash and a hyphen escaped.
string(REPLACE "\\" "\\e" docdir_roff "${docdir}")
string(REPLACE "-" "\\-" docdir_roff "${docdir_roff}")

file(MAKE_DIRECTORY "${VUQ_WORK_DIR}")
# FILE is the source, relative to the source folder; DESTINATION the folder it goes to; WITH
# what stands for the documentation folder in it. Gzipped always or when over 4 KB.
function(install_for_prefix file destination with gzip)
  file(READ "${VUQ_SOURCE_DIR}/${file}" text)
  string(REPLACE "/usr/share/doc/vuq2html" "${with}" text "${text}")
  get_filename_component(name "${file}" NAME)
  set(made "${VUQ_WORK_DIR}/${name}")
  file(WRITE "${made}" "${text}")
  file(SIZE "${made}" size)
  if(gzip STREQUAL "ALWAYS" OR size GREATER 4096)
    execute_process(COMMAND ${VUQ_GZIP} -9n -c "${made}" OUTPUT_FILE "${made}.gz"
                    COMMAND_ERROR_IS_FATAL ANY)
    set(made "${made}.gz")
  endif()
  file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${made}")
  # file(INSTALL) lists what it installed in this variable, for install_manifest.txt.
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

install_for_prefix(doc/vuq2html.1 "${mandir}/man1" "${docdir_roff}" ALWAYS)
install_for_prefix(doc/vuq2html-check.1 "${mandir}/man1" "${docdir_roff}" ALWAYS)
install_for_prefix(doc/vuq2html-site.1 "${mandir}/man1" "${docdir_roff}" ALWAYS)
install_for_prefix(packaging/debian/README "${docdir}" "${docdir}" OVER_4_KB)
