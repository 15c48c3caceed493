#!/usr/bin/env bash
# The Debian package as an installer meets it: made by scripts/package, installed with apt-get, its
# user service and menu entry checked, the INSTALLED panel run offscreen against the INSTALLED bus
# simulator on a copy of the demo house until it is connected, stopped with SIGTERM as systemd
# stops it, the project found saved, and the package removed again.
# Needs root (or sudo) for apt-get; run by scripts/test when HALVANE_PACKAGE_TEST=1. Everything it
# starts talks to 127.0.0.1 only.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$here"

say() { echo "package test: $*"; }
fail() {
    echo "package test: FAILED: $*" >&2
    exit 1
}

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive

if [[ $(dpkg-query -W -f='${Status}' halvane 2>/dev/null) == 'install ok installed' ]]; then
    fail "halvane is installed on this machine already; the test installs and removes it itself"
fi

# ---- the package -------------------------------------------------------------------------------
home=$(mktemp -d /tmp/halvane-package-test.XXXXXX)
sim_pid=""
panel_pid=""
installed=0
cleanup() {
    for pid in "$panel_pid" "$sim_pid"; do
        if [[ -n "$pid" ]]; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    if ((installed)); then
        say "removing the package"
        "${sudo[@]}" apt-get remove -y -qq halvane >/dev/null || echo "package test: apt-get remove failed" >&2
    fi
    rm -rf "$home"
}
trap cleanup EXIT

say "making the package (scripts/package)"
if ! scripts/package >"$home/package.log" 2>&1; then
    tail -n 40 "$home/package.log" >&2
    fail "scripts/package failed"
fi
deb=$(tail -n 1 "$home/package.log")
[[ -f "$deb" ]] || fail "scripts/package named no package file"
say "$(basename "$deb"), $(stat -c %s "$deb") bytes"
[[ $(basename "$deb") =~ ^halvane_[0-9][^_]*_[a-z0-9]+\.deb$ ]] || fail "unexpected file name $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
say "Depends: $depends"
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6svg6 qt6-wayland; do
    [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] ||
        fail "the package does not depend on $needed"
done

# ---- installing --------------------------------------------------------------------------------
say "apt-get install $deb"
cp "$deb" "$home/"
installed=1
"${sudo[@]}" apt-get install -y -qq "$home/$(basename "$deb")" >"$home/apt.log" 2>&1 ||
    { cat "$home/apt.log" >&2; fail "apt-get install failed"; }

for path in /usr/bin/halvane /usr/bin/halvanectl /usr/bin/halvane-bus-sim /usr/bin/halvane-fake-player; do
    [[ -x "$path" ]] || fail "$path is not installed"
    if ldd "$path" | grep 'not found' >/dev/null; then
        fail "$path misses libraries: $(ldd "$path" | grep 'not found' | tr -s ' \t' ' ')"
    fi
done
unit=/usr/lib/systemd/user/halvane.service
desktop=/usr/share/applications/halvane.desktop
for path in "$unit" "$desktop" /usr/share/icons/hicolor/scalable/apps/halvane.svg \
    /usr/share/doc/halvane/README.md /usr/share/doc/halvane/LICENSE-mdi-svg.txt; do
    [[ -f "$path" ]] || fail "$path is not installed"
done
say "installed: the four programs, the user service, the menu entry, the icon and the documents"

# ---- the user service and the menu entry -------------------------------------------------------
# A user unit is verified by a user manager of its own. None runs in a container, but
# systemd-analyze makes a test manager when it is given a runtime folder; it prints every unknown
# key and bad value as a warning, so any output counts as a failure.
runtime=$home/runtime
mkdir -m 700 "$runtime"
status=0
verify=$(XDG_RUNTIME_DIR=$runtime systemd-analyze --user verify "$unit" 2>&1) || status=$?
if [[ "$verify" == *"Failed to initialize manager"* ]]; then
    # Without a test user manager: the same checks in system mode, on a copy (%E there names /etc
    # instead of ~/.config, which changes nothing that is checked).
    say "no test user manager here; verifying a copy in system mode"
    mkdir -p "$home/unit"
    cp "$unit" "$home/unit/"
    status=0
    verify=$(systemd-analyze verify "$home/unit/halvane.service" 2>&1) || status=$?
