PS1=
fpath=($FOLIO_COMPLETIONS $fpath)
autoload -U compinit
compinit -u -D
# Each match on a line of its own, then the end, instead of zsh's listing.
compadd() {
  if [[ ${@[1,(i)(-|--)]} == *-(O|A|D)\ * ]]; then
    builtin compadd "$@"
    return
  fi
  local -a hits
  builtin compadd -A hits "$@"
  builtin compadd "$@"  # and offered, or zsh would go on to other kinds of match
  local hit
  for hit in $hits; do print -r -- "<hit>$hit"; done
}
comppostfuncs=(_folio_test_end)
_folio_test_end() { print -r -- '<end>'; }
bindkey '^I' complete-word
