# For the tests of the screen savers, which run no saver as root: sourced by a
# test script, `unprivileged SCRIPT PROGRAM...` copies the programs and the
# test (with the Xvfb helpers) into a scratch folder, hands it to nobody when
# the test runs as root, and runs the test there again as that user with
# HOME in the folder and `--inside WORK BIN...` for arguments; then removes
# the folder and exits with the test's status.
unprivileged() {
    local script="$1"
    shift
    local here work status=0
    here="$(cd "$(dirname "$script")" && pwd)"
    work=$(mktemp -d)
    mkdir -p "$work/bin" "$work/test/dist" "$work/test/support" "$work/home"
    local copies=()
    for p in "$@"; do
        cp "$p" "$work/bin/"
        copies+=("$work/bin/$(basename "$p")")
    done
    cp "$script" "$work/test/dist/"
    cp "$here/../support/"*.sh "$here/../support/"*.supp "$work/test/support/"
    local as=()
    if [ "$(id -u)" -eq 0 ]; then
        chown -R 65534:65534 "$work"
        as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
    HOME="$work/home" "${as[@]}" bash "$work/test/dist/$(basename "$script")" --inside "$work" \
        "${copies[@]}" || status=$?
    rm -rf "$work"
    exit "$status"
}
