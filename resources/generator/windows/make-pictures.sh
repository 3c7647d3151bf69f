#!/bin/sh
# Makes the window pictures, the hand cursor and the sample pictures of data/.
# Run once from anywhere; the results are committed. Needs ImageMagick 6 and python3.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
res=$root/resources
data=$root/data
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bmp="python3 $here/bmpcur.py"

# Palette: night blue, parchment, brass, a muted red for accents.
NAVY='#1d2b45'
NAVY2='#2a3d5e'
PARCH='#f3ecda'
PARCH2='#e6dcc2'
BRASS='#b8914e'
BRASS2='#dcc38f'
RED='#8e3b2e'
SERIF=DejaVu-Serif-Bold
SERIFI=DejaVu-Serif-Italic
SANS=DejaVu-Sans
SANSB=DejaVu-Sans-Bold

mkdir -p "$res/bitmap" "$res/cursor" "$data/img"

# ---- title bar: the tile and the three logos share one vertical gradient -------------
convert -size 64x97 gradient:"$NAVY2-$NAVY" \
  -fill "$BRASS" -draw "rectangle 0,93 64,94" -fill '#141e31' -draw "rectangle 0,95 64,96" \
  "$tmp/fundot.png"
$bmp bmp24 "$tmp/fundot.png" "$data/fundot.bmp"

# Emblem, 74 by 97: an hourglass inside a brass ring.
convert "$tmp/fundot.png" -resize '74x97!' \
  -stroke "$BRASS" -strokewidth 3 -fill none -draw "circle 37,46 37,20" \
  -stroke "$BRASS2" -strokewidth 1 -draw "circle 37,46 37,24" \
  -stroke "$PARCH" -strokewidth 2 -fill none \
  -draw "line 27,31 47,31" -draw "line 27,61 47,61" \
  -draw "polyline 29,32 37,46 29,60" -draw "polyline 45,32 37,46 45,60" \
  -stroke none -fill "$BRASS2" -draw "polygon 31,35 43,35 37,43" \
  -draw "polygon 37,50 44,59 30,59" \
  "$tmp/logo0.png"
$bmp bmp24 "$tmp/logo0.png" "$res/bitmap/logoemblema.bmp"

# Word mark, 493 by 97: the name, the motto and a small timeline.
convert -size 493x97 gradient:"$NAVY2-$NAVY" \
  -fill "$BRASS" -draw "rectangle 0,93 493,94" -fill '#141e31' -draw "rectangle 0,95 493,96" \
  -font "$SERIF" -pointsize 38 -fill "$PARCH" -gravity north -annotate +0+10 'Quiltara' \
  -font "$SERIFI" -pointsize 13 -fill "$BRASS2" -annotate +0+58 'Uma viagem pela história' \
  -gravity northwest -stroke "$BRASS" -strokewidth 1 \
  -draw "line 96,84 397,84" \
  -stroke none -fill "$BRASS2" \
  -draw "circle 126,84 126,81" -draw "circle 186,84 186,81" -draw "circle 246,84 246,80" \
  -draw "circle 306,84 306,81" -draw "circle 366,84 366,81" \
  "$tmp/logo1.png"
$bmp bmp24 "$tmp/logo1.png" "$res/bitmap/logomarca.bmp"

# Links, 45 by 97: the maker's badge over (7,5)-(40,47), the partner's over (4,53)-(42,95).
convert -size 45x97 gradient:"$NAVY2-$NAVY" \
  -fill "$BRASS" -draw "rectangle 0,93 45,94" -fill '#141e31' -draw "rectangle 0,95 45,96" \
  -stroke "$BRASS" -strokewidth 1 -fill "$NAVY" -draw "roundrectangle 8,6 38,36 5,5" \
  -stroke none -fill "$PARCH" -font "$SERIF" -pointsize 20 -gravity northwest \
  -annotate +14+7 'V' \
  -font "$SANS" -pointsize 7 -fill "$BRASS2" -annotate +8+37 'Valdora' \
  -stroke "$BRASS" -strokewidth 1 -fill "$NAVY" -draw "roundrectangle 8,54 38,84 5,5" \
  -stroke none -fill "$PARCH" -font "$SERIF" -pointsize 20 -annotate +14+55 'P' \
  -font "$SANS" -pointsize 7 -fill "$BRASS2" -annotate +10+85 'Pelnor' \
  "$tmp/logo2.png"
$bmp bmp24 "$tmp/logo2.png" "$res/bitmap/logolinks.bmp"

