# zsh -f zsh-complete.zsh COMPLETIONS_DIR 'COMMAND LINE'
# Types the line into an interactive zsh with the completions in
# COMPLETIONS_DIR, presses Tab, and prints the matches zsh offers, one a line.
zmodload zsh/zpty
zpty shell FOLIO_COMPLETIONS=${(q)1} zsh -f -i
zpty -w shell "source ${(q)${0:A:h}}/zsh-complete-setup.zsh"
zpty -n -w shell "$2"$'\t'
local line
while zpty -r shell line; do
  [[ $line == *'<end>'* ]] && break
  [[ $line == *'<hit>'* ]] && print -r -- ${${line##*<hit>}%%[[:cntrl:]]*}
done
zpty -d shell
