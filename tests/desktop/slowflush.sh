# The program on a disk whose folder flushes answer late and fail while "$LORVANE_SLOW_FLUSH"
# exists (slowflush.c, loaded by LD_PRELOAD); sourced after reader.sh, it builds the shim and
# points LORVANE at a launcher that loads it into the program alone.
need cc
cc -shared -fPIC -O2 -o "$WORK/slowflush.so" "$HERE/slowflush.c" -ldl || fail "the slow flush cannot be built"
export LORVANE_SLOW_FLUSH="$WORK/disk-failing"
rm -f "$LORVANE_SLOW_FLUSH" "$LORVANE_SLOW_FLUSH.held"
preloading "$WORK/slowflush.so" lorvane-slowflush
# A write is in a held folder flush: it fails once the wait ends.
flush_held() { [ -e "$LORVANE_SLOW_FLUSH.held" ]; }
# The disk fails the next folder flush, or answers again.
disk_fails() { rm -f "$LORVANE_SLOW_FLUSH.held"; touch "$LORVANE_SLOW_FLUSH"; }
disk_answers() { rm -f "$LORVANE_SLOW_FLUSH"; }
# settings_stored KEY...: each key of the stored settings, as the settings file holds it, one a line.
settings_stored() {
  "$PYTHON" - "$WORK/data" "$@" <<'PY'
import base64, json, pathlib, sys
for path in pathlib.Path(sys.argv[1]).rglob("org.lorvane.Lorvane.json"):
    envelope = json.loads(base64.b64decode(json.loads(path.read_text())["lorvane.preferences.v1"]["data"]))
    for key in sys.argv[2:]:
        print(json.dumps(envelope["settings"][key]))
PY
}