# ---- bottom bar tile --------------------------------------------------------------------
convert -size 64x36 gradient:"$NAVY-$NAVY2" \
  -fill '#141e31' -draw "rectangle 0,0 64,0" -fill "$BRASS" -draw "rectangle 0,1 64,2" \
  "$tmp/fundob.png"
$bmp bmp24 "$tmp/fundob.png" "$data/fundob.bmp"

# ---- search panel background, 220 by 41 -------------------------------------------------
convert -size 220x41 gradient:"$PARCH-$PARCH2" \
  -fill "$BRASS2" -draw "rectangle 0,39 220,40" \
  "$tmp/busca.png"
$bmp bmp24 "$tmp/busca.png" "$res/bitmap/fundobusca.bmp"

# ---- credits background, 383 by 274, 256 colours -----------------------------------------
convert -size 383x100 gradient:"$NAVY2-$NAVY" \
  -font "$SERIF" -pointsize 34 -fill "$PARCH" -gravity north -annotate +22+14 'Quiltara' \
  -font "$SERIFI" -pointsize 12 -fill "$BRASS2" -annotate +22+58 'Uma viagem pela história' \
  -gravity northwest \
  -stroke "$BRASS" -strokewidth 2 -fill none -draw "circle 76,44 76,22" \
  -stroke "$PARCH" -strokewidth 2 \
  -draw "line 68,32 84,32" -draw "line 68,56 84,56" \
  -draw "polyline 70,33 76,44 70,55" -draw "polyline 82,33 76,44 82,55" \
  -stroke none -fill "$BRASS2" -draw "polygon 71,35 81,35 76,41" -draw "polygon 76,47 81,54 71,54" \
  "$tmp/credhead.png"
convert -size 383x274 xc:"$PARCH" \
  "$tmp/credhead.png" -geometry +0+0 -composite \
  -fill "$BRASS" -draw "rectangle 0,100 383,102" \
  -stroke "$BRASS2" -strokewidth 1 -fill none -draw "rectangle 4,106 378,269" \
  -dither None -colors 256 "$tmp/creditos.png"
$bmp bmp8 "$tmp/creditos.png" "$res/bitmap/fundocreditos.bmp"

# ---- link icons of the pages, 24 by 24 ----------------------------------------------------
convert -size 24x24 xc:white \
  -stroke "$NAVY" -strokewidth 1 -fill "$PARCH" -draw "rectangle 2,4 21,19" \
  -stroke none -fill "$BRASS" -draw "polygon 4,18 10,9 14,14 16,12 20,18" \
  -fill "$RED" -draw "circle 16,8 16,6" \
  "$tmp/img.png"
$bmp bmp24 "$tmp/img.png" "$data/img.bmp"
convert -size 24x24 xc:white \
  -stroke none -fill "$NAVY" -draw "rectangle 3,9 7,15" -draw "polygon 7,9 13,4 13,20 7,15" \
  -stroke "$BRASS" -strokewidth 1.5 -fill none \
  -draw "arc 11,8 18,16 -60,60" -draw "arc 11,4 22,20 -60,60" \
  "$tmp/snd.png"
$bmp bmp24 "$tmp/snd.png" "$data/snd.bmp"

# ---- hand cursor -------------------------------------------------------------------------
$bmp cursor "$res/cursor/mao.cur"

# ---- sample pictures ---------------------------------------------------------------------
# A camp fire at night (baseline JPEG).
convert -size 480x360 gradient:'#0b1020-#2b2140' \
  -fill '#3a2a1e' -draw "rectangle 0,270 480,360" \
  -fill '#e0e4f0' -draw "point 40,30" -draw "point 120,60" -draw "point 300,25" \
  -draw "point 420,70" -draw "point 220,45" -draw "point 380,20" -draw "point 70,110" \
  \( -size 480x360 xc:none -fill '#ff9a3080' -draw "circle 240,250 240,150" -blur 0x30 \) \
  -composite \
  -fill '#5b4632' -draw "ellipse 240,292 90,14 0,360" \
  -fill '#6d6d6d' -draw "circle 170,292 170,282" -draw "circle 310,292 310,282" \
  -draw "circle 205,300 205,291" -draw "circle 275,300 275,291" \
  -fill '#4a2e18' -draw "polygon 190,290 290,275 295,283 195,298" \
  -draw "polygon 190,275 290,290 285,298 185,283" \
  -fill '#e8581c' -draw "polygon 200,285 215,220 230,250 242,185 258,240 268,215 282,285" \
  -fill '#ffb13b' -draw "polygon 215,285 228,240 240,260 247,215 258,255 266,285" \
  -fill '#fff2a8' -draw "polygon 230,285 238,258 245,270 252,250 256,285" \
  -blur 0x0.6 -strip -interlace none -quality 86 "$data/img/fogueira.jpg"

