#!/usr/bin/env bash
# Installs the build into a temporary prefix and plays one quest headless with
# the installed binary from a directory outside the source tree: the game must
# find its content beside itself, and --help must say where.
#   installed-game.sh CMAKE BUILD_DIR
set -euo pipefail
cmake_bin="$1"
build="$2"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
fail() { echo "FAILED: $*" >&2; exit 1; }

"$cmake_bin" --install "$build" --prefix "$prefix" >"$scratch/install.log" || {
  cat "$scratch/install.log" >&2
  fail "cmake --install"
}
for f in bin/fernclaw share/fernclaw/scenes/build.json share/fernclaw/music/MenuMusic.ogg \
  share/applications/fernclaw.desktop share/icons/hicolor/48x48/apps/fernclaw.png \
  share/icons/hicolor/256x256/apps/fernclaw.png share/doc/fernclaw/copyright; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
grep -q '^Exec=fernclaw$' "$prefix/share/applications/fernclaw.desktop" || fail "the desktop entry runs no fernclaw"
grep -q '^Icon=fernclaw$' "$prefix/share/applications/fernclaw.desktop" || fail "the desktop entry names no icon"

# Outside the tree, with nothing pointing at the source's content.
mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
unset FERNCLAW_CONTENT_DIR
help=$("$prefix/bin/fernclaw" --help)
grep -qF -- "--content-dir DIR" <<<"$help" || fail "--help lists no --content-dir"
grep -qF "(default $prefix/share/fernclaw)" <<<"$help" || {
  grep -F -- "--content-dir" <<<"$help" >&2
  fail "--help does not show the installed content as the default"
}
out=$("$prefix/bin/fernclaw" --headless --quests 1 --data-dir "$scratch/data" 2>&1) || {
  echo "$out" >&2
  fail "the installed binary's headless quest"
}
grep -qE '^quest 0 ' <<<"$out" || {
  echo "$out" >&2
  fail "the headless run printed no quest line"
}
[ -f "$scratch/data/settings.db" ] || fail "the run saved nothing in its data directory"
echo "installed game played: $(grep -E '^quest 0 ' <<<"$out")"
