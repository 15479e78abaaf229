#!/usr/bin/env bash
# Every include of the game's own headers names its folder, and no folder includes
# a layer above it:  platform <- framework <- gamedata <- match3 <- minigames <- game
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
layers=(platform framework gamedata match3 minigames game)
rank() { local i; for i in "${!layers[@]}"; do [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }; done; echo -1; }
bad=0
for i in "${!layers[@]}"; do
    dir=${layers[$i]}
    [ -d "$root/$dir" ] || continue
    while IFS= read -r line; do
        file=${line%%:*}
        inc=$(sed -E 's/.*#[[:space:]]*include[[:space:]]+"([^"]+)".*/\1/' <<<"$line")
        top=${inc%%/*}
        if [ "$top" = "$inc" ]; then
            echo "$file: \"$inc\" does not name its folder"; bad=1; continue
        fi
        r=$(rank "$top")
        if [ "$r" -gt "$i" ]; then
            echo "$file: \"$inc\" reaches up from $dir to $top"; bad=1
        fi
    done < <(grep -rEH '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' "$root/$dir" --include='*.h' --include='*.cpp' --include='*.c')
done
[ $bad = 0 ] && echo "layers: every include names its folder and stands on the layers below"
exit $bad
