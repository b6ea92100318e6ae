# The Debian package: `cpack -G DEB` in a build folder configured with
# -DCMAKE_INSTALL_PREFIX=/usr (scripts/package does it all) makes
# pmzelk_VERSION-RELEASE_ARCH.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pmzelk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PMZELK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tubes that attract one another and paint trails")
set(CPACK_PACKAGE_DESCRIPTION
    "N Body problem for PM: a random pattern of 2 to 30 tubes attract one
another under an integer force law. Every frame each tube is drawn as a
filled, outlined shape that grows as it comes nearer to the viewer, and
nothing is erased, so the moving shapes paint tube-like trails.
.
It runs in a window of its own, as the desktop's live wallpaper, or as a
screen saver for XScreenSaver (pmzelk-xscreensaver adds it to a user's
list) and xsecurelock (XSECURELOCK_SAVER=saver_pmzelk).")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${PMZELK_DEBIAN_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://pmzelk.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL draws the window's frame on Wayland through libdecor's plugin;
# pmzelk-xscreensaver serves XScreenSaver; sway is a Wayland desktop the
# program runs on.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libdecor-0-plugin-1-cairo, xscreensaver")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "sway")
# The programs are stripped as they are packed. Their debug information
# stays in the build's own copies, which keep the same build ids
# (scripts/package saves it beside the package); CPack's own debug package
# is not a package lintian passes.
set(CPACK_STRIP_FILES ON)
# Files 0644 and folders 0755 whatever the umask of the one who builds.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
