#!/bin/sh
# Checks that the game's folders depend on each other in one direction only:
#   platform < engine/base < graphics < sound < engine < ui < script < dungeon < shell, online
# (shell and online may use each other). Fails on
#   - an #include "..." of a header in a folder above the including file's own;
#   - a system, SDL, GTK, X11 or iconv header outside platform/;
#   - a library whose target_link_libraries names a game library above it;
#   - with a build folder given, a game library that leaves undefined a symbol
#     that a library above it defines.
# Usage: check_layers.sh [BUILD_DIR]
set -u
cd "$(dirname "$0")/.."
build=${1:-}

rank() {
  case $1 in
    platform | platform/*) echo 0 ;;
    engine/base | engine/base/*) echo 1 ;;
    graphics | graphics/*) echo 2 ;;
    sound | sound/*) echo 3 ;;
    engine | engine/*) echo 4 ;;
    ui | ui/*) echo 5 ;;
    script | script/*) echo 6 ;;
    dungeon | dungeon/*) echo 7 ;;
    shell | shell/* | online | online/*) echo 8 ;;
    *) echo 99 ;;
  esac
}

# The folder a path belongs to: engine/base and platform count as one folder each.
folder_of() {
  case $1 in
    platform/*) echo platform ;;
    engine/base/*) echo engine/base ;;
    */*) echo "${1%%/*}" ;;
    *) echo . ;;
  esac
}

failed=0
fail() {
  echo "$*"
  failed=1
}

sources=$(find platform engine graphics sound ui script dungeon shell online \
  -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) 2>/dev/null | sort)

for f in $sources; do
  from=$(folder_of "$f")
  from_rank=$(rank "$from")
  # Quoted includes: the header's folder must not lie above this one.
  for inc in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$f"); do
    to=$(folder_of "$inc")
    [ "$to" = . ] && continue  # beside the file
    to_rank=$(rank "$to")
    if [ "$to_rank" -gt "$from_rank" ]; then
      fail "$f: includes \"$inc\" from $to, which lies above $from"
    fi
  done
  # System headers of the platform's services stay in platform/.
  if [ "$from" != platform ]; then
    for sys in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' "$f" |
      grep -E '^(SDL|gtk/|gdk/|glib|X11/|iconv\.h|unistd\.h|fcntl\.h|dirent\.h|dlfcn\.h|pthread\.h|sys/|netinet/|arpa/|netdb\.h|poll\.h|signal\.h|termios\.h)'); do
      fail "$f: includes the system header <$sys>, which only platform/ may use"
    done
  fi
done

# The library names of the folders, with their folders.
libs="engine_base:engine/base graphics:graphics sound:sound engine:engine ui:ui script:script dungeon:dungeon shell:shell online:online"
lib_rank() {
  for pair in $libs; do
    [ "${pair%%:*}" = "$1" ] && { rank "${pair#*:}"; return; }
  done
  echo -1  # not a game library
}

# target_link_libraries of each folder's library: only libraries below it
# (and shell and online each other).
for pair in $libs; do
  lib=${pair%%:*}
  dir=${pair#*:}
  own=$(rank "$dir")
  for dep in $(tr '\n' ' ' <"$dir/CMakeLists.txt" |
    sed -n "s/.*target_link_libraries([[:space:]]*$lib[[:space:]]\([^)]*\)).*/\1/p"); do
    case $dep in PUBLIC | PRIVATE | INTERFACE) continue ;; esac
    dep_rank=$(lib_rank "$dep")
    # Equal ranks are shell and online, which may link each other.
    if [ "$dep_rank" -gt "$own" ] || { [ "$dep_rank" -eq "$own" ] && [ "$dep" = "$lib" ]; }; then
      fail "$dir/CMakeLists.txt: $lib links $dep, which does not lie below it"
    fi
  done
done

# Symbols: what a library leaves undefined must not be defined higher up.
if [ -n "$build" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  for pair in $libs; do
    lib=${pair%%:*}
    a="$build/${pair#*:}/lib$lib.a"
    [ -f "$a" ] || { fail "$a: missing (build the game first)"; continue; }
    nm -g --defined-only "$a" 2>/dev/null | awk 'NF == 3 && $2 != "U" {print $3}' | sort -u >"$work/$lib.def"
    nm -u "$a" 2>/dev/null | awk '$1 == "U" {print $2}' | sort -u >"$work/$lib.undef"
  done
  for low in $libs; do
    l=${low%%:*}
    lr=$(rank "${low#*:}")
    [ -f "$work/$l.undef" ] || continue
    for high in $libs; do
      h=${high%%:*}
      hr=$(rank "${high#*:}")
      [ "$hr" -gt "$lr" ] || continue
      [ -f "$work/$h.def" ] || continue
      for sym in $(comm -12 "$work/$l.undef" "$work/$h.def"); do
        fail "lib$l.a: uses $(echo "$sym" | c++filt), which lib$h.a above it defines"
      done
    done
  done
fi

[ "$failed" = 0 ] && echo "layers: every include and link runs down the order"
exit "$failed"
