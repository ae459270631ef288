# Sourced by the timing scripts beside it: a throw-away home for the program
# and its store, removed when the script ends, with the data file's path in
# $data. The caller adds what else its runs need to the environment.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.local/share/Quorvane" "$home/.config" "$home/.cache" "$home/runtime" "$home/Documents"
chmod 700 "$home/runtime"
data="$home/.local/share/Quorvane/data.db"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
    XDG_RUNTIME_DIR="$home/runtime" XDG_DOCUMENTS_DIR="$home/Documents" QT_QPA_PLATFORM=offscreen