# The pyramids at dusk (progressive JPEG).
convert -size 520x340 gradient:'#f6c27a-#f9e7c4' \
  -fill '#fff4d8' -draw "circle 400,90 400,62" \
  -fill '#d8a865' -draw "polygon 60,260 170,120 280,260" \
  -fill '#b88546' -draw "polygon 170,120 280,260 205,260" \
  -fill '#d8a865' -draw "polygon 240,262 330,150 420,262" \
  -fill '#b88546' -draw "polygon 330,150 420,262 360,262" \
  -fill '#d8a865' -draw "polygon 400,264 450,200 500,264" \
  -fill '#b88546' -draw "polygon 450,200 500,264 468,264" \
  -fill '#e2b877' -draw "rectangle 0,258 520,340" \
  -fill '#d4a766' -draw "ellipse 140,330 220,30 180,360" -draw "ellipse 430,320 200,24 180,360" \
  -strip -interlace JPEG -quality 85 "$data/img/piramides.jpg"

# A caravel at sea (PNG).
convert -size 480x360 gradient:'#cfe3ef-#eef5f8' \
  -fill '#2f5d80' -draw "rectangle 0,250 480,360" \
  -stroke '#4f7fa3' -strokewidth 2 -fill none \
  -draw "arc 20,262 80,282 180,360" -draw "arc 330,290 400,310 180,360" \
  -draw "arc 120,320 190,340 180,360" -draw "arc 400,265 460,285 180,360" \
  -stroke none -fill '#6b4427' -draw "polygon 120,240 370,240 340,280 150,280" \
  -fill '#4a2e18' -draw "rectangle 150,240 340,246" \
  -fill '#5a3a20' -draw "rectangle 244,70 249,242" -draw "rectangle 172,110 176,242" \
  -fill '#f6f1e4' -stroke '#b9ad92' -strokewidth 1 \
  -draw "polygon 250,74 250,232 352,232" -draw "polygon 177,114 177,234 246,234" \
  -stroke none -fill '#a83228' \
  -draw "rectangle 268,170 276,206" -draw "rectangle 258,184 288,192" \
  -draw "rectangle 188,176 194,204" -draw "rectangle 181,187 202,193" \
  -strip PNG24:"$data/img/caravela.png"

# A steam locomotive (PNG).
convert -size 520x300 gradient:'#e9e4d8-#f7f4ec' \
  -fill '#7c7469' -draw "rectangle 0,246 520,252" \
  -fill '#5a4a3a' -draw "rectangle 0,256 520,262" \
  -fill '#6b5d4f' -draw "rectangle 20,252 26,256" -draw "rectangle 80,252 86,256" \
  -draw "rectangle 140,252 146,256" -draw "rectangle 200,252 206,256" \
  -draw "rectangle 260,252 266,256" -draw "rectangle 320,252 326,256" \
  -draw "rectangle 380,252 386,256" -draw "rectangle 440,252 446,256" \
  -fill "$NAVY" -draw "roundrectangle 150,150 330,222 12,12" \
  -draw "rectangle 300,110 370,222" -fill "$RED" -draw "rectangle 292,104 378,114" \
  -fill '#d9e6ef' -draw "rectangle 316,124 354,150" \
  -fill "$NAVY" -draw "polygon 170,150 176,96 206,96 212,150" \
  -fill '#222222' -draw "rectangle 168,90 214,98" \
  -fill "$BRASS" -draw "rectangle 150,182 330,186" -draw "circle 250,146 250,136" \
  -fill '#222222' -draw "polygon 130,222 150,198 150,232" \
  -fill '#333333' -stroke "$BRASS" -strokewidth 3 \
  -draw "circle 200,226 200,200" -draw "circle 270,226 270,200" -draw "circle 345,232 345,214" \
  -stroke none -fill "$RED" -draw "rectangle 392,150 500,222" \
  -fill '#333333' -draw "circle 415,232 415,216" -draw "circle 478,232 478,216" \
  -fill '#bbbbbb80' -draw "ellipse 190,70 26,16 0,360" -draw "ellipse 230,46 36,20 0,360" \
  -draw "ellipse 290,30 44,20 0,360" \
  -strip PNG24:"$data/img/locomotiva.png"

