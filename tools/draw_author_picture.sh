#!/usr/bin/env bash
# Draws the version screen's picture of the author, resources/author.jpg (146 × 154 pixels),
# from ImageMagick drawing primitives. Run it again only to change the picture; the JPEG is kept
# in the repository so that building needs no ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."

convert -size 146x154 gradient:'#fff6d8-#ffd9a0' -stroke none \
    -fill '#2d4a8a' -draw 'roundrectangle 14,118 132,190 40,40' \
    -fill '#ffffff' -draw 'polygon 56,118 73,146 90,118' \
    -fill '#d8453a' -draw 'polygon 69,124 77,124 75,150 73,154 71,150' \
    -fill '#f3c9a0' -draw 'rectangle 62,98 84,122' \
    -fill '#f7d6b2' -draw 'ellipse 73,68 34,40 0,360' \
    -draw 'ellipse 39,72 6,9 0,360' -draw 'ellipse 107,72 6,9 0,360' \
    -fill '#3b2a20' -draw 'ellipse 73,44 38,22 180,360' \
    -draw 'polygon 36,46 52,34 70,40 92,32 110,46 110,58 100,44 80,46 60,44 44,50 38,62' \
    -fill none -stroke '#3b2a20' -strokewidth 3 \
    -draw 'line 52,60 64,58' -draw 'line 82,58 94,60' \
    -stroke '#404040' -strokewidth 2 \
    -draw 'roundrectangle 47,64 69,80 5,5' -draw 'roundrectangle 77,64 99,80 5,5' -draw 'line 69,70 77,70' \
    -stroke none -fill '#3b2a20' -draw 'circle 58,72 58,75' -draw 'circle 88,72 88,75' \
    -fill '#f4a6a0' -draw 'ellipse 50,88 6,4 0,360' -draw 'ellipse 96,88 6,4 0,360' \
    -fill none -stroke '#a0523c' -strokewidth 3 -draw 'arc 60,82 86,100 20,160' \
    -stroke '#d9a57c' -strokewidth 2 -draw 'line 73,74 70,86' \
    -quality 92 -sampling-factor 4:2:0 -strip resources/author.jpg
