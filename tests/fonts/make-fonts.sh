#!/bin/sh
# Writes into OUTDIR the test fonts that no Debian package ships: formats
# derived from Debian-packaged fonts, and the hand-built fixture fonts of
# make-fixtures.py. Reads nothing but Debian packages (tests/fonts/packages.txt)
# and this directory. Usage: tests/fonts/make-fonts.sh OUTDIR
#
# A second run is a no-op while OUTDIR/.stamp is newer than this script and
# make-fixtures.py and every output is present. Timestamps inside the fonts
# are pinned (SOURCE_DATE_EPOCH), so a rebuild gives the same bytes.
set -eu

die() { echo "make-fonts.sh: error: $*" >&2; exit 1; }

[ $# -eq 1 ] || { echo "usage: $0 OUTDIR" >&2; exit 2; }
OUT=$1
HERE=$(cd "$(dirname "$0")" && pwd)
SELF=$HERE/make-fonts.sh
FIXTURES=$HERE/make-fixtures.py
PY=/usr/bin/python3    # Debian's python, the one python3-fonttools installs into

OUTPUTS="tiny.ttf tiny.otf tinyvert.ttf tiny.ttc tiny.t42 tinycid.cid tiny.fnt
charter.pfa 5x7.pcf 5x7.pcf.Z 5x7.bdf
square.ttf hole.ttf touching.ttf zeroedge.ttf empty.ttf square.otf hole.otf tiny.woff crossing.ttf manycurves.ttf"

up_to_date() {
    [ -f "$OUT/.stamp" ] || return 1
    [ -n "$(find "$OUT/.stamp" -newer "$SELF")" ] || return 1
    [ -n "$(find "$OUT/.stamp" -newer "$FIXTURES")" ] || return 1
    for f in $OUTPUTS; do [ -f "$OUT/$f" ] || return 1; done
}
if up_to_date; then exit 0; fi

# Source fonts, with the Debian package that ships each.
DEJAVU=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf             # fonts-dejavu-core
NIMBUS=/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf # fonts-urw-base35
DROID=/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf    # fonts-droid-fallback
CHARTER=/usr/share/fonts/X11/Type1/c0648bt_.pfb                    # xfonts-scalable
MISC5X7=/usr/share/fonts/X11/misc/5x7.pcf.gz                       # xfonts-base

need_file() { [ -f "$1" ] || die "source font $1 is missing: apt-get install $2"; }
need_file "$DEJAVU" fonts-dejavu-core
need_file "$NIMBUS" fonts-urw-base35
need_file "$DROID" fonts-droid-fallback
need_file "$CHARTER" xfonts-scalable
need_file "$MISC5X7" xfonts-base
need_file "$FIXTURES" "(it belongs beside this script in the repository)"

need_tool() { command -v "$1" >/dev/null 2>&1 || die "tool $1 is missing: apt-get install $2"; }
need_tool fontforge fontforge-nox
need_tool t1ascii t1utils
need_tool pcf2bdf pcf2bdf
need_tool compress ncompress
need_tool zcat gzip
[ -x "$PY" ] || die "$PY is missing: apt-get install python3"
"$PY" -c 'import fontTools' 2>/dev/null || die "fontTools is missing for $PY: apt-get install python3-fonttools"

mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
rm -f "$OUT/.stamp"
WORK=$(mktemp -d "$OUT/.work.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
# FontForge and fontTools write this date instead of the clock's (2020-01-01 UTC).
SOURCE_DATE_EPOCH=1577836800
export SOURCE_DATE_EPOCH

# run LABEL CMD...: runs CMD quietly; on failure shows its output and stops.
run() {
    label=$1; shift
    if ! "$@" >"$WORK/log" 2>&1; then
        cat "$WORK/log" >&2
        die "$label failed"
    fi
}

cd "$WORK"

# Small subsets keep every derived file a few kB and the FontForge steps fast.
run "subset of DejaVuSans" "$PY" -m fontTools.subset "$DEJAVU" --text="ABO8 " --output-file=tiny.ttf
run "subset of NimbusSans" "$PY" -m fontTools.subset "$NIMBUS" --text="ABO8 " --output-file=tiny.otf
# Droid Sans Fallback has vhea/vmtx; the subset keeps them.
run "subset of DroidSansFallbackFull" "$PY" -m fontTools.subset "$DROID" \
    --unicodes=U+6C34,U+4E00,U+3002 --output-file=tinyvert.ttf

run "t1ascii" sh -c "t1ascii '$CHARTER' > charter.pfa"       # hex eexec twin of the .pfb
run "zcat" sh -c "zcat '$MISC5X7' > 5x7.pcf"
run "compress" sh -c "compress -c 5x7.pcf > 5x7.pcf.Z"        # LZW, as old X servers shipped
run "pcf2bdf" pcf2bdf -o 5x7.bdf "$MISC5X7"

# CID = code - 0x20 + 1, so ' ' is CID 1 and 'A' CID 34.
# FontForge 20230101 segfaults on a CMap whose CIDSystemInfo is on one line:
# keep this layout.
cat > Test-UCS2.cmap <<'CMAP'
%!PS-Adobe-3.0 Resource-CMap
%%DocumentNeededResources: ProcSet (CIDInit)
%%IncludeResource: ProcSet (CIDInit)
%%BeginResource: CMap (Test-UCS2)
%%Title: (Test-UCS2 Adobe Identity 0)
%%EndComments
/CIDInit /ProcSet findresource begin
12 dict begin
begincmap
/CIDSystemInfo 3 dict dup begin
  /Registry (Adobe) def
  /Ordering (Identity) def
  /Supplement 0 def
end def
/CMapName /Test-UCS2 def
/CMapVersion 1.0 def
/CMapType 1 def
1 begincodespacerange
<0000> <FFFF>
endcodespacerange
1 begincidrange
<0020> <007e> 1
endcidrange
endcmap
CMapName currentdict /CMap defineresource pop
end
end
%%EndResource
%%EOF
CMAP

# FontForge's native script language: its Python binding in 20230101 cannot
# set bitmap sizes. One process does all three conversions.
cat > gen.pe <<'PE'
Open("tiny.ttf")
Generate("tiny.t42")
BitmapsAvail([13])
BitmapsRegen([13])
Generate("tiny.fnt", "fnt")
Close()
Open("tiny.otf")
ConvertByCMap("Test-UCS2.cmap")
Generate("tinycid.cid")
Close()
PE
run "fontforge" fontforge -quiet -lang=ff -script gen.pe
[ -f tiny-13.fnt ] || die "fontforge wrote no tiny-13.fnt"
mv tiny-13.fnt tiny.fnt    # FontForge puts the strike's pixel size in the name

run "TrueType collection" "$PY" -c '
from fontTools.ttLib import TTFont
from fontTools.ttLib.ttCollection import TTCollection
c = TTCollection()
c.fonts = [TTFont("tiny.ttf"), TTFont("tinyvert.ttf")]
c.save("tiny.ttc")
'

run "WOFF of tiny.ttf" "$PY" -c '
from fontTools.ttLib import TTFont
f = TTFont("tiny.ttf")
f.flavor = "woff"
f.save("tiny.woff")
'

run "make-fixtures.py" "$PY" "$FIXTURES" .

for f in $OUTPUTS; do
    [ -s "$f" ] || die "$f was not written"
    mv -f "$f" "$OUT/$f"
done
touch "$OUT/.stamp"