# A map of the sea routes (progressive JPEG).
convert -size 520x340 xc:'#bcd6e6' \
  -fill '#d9c9a0' -stroke '#a89468' -strokewidth 1 \
  -draw "polygon 220,20 330,30 360,80 300,110 250,95 210,60" \
  -draw "polygon 240,120 330,120 360,190 330,290 290,300 270,220 230,170" \
  -draw "polygon 60,30 150,40 160,90 120,130 90,120 70,80" \
  -draw "polygon 110,150 170,160 190,210 150,300 130,300 120,230 100,190" \
  -draw "polygon 380,70 500,60 510,150 440,170 400,130" \
  -stroke "$RED" -strokewidth 2 -fill none -draw "stroke-dasharray 6 4 path 'M 230,70 C 190,150 230,300 320,310 C 400,300 430,220 440,160'" \
  -stroke "$NAVY" -draw "stroke-dasharray 6 4 path 'M 225,65 C 180,90 160,110 150,140'" \
  -stroke none -fill "$NAVY" -font "$SANSB" -pointsize 13 \
  -annotate +232+58 'Lisboa' -annotate +420+180 'Calecute' -annotate +150+176 'Brasil' \
  -fill "$RED" -draw "circle 230,70 230,66" -draw "circle 440,160 440,156" \
  -strip -interlace JPEG -quality 85 "$data/img/rotas.jpg"

# A clay tablet with wedge marks (BMP).
python3 - "$tmp/wedges.mvg" <<'PY'
import random, sys
random.seed(7)
out = []
for row in range(7):
    y = 48 + row * 26
    x = 50
    while x < 300:
        w = random.choice((8, 10, 12))
        if random.random() < 0.8:
            out.append(f"polygon {x},{y} {x + w},{y - 4} {x + w},{y + 4}")
            if random.random() < 0.4:
                out.append(f"polygon {x + 3},{y - 9} {x + 7},{y - 9} {x + 5},{y + 2}")
        x += w + random.choice((4, 6, 10))
open(sys.argv[1], "w").write("\n".join(out) + "\n")
PY
convert -size 360x260 xc:'#efe6d4' \
  -fill '#b98a5a' -stroke '#8a6240' -strokewidth 2 -draw "roundrectangle 30,20 330,240 26,26" \
  -stroke none -fill '#6e4b2e' -draw "$(cat "$tmp/wedges.mvg")" \
  "$tmp/cuneiforme.png"
$bmp bmp24 "$tmp/cuneiforme.png" "$data/img/cuneiforme.bmp"

# A rose window (BMP).
python3 - "$tmp/rose.mvg" <<'PY'
import math, sys
cols = ["#8e3b2e", "#2a3d5e", "#b8914e", "#3f6e4a", "#6a3d73"]
out = ["fill #1b1b1b", "circle 150,150 150,12", "fill #2a3d5e", "circle 150,150 150,18"]
for i in range(12):
    a = i * math.pi / 6
    x, y = 150 + 92 * math.cos(a), 150 + 92 * math.sin(a)
    out.append("fill #1b1b1b")
    out.append(f"circle {x:.1f},{y:.1f} {x:.1f},{y - 30:.1f}")
    out.append(f"fill {cols[i % 5]}")
    out.append(f"circle {x:.1f},{y:.1f} {x:.1f},{y - 26:.1f}")
for i in range(8):
    a = i * math.pi / 4 + math.pi / 8
    x, y = 150 + 42 * math.cos(a), 150 + 42 * math.sin(a)
    out.append("fill #1b1b1b")
    out.append(f"circle {x:.1f},{y:.1f} {x:.1f},{y - 18:.1f}")
    out.append(f"fill {cols[(i + 2) % 5]}")
    out.append(f"circle {x:.1f},{y:.1f} {x:.1f},{y - 15:.1f}")
out += ["fill #1b1b1b", "circle 150,150 150,124", "fill #dcc38f", "circle 150,150 150,128"]
open(sys.argv[1], "w").write("\n".join(out) + "\n")
PY
convert -size 300x300 xc:'#efe6d4' -draw "$(cat "$tmp/rose.mvg")" "$tmp/vitral.png"
$bmp bmp24 "$tmp/vitral.png" "$data/img/vitral.bmp"

echo "pictures written"
