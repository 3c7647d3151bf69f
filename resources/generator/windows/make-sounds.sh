#!/bin/sh
# Makes the sample sounds of data/snd/: short narrations in Portuguese (espeak-ng) and two
# tones (sox). Run once; the results are committed. 16 kHz mono 16-bit PCM keeps them small.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
snd=$(cd "$here/../../.." && pwd)/data/snd
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$snd"

say() {  # name text
  espeak-ng -v pt-br -s 150 -p 45 -w "$tmp/$1.raw.wav" "$2"
  sox "$tmp/$1.raw.wav" -r 16000 -c 1 -b 16 "$snd/$1.wav" norm -3 pad 0.2 0.3
}

say fogo "Há centenas de milhares de anos, os nossos antepassados aprenderam a controlar o fogo. \
Ele trouxe calor, luz e proteção, e permitiu cozinhar os alimentos. \
Em volta da fogueira, o grupo se reunia para conversar e contar histórias."
say democracia "Em Atenas, os cidadãos se reuniam na assembleia, ao ar livre. \
Cada um podia falar e votar as leis da cidade. \
Mulheres, estrangeiros e escravos, porém, não tinham esse direito."
say navegacoes "Em julho de mil quatrocentos e noventa e sete, Vasco da Gama partiu de Lisboa. \
Contornou a África pelo cabo da Boa Esperança e, dez meses depois, chegou a Calecute, na Índia."
say declaracao "Artigo primeiro. Os homens nascem e permanecem livres e iguais em direitos."

# A bell: a struck tone with overtones, fading out, three strokes.
sox -n -r 16000 -c 1 -b 16 "$tmp/stroke.wav" synth 1.6 sine 440 sine 880 sine 1320 \
  remix - fade q 0.005 1.6 1.5 gain -8
sox "$tmp/stroke.wav" "$tmp/stroke.wav" "$tmp/stroke.wav" "$snd/sino.wav" norm -3

# A steam whistle: a chord that swells and fades.
sox -n -r 16000 -c 1 -b 16 "$snd/apito.wav" synth 2.2 sine 523 sine 659 sine 784 \
  remix - tremolo 6 20 fade h 0.3 2.2 0.6 norm -4

echo "sounds written"
