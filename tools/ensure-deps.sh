#!/usr/bin/env bash
# Installs the Debian packages a set needs, and only those that are missing. Runs `apt-get update`
# at most once. Works as root and through sudo otherwise.
#
#   tools/ensure-deps.sh run    what building and running the program needs (./run.sh)
#   tools/ensure-deps.sh test   that and what the tests, the fuzz targets, the thread checks and
#                               the benchmarks need (the default)
#
# While another package manager holds apt's or dpkg's locks it waits for them, up to
# ZR35_APT_LOCK_WAIT seconds (600 unless set), and then gives up.
set -euo pipefail

# The build (the picture tool letters its pictures in DejaVu Sans and writes them with libpng; the
# platform layer talks to X11), xvfb-run with its xauth for a machine without a display, and Qt's
# own translations, so that the toolkit's file and colour dialogs follow the chosen language.
run_packages=(
  cmake ninja-build g++
  qtbase5-dev qtbase5-dev-tools libx11-dev libpng-dev
  xvfb xauth fonts-dejavu-core qttranslations5-l10n
)
# A tray host and the pointer for the tests that drive the real program on X11; clang and its
# sanitizer runtimes for the fuzz targets and the thread checks, zlib for a fuzz target's
# checksum; Qt's private headers for the thread checks' Qt shim (it reads Qt's queued call);
# Google Benchmark for bench/; clang-format for the format check.
test_packages=(
  trayer xdotool
  clang libclang-rt-14-dev zlib1g-dev clang-format-14
  qtbase5-private-dev
  libbenchmark-dev
)

case "${1:-test}" in
run) packages=("${run_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
*)
  echo "usage: $0 [run|test]" >&2
  exit 2
  ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi

# A desktop's automatic updates, or another package manager, may hold apt's or dpkg's locks for
# minutes after boot. apt-get waits for dpkg's lock when told to (DPkg::Lock::Timeout) but not for
# the lock of its package lists, so the locks are also waited for here, and the user is told.
lock_wait=${ZR35_APT_LOCK_WAIT:-600}
eval "$(apt-config shell lists Dir::State::Lists/d archives Dir::Cache::Archives/d \
  status Dir::State::status/f)"
dpkg_dir=$(dirname "${status:-/var/lib/dpkg/status}")
locks=("$dpkg_dir/lock-frontend" "$dpkg_dir/lock" "${lists:-/var/lib/apt/lists/}lock"
  "${archives:-/var/cache/apt/archives/}lock")

# Prints the first lock another process holds; false when none is held. apt and dpkg lock with
# fcntl, which the kernel lists in /proc/locks by device and inode.
held_lock() {
  local lock inode
  for lock in "${locks[@]}"; do
    inode=$(stat -c %i "$lock" 2>/dev/null) || continue
    if grep -qE "^[0-9]+: .* [0-9a-f]+:[0-9a-f]+:$inode " /proc/locks 2>/dev/null; then
      echo "$lock"
      return 0
    fi
  done
  return 1
}

deadline=$((SECONDS + lock_wait))
told=""
wait_for_locks() {
  local lock
  while lock=$(held_lock); do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "Another package manager still holds $lock after waiting $lock_wait seconds." \
        "Let it finish (automatic updates may run for a while after the computer starts)," \
        "then run this again." >&2
      exit 1
    fi
    if [ -z "$told" ]; then
      echo "Waiting for another package manager to finish: it holds $lock" \
        "(at most $lock_wait seconds)..."
      told=1
    fi
    sleep 2
  done
}

# apt-get, again while another package manager took a lock between the check and the call.
apt_get() {
  while :; do
    wait_for_locks
    local left=$((deadline - SECONDS))
    [ "$left" -gt 0 ] || left=1
    if "${sudo[@]}" apt-get -o DPkg::Lock::Timeout="$left" "$@" </dev/null; then
      return 0
    fi
    held_lock >/dev/null || return 1
  done
}

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