fi
((status == 0)) && [[ -z "$verify" ]] || fail "systemd-analyze verify: $verify"
say "systemd-analyze --user verify $unit: no remarks"

validate=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $validate"
[[ "$validate" != *error:* && "$validate" != *warning:* ]] || fail "desktop-file-validate: $validate"
say "desktop-file-validate $desktop: no errors or warnings"

# ---- the installed panel on the demo house -----------------------------------------------------
cp -r examples/demo-project "$home/project"
: >"$home/bus-sim.log" # there before the first look below
/usr/bin/halvane-bus-sim --port 0 --project "$home/project" --log "$home/bus.log" >"$home/bus-sim.log" 2>&1 &
sim_pid=$!
port=""
for ((tenth = 0; tenth < 100; tenth++)); do # 10 s at most
    if IFS= read -r line <"$home/bus-sim.log" && [[ "$line" =~ ^[0-9]+$ ]]; then
        port=$line
        break
    fi
    kill -0 "$sim_pid" 2>/dev/null || fail "the installed bus simulator stopped: $(cat "$home/bus-sim.log")"
    sleep 0.1
done
[[ -n "$port" ]] || fail "the installed bus simulator named no port within 10 s"
say "installed halvane-bus-sim on 127.0.0.1:$port"

# The garage door is open before the panel starts: the panel's start-up poll reads it. The
# simulator's log then shows the sender's telegram; every other client's telegrams are the panel's.
/usr/bin/halvanectl bus send "127.0.0.1:$port" 12 0x35 >/dev/null
for ((tenth = 0; tenth < 100; tenth++)); do
    grep -q ' in  client [0-9]*: .*\[0c 35\]$' "$home/bus.log" && break
    sleep 0.1
done
grep -q ' in  client [0-9]*: .*\[0c 35\]$' "$home/bus.log" || fail "the simulator did not get the garage door's Set"
sender=$(grep -m1 ' in  client [0-9]*: .*\[0c 35\]$' "$home/bus.log" | sed 's/.* in  client \([0-9]*\):.*/\1/')
panel_lines() { grep -E " in  client [0-9]+: " "$home/bus.log" | grep -Ev " in  client $sender: " || true; }

cat >"$home/kvx.ini" <<INI
[MTPath]
ProjDir=$home/project/
[MTCom]
LanHost=127.0.0.1
LanPort=$port
[Sett]
StartDelay=0
StatTimer=10
[TSM]
FollowingGr=1
FollowingAd=50
[Halvane]
SsdpAddress=127.0.0.1
SsdpPort=9
UpdateServer=http://127.0.0.1:9
ManualUrl=http://127.0.0.1:9/x
IconServer=http://127.0.0.1:9/
INI

: >"$home/panel.log"
HALVANE_HOME=$home HALVANE_LOCK_DIR=$home QT_QPA_PLATFORM=offscreen /usr/bin/halvane >"$home/panel.log" 2>&1 &
panel_pid=$!
say "installed halvane started offscreen (pid $panel_pid, HALVANE_HOME=$home)"

# Connected: the panel says "Verbinding ok." on its status line. That line shows on the screen and
# is not logged, so the test takes the same fact from the gateway's side: the panel's first
# telegram reaches the simulator only over a link that is up.
connected=""
for ((tenth = 0; tenth < 600; tenth++)); do # 60 s at most
    if grep -q 'Verbinding ok\.' "$home/panel.log"; then
        connected="the panel's log says \"Verbinding ok.\""
        break
    fi
    first=$(panel_lines | sed -n 1p)
    if [[ -n "$first" ]]; then
        connected="link up (the panel's \"Verbinding ok.\"): its first telegram reached the simulator:
    $first"
        break
    fi
    kill -0 "$panel_pid" 2>/dev/null || fail "the installed panel stopped: $(cat "$home/panel.log")"
    sleep 0.1
