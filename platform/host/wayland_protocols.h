// The generated client code of the protocols the Wayland wallpaper speaks
// besides the core one (wayland_protocols.cmake).
#pragma once

#include <wayland-client.h>

#include "fractional-scale-v1-client.h"
#include "viewporter-client.h"
#include "xdg-output-unstable-v1-client.h"

// layer-shell names an argument `namespace`, which C++ keeps for itself.
#define namespace namespace_
#include "wlr-layer-shell-unstable-v1-client.h"
#undef namespace
