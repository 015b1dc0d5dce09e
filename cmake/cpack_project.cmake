# Read by cpack for each generator. A Debian package links the C++ runtime shared, as Debian's
# own packages do, so that the system's libstdc++, and its security fixes, serve the programs.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_VUQ_STATIC_RUNTIME)
  message(FATAL_ERROR "This build links the C++ runtime into the programs, which a Debian "
                      "package does not: make the package from a build configured with "
                      "-DVUQ_STATIC_RUNTIME=OFF, as cmake --preset deb does (README, Install).")
endif()