done
[[ -n "$connected" ]] || fail "the installed panel did not connect within 60 s: $(cat "$home/panel.log")"
say "$connected"

# The end of the start-up poll: the followed thermostat's Status (address 50, group 1).
for ((tenth = 0; tenth < 600; tenth++)); do
    [[ $(panel_lines) == *'[32 51]'* ]] && break
    kill -0 "$panel_pid" 2>/dev/null || fail "the installed panel stopped: $(cat "$home/panel.log")"
    sleep 0.1
done
[[ $(panel_lines) == *'[32 51]'* ]] || fail "the start-up poll did not end within 60 s"
say "start-up poll done: $(panel_lines | wc -l) telegrams from the panel"

# The door bell rings; its reaction stores its page as MainUrl in kvx.ini. Telegrams are handled in
# order, so then everything before it has been handled too.
/usr/bin/halvanectl bus send "127.0.0.1:$port" 70 0x31 >/dev/null
reaction=""
for ((tenth = 0; tenth < 300; tenth++)); do # 30 s at most
    if /usr/bin/halvanectl settings "$home" | grep -x 'MTSS/MainUrl = http://127.0.0.1/deurbel/camera.html' >/dev/null; then
        reaction=1
        break
    fi
    kill -0 "$panel_pid" 2>/dev/null || fail "the installed panel stopped: $(cat "$home/panel.log")"
    sleep 0.1
done
[[ -n "$reaction" ]] || fail "the door bell's reaction did not reach kvx.ini within 30 s"
say "door bell handled: its page stored in kvx.ini"

# ---- stopping as systemd does ------------------------------------------------------------------
# The button tables get an old time now; written at the stop, they carry a new one.
touch -d '2001-01-01 00:00:00' "$home/project/MTSpeedBut.xml" "$home/project/MTCommBut.xml"
old_time=$(stat -c %Y "$home/project/MTSpeedBut.xml")
kill -TERM "$panel_pid"
status=0
for ((tenth = 0; tenth < 300; tenth++)); do # TimeoutStopSec of the unit
    kill -0 "$panel_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$panel_pid" 2>/dev/null && fail "the panel did not end within 30 s of SIGTERM"
wait "$panel_pid" || status=$?
panel_pid=""
((status == 0)) || fail "the panel ended with exit status $status after SIGTERM: $(cat "$home/panel.log")"
say "SIGTERM: the panel ended with exit status 0"

new_time=$(stat -c %Y "$home/project/MTSpeedBut.xml")
((new_time > old_time)) || fail "MTSpeedBut.xml was not saved at the stop"
(($(stat -c %Y "$home/project/MTCommBut.xml") > old_time)) || fail "MTCommBut.xml was not saved at the stop"
active() { grep -o "<ROW Name=\"$2\"[^>]* Active=\"[A-Z]*\"" "$home/project/$1" | sed 's/.*Active="\([A-Z]*\)"/\1/'; }
[[ $(active MTSpeedBut.xml SpdPoort) == TRUE ]] || fail "the garage door's state was not saved"
[[ $(active MTSpeedBut.xml SpdLiving) == FALSE ]] || fail "the living room's state was saved wrong"
[[ $(active MTCommBut.xml ComDeurbel) == TRUE ]] || fail "the door bell's state was not saved"
say "project saved at the stop: MTSpeedBut.xml written $(date -d "@$new_time" '+%F %T'), SpdPoort and ComDeurbel on"
say "the panel's log:"
head -n 30 "$home/panel.log" | sed 's/^/    /'

# ---- removing ----------------------------------------------------------------------------------
"${sudo[@]}" apt-get remove -y -qq halvane >/dev/null || fail "apt-get remove failed"
installed=0
[[ ! -e /usr/bin/halvane && ! -e "$unit" ]] || fail "apt-get remove left the panel's files"
say "removed again"
say "passed"
