# The Debian package: `cpack -G DEB` in the build tree after a build (or the
# `package` target) makes nerak_<version>_<arch>.deb with nerak and the passes in
# /usr/bin, the bundled headers, library records and configuration, and the
# manual pages.  The passes are linked statically where the toolchain can;
# nerak needs the C and C++ runtime.
# Installing (and so cpack) takes what the build made and builds nothing:
# the package test then cannot relink the programs that the tests beside it
# are running.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nerak)
# The version is nerak's own (nerak/version.h).
file(STRINGS ${CMAKE_SOURCE_DIR}/nerak/version.h version_line REGEX "nerak_version\\[\\] = ")
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" CPACK_PACKAGE_VERSION "${version_line}")
set(CPACK_PACKAGE_CONTACT "Nerak developers <nerak@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "checker for DOS-era and portable C source code")
set(CPACK_PACKAGE_DESCRIPTION
    "Nerak finds errors, portability problems and suspicious constructs in C source code without compiling it: a full ANSI preprocessor, a parser for ANSI C with the DOS compiler keywords, type, usage, control-flow and printf-format checks in one file (pass1), and checks across the modules of a program (pass2).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
set(CPACK_STRIP_FILES ON)
include(CPack)
