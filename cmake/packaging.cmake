# Installation and packages: for Linux a Debian package with the stripped converter, checker and
# site builder,
# their gzipped manual pages, the copyright, changelog, a user's README and the example site,
# the C++ runtime shared (cmake --preset deb); for Windows a zip with one top-level folder
# holding the three programs, a README for Windows users, their manuals as web pages written for
# Windows, the licence and the example site with a batch file that converts it on a
# double-click, every text file with CR LF line ends.
include(GNUInstallDirs)

# The checker and the site builder are built with the converter, so that an install works after
# building only the converter, as the README's first command does.
add_dependencies(vuq2html vuq2html-check vuq2html-site)

# Until whoever publishes a release sets the maintainer, packages carry a placeholder address;
# CI reads VUQ_PACKAGE_MAINTAINER_IS_PLACEHOLDER from the cache to know.
set(placeholder "The vuq2html developers <nobody@localhost>")
set(VUQ_PACKAGE_MAINTAINER ${placeholder}
    CACHE STRING "Name and address of whoever publishes the packages")
if(VUQ_PACKAGE_MAINTAINER STREQUAL placeholder)
  set(VUQ_PACKAGE_MAINTAINER_IS_PLACEHOLDER ON CACHE INTERNAL "")
else()
  set(VUQ_PACKAGE_MAINTAINER_IS_PLACEHOLDER OFF CACHE INTERNAL "")
endif()

set(CPACK_PACKAGE_NAME vuq2html)
set(CPACK_PACKAGE_VENDOR "The vuq2html developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/packaging/debian/description.txt)
set(CPACK_PACKAGE_CONTACT ${VUQ_PACKAGE_MAINTAINER})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(staging ${PROJECT_BINARY_DIR}/windows-package)
  set(crlf_copy ${PROJECT_SOURCE_DIR}/cmake/crlf_copy.cmake)
  # README.txt and the manuals, written for Windows users, carry the version.
  set(windows_documents README.txt vuq2html.html vuq2html-check.html vuq2html-site.html)
  foreach(document IN LISTS windows_documents)
    configure_file(packaging/windows/${document} ${PROJECT_BINARY_DIR}/windows/${document} @ONLY)
  endforeach()
  set(package_commands COMMAND ${CMAKE_COMMAND} -E rm -rf ${staging})
  # The example site gets the Windows README as README.txt (a file without an extension asks
  # which program should open it) and the batch file that converts it on a double-click.
  foreach(pair IN ITEMS "${PROJECT_BINARY_DIR}/windows/README.txt|README.txt"
                        "${PROJECT_BINARY_DIR}/windows/vuq2html.html|vuq2html.html"
                        "${PROJECT_BINARY_DIR}/windows/vuq2html-check.html|vuq2html-check.html"
                        "${PROJECT_BINARY_DIR}/windows/vuq2html-site.html|vuq2html-site.html"
                        "${PROJECT_SOURCE_DIR}/LICENSE|LICENSE.txt"
                        "${PROJECT_SOURCE_DIR}/examples|examples"
                        "${PROJECT_SOURCE_DIR}/packaging/windows/examples-README.txt|examples/README.txt"
                        "${PROJECT_SOURCE_DIR}/packaging/windows/convert-here.bat|examples/convert-here.bat")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    list(APPEND package_commands COMMAND ${CMAKE_COMMAND} -DSOURCE=${from}
         -DDESTINATION=${staging}/${to} -P ${crlf_copy})
  endforeach()
  list(APPEND package_commands COMMAND ${CMAKE_COMMAND} -E rm -f ${staging}/examples/README)
  add_custom_target(windows_package_files ALL ${package_commands}
                    DEPENDS packaging/windows/README.txt packaging/windows/vuq2html.html
                            packaging/windows/vuq2html-check.html
                            packaging/windows/vuq2html-site.html
                            packaging/windows/examples-README.txt
                            packaging/windows/convert-here.bat LICENSE
                    COMMENT "Laying out the Windows package's text files" VERBATIM)
  add_dependencies(vuq2html windows_package_files)
  install(TARGETS vuq2html vuq2html-check vuq2html-site RUNTIME DESTINATION .)
  install(DIRECTORY ${staging}/ DESTINATION . PATTERN "HTML" EXCLUDE)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x86_64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  # The changelog's first entry must be this version's.
  file(STRINGS packaging/debian/changelog.in changelog_top LIMIT_COUNT 1)
  if(NOT changelog_top MATCHES "^vuq2html \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/debian/changelog.in has no entry for ${PROJECT_VERSION}")
  endif()
  configure_file(packaging/debian/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
  find_program(GZIP_PROGRAM gzip REQUIRED)
  add_custom_command(
      OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
      COMMAND ${GZIP_PROGRAM} -9n -c ${PROJECT_BINARY_DIR}/changelog
              > ${PROJECT_BINARY_DIR}/changelog.gz
      DEPENDS ${PROJECT_BINARY_DIR}/changelog
      COMMENT "Compressing the changelog" VERBATIM)
  add_custom_target(compressed_documents ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
  # Built with the program, so that an install works after building only the program.
  add_dependencies(vuq2html compressed_documents)

  install(TARGETS vuq2html vuq2html-check vuq2html-site RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES packaging/debian/copyright ${PROJECT_BINARY_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The manual pages and the user's README name the documentation folder of the prefix they are
  # installed to, which is known only then; the same step removes the programs' .comment.
  install(CODE "set(VUQ_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
    set(VUQ_WORK_DIR \"${PROJECT_BINARY_DIR}/installed-documents\")
    set(VUQ_OBJCOPY \"${CMAKE_OBJCOPY}\")
    set(VUQ_GZIP \"${GZIP_PROGRAM}\")
    set(VUQ_PROGRAMS \"$<TARGET_FILE_NAME:vuq2html>;$<TARGET_FILE_NAME:vuq2html-check>;$<TARGET_FILE_NAME:vuq2html-site>\")
    set(VUQ_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    set(VUQ_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
    set(VUQ_DOCDIR \"${CMAKE_INSTALL_DOCDIR}\")")
  install(SCRIPT cmake/install_documents.cmake)
  install(DIRECTORY examples DESTINATION ${CMAKE_INSTALL_DOCDIR} PATTERN "HTML" EXCLUDE)

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION text)
  # Its dependencies, libstdc++ among them, as dpkg-shlibdeps finds them in the programs.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The package links the C++ runtime shared, as Debian's own packages do: cpack refuses a
  # build that links it in (cmake --preset deb configures one that does not).
  set(CPACK_VUQ_STATIC_RUNTIME ${VUQ_STATIC_RUNTIME})
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_project.cmake)
  # lintian's false finding of unfortified programs, overridden where Debian keeps overrides.
  set(CPACK_VUQ_LINTIAN_OVERRIDES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides)
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack_lintian_overrides.cmake)
  # Directories the package shares with the system belong to root, as dpkg expects.
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()
include(CPack)
