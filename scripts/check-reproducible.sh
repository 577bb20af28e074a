#!/usr/bin/env bash
# Checks that a release is reproducible: scripts/release.sh runs twice on the commit checked out,
# in two clones in folders of different names and depths, and the two SHA256SUMS must be the
# same. Where an artifact differs, diffoscope shows why. The first release runs its checks; the
# second, whose bytes must be the first's, is made without them (--unchecked), at the same time,
# so that one's waits on wine, lintian and the linkers are the other's time to compile.
#   scripts/check-reproducible.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
commit=$(git rev-parse HEAD)
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "reproducible: only the commit $commit is built; the changes beside it are not"
fi
# What is missing installed once here, not by the two releases at once.
scripts/install-dependencies.sh all

work=$(mktemp -d)
pids=()
trap 'for pid in "${pids[@]}"; do kill -- "-$pid" 2>/dev/null || true; done; rm -rf "$work"' EXIT
clones=("$work/first" "$work/second-build/a-deeper-folder/ugf2sgf")
# Each release in a process group of its own, ended with the check whatever ends it.
set -m
for n in 0 1; do
  clone=${clones[$n]}
  git clone --quiet --no-checkout "$root" "$clone"
  git -C "$clone" checkout --quiet --detach "$commit"
  if [ "$n" -eq 0 ]; then
    echo "== the release with its checks in $clone"
    (cd "$clone" && exec scripts/release.sh >"$work/release-$n.log" 2>&1) &
  else
    echo "== the release without its checks in $clone"
    (cd "$clone" && exec scripts/release.sh --unchecked >"$work/release-$n.log" 2>&1) &
  fi
  pids+=($!)
done
set +m
running=("${pids[@]}")
while [ ${#running[@]} -gt 0 ]; do
  status=0
  wait -n -p ended "${running[@]}" || status=$?
  for n in 0 1; do
    [ "${pids[$n]}" = "$ended" ] || continue
    if [ "$status" -ne 0 ]; then
      tail -40 "$work/release-$n.log" >&2
      echo "reproducible: the release in ${clones[$n]} failed" >&2
      exit 1
    fi
    echo "reproducible: the release in ${clones[$n]} is made, $((SECONDS / 60)) min $((SECONDS % 60)) s after the start"
  done
  left=()
  for pid in "${running[@]}"; do
    [ "$pid" = "$ended" ] || left+=("$pid")
  done
  running=("${left[@]}")
done
pids=()

first=${clones[0]}/dist
second=${clones[1]}/dist
if cmp -s "$first/SHA256SUMS" "$second/SHA256SUMS"; then
  echo "reproducible: the two releases of $commit are the same:"
  cat "$first/SHA256SUMS"
  exit 0
fi
diff "$first/SHA256SUMS" "$second/SHA256SUMS" >&2 || true
while read -r _ artifact; do
  cmp -s "$first/$artifact" "$second/$artifact" || diffoscope --text - "$first/$artifact" "$second/$artifact" >&2 || true
done <"$first/SHA256SUMS"
echo "reproducible: the two releases of $commit differ" >&2
exit 1
