#!/usr/bin/env bash
# Installs what bench_production compares the album with: melt (MLT) and FFmpeg's command-line
# tools. For measuring only; the program needs neither. Run as root; safe to run again.
set -euo pipefail
source "$(dirname "$0")/../scripts/ensure-packages.sh"
ensure_packages bench-setup melt ffmpeg
