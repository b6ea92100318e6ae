# The Wayland wallpaper (wayland.h), and its protocols: client code
# generated at build time by wayland-scanner, from the system's
# wayland-protocols and, for layer-shell, which Debian does not package,
# from our copy in protocols/.
target_sources(pm_host PRIVATE wayland_driver.cpp wayland_input.cpp wayland_output.cpp wayland_scale.cpp
                               wayland_shm.cpp)

find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::WAYLAND_CLIENT)
    pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
endif()
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)

set(pm_wayland_protocols
    ${CMAKE_CURRENT_SOURCE_DIR}/protocols/wlr-layer-shell-unstable-v1.xml
    ${WAYLAND_PROTOCOLS_DIR}/stable/xdg-shell/xdg-shell.xml
    ${WAYLAND_PROTOCOLS_DIR}/unstable/xdg-output/xdg-output-unstable-v1.xml
    ${WAYLAND_PROTOCOLS_DIR}/stable/viewporter/viewporter.xml
    ${WAYLAND_PROTOCOLS_DIR}/staging/fractional-scale/fractional-scale-v1.xml)
set(pm_wayland_generated ${CMAKE_CURRENT_BINARY_DIR}/wayland)
file(MAKE_DIRECTORY ${pm_wayland_generated})
foreach(xml ${pm_wayland_protocols})
    get_filename_component(name ${xml} NAME_WE)
    add_custom_command(
        OUTPUT ${pm_wayland_generated}/${name}-client.h ${pm_wayland_generated}/${name}.c
        COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${pm_wayland_generated}/${name}-client.h
        COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${pm_wayland_generated}/${name}.c
        DEPENDS ${xml}
        VERBATIM)
    target_sources(pm_host PRIVATE ${pm_wayland_generated}/${name}-client.h ${pm_wayland_generated}/${name}.c)
endforeach()
target_include_directories(pm_host PRIVATE ${pm_wayland_generated})
target_link_libraries(pm_host PRIVATE PkgConfig::WAYLAND_CLIENT)
