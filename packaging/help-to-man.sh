#!/bin/sh
# help-to-man.sh PROGRAM OUTPUT SUMMARY [SEE_ALSO]
#
# Writes the manual page OUTPUT (roff, section 1) of PROGRAM from what
# `PROGRAM --help` and `PROGRAM --version` print, so the page and the help
# text never disagree. SUMMARY is the one-line description of the NAME
# section; SEE_ALSO, when given, becomes the SEE ALSO section.
#
# The help text is read by its layout:
#   "Usage: PROG ARGS"            the SYNOPSIS; the lines up to the first
#                                 blank line are the DESCRIPTION
#   "Title (note):" at column 0   a group of options (.SS Title), the note
#                                 a paragraph under it
#   "  --opt ARG   text"          an option; continuation lines aligned with
#                                 its text are filled, deeper ones kept as
#                                 lines of their own
#   "Exit status: text",
#   "Example: text"               sections of their own (an example is
#                                 printed as typed)
#   anything else                 paragraph text
# Exit status 0 when the page was written, 1 when PROGRAM failed or printed
# nothing, 2 on a usage error.
set -eu

if [ $# -lt 3 ] || [ $# -gt 4 ]; then
  echo "Usage: help-to-man.sh PROGRAM OUTPUT SUMMARY [SEE_ALSO]" >&2
  exit 2
fi
program=$1
output=$2
summary=$3
see_also=${4:-}
name=$(basename "$program")

tmp="$output.tmp.$$"
trap 'rm -f "$tmp" "$tmp.help"' EXIT

# The page is in English: the help is asked for in English (the program's
# help is Russian unless --lang en).
if ! LC_ALL=C "$program" --lang en --help >"$tmp.help" || [ ! -s "$tmp.help" ]; then
  echo "help-to-man.sh: '$program --help' failed or printed nothing" >&2
  exit 1
fi
if ! version=$(LC_ALL=C "$program" --version) || [ -z "$version" ]; then
  echo "help-to-man.sh: '$program --version' failed or printed nothing" >&2
  exit 1
fi

LC_ALL=C awk -v name="$name" -v version="$version" -v summary="$summary" \
    -v see_also="$see_also" '
# Text as roff: backslashes and hyphens escaped, no control character at the
# start of a line.
function esc(s) {
  gsub(/\\/, "\\e", s)
  gsub(/-/, "\\-", s)
  if (s ~ /^[.\047]/) s = "\\&" s
  return s
}
function strip(s) { sub(/^ +/, "", s); sub(/ +$/, "", s); return s }
# Text with the column alignment of the help taken out: single blanks.
function squeeze(s) { gsub(/  +/, " ", s); return strip(s) }
# Starts a top-level section once.
function section(title) {
  if (title == current) return
  printf ".SH %s\n", title
  current = title
  mode = "text"
}
# Starts a new paragraph before the next text when the last block ended.
function paragraph() {
  if (mode == "option" || need_pp) print ".PP"
  need_pp = 0
  mode = "text"
}
# Ends the lines of an option that are kept as typed.
function fill() {
  if (nofill) print ".fi"
  nofill = 0
}
function known_section(title) {
  t = toupper(title)
  return t ~ /^(EXIT STATUS|EXAMPLES?|ENVIRONMENT|FILES|NOTES|BUGS|SEE ALSO)$/
}

BEGIN {
  upper = toupper(name)
  gsub(/-/, "\\-", upper)
  printf ".TH %s 1 \"\" \"%s\" \"User Commands\"\n", upper, esc(version)
  printf ".SH NAME\n%s \\- %s\n", esc(name), esc(summary)
  current = ""; mode = "text"; need_pp = 0; in_usage = 0; nofill = 0
}

# The synopsis: the program name in bold, its arguments as written.
/^Usage: / {
  section("SYNOPSIS")
  line = substr($0, 8)
  prog = line; sub(/ .*/, "", prog)
  rest = substr(line, length(prog) + 1)
  printf ".B %s\n%s\n", esc(prog), esc(strip(rest))
  section("DESCRIPTION")
  in_usage = 1
  next
}

/^[ \t]*$/ {
  fill()
  if (mode == "example") { print ".fi\n.RE"; mode = "text" }
  need_pp = 1
  in_usage = 0
  next
}

# "Title:" or "Title (note):" alone on a line opens a group of options.
!in_usage && /^[A-Z][^:]*:$/ {
  fill()
  title = substr($0, 1, length($0) - 1)
  note = ""
  if (match(title, / \(.*\)$/)) {
    note = substr(title, RSTART + 2, RLENGTH - 3)
    title = substr(title, 1, RSTART - 1)
  }
  if (known_section(title)) {
    section(toupper(title))
  } else {
    section("OPTIONS")
    printf ".SS %s\n", esc(title)
    mode = "text"; need_pp = 0
  }
  if (note != "") { paragraph(); print esc(toupper(substr(note, 1, 1)) substr(note, 2)) "." }
  next
}

# "Exit status: text" or "Example: command" opens a section with its text.
!in_usage && /^[A-Z][A-Za-z ]*: / {
  title = $0; sub(/: .*/, "", title)
  if (known_section(title)) {
    text = substr($0, length(title) + 3)
    section(toupper(title))
    if (toupper(title) ~ /^EXAMPLE/) {
      print ".PP\n.RS\n.nf"
      print esc(strip(text))
      mode = "example"
    } else {
      print esc(strip(text))
      mode = "text"
    }
    need_pp = 0
    next
  }
}

mode == "example" { print esc(strip($0)); next }

# An option: "  --name ARG   text", the text two or more blanks further on.
/^ +-/ {
  section("OPTIONS")
  match($0, /^ +/); indent = RLENGTH
  body = substr($0, indent + 1)
  text = ""; desc_col = 0
  if (match(body, /  +/)) {
    head = substr(body, 1, RSTART - 1)
    text = substr(body, RSTART + RLENGTH)
    desc_col = indent + RSTART + RLENGTH - 1
  } else {
    head = body
  }
  fill()
  opt = head; arg = ""
  if (index(head, " ") > 0) { opt = substr(head, 1, index(head, " ") - 1); arg = substr(head, index(head, " ") + 1) }
  print ".TP"
  if (arg != "") printf "\\fB%s\\fR \\fI%s\\fR\n", esc(opt), esc(arg)
  else printf "\\fB%s\\fR\n", esc(opt)
  if (text != "") print esc(squeeze(text))
  mode = "option"; need_pp = 0
  next
}

# A continuation of an option: filled with its text, or a line of its own
# when indented beyond it.
mode == "option" && /^ +[^ ]/ {
  match($0, /^ +/)
  if (desc_col > 0 && RLENGTH > desc_col) {
    if (!nofill) print ".nf"
    nofill = 1
    print esc(strip($0))
  } else {
    fill()
    print esc(squeeze($0))
  }
  next
}

{
  fill()
  paragraph()
  print esc(strip($0))
}

END {
  fill()
  if (mode == "example") print ".fi\n.RE"
  if (see_also != "") {
    print ".SH SEE ALSO"
    print esc(see_also)
  }
}
' "$tmp.help" >"$tmp"

mv -f "$tmp" "$output"
