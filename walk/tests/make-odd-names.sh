#!/usr/bin/env bash
# make-odd-names.sh DIR: makes, from the Linux side, a tree of names Windows
# cannot take as they stand, for the walk's listing test under Wine:
#   bytes/      128 files whose name holds one byte 0x80-0xFF (not UTF-8)
#   unicode/    2 files named outside the ANSI code page, and a directory of
#               such a name holding 100 files
#   forbidden/  10 files with a character Windows forbids, or a trailing dot
#               or blank
#   long/       1 file whose Windows path (Z: and the Linux path) is 261
#               characters long, and 1 short one
#   loop/       2 files, two links to "." and one to ".."
set -euo pipefail
dir=$1
rm -rf "$dir"
mkdir -p "$dir"/{bytes,unicode,forbidden,long,loop/sub}

for n in $(seq 128 255); do
  : > "$dir/bytes/n$(printf "\\x$(printf %x "$n")").txt"
done

: > "$dir/unicode/日本.txt"
: > "$dir/unicode/Ωmega.txt"
mkdir "$dir/unicode/日本"
for n in $(seq -w 0 99); do : > "$dir/unicode/日本/f$n.txt"; done

for name in 'a*b' 'a?b' 'a\b' 'a:b' 'a"b' 'a<b' 'a>b' 'a|b' 'dot.' 'space '; do
  : > "$dir/forbidden/$name"
done

# Z: + the path of long/ + "\" + a directory + "\" + a file name: 261 in all,
# with the directory path itself well under the limit.
base="Z:$dir/long/"
room=$((261 - ${#base} - 1))
sub_length=$((room - 20))
file_length=20
sub=$(printf 'd%.0s' $(seq 1 "$sub_length"))
mkdir "$dir/long/$sub"
: > "$dir/long/$sub/$(printf 'f%.0s' $(seq 1 "$file_length"))"
: > "$dir/long/short.txt"

: > "$dir/loop/one.txt"
: > "$dir/loop/sub/two.txt"
ln -s . "$dir/loop/a"
ln -s . "$dir/loop/b"
ln -s .. "$dir/loop/sub/up"
