#!/bin/bash
# Kills "zentar-cli compile" with SIGKILL at random moments, over and over, and
# checks after every kill that bin/bank1.bin and bin/bank2.bin are a pair that
# one compilation produced, and that killed writes leave no growing heap of
# temporary files. Slow (a few minutes for 3000 rounds); not run by CTest.
#
#   tests/image/kill_loop.sh build/zentar-cli [ROUNDS] [renames]
#
# With "renames", bin holds a subfolder, so that the images are written by the
# two renames inside bin: a torn pair is then allowed only while the marker
# .zentar-pending-XXXXXX says so, and the next compilation must put it right.
# Files of the engineer's beside the images (bank1.bin.old, banks.pending)
# must come through untouched.
set -u
cli=$(realpath "${1:?usage: kill_loop.sh ZENTAR_CLI [ROUNDS] [renames]}")
rounds=${2:-3000}
mode=${3:-exchange}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

frames() { # a receive table of $1 frames: both banks differ with the count
  printf '<Receive_J1939>'
  for ((f = 1; f <= $1; f++)); do
    printf '<row Enable="Y" PGN="%d" Mnemonic="F%d" Num_Byte="8" Position="%d"/>' $((65000 + f)) $f $((f * 8))
  done
  printf '</Receive_J1939><!--SW_VERSION = 1.001-->'
}

# The two pairs a compilation can leave: A (one frame) and B (two frames).
declare -A sum
for v in A B; do
  mkdir -p "$work/$v"
  frames $([ $v = A ] && echo 1 || echo 2) > "$work/$v/J1939_Rec_Frames.xml"
  "$cli" compile "$work/$v" || { echo "reference $v does not compile"; exit 1; }
  sum[${v}]=$(cat "$work/$v/bin/bank1.bin" "$work/$v/bin/bank2.bin" | sha256sum)
done
[ "${sum[A]}" != "${sum[B]}" ] || { echo "references do not differ"; exit 1; }
one1=$(sha256sum < "$work/A/bin/bank1.bin"); two1=$(sha256sum < "$work/B/bin/bank1.bin")
one2=$(sha256sum < "$work/A/bin/bank2.bin"); two2=$(sha256sum < "$work/B/bin/bank2.bin")
[ "$one1" != "$two1" ] && [ "$one2" != "$two2" ] || { echo "both banks must differ"; exit 1; }

p="$work/P"
mkdir -p "$p/bin"
[ "$mode" = renames ] && mkdir -p "$p/bin/kept folder"
echo mine > "$p/bin/bank1.bin.old"
echo mine > "$p/bin/banks.pending"
cp "$work/A/J1939_Rec_Frames.xml" "$p/"
"$cli" compile "$p"

torn=0 bad=0 repaired=0 max_left=0
for ((i = 1; i <= rounds; i++)); do
  if ((i % 2)); then cp "$work/B/J1939_Rec_Frames.xml" "$p/"; else cp "$work/A/J1939_Rec_Frames.xml" "$p/"; fi
  "$cli" compile "$p" &
  pid=$!
  sleep "$(printf '0.%03d' $((RANDOM % 70)))"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  now=$(cat "$p/bin/bank1.bin" "$p/bin/bank2.bin" 2>/dev/null | sha256sum)
  if [ "$now" != "${sum[A]}" ] && [ "$now" != "${sum[B]}" ]; then
    if [ "$mode" = renames ] && compgen -G "$p/bin/.zentar-pending-*" > /dev/null; then
      torn=$((torn + 1))
    else
      bad=$((bad + 1))
      echo "round $i: bank1.bin and bank2.bin are not a pair"
      ls -la "$p" "$p/bin"
    fi
  fi
  left=$(find "$p" -maxdepth 2 -name '.zentar-*' | wc -l)
  ((left > max_left)) && max_left=$left
done

# One compilation that runs to its end: a torn pair is repaired, nothing is left over.
"$cli" compile "$p" || { echo "final compilation failed"; exit 1; }
now=$(cat "$p/bin/bank1.bin" "$p/bin/bank2.bin" | sha256sum)
[ "$now" = "${sum[A]}" ] || [ "$now" = "${sum[B]}" ] || { echo "final pair is not a pair"; bad=$((bad + 1)); }
left=$(find "$p" -maxdepth 2 -name '.zentar-*' | wc -l)
for f in bank1.bin.old banks.pending; do
  [ "$(cat "$p/bin/$f" 2>/dev/null)" = mine ] || { echo "bin lost the engineer's $f"; bad=$((bad + 1)); }
done
[ "$mode" = renames ] && [ ! -d "$p/bin/kept folder" ] && { echo "bin lost its subfolder"; bad=$((bad + 1)); }
echo "$rounds rounds ($mode): $bad broken pairs, $torn torn pairs awaiting repair," \
  "at most $max_left leftovers after a kill, $left after the final compilation"
[ "$bad" = 0 ] && [ "$left" = 0 ]
