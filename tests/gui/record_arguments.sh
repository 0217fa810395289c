#!/bin/sh
# Stands in for the update program: notes the arguments it was started with.
printf '%s\n' "$*" > "$(dirname "$0")/arguments.txt.part"
mv "$(dirname "$0")/arguments.txt.part" "$(dirname "$0")/arguments.txt"
