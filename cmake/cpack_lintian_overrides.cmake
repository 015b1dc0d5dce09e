# Run by cpack once it has installed the package's files into its staging folder, before it
# packs them: a Debian package carries its lintian overrides in /usr/share/lintian/overrides/,
# which an install made with cmake --install has no use for.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(folder "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides")
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${CPACK_VUQ_LINTIAN_OVERRIDES}" "${folder}/${CPACK_PACKAGE_NAME}")
  file(CHMOD "${folder}/${CPACK_PACKAGE_NAME}"
       PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
