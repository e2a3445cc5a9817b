# The command blocks of a Markdown file: each one is written to OUT/NNN (its text, its own
# indentation taken off) and listed as "NNN LINE" on stdout (LINE: where it starts). Command
# blocks are fenced ones with no info string or a shell one (sh, bash, shell; a console
# transcript is none) and indented ones (four spaces past the content of the list item they are
# in, after a blank line).
# Usage: awk -v out=FOLDER -f readme_blocks.awk FILE.md
function indent_of(s) { match(s, /^ */); return RLENGTH }
function flush(   i, name) {
  if (n == 0) return
  while (n > 0 && lines[n] ~ /^[ \t]*$/) n--
  count++
  name = sprintf("%s/%03d", out, count)
  printf "" > name
  for (i = 1; i <= n; i++) print lines[i] > name
  close(name)
  printf "%03d %d\n", count, start
  n = 0
}
BEGIN { n = 0; count = 0; fence = ""; list = 0; blank = 1 }
{
  line = $0
  sub(/\r$/, "", line)
  if (fence != "") {
    if (line ~ ("^ ? ? ?" fence "[`~]*[ \t]*$")) { if (keep) flush(); fence = ""; blank = 1; next }
    if (keep) { if (n == 0) start = NR; lines[++n] = substr(line, fenceIndent + 1) }
    next
  }
  if (match(line, /^ ? ? ?(```+|~~~+)/)) {
    opened = RLENGTH
    flush()
    fenceIndent = indent_of(line)
    fence = substr(line, fenceIndent + 1, opened - fenceIndent)
    info = substr(line, opened + 1)
    gsub(/^[ \t]+|[ \t]+$/, "", info)
    keep = info == "" || info ~ /^(sh|bash|shell)([ \t{].*)?$/
    next
  }
  if (line ~ /^[ \t]*$/) { if (n > 0) lines[++n] = ""; blank = 1; next }
  ind = indent_of(line)
  if (n > 0 && ind >= list + 4) { lines[++n] = substr(line, list + 5); next }
  if (n == 0 && blank && ind >= list + 4) { start = NR; lines[++n] = substr(line, list + 5); blank = 0; next }
  flush()
  # A list item's content starts after its marker; a line less indented ends the item.
  if (match(line, /^ *([-*+]|[0-9]+[.)])( +|$)/)) list = RLENGTH
  else if (ind < list) list = 0
  if (line ~ /^#/) list = 0
  blank = 0
}
END { if (fence == "") flush() }
