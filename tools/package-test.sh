#!/usr/bin/env bash
# Builds the Debian package from the existing build folder and tries it the way
# a user would: lintian, desktop-file-validate and appstreamcli on it; install
# with apt-get; the converter's --version and a short conversion from /usr/bin;
# the window program started from the installed desktop entry's Exec line under
# a virtual X server (the clip shows, the window closes cleanly); then
# apt-get remove, after which no file of the package may be left.
#   tools/package-test.sh [BUILD_FOLDER]     (default build; needs root)
# Installs into /usr for real: it removes the package again whatever happens.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
[ "$(id -u)" -eq 0 ] || { echo "package-test.sh installs a package: run it as root" >&2; exit 1; }
for tool in cpack lintian desktop-file-validate appstreamcli Xvfb xdotool import ffprobe; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (tools/install-deps.sh installs it)"; exit 1; }
done

source tools/xvfb-session.sh
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=600 "$@"; }
installed() { dpkg-query -W -f='${Status}' framewright 2>/dev/null | grep -q 'install ok installed'; }
# Whatever happens the package leaves again; then the session's own cleanup runs.
remove_package() { if installed; then apt_get remove framewright >/dev/null 2>&1; fi; }
trap 'rc=$?; set +e; remove_package; (exit $rc); cleanup' EXIT
remove_package  # left by an interrupted run

# What the package carries, up to date (cpack itself neither re-configures nor builds these).
cmake --build "$build" --target Framewright framewright-cli fw_help fw_package_files fw_libav_needs >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; fail "build"; }
rm -f "$build"/framewright_*.deb
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$build"/framewright_*_amd64.deb)
echo "built $(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"

# Nothing of the installer's layout: no uninstaller, no LibAV folder, no FFmpeg or Qt inside.
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for unwanted in purge0000 FramewrightSetup LibAV 'libav[a-z]*\.so' 'libQt' Setup.ini; do
  ! grep -q "$unwanted" <<<"$contents" || fail "the package carries $unwanted"
done

lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian reports errors"; }
grep -v "root privileges" "$work/lintian.log" || true
echo "lintian: $(grep -c '^E:' "$work/lintian.log" || true) errors, $(grep -c '^W:' "$work/lintian.log" || true) warnings"

# What is on the disk before, to compare with what is left after removing.
snapshot() { find /usr /etc /opt /var/lib/dpkg/info -xdev 2>/dev/null | grep -v -e '/__pycache__' \
  -e '^/usr/share/applications/mimeinfo.cache$' -e '^/usr/share/icons/hicolor/icon-theme.cache$' | sort; }
snapshot >"$work/before"

apt_get install "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install"; }
installed || fail "not installed"
echo "installed"

desktop=/usr/share/applications/org.example.Framewright.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net /usr/share/metainfo/org.example.Framewright.metainfo.xml >"$work/appstream.log" ||
  { cat "$work/appstream.log"; fail "appstreamcli validate"; }
echo "desktop entry and AppStream data valid"
for size in 16x16 32x32 48x48 64x64 128x128 256x256 scalable; do
  ls /usr/share/icons/hicolor/$size/apps/framewright.* >/dev/null || fail "no $size icon"
done
man -w framewright framewright-cli >/dev/null || fail "no manual page"

# From /usr/bin, with the system's FFmpeg, and a home of its own.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"
clip="$work/clip.mp4"
cp samples/sample.mp4 "$clip"
[ "$(command -v framewright-cli)" = /usr/bin/framewright-cli ] || fail "framewright-cli is not the installed one"
version=$(framewright-cli --version)
[ "$version" = "framewright-cli $(dpkg-query -W -f='${Version}' framewright)" ] || fail "--version says '$version'"
echo "$version"
framewright-cli convert "$clip" --end 2 --ips 5 --quiet -o "$work/out.gif" >"$work/cli.log" 2>&1 ||
  { cat "$work/cli.log"; fail "conversion"; }
frames=$(ffprobe -v error -count_frames -show_entries stream=nb_read_frames -of csv=p=0 "$work/out.gif")
[ "$frames" -ge 10 ] || fail "the GIF has $frames frames"
echo "converted: $frames frames"

# The window program, as the applications menu starts it: Exec with %F given the clip.
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | head -n1)
read -r -a command <<<"${exec_line//%F/$clip}"
[ "$(command -v "${command[0]}")" = /usr/bin/framewright ] || fail "Exec does not start /usr/bin/framewright"
start_xvfb
QT_QPA_PLATFORM=xcb "${command[@]}" >"$work/program.log" 2>&1 &
app_pid=$!
window=$(find_window Framewright 805 546 60) || fail "no main window"
eval "$(xdotool getwindowgeometry --shell "$window")"
black=$(head -c $((478 * 319 * 3)) /dev/zero | md5sum | cut -d' ' -f1)
snap() { import -display "$DISPLAY" -window root -crop "478x319+$((X + 24))+$((Y + 84))" +repage rgb:- 2>/dev/null |
  md5sum | cut -d' ' -f1; }
for _ in $(seq 200); do [ "$(snap)" != "$black" ] && break; sleep 0.1; done
[ "$(snap)" != "$black" ] || fail "the clip given by the Exec line did not show"
click_in "$window" 771 14
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "window program started from the desktop entry, showed the clip and closed"
[ ! -e /usr/bin/Setup.ini ] || fail "the program wrote beside itself in /usr/bin"

# The desktop entry's help action finds the help file in /usr/share/framewright.
help_line=$(sed -n '/^\[Desktop Action help\]/,/^\[/s/^Exec=//p' "$desktop")
read -r -a command <<<"$help_line"
QT_QPA_PLATFORM=xcb "${command[@]}" >"$work/program.log" 2>&1 &
app_pid=$!
find_window "Framewright Help" "" "" 30 >/dev/null || fail "the help action showed no help"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""
echo "help shown from the desktop entry's help action"

apt_get remove framewright >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get remove"; }
installed && fail "still installed"
snapshot >"$work/after"
# Files that came and stayed belong to packages apt-get brought in for ours, if any;
# none may belong to no package.
comm -13 "$work/before" "$work/after" | while read -r path; do
  dpkg -S "$path" >/dev/null 2>&1 || echo "$path"
done >"$work/left"
[ ! -s "$work/left" ] || { cat "$work/left"; fail "files left after apt-get remove"; }
gone=$(comm -23 "$work/before" "$work/after")
[ -z "$gone" ] || { echo "$gone"; fail "files gone after apt-get remove"; }
echo "removed: nothing of the package is left"
