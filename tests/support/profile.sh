# Profiles for the tests that look at the picture on the real screen.
# Sourced by the test scripts.

# busy_profile FILE: settings of 30 tubes (where the defaults give 2 to 6,
# whose pattern may stay in one part of the screen for a minute) on a blue
# background, so that a monitor lit is one that shows the picture, and every
# monitor soon has tubes moving on it. The rest are the defaults.
busy_profile() {
    local blue=01000000 thirty=1e00
    {
        echo "[PM Zelk!]"
        echo "PMZELK!=200029000300${blue}5a00${thirty}${thirty}64006400100001000100000000000000000000000100000000000100"
    } >"$1"
}

# shows_picture PNG: true when the image holds a pel of busy_profile's
# background (pure blue): a compositor's own empty output (black, or sway's
# grey) has none.
shows_picture() {
    [ "$(convert "$1" -fill black +opaque '#0000ff' -format '%[fx:maxima>0]' info: 2>/dev/null)" = 1 ]
}
